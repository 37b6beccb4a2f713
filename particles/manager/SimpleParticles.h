#pragma once

#include "particles/ParticleTypes.h"
#include "particles/manager/SimpleParticlesBuffer.h"

/// The manager's own ring for each simple type, and what all rings share: the clock and the drawing.
class PARTICLES_API EPM_SimpleParticles {
public:
    ~EPM_SimpleParticles();

    /// Gives each ring `n` particles.
    int CreateDefaultBuffers(unsigned n);
    /// `i` is a simple type.
    CSimpleParticlesBuffer* AtSPB(unsigned i) { return &rings[i]; }

    void AddParticle(SIMPLEPARTICLE& particle, eSIMPLEPARTICLETYPE type);
    /// Each spread reaches as far below its value as above. For a rotation speed of 0 it is absolute, not a percentage.
    void Ext_EmitParticles(eSIMPLEPARTICLETYPE type, unsigned count, const D3DXVECTOR3& position,
                           const D3DXVECTOR3& positionSpread, const D3DXVECTOR3& velocity,
                           const D3DXVECTOR3& velocitySpread, const D3DXVECTOR3& acceleration,
                           const D3DXVECTOR3& accelerationSpread, float size, float sizeSpreadPercent, float life,
                           float lifeSpreadPercent, const D3DXVECTOR3& colour, const D3DXVECTOR3& colourSpread,
                           float alpha, float alphaSpreadPercent, float rotationSpeed,
                           float rotationSpeedSpreadPercent);
    HRESULT Ext_UpdateGPUBuffer(IDirect3DDevice9* device, eSIMPLEPARTICLETYPE type);

    static int RenderSPB(IDirect3DDevice9* device, CSimpleParticlesBuffer* ring, IDirect3DTexture9* texture,
                         const char* technique);
    /// The same; the camera and the stage's borders make no difference.
    static int RenderSPB(IDirect3DDevice9* device, CSimpleParticlesBuffer* ring, IDirect3DTexture9* texture,
                         const char* technique, const D3DXMATRIX& camera, float nearDistance, float farDistance);

    // The process's clock for simple particles, in seconds.
    static void SetCurrStamp(float stamp);
    static void UpdateCurrStamp(float dt);
    static float GetCurrStamp();

    HRESULT OnRestore(IDirect3DDevice9* device);
    void OnDeviceLost();

private:
    std::array<CSimpleParticlesBuffer, kSimpleTypeCount> rings;
};

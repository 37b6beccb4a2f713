#pragma once

#include "host/ComPtr.h"
#include "particles/manager/Export.h"

#include <d3dx9.h>

#include <array>
#include <vector>

/// Everything that the vertex shader needs to show a simple particle at any moment of its life.
struct SIMPLEPARTICLE {
    D3DXVECTOR3 position{0.0f, 0.0f, 0.0f}; // at birth
    float birthStamp = 0.0f;                // set by the ring
    D3DXVECTOR3 velocity{0.0f, 0.0f, 0.0f};
    float size = 0.0f;
    D3DXVECTOR3 acceleration{0.0f, 0.0f, 0.0f};
    float lifeTime = 0.0f; // seconds
    D3DXVECTOR3 colour{0.0f, 0.0f, 0.0f};
    float alpha = 0.0f;
    float rotationSpeed = 0.0f;
    float cornerAngle = 0.0f; // set by the ring
};
static_assert(sizeof(SIMPLEPARTICLE) == 72);

/// A ring of simple particles in which each new one replaces the oldest. It is always drawn whole: the shader hides
/// the dead and the unwritten.
class PARTICLES_API CSimpleParticlesBuffer {
public:
    using Quad = std::array<SIMPLEPARTICLE, 4>;

    static constexpr float kIdleLimit = 5.0f;        // seconds after its last particle for which a ring is drawn
    static constexpr unsigned kQuadsPerDraw = 16384; // as far as 16-bit indices reach

    CSimpleParticlesBuffer() = default;
    CSimpleParticlesBuffer(const CSimpleParticlesBuffer&) = delete;
    CSimpleParticlesBuffer& operator=(const CSimpleParticlesBuffer&) = delete;
    virtual ~CSimpleParticlesBuffer();

    /// Starts over with `n` unwritten particles; `OnRestore` has to follow. After a failure the ring is as it was.
    int CreateParticlesDataBuffer(unsigned n);
    /// Also gives `particle` its birth stamp.
    void AddParticle(SIMPLEPARTICLE& particle);
    /// Uploads what was added since the last time.
    HRESULT UpdateGPUBuffer(IDirect3DDevice9* device);

    HRESULT OnRestore(IDirect3DDevice9* device);
    void OnDeviceLost();

    unsigned GetSize() const { return size; }
    int IsRestored() const { return restored; }
    IDirect3DVertexBuffer9* AtGPUVB() const { return vertexBuffer.Get(); }
    IDirect3DIndexBuffer9* AtGPUIB() const { return indexBuffer.Get(); }

    float GetIdleTime() const { return idleTime; }
    void UpdateIdleTime(float dt) { idleTime += dt; }
    bool IsActive() const { return idleTime <= kIdleLimit; }

private:
    HRESULT Upload(unsigned first, unsigned end);
    HRESULT UploadAroundTheEnd();

    unsigned size = 0;
    int restored = 0;
    unsigned head = 0; // the next quad to write
    unsigned tail = 0; // the first quad that is not uploaded
    std::vector<Quad> data;
    ComPtr<IDirect3DVertexBuffer9> vertexBuffer;
    ComPtr<IDirect3DIndexBuffer9> indexBuffer;
    float idleTime = 0.0f; // seconds; each new particle resets it
    bool lapped = false;   // the head has caught up with the tail, so every quad is new
};

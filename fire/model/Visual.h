#pragma once

#include "fire/model/HeatSphere.h"
#include "particles/manager/FireTriggers.h"
#include "particles/manager/SimpleParticlesBuffer.h"

#include <array>

/// What a fire looks like. Flames and local smoke live in the model's own two rings and in its frame; the smoke that
/// drifts away is handed to the particle manager.
///
/// Every spread is a plus-minus amount in the unit of its value.
class FIREMODEL_API FDM_Visual {
public:
    struct FDM_LOCALVISUALPARAMS {
        float particlesPerUpdate = 0.0f; // per sphere and emission
        D3DXVECTOR3 defaultPositionSpreadScale = kZeroVector;
        D3DXVECTOR3 velocity = kZeroVector, velocitySpread = kZeroVector;
        D3DXVECTOR3 acceleration = kZeroVector, accelerationSpread = kZeroVector;
        float size = 0.0f, sizeSpread = 0.0f;
        float lifeTime = 0.0f, lifeTimeSpread = 0.0f; // seconds
        float alpha = 0.0f, alphaSpread = 0.0f;
        float rotationSpeed = 0.0f, rotationSpeedSpread = 0.0f;
        float emissionInterval = 0.0f, emissionIntervalSpread = 0.0f; // seconds
    };

    struct FDM_VISUALSMOKEPARAMS {
        float particlesPerUpdate = 0.0f;
        D3DXVECTOR3 defaultPositionSpreadScale = kZeroVector;
        D3DXVECTOR3 velocity = kZeroVector, velocitySpread = kZeroVector;
        float size = 0.0f, sizeSpread = 0.0f; // at death
        float lifeTime = 0.0f, lifeTimeSpread = 0.0f;
        float alpha = 0.0f, alphaSpread = 0.0f;
        float rotationSpeed = 0.0f, rotationSpeedSpread = 0.0f;
        float collides = 0.0f;
        float enabledByDefault = 0.0f;
        float emissionInterval = 0.0f, emissionIntervalSpread = 0.0f;
        float velocityYFriction = 0.0f, velocityYFrictionSpread = 0.0f;
        float startSize = 0.0f, startSizeSpread = 0.0f;
    };

    FDM_LOCALVISUALPARAMS* AtVisualFlamesParams() { return &flameParams; }
    FDM_LOCALVISUALPARAMS* AtVisualLocalSmokeParams() { return &localSmokeParams; }
    FDM_VISUALSMOKEPARAMS* AtVisualSmokeParams() { return &smokeParams; }
    CSimpleParticlesBuffer* AtVisualFlames() { return &flameBuffer; }
    CSimpleParticlesBuffer* AtVisualLocalSmoke() { return &localSmoke; }
    D3DXMATRIX* AtRecentMatrices() { return recentMatrices.data(); }
    float GetRecentMatricesTimer() const { return recentMatricesTimer; }

    void UpdateIdleTime(float dt);
    /// Adds `matrix` to the history if it is time for an entry, but never more than once.
    void SetMatrix(const D3DXMATRIX& matrix, float dt);

    HRESULT OnRestore(IDirect3DDevice9* device);
    void OnDeviceLost();
    int IsRestored() const { return restored; }
    /// A ring that has just been created has them before the whole counts as restored.
    bool HoldsDeviceObjects() const { return restored || flameBuffer.AtGPUVB() || localSmoke.AtGPUVB(); }

protected:
    // Each also winds up the sphere's timer for its next emission.
    void EmitFlames(HEATSPHEREPARAMS* sphere);
    void EmitLocalSmoke(HEATSPHEREPARAMS* sphere);
    void EmitSmoke(HEATSPHEREPARAMS* sphere, const D3DXMATRIX& modelMatrix, Vor_ParticleManager* particleManager);

    FDM_LOCALVISUALPARAMS flameParams;
    FDM_LOCALVISUALPARAMS localSmokeParams;
    FDM_VISUALSMOKEPARAMS smokeParams;
    CSimpleParticlesBuffer flameBuffer;
    CSimpleParticlesBuffer localSmoke;
    int restored = 0;
    std::array<D3DXMATRIX, kRecentMatrices> recentMatrices = NoHistory(); // the newest first
    float recentMatricesTimer = 0.0f;                                     // seconds since the newest

private:
    static std::array<D3DXMATRIX, kRecentMatrices> NoHistory();
};

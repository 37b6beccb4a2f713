#pragma once

#include "particles/ParticleRequest.h"
#include "particles/manager/Export.h"

class Vor_ParticleManager;

enum eEMITTERTYPE : int {
    ET_STATIC,  // stands in the world
    ET_DYNAMIC, // rides on a matrix
};

constexpr bool IsValid(eEMITTERTYPE type)
{
    return type == ET_STATIC || type == ET_DYNAMIC;
}

/// Asks for an emitter. A spread reaches as far below its value as above; that of a single number is a percentage.
struct ADDEMITTER_INPUT {
    ePARTICLETYPE particleType = PT_FIRE;
    int customId = 0;         // to remove it by; 0 or less becomes 1
    float fadeInTime = 0.0f;  // seconds
    float activeTime = 0.0f;  // seconds at full strength; 0 is for ever, below 0 not at all
    float fadeOutTime = 0.0f; // seconds
    float emitFrequency = 0.0f, emitFrequencySpread = 0.0f; // bursts per second; 0 is every update
    unsigned amount = 0;                                    // particles per burst
    D3DXVECTOR3 position{0.0f, 0.0f, 0.0f}, spread{0.0f, 0.0f, 0.0f};
    D3DXVECTOR3 velocity{0.0f, 0.0f, 0.0f}, velocitySpread{0.0f, 0.0f, 0.0f};
    float life = 0.0f, lifeSpread = 0.0f;
    float size = 0.0f, sizeSpread = 0.0f;
    D3DXVECTOR3 colour{0.0f, 0.0f, 0.0f};
    float typeParam0 = 0.0f, typeParam1 = 0.0f, typeParam2 = 0.0f;
    float rotation = 0.0f, rotationSpread = 0.0f;
    float opacity = 1.0f;
    const D3DXMATRIX* matrix = nullptr; // the frame of a dynamic emitter's `position`
    float extraValue = 1.0f;            // the caller's; it is only carried along
};

enum eEMITTERSTATE : int {
    ES_FADINGIN,
    ES_ACTIVE,
    ES_FADINGOUT,
    ES_DEAD,
};

/// The whole state of an emitter, which can be carried to another manager. All spreads are absolute here.
struct POINTEMITTERPARAMS {
    D3DXVECTOR3 position{0.0f, 0.0f, 0.0f}, spread{0.0f, 0.0f, 0.0f}; // world space
    float fade = 0.0f;        // 0 to 1; scales the spread, the life and the size
    float fadeInRate = 0.0f;  // per second; at once unless above 0
    float activeTime = 0.0f;  // seconds left; 0 is for ever
    float fadeOutRate = 0.0f; // like `fadeInRate`
    eEMITTERSTATE state = ES_FADINGIN;
    float emitTimer = 0.0f; // seconds; each burst resets it
    float nextEmit = 0.0f;  // what that has to exceed
    float emitInterval = 0.0f, emitIntervalSpread = 0.0f;
    unsigned amount = 0;
    D3DXVECTOR3 velocity{0.0f, 0.0f, 0.0f}, velocitySpread{0.0f, 0.0f, 0.0f};
    float life = 0.0f, lifeSpread = 0.0f;
    float size = 0.0f, sizeSpread = 0.0f;
    D3DXVECTOR3 colour{0.0f, 0.0f, 0.0f};
    float typeParam0 = 0.0f, typeParam1 = 0.0f, typeParam2 = 0.0f;
    float rotation = 0.0f, rotationSpread = 0.0f;
    ePARTICLETYPE particleType = PT_FIRE;
    int customId = 0;
    float opacity = 1.0f;
    const D3DXMATRIX* matrix = nullptr; // only compared, so it may outlive its matrix
    D3DXVECTOR3 localPosition{0.0f, 0.0f, 0.0f};
    float extraValue = 1.0f;
};

/// Adds bursts of particles at a point while it fades in, stays and fades out.
class PARTICLES_API PointEmitter {
public:
    PointEmitter() = default;
    PointEmitter(const POINTEMITTERPARAMS& state, Vor_ParticleManager* manager) : params(state), owner(manager) {}
    PointEmitter(eEMITTERTYPE type, const ADDEMITTER_INPUT& request, Vor_ParticleManager* manager);
    virtual ~PointEmitter();

    static PointEmitter Dead() { return {{.state = ES_DEAD}, nullptr}; }
    bool IsAlive() const { return params.state != ES_DEAD; }

    /// With a `frame`, each burst first moves the emitter to its local position in it.
    void Update(float dt, const D3DXMATRIX* frame);
    /// `timeFactor` stretches the fade; a negative one skips it, and 0 is like 1.
    void StartFadeOut(float timeFactor);

    POINTEMITTERPARAMS params;

private:
    void Fade(float dt);
    ADDPARTICLE_INPUT NextParticle() const;

    Vor_ParticleManager* owner = nullptr;
};

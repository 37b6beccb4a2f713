// What all of a vessel's effects are made with.

#pragma once

#include "gridmodel/KeySequences.h"
#include "gridmodel/VesselState.h"
#include "gridmodel/effects/Formula.h"
#include "particles/manager/NormalParticles.h"

/// The vessel, and where its particles go.
struct EffectContext {
    bool IsOn(eCHEAT cheat) const { return vessel.isControlled && Cheats()[cheat].IsCheatActive(); }
    D3DXVECTOR3 InWorld(const D3DXVECTOR3& point) const { return TransformPoint(point, vessel.objectMatrix); }

    /// Brings the funnel's world matrix up to date.
    const D3DXMATRIX& Place(VesselState::EMITTERDATA& funnel) const
    {
        return funnel.worldMatrix = funnel.localMatrix * vessel.objectMatrix;
    }

    /// With the symbols of the vessel and of the world set.
    recipe::Situation Now() const
    {
        using namespace recipe;
        Situation now;
        now.Set(speed, vessel.params.speed);
        now.Set(travel, vessel.avgVelocity);
        now.Set(right, Row(vessel.objectMatrix, 0));
        now.Set(up, Row(vessel.objectMatrix, 1));
        now.Set(ahead, Row(vessel.objectMatrix, 2));
        now.SetIf(underWay, vessel.params.speed > 2.0f);
        now.SetIf(reversing, vessel.reverseOn);
        now.SetIf(makingHeadway, vessel.params.speed > 2.0f && !vessel.reverseOn);
        now.Set(worldX, {1.0f, 0.0f, 0.0f});
        now.Set(vertical, {0.0f, 1.0f, 0.0f});
        now.Set(worldZ, {0.0f, 0.0f, 1.0f});
        return now;
    }

    float RandomGrey() const { return RandFloat(vessel.splashColorLow, vessel.splashColorHigh); }

    /// A grey; or a red, if the effect `tints` and the cheat for that is on.
    D3DXVECTOR3 SprayColour(bool tints, float brightness = 1.0f) const
    {
        const D3DXVECTOR3 red(0.9f, 0.05f, 0.0f), white(brightness, brightness, brightness);
        return (tints && IsOn(CHEAT_REDSPRAY) ? red : white) * RandomGrey();
    }

    /// Cuts its life to 10 s. One that the manager refuses is not missed.
    void Send(ADDPARTICLE_INPUT& particle) const
    {
        particle.lifeTime = std::min(particle.lifeTime, 10.0f);
        particles.AddParticle(particle);
    }

    VesselState& vessel;
    EPM_NormalParticles& particles;
};

/// A blank request that turns at up to `spin` either way. A vessel's particles never collide.
inline ADDPARTICLE_INPUT Spinning(ePARTICLETYPE type, float spin)
{
    return {.type = type, .rotationSpeed = RandFloat(-spin, spin), .collides = 0.0f};
}

/// Shifts x, then z, by up to `reach` either way.
inline void Jitter(D3DXVECTOR3& vector, float reach)
{
    vector.x = RandomSpread(vector.x, reach);
    vector.z = RandomSpread(vector.z, reach);
}

/// Changes each component by up to that share of itself.
inline void Scatter(D3DXVECTOR3& velocity, float share)
{
    velocity = RandomSpread(velocity, velocity * share);
}

/// Spray does not start downwards.
inline void Bounce(D3DXVECTOR3& velocity)
{
    if (velocity.y < 0.0f)
        velocity.y *= -0.8f;
}

/// The last steps of a recipe's velocity, in their order.
struct Flight {
    void Finish(D3DXVECTOR3& velocity, const recipe::Situation& now) const
    {
        if (scatter != 0.0f)
            Scatter(velocity, scatter);
        velocity += now.Vector(drift);
        if (bounces)
            Bounce(velocity);
        velocity.y *= flatten;
        velocity += now.Vector(lateDrift);
    }

    float scatter = 0.0f;
    recipe::Formula drift{};
    bool bounces = true;
    float flatten = 1.0f;
    recipe::Formula lateDrift{};
};

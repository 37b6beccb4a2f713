/*
 * Fills a fire's particle stores and carries them through loss and return of the graphics device.
 * The three emitters share one pattern: they draw a burst of random particles around a heat
 * sphere, then write the seconds until its next emission back into the sphere. Flames and local
 * smoke go through one routine into their own rings in the sphere's coordinates, while drifting
 * smoke is moved by the model matrix first. Apart from this, a short history of model matrices is
 * sampled at a fixed step.
 */
#include "fire/model/Visual.h"

#include "debugwriter/Report.h"
#include "framework/Conversion.h"
#include "particles/Random.h"
#include "particles/manager/ParticleManager.h"

#include <algorithm>

namespace {

constexpr float kHistoryStep = 0.05f; // seconds between two recent matrices; the effect counts on it

/// None at all for an amount that would hang the engine.
unsigned BurstOf(float particlesPerUpdate)
{
    // The count is `kLargestBurst + 1` because `ToIndex` excludes its limit, so the largest burst
    // itself still passes. Fractions are cut (2.9 gives 2), and a larger amount gives 0 instead of
    // being clamped.
    return ToIndex(particlesPerUpdate, kLargestBurst + 1).value_or(0);
}

/// Returns the seconds until the next emission.
float EmitInto(CSimpleParticlesBuffer& ring, const FDM_Visual::FDM_LOCALVISUALPARAMS& p, const D3DXVECTOR3& centre,
               const D3DXVECTOR3& reach, const D3DXVECTOR3& colour, const D3DXVECTOR3& colourSpread)
{
    SIMPLEPARTICLE particle;
    for (unsigned left = BurstOf(p.particlesPerUpdate); left > 0; --left) {
        particle.position = RandomSpread(centre, reach);
        particle.velocity = RandomSpread(p.velocity, p.velocitySpread);
        particle.size = RandomSpread(p.size, p.sizeSpread);
        particle.acceleration = RandomSpread(p.acceleration, p.accelerationSpread);
        particle.lifeTime = RandomSpread(p.lifeTime, p.lifeTimeSpread);
        particle.colour = RandomSpread(colour, colourSpread);
        particle.alpha = RandomSpread(p.alpha, p.alphaSpread);
        // A negative mean counts as 0, but the spread still reaches both ways: a mean of -2 with a
        // spread of 1 draws around 0, not around -2.
        particle.rotationSpeed = RandomSpread(p.rotationSpeed > 0.0f ? p.rotationSpeed : 0.0f, p.rotationSpeedSpread);
        ring.AddParticle(particle);
    }
    // Drawn even when the burst was 0, so the caller's timer is wound up in any case.
    return RandomSpread(p.emissionInterval, p.emissionIntervalSpread);
}

HRESULT Restore(CSimpleParticlesBuffer& ring, IDirect3DDevice9* device, const char* failure)
{
    const HRESULT result = ring.OnRestore(device);
    if (FAILED(result))
        LogError(failure, "HRESERRLOG.txt");
    return result;
}

} // namespace

std::array<D3DXMATRIX, kRecentMatrices> FDM_Visual::NoHistory()
{
    std::array<D3DXMATRIX, kRecentMatrices> zeros;
    // The default constructor of `D3DXMATRIX` leaves its elements unset, so the zeros have to be
    // written here.
    zeros.fill(D3DMATRIX{});
    return zeros;
}

void FDM_Visual::UpdateIdleTime(float dt)
{
    flameBuffer.UpdateIdleTime(dt);
    localSmoke.UpdateIdleTime(dt);
}

void FDM_Visual::SetMatrix(const D3DXMATRIX& matrix, float dt)
{
    if (!std::isfinite(dt)) // the timer would never recover
        return;
    recentMatricesTimer += dt;
    if (recentMatricesTimer > kHistoryStep) {
        // Moves each entry one place towards the older end and drops the oldest; the front slot is
        // then free to overwrite.
        std::shift_right(recentMatrices.begin(), recentMatrices.end(), 1);
        recentMatrices.front() = matrix;
        // Subtracting keeps the remainder: 0.04 plus a `dt` of 0.03 stores an entry and leaves
        // 0.02. After a long frame of 0.2 about 0.15 remains, so the next calls add one entry each
        // until that is used up.
        recentMatricesTimer -= kHistoryStep;
    }
}

HRESULT FDM_Visual::OnRestore(IDirect3DDevice9* device)
{
    Report("FDM_Visual::OnRestore()...");
    // The first failure ends the loop and leaves `restored` as it was. If the local smoke fails,
    // the flame ring has already been restored.
    for (const auto& [buffer, failure] :
         {std::pair{&flameBuffer, "FDM_Visual::OnRestore().VisualFlamesOnRestore()"},
          std::pair{&localSmoke, "FDM_Visual::OnRestore().VisualLocalSmokeOnRestore()"}})
        if (const HRESULT result = Restore(*buffer, device, failure); FAILED(result))
            return result;
    restored = 1;
    Report("FDM_Visual::OnRestore().OK");
    return S_OK;
}

void FDM_Visual::OnDeviceLost()
{
    Report("FDM_Visual::OnDeviceLost()");
    // Both rings are told whatever `restored` says, because a restore that stopped halfway never
    // set it.
    flameBuffer.OnDeviceLost();
    localSmoke.OnDeviceLost();
    restored = 0;
}

void FDM_Visual::EmitFlames(HEATSPHEREPARAMS* sphere)
{
    if (sphere && sphere->substance)
        sphere->flameTimer = EmitInto(flameBuffer, flameParams, sphere->position, sphere->radius * sphere->flameScale,
                                      sphere->substance->flameColour, sphere->substance->flameColourSpread);
}

void FDM_Visual::EmitLocalSmoke(HEATSPHEREPARAMS* sphere)
{
    if (sphere && sphere->substance)
        sphere->localSmokeTimer =
            EmitInto(localSmoke, localSmokeParams, sphere->position, sphere->radius * sphere->localSmokeScale,
                     sphere->substance->smokeColour, sphere->substance->smokeColourSpread);
}

void FDM_Visual::EmitSmoke(HEATSPHEREPARAMS* sphere, const D3DXMATRIX& modelMatrix,
                           Vor_ParticleManager* particleManager)
{
    if (!sphere || !sphere->substance)
        return;
    const FDM_VISUALSMOKEPARAMS& p = smokeParams;
    // Only the centre goes through the matrix. Reach and velocity are used as they are, so turning
    // the model does not turn the direction of its smoke.
    const D3DXVECTOR3 centre = TransformPoint(sphere->position, modelMatrix);
    ADDPARTICLE_INPUT smoke{.type = PT_SMOKE, .typeParam0 = 1.0f, .collides = p.collides};
    // Without a manager nothing is emitted, yet the timer below is still wound up.
    for (unsigned left = particleManager ? BurstOf(p.particlesPerUpdate) : 0; left > 0; --left) {
        smoke.position = RandomSpread(centre, sphere->radius * sphere->smokeScale);
        smoke.velocity = RandomSpread(p.velocity, p.velocitySpread);
        smoke.size = RandomSpread(p.size, p.sizeSpread);
        smoke.lifeTime = RandomSpread(p.lifeTime, p.lifeTimeSpread);
        smoke.rotationSpeed = RandomSpread(p.rotationSpeed, p.rotationSpeedSpread);
        smoke.colour = RandomSpread(sphere->substance->smokeColour, sphere->substance->smokeColourSpread);
        smoke.typeParam1 = RandomSpread(p.startSize, p.startSizeSpread);
        smoke.typeParam2 = RandomSpread(p.velocityYFriction, p.velocityYFrictionSpread);
        smoke.opacity = RandomSpread(p.alpha, p.alphaSpread);
        particleManager->AddParticle(smoke);
    }
    sphere->smokeTimer = RandomSpread(p.emissionInterval, p.emissionIntervalSpread);
}

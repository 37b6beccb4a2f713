/*
 * Makes the water on a vessel's deck: rain that falls in bursts over one grid, and splashes at
 * deck points. The two share no state. UpdateRain runs a countdown kept in the vessel's own rain
 * parameters and picks a random spot for each burst, where DoRainEffect fills the drops and sends
 * them. The deck splash is called for a single point, whose height change it also limits in place.
 */
#include "gridmodel/effects/DeckEffects.h"

namespace {

void DoRainEffect(const EffectContext& context, const D3DXVECTOR3& centre)
{
    const VesselState::RAINPARAMS& rain = context.vessel.rain;
    ADDPARTICLE_INPUT drop{.type = PT_SPLASH,
                           .colour = rain.colour,
                           .typeParam0 = rain.typeParam0,
                           .typeParam1 = rain.typeParam1,
                           .typeParam2 = rain.typeParam2,
                           .opacity = rain.opacity,
                           .collides = 0.0f};
    for (unsigned i = 0; i < rain.particlesPerBurst; ++i) {
        drop.position = RandomSpread(centre, rain.positionJitter);
        drop.velocity = RandomSpread(rain.baseVelocity, rain.velocityJitter);
        drop.lifeTime = RandomPercent(rain.lifeTimeValue, rain.lifeTimeJitter);
        drop.size = RandomPercent(rain.sizeValue, rain.sizeJitter);
        drop.rotation = RandomPercent(rain.rotationValue, rain.rotationJitter);
        context.particles.AddParticle(drop);
    }
}

} // namespace

void UpdateRain(const EffectContext& context, float dt)
{
    VesselState::RAINPARAMS& rain = context.vessel.rain;
    // An index past the last grid turns the rain off, and the countdown then stands still.
    if (rain.gridIndex >= context.vessel.grids.size())
        return;
    rain.countdown -= dt;
    if (rain.countdown >= 0.0f)
        return;

    VesselState::GRIDDATA& grid = context.vessel.grids[rain.gridIndex];
    const D3DXVECTOR3 halfCell = D3DXVECTOR3(0.5f, 0.5f, 0.5f) * grid.resU;
    // An empty grid has no vertex to pick, so it gets no drops, yet the countdown still restarts.
    for (unsigned burst = 0; burst < rain.burstsPerInterval && grid.vertexCount > 0; ++burst) {
        // Half a cell either way, so that drops also land between the vertices.
        const D3DXVECTOR3 offset = RandomSpread(kZeroVector, halfCell);
        DoRainEffect(context, context.InWorld(grid.RandomVertex()->position + offset));
    }
    rain.countdown = rain.interval;
}

void DoSpecial_SpeedYachtDeckSplash(const EffectContext& context, VesselState::GRIDVERTEX& point)
{
    // Written back to the point. It keeps a sudden plunge from adding more than 0.3 s to the life
    // below.
    point.heightChange = std::max(point.heightChange, -0.3f);
    const bool sinking = point.heightChange < 0.0f;

    ADDPARTICLE_INPUT splash = Spinning(PT_SPLASH, 2.0f);
    splash.colour = context.SprayColour(/*tints=*/false);
    splash.size = 5.5f * RandFloat(1.0f, 1.2f);
    if (sinking)
        splash.size -= point.heightAboveWater * 12.5f * RandFloat(0.9f, 1.3f);
    splash.typeParam0 = -1.0f;
    splash.typeParam1 = splash.size * RandFloat(0.1f, 0.6f);
    splash.typeParam2 = 1.0f;
    splash.position = point.worldPosition;
    Jitter(splash.position, 0.1f * splash.size);

    // Sampling leaves a deck's world gradient at zero, so the water only sloshes unless another channel sets it.
    splash.velocity = point.worldUpGradient * (2.5f * splash.size * RandFloat(1.0f, 1.3f));
    Jitter(splash.velocity, 2.0f);
    splash.velocity += 1.1f * context.vessel.avgVelocity;
    Bounce(splash.velocity);

    splash.lifeTime = 1.2f * RandFloat(1.0f, 1.3f) - (sinking ? point.heightChange : 0.0f);
    splash.opacity = RandFloat(0.8f, 1.1f);
    // Fades a slow vessel's splash: at speed 4 both shrink to 0.4 of themselves, at 0 to nothing.
    // The start size and velocity above still come from the full size.
    if (const float speed = context.vessel.params.speed; speed < 10.0f) {
        splash.opacity *= 0.1f * speed;
        splash.size *= 0.1f * speed;
    }
    context.Send(splash);
}

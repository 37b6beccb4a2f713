/*
 * Sends one puff of smoke from a funnel's mouth. EmitSmoke brings the funnel's world matrix up to
 * date, sets thrust and the blowing direction as symbols, and works through the recipe's formulas
 * in the order of their draws. Stir scatters the velocity on the way, before gust and drift are
 * added.
 */
#include "gridmodel/effects/FunnelSmoke.h"

using namespace recipe;

namespace {

void Stir(D3DXVECTOR3& velocity, SmokeRecipe::Turbulence turbulence)
{
    constexpr float kShare = 0.4f;
    if (turbulence == SmokeRecipe::kAll) {
        Scatter(velocity, kShare);
    } else if (turbulence == SmokeRecipe::kHorizontal) {
        // An x of 10 ends between 6 and 14; y keeps its value.
        velocity.x = RandomSpread(velocity.x, kShare * velocity.x);
        velocity.z = RandomSpread(velocity.z, kShare * velocity.z);
    }
}

} // namespace

void EmitSmoke(const EffectContext& context, const SmokeRecipe& smoke, VesselState::EMITTERDATA& emitter, float thrust)
{
    // Leaves before Place, so the funnel's world matrix stays as it was.
    if (smoke.needsThrust && thrust == 0.0f)
        return;
    VesselState::PARAMS& params = context.vessel.params;
    const D3DXMATRIX& pose = context.Place(emitter);
    Situation now = context.Now();
    now.Set(power, thrust);
    now.Set(funnel, Row(pose, 1));
    now.SetIf(heavySmoke, context.IsOn(CHEAT_HEAVYSMOKE));

    ADDPARTICLE_INPUT puff = Spinning(PT_SMOKE, smoke.spin);
    puff.colour = context.SprayColour(/*tints=*/false, smoke.brightness);
    // Not set as a symbol, so size in a later smoke formula would count as 0.
    puff.size = now.Number(smoke.size);
    if (smoke.countsAsSplash)
        params.maxSplashEmitted = std::max(params.maxSplashEmitted, puff.size);
    puff.typeParam1 = puff.size * RandFloat(0.4f, 0.7f);
    puff.typeParam2 = smoke.friction;
    puff.position = Row(pose, 3);
    if (smoke.jitter != 0.0f)
        Jitter(puff.position, smoke.jitter);

    puff.velocity = now.Vector(smoke.velocity);
    Stir(puff.velocity, smoke.turbulence);
    if (smoke.gust)
        Jitter(puff.velocity, now.Number(smoke.gust));
    puff.velocity += now.Vector(smoke.drift);
    puff.lifeTime = now.Number(smoke.life);
    puff.opacity = now.Number(smoke.opacity);

    context.Send(puff);
    ++params.smokeCount;
}

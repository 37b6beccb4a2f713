/*
 * Builds particles for one hull point at a time and hands them to the context. The routines at the
 * bottom share one signature, so a recipe can name the one it wants. They start from a blank
 * splash that holds only spin and colour, and SendSplash fills in the rest by evaluating the
 * recipe's formulas against a Situation made for the point. A formula reads its symbols from that
 * Situation, so each value has to be set before the formula that uses it. SendSplash also changes
 * its inputs: it cuts the point's `heightChange` and updates the vessel's splash statistics.
 */
#include "gridmodel/effects/HullSplash.h"

using namespace recipe;
using GRIDVERTEX = VesselState::GRIDVERTEX;

namespace {

Situation SituationAt(const EffectContext& context, const GRIDVERTEX& point)
{
    const D3DXVECTOR3 starboard = Row(context.vessel.objectMatrix, 0);
    Situation now = context.Now();
    now.Set(normal, point.worldNormal);
    now.Set(climb, point.worldUpGradient);
    // `outboard` and `aside` agree except on the centre line: at x = 0 `outboard` points to port
    // and `aside` to starboard.
    now.Set(outboard, point.normal.x > 0.0f ? starboard : -starboard);
    now.Set(aside, point.normal.x < 0.0f ? -starboard : starboard);
    now.Set(beam, point.normal.x);
    now.Set(flank, std::abs(point.normal.x));
    now.Set(facing, point.normal.z);
    now.Set(bow, std::abs(point.normal.z));
    now.Set(impact, context.vessel.params.normalSpeed);
    now.Set(plunge, -point.heightChange);
    now.SetIf(sinking, point.heightChange < 0.0f);
    // This overlaps with `sinking`: a change of -0.05 meets both conditions, -0.2 only the first.
    now.SetIf(steady, point.heightChange > -0.1f);
    return now;
}

void Throw(ADDPARTICLE_INPUT& splash, const Launch& launch, const GRIDVERTEX& point, const Situation& now)
{
    splash.position = point.worldPosition + now.Vector(launch.offset);
    if (launch.jitter)
        Jitter(splash.position, now.Number(launch.jitter));
    // An assignment, so it discards the height that the point, `offset` and jitter gave. `shift`
    // comes afterwards so that its y survives.
    splash.position.y = point.waterHeight + now.Number(launch.height);
    splash.position += now.Vector(launch.shift);

    splash.velocity = now.Vector(launch.velocity);
    splash.velocity.y *= launch.damp;
    // The change is negative here, so subtracting adds: at -0.2 the splash gains 0.2 of
    // `perPlunge`, untouched by `damp`.
    if (point.heightChange < 0.0f)
        splash.velocity -= now.Vector(launch.perPlunge) * point.heightChange;
    launch.flight.Finish(splash.velocity, now);
}

void SlowDown(ADDPARTICLE_INPUT& splash, const Slowdown& slowdown, float vesselSpeed)
{
    // With the default `below` of 0, a speed of 0 or more leaves here, before the division.
    if (vesselSpeed >= slowdown.below)
        return;
    const float share = vesselSpeed / slowdown.below;
    splash.opacity *= share;
    splash.size *= slowdown.shrinks ? share : 1.0f;
    splash.lifeTime *= slowdown.diesSooner ? share : 1.0f;
}

ADDPARTICLE_INPUT BlankSplash(const EffectContext& context, const HullRecipe& hull)
{
    ADDPARTICLE_INPUT splash = Spinning(PT_SPLASH, hull.spin);
    splash.colour = context.SprayColour(hull.tints);
    return splash;
}

/// Fills in all but the spin and the colour, and sends it.
void SendSplash(ADDPARTICLE_INPUT& splash, const EffectContext& context, const HullRecipe& hull, GRIDVERTEX& point)
{
    VesselState::PARAMS& params = context.vessel.params;
    // Must come before SituationAt, so that `plunge` is limited too: with `maxPlunge` 0.3, a
    // change of -0.5 becomes -0.3 and `plunge` 0.3.
    point.heightChange = std::max(point.heightChange, -hull.maxPlunge);
    Situation now = SituationAt(context, point);

    const float strength = std::min(now.Number(hull.strength), hull.maxStrength);
    params.maxSplashEmitted = std::max(params.maxSplashEmitted, strength);
    if (strength > hull.bigSplash)
        params.bigSplashReached = 1;
    // Added after the limit: a strength of 5 capped at 4, plus 1 extra, gives size 5 while the
    // statistics record 4.
    splash.size = strength + now.Number(hull.extraSize);
    // `strength` and `extraSize` are evaluated before this line, the formulas below after it, so
    // only those below can build on this splash's size.
    now.Set(size, splash.size);

    splash.typeParam0 = now.Number(hull.fade);
    splash.typeParam1 = now.Number(hull.startSize);
    splash.typeParam2 = hull.friction;
    const bool upward = hull.upwardLaunch && (point.normal.x == 0.0f || point.normal.y > 0.0f);
    Throw(splash, upward ? *hull.upwardLaunch : hull.launch, point, now);
    splash.lifeTime = now.Number(hull.life);
    splash.opacity = now.Number(hull.opacity);
    // Has to follow the three values it scales. `typeParam1` was worked out from the full size and
    // is not reduced.
    SlowDown(splash, hull.slowdown, params.speed);

    context.Send(splash);
    ++params.hullSplashCount;
}

// Takes a copy, so the caller's blank is still blank for the main splash. This puff does not raise
// `hullSplashCount`.
void SendSpray(ADDPARTICLE_INPUT spray, const EffectContext& context, const GRIDVERTEX& point)
{
    static constexpr Formula kOffset = 0.2f * right * U(-1, 1) + 0.2f * up * U(-1, 1) + 0.2f * ahead * U(-1, 1);
    const float vesselSpeed = context.vessel.params.speed;

    spray.size = 10.6f * RandFloat(1.0f, 1.5f);
    spray.velocity = context.vessel.avgVelocity * RandFloat(0.9f, 1.05f);
    spray.velocity.y = std::abs(spray.velocity.y) + RandFloat(0.1f, 1.0f);
    spray.lifeTime = RandFloat(0.2f, 0.5f);
    // Slower vessels get longer, higher puffs: at speed 30 the 10 missing units add 0.3 to 0.39 to
    // the lifetime and 0.1 to 0.13 to the climb.
    if (const float belowTopSpeed = 40.0f - vesselSpeed; belowTopSpeed > 0.0f) {
        spray.lifeTime += belowTopSpeed * 0.03f * RandFloat(1.0f, 1.3f);
        spray.velocity.y += belowTopSpeed * 0.01f * RandFloat(1.0f, 1.3f);
    }
    spray.opacity = 0.015f * vesselSpeed * RandFloat(1.0f, 1.3f);
    spray.position = point.worldPosition + context.Now().Vector(kOffset);
    spray.position.y = point.waterHeight + 0.03f * spray.size;
    spray.typeParam0 = -1.0f;
    spray.typeParam1 = spray.size * RandFloat(0.05f, 0.2f);
    spray.typeParam2 = 2.0f;
    context.Send(spray);
}

} // namespace

void Splash(const EffectContext& context, const HullRecipe& hull, GRIDVERTEX& point)
{
    ADDPARTICLE_INPUT splash = BlankSplash(context, hull);
    SendSplash(splash, context, hull, point);
}

void SplashNowAndThen(const EffectContext& context, const HullRecipe& hull, GRIDVERTEX& point)
{
    if (RandFloat(0.0f, 1.0f) <= 0.2f)
        Splash(context, hull, point);
}

void SplashWithTrail(const EffectContext& context, const HullRecipe& hull, GRIDVERTEX& point)
{
    ADDPARTICLE_INPUT splash = BlankSplash(context, hull);
    SendSplash(splash, context, hull, point);

    VesselState::PARAMS& params = context.vessel.params;
    // The splash is not reset after the first send, so colour, opacity and lifetime carry over. At
    // speed 50 the second one has half the size, and the start size below is taken from that half.
    splash.size *= 0.01f * params.speed;
    splash.velocity = context.vessel.avgVelocity;
    splash.velocity.y += 0.06f * params.speed;
    splash.typeParam0 = 1.0f;
    splash.typeParam1 = splash.size * RandFloat(0.3f, 0.5f);
    splash.typeParam2 = 1.5f;
    splash.position.y += 0.3f;
    context.Send(splash);
    ++params.hullSplashCount;
}

void SplashWithSpray(const EffectContext& context, const HullRecipe& hull, GRIDVERTEX& point)
{
    ADDPARTICLE_INPUT splash = BlankSplash(context, hull);
    if (RandFloat(0.0f, 1.0f) > 0.7f)
        SendSpray(splash, context, point);
    SendSplash(splash, context, hull, point);
}

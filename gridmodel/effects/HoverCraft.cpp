// A hovercraft blows mist, where other vessels throw water. Over a ramp the mist turns to dust: yellower and thicker.

#include "gridmodel/effects/EngineWash.h"

#include <optional>

using namespace recipe;
using GRIDVERTEX = VesselState::GRIDVERTEX;

namespace {

/// The height of a ramp that lies up to 30 units below `from`.
std::optional<float> RampBelow(const VesselState& vessel, const D3DXVECTOR3& from)
{
    D3DXVECTOR3 hit = kZeroVector, hitNormal = kZeroVector;
    Vor_DX8_CollisionObject* ramps = vessel.rampsCollisionObject;
    // A vessel with no ramps object gives the same answer as a miss, so callers need only one
    // test. The null check must stay first, and hit.y is read only after a hit.
    if (ramps && ramps->TestSegment(from, {0.0f, -30.0f, 0.0f}, &hit, &hitNormal, 0) != Vor_DX8_CollisionObject::kNoHit)
        return hit.y;
    return std::nullopt;
}

// Works in place. Cutting the third colour channel by a fifth turns white (1, 1, 1) into (1, 1,
// 0.8), which is the yellow tinge.
void TurnToDust(ADDPARTICLE_INPUT& mist, float growth)
{
    mist.colour.z *= 0.8f;
    mist.size *= growth;
}

// Puffs and clouds both leave through here, so each one sent adds one to smokeCount. FanWash sends
// through its source instead.
void SendMist(const EffectContext& context, ADDPARTICLE_INPUT& mist)
{
    context.Send(mist);
    ++context.vessel.params.smokeCount;
}

/// Air escapes where the skirt is well clear of the water.
void SendPuff(const EffectContext& context, ADDPARTICLE_INPUT puff, const GRIDVERTEX& point)
{
    const float lift = context.vessel.params.liftPhase1;
    // SendCloud calls this only above 0.75, so with the cap at 0.95 the gap stays above 0 and
    // reaches at most about 0.2. A height of 0.85 gives 0.1; a height of 3 gives 0.2.
    const float height = std::min(point.heightAboveWater, 0.95f), gap = height - 0.75f;

    // Replaces the size copied from the cloud, so over a ramp a puff keeps the dust colour but not
    // the dust growth. At the height cap this gives about 6.2 to 11.9.
    puff.size = RandFloat(2.0f, 3.8f) * (height + 0.25f) * 2.6f;
    Jitter(puff.position, 0.5f);
    puff.velocity = point.worldUpGradient * (gap * 3.0f * RandFloat(0.5f, 5.5f));
    Scatter(puff.velocity, 0.8f);
    puff.velocity += 0.5f * context.vessel.avgVelocity;
    Bounce(puff.velocity);
    puff.lifeTime = RandFloat(1.0f, 1.8f) * 0.5f * lift;
    puff.lifeTime += gap * 0.06f * RandFloat(1.0f, 1.9f);
    puff.opacity = RandFloat(1.0f, 1.2f) * 0.06f * lift + gap * 0.15f;
    SendMist(context, puff);
}

void SendCloud(const EffectContext& context, ADDPARTICLE_INPUT cloud, const GRIDVERTEX& point)
{
    const VesselState& vessel = context.vessel;
    const float lift = vessel.params.liftPhase1, vesselSpeed = vessel.params.speed;
    // The test starts 5 units above the point, so it also finds a ramp the point has sunk into. It
    // then reaches 25 units below the point.
    const auto ramp = RampBelow(vessel, point.worldPosition + D3DXVECTOR3(0.0f, 5.0f, 0.0f));
    // A ramp counts only if it is above the water or less than 0.2 under it. With water at 1.0, a
    // ramp at 0.9 counts and one at 0.7 does not.
    const bool onRamp = ramp && *ramp + 0.2f > point.waterHeight;

    cloud.size = RandFloat(1.0f, 1.5f) * 11.0f * lift;
    cloud.size += vesselSpeed * 1.9f * RandFloat(0.5f, 1.5f);
    if (onRamp)
        TurnToDust(cloud, RandFloat(1.0f, 4.0f));
    cloud.position = point.worldPosition;
    // The puff is copied here, after the dust tint and before the jitter, so it starts from the
    // exact grid point and gets a jitter of its own.
    if (point.heightAboveWater > 0.75f)
        SendPuff(context, cloud, point);
    Jitter(cloud.position, 1.0f);

    cloud.velocity = point.worldUpGradient * (vesselSpeed * 0.01f * RandFloat(0.0f, 45.5f) + 0.2f);
    // Overwrites the vertical part set just above, so only the sideways lean of the gradient
    // survives.
    cloud.velocity.y = RandFloat(1.0f, 1.3f) * 0.5f * lift;
    cloud.velocity.y += vesselSpeed * 0.001f * RandFloat(1.0f, 1.3f);
    Scatter(cloud.velocity, 0.7f);
    if (onRamp) {
        cloud.velocity.x *= RandFloat(1.0f, 3.0f);
        cloud.velocity.z *= RandFloat(1.0f, 3.0f);
    }
    cloud.velocity += (onRamp ? 0.1f : 0.3f) * vessel.avgVelocity;
    Bounce(cloud.velocity);

    cloud.lifeTime = RandFloat(0.5f, 3.5f) * 0.4f * lift;
    cloud.lifeTime += vesselSpeed * 0.005f * RandFloat(1.0f, 40.5f);
    if (onRamp)
        cloud.lifeTime *= RandFloat(2.0f, 4.5f);
    // Speed thins the cloud. At a lift of 1 off the ramp, some clouds reach zero from a speed of
    // 125 and all of them by 150. The check below then drops the cloud, though its puff has
    // already gone.
    cloud.opacity = RandFloat(1.0f, 1.2f) * 0.025f * lift - vesselSpeed * 0.0002f;
    if (onRamp)
        cloud.opacity *= RandFloat(1.2f, 1.5f);
    if (cloud.opacity > 0.0f)
        SendMist(context, cloud);
}

} // namespace

void FanWash(WashSource& source)
{
    static constexpr Formula kAcrossTheFan = 1.5f * right * U(-1, 1) + 1.5f * up * U(-1, 1);
    static constexpr Formula kOffset = kAcrossTheFan + 0.5f * ahead - 0.5f * ahead * U(0, 1);
    static constexpr Formula kAsternOffset = kAcrossTheFan - 1.5f * ahead * U(-1, 1);

    const VesselState& vessel = source.context.vessel;
    const D3DXVECTOR3 forward = Row(vessel.objectMatrix, 2);
    // Looks 3 units behind the fan. Here any ramp within reach counts, whatever the water height.
    const bool onRamp = RampBelow(vessel, source.origin - 3.0f * forward).has_value();
    const bool astern = source.engine.IsAstern();
    // The floor keeps the fan's mist going at low lift: 0.1 counts as 0.4.
    const float w = source.engine.Power(), lift = std::max(vessel.params.liftPhase1, 0.4f);
    ADDPARTICLE_INPUT& mist = source.particle;

    mist.size = 35.0f * w * RandFloat(1.0f, 1.5f);
    if (onRamp)
        TurnToDust(mist, 1.6f);
    mist.typeParam0 = 1.0f;
    mist.typeParam2 = 1.5f;
    mist.position = source.origin + source.now.Vector(astern ? kAsternOffset : kOffset);

    mist.velocity = forward * (astern ? 7.0f * w * RandFloat(0.0f, 1.0f) : -10.0f * w * RandFloat(1.0f, 1.5f) * lift);
    mist.velocity += Row(vessel.objectMatrix, 0) * (4.0f * w * RandFloat(-1.0f, 1.0f));
    // Set after both pushes, so the hull's pitch and roll add nothing to the vertical speed.
    mist.velocity.y = 2.0f * w * RandFloat(1.0f, 1.3f);
    Scatter(mist.velocity, 0.3f);
    mist.velocity += 0.4f * vessel.avgVelocity;
    Bounce(mist.velocity);

    mist.opacity = 0.06f * w * RandFloat(0.8f, 1.5f) * lift;
    if (onRamp)
        mist.opacity *= RandFloat(1.3f, 1.6f);
    mist.lifeTime = 1.8f * w * RandFloat(1.0f, 1.3f);
    source.Send();
}

void DoSpecial_HoverCraftMistCloud(const EffectContext& context)
{
    VesselState& vessel = context.vessel;
    // Lift is a factor in the clouds' size, life and opacity, so at zero there is nothing to blow.
    if (vessel.params.liftPhase1 == 0.0f)
        return;
    ADDPARTICLE_INPUT cloud = Spinning(PT_SMOKE, 3.0f);
    const D3DXVECTOR3 colour = context.SprayColour(/*tints=*/true, /*brightness=*/1.5f), white(1.0f, 1.0f, 1.0f);
    // The raised brightness can push a channel past 1, so each is capped by itself: (1.2, 1.0,
    // 0.9) becomes (1, 1, 0.9).
    D3DXVec3Minimize(&cloud.colour, &colour, &white);
    cloud.typeParam2 = 1.5f;

    for (unsigned grid = 0; grid < kMistGrids && grid < vessel.grids.size(); ++grid) {
        for (GRIDVERTEX& point : vessel.grids[grid].current) {
            // Stored in the grid point itself. It must come before SendCloud, because both the
            // cloud and its puff take their direction from it.
            point.worldUpGradient = TransformDirection(point.upGradient, vessel.objectMatrix);
            SendCloud(context, cloud, point);
        }
    }
}

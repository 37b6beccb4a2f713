/*
 * Turns the thrust of a vessel's engines into bursts of water particles. EmitWash draws one spin
 * and colour, sets the symbols, and gives each working engine its own WashSource, which the
 * recipe's routine then uses up. PropellerWash and SteeredNozzleWash follow the recipe's formulas
 * and set particles on the ocean surface, while WaterJetWash uses numbers of its own. Within a
 * burst one particle request is filled again and again, so a field that a step leaves alone keeps
 * its last value.
 */
#include "gridmodel/effects/EngineWash.h"

#include "host/Ocean.h"

using namespace recipe;

namespace {

float WaterAt(const D3DXVECTOR3& position)
{
    return COceanStateData::GetHeight(position.x, position.z);
}

/// Sizes and places the next particle of a burst. False if there is to be none.
bool PlaceParticle(WashSource& source)
{
    const WashRecipe& wash = source.wash;
    ADDPARTICLE_INPUT& particle = source.particle;
    Situation& now = source.now;
    const bool astern = source.engine.IsAstern();

    // Set as a symbol at once, because the fade and start size that follow may be written in terms
    // of it.
    now.Set(size, particle.size = now.Number(wash.size));
    particle.typeParam0 = now.Number(wash.fade);
    particle.typeParam1 = now.Number(wash.startSize);
    particle.typeParam2 = wash.friction;
    // Comes after the draws above, so a particle that is left out uses up random numbers too.
    if (astern && wash.idlesAstern)
        return false;

    particle.position = source.origin + now.Vector(astern && wash.asternOffset ? wash.asternOffset : wash.offset);
    // The fade and start size keep the first size; just the formulas from here on see this one.
    if (astern && wash.asternSize)
        now.Set(size, particle.size = now.Number(wash.asternSize));
    Jitter(particle.position, wash.jitter);

    // Looked up after the jitter, for the spot the particle has been moved to. The shift below
    // does not look again.
    const float water = WaterAt(particle.position);
    if (wash.onlySubmerged && particle.position.y > water)
        return false;
    particle.position.y = water + now.Number(wash.height);
    particle.position += now.Vector(wash.shift);
    return true;
}

/// The frame of a water jet, which swings less when it is reversed.
D3DXMATRIX JetFrame(const D3DXMATRIX& vessel, const Drive& jet)
{
    if (!(std::abs(jet.rudder) > 0.001f))
        return vessel;
    D3DXMATRIX turn;
    // A rudder of 1 swings the jet by 36 degrees, or by 9 when astern. The turn stands on the
    // left, so it happens in the vessel's frame.
    D3DXMatrixRotationY(&turn, -jet.rudder * D3DX_PI * (jet.IsAstern() ? 0.05f : 0.2f));
    return turn * vessel;
}

void SendRoosterTail(WashSource& source, const D3DXMATRIX& jet, float step)
{
    const VesselState& vessel = source.context.vessel;
    const D3DXVECTOR3 jetRight = Row(jet, 0), jetAhead = Row(jet, 2), vesselAhead = Row(vessel.objectMatrix, 2);
    const float w = source.engine.Power();
    ADDPARTICLE_INPUT& tail = source.particle;

    tail.size = 26.0f * w * RandFloat(1.0f, 1.5f);
    // Takes 3 off at rest and 2.6 at speed 4; from 5 on nothing.
    if (vessel.params.speed < 5.0f)
        tail.size -= 3.0f - 0.1f * vessel.params.speed;
    tail.typeParam0 = tail.size;
    tail.typeParam1 = tail.size * RandFloat(0.2f, 0.3f);
    tail.typeParam2 = 4.0f;

    tail.position = source.origin + jetRight * source.firstRudder;
    Jitter(tail.position, 0.3f);
    if (source.engine.IsAstern())
        tail.position += vesselAhead * (1.0f - step * RandFloat(0.05f, 0.2f) * w);
    else
        tail.position -= jetAhead * (2.5f * w + step * RandFloat(0.4f, 0.6f));

    tail.velocity = vessel.avgVelocity - jetAhead * (22.0f * w * RandFloat(0.8f, 1.3f));
    tail.velocity += jetRight * (10.0f * w * RandFloat(-1.0f, 1.0f));
    tail.velocity.y = 15.0f * w * RandFloat(1.0f, 1.3f);
    Scatter(tail.velocity, 0.2f);
    tail.velocity.y *= 0.8f;
    Bounce(tail.velocity);

    tail.lifeTime = 1.3f * w * RandFloat(1.0f, 1.5f);
    tail.opacity = 0.17f * w * RandFloat(1.0f, 1.2f);
    source.Send();
}

// Fills the request anew that the rooster tail has just used; type, spin and colour carry over.
void SendJetTrail(WashSource& source, const D3DXMATRIX& jet, float step)
{
    VesselState& vessel = source.context.vessel;
    const float w = source.engine.Power();
    ADDPARTICLE_INPUT& trail = source.particle;

    trail.velocity = 1.2f * vessel.avgVelocity + D3DXVECTOR3(0.0f, 2.2f * w, 0.0f);
    trail.size = 6.5f * w + 0.1f * step;
    trail.typeParam0 = 1.0f;
    trail.typeParam1 = trail.size * RandFloat(0.7f, 0.8f);
    trail.typeParam2 = 2.0f;
    trail.position = source.origin + D3DXVECTOR3(0.0f, 0.1f, 0.0f);
    Jitter(trail.position, 0.7f);
    if (source.engine.IsAstern()) // only now, because a seeded run counts on the draws above
        return;

    trail.position -= Row(jet, 2) * (0.8f + 0.85f * step * RandFloat(0.4f, 0.7f) * w);
    trail.opacity = 0.3f * w;
    trail.lifeTime = 0.5f * w * RandFloat(1.0f, 1.2f) + 0.1f;
    source.context.particles.AddParticle(trail); // unlike all other wash, with no limit to its life
    ++vessel.params.engineSplashCount;
}

} // namespace

void WashSource::Send()
{
    context.Send(particle);
    ++context.vessel.params.engineSplashCount;
}

void EmitWash(const EffectContext& context, const WashRecipe& wash, const std::array<Drive, 2>& engines)
{
    ADDPARTICLE_INPUT blank = Spinning(wash.type, wash.spin);
    blank.colour = context.SprayColour(wash.tints);
    Situation now = context.Now();
    now.Set(rudder, engines[0].rudder);

    for (unsigned i = 0; i < wash.propellers; ++i) {
        // Skips an engine at zero thrust. A recipe must not ask for more than two propellers, as
        // there are two engines to index.
        if (!(engines[i].Power() > 0.0f))
            continue;
        const D3DVECTOR& at = wash.propeller;
        now.Set(power, engines[i].Power());
        WashSource source{
            context, wash, engines[i], engines[0].rudder, context.InWorld({i == 0 ? -at.x : at.x, at.y, at.z}),
            blank,   now};
        wash.routine(source);
    }
}

void PropellerWash(WashSource& source)
{
    const WashRecipe& wash = source.wash;
    ADDPARTICLE_INPUT& particle = source.particle;
    Situation& now = source.now;
    for (int i = 0; i < wash.particles; ++i) {
        now.Set(nth, static_cast<float>(i));
        if (!PlaceParticle(source))
            continue;
        particle.velocity = now.Vector(wash.velocity);
        particle.velocity.y = now.Number(wash.lift);
        wash.flight.Finish(particle.velocity, now);
        particle.lifeTime = now.Number(wash.life);
        particle.opacity = now.Number(wash.opacity);
        source.Send();
    }
}

// Moves the origin before testing it, so the nozzle's swung position decides: at rudder 1 it is
// 0.25 to the vessel's right. Exactly at the surface still counts as under.
void SteeredNozzleWash(WashSource& source)
{
    source.origin += source.now.Vector(0.25f * right * rudder);
    if (WaterAt(source.origin) >= source.origin.y)
        PropellerWash(source);
}

// Each step sends a tail and, unless astern, a trail, so 3 particles in the recipe make up to 6.
void WaterJetWash(WashSource& source)
{
    const D3DXMATRIX jet = JetFrame(source.context.vessel.objectMatrix, source.engine);
    for (int i = 0; i < source.wash.particles; ++i) {
        SendRoosterTail(source, jet, static_cast<float>(i));
        SendJetTrail(source, jet, static_cast<float>(i));
    }
}

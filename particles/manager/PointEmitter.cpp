/*
 * Turns a request into the running state of an emitter, then ages that state and hands bursts of
 * particles to the owning manager. Construction converts times to rates and percentages to
 * absolute spreads, so the update code only has to add, compare and scale. An update runs the fade
 * states first and the burst timer second; only a due burst moves the emitter and builds
 * particles.
 */
#include "particles/manager/PointEmitter.h"

#include "particles/Random.h"
#include "particles/manager/ParticleManager.h"

namespace {

float RateFor(float seconds)
{
    return seconds > 0.0f ? 1.0f / seconds : -1.0f;
}

// Half the width of a percentage spread: 20 with 25 percent gives 5, so 15 to 25.
float PercentOf(float value, float percent)
{
    return value * 0.01f * percent;
}

POINTEMITTERPARAMS InitialState(eEMITTERTYPE type, const ADDEMITTER_INPUT& request)
{
    // A dynamic emitter keeps the requested position as its local one, and stands at the origin
    // until its first burst with a frame.
    const bool dynamic = type == ET_DYNAMIC;
    const float interval = request.emitFrequency > 0.0f ? 1.0f / request.emitFrequency : 0.0f;
    return {.position = dynamic ? kZeroVector : request.position,
            .spread = request.spread,
            .fadeInRate = RateFor(request.fadeInTime),
            .activeTime = request.activeTime >= 0.0f ? request.activeTime : -1.0f,
            .fadeOutRate = RateFor(request.fadeOutTime),
            .emitInterval = interval,
            .emitIntervalSpread = PercentOf(interval, request.emitFrequencySpread),
            .amount = request.amount,
            .velocity = request.velocity,
            .velocitySpread = request.velocitySpread,
            .life = request.life,
            .lifeSpread = PercentOf(request.life, request.lifeSpread),
            .size = request.size,
            .sizeSpread = PercentOf(request.size, request.sizeSpread),
            .colour = request.colour,
            .typeParam0 = request.typeParam0,
            .typeParam1 = request.typeParam1,
            .typeParam2 = request.typeParam2,
            .rotation = request.rotation,
            .rotationSpread = PercentOf(request.rotation, request.rotationSpread),
            .particleType = request.particleType,
            .customId = std::max(request.customId, 1),
            .opacity = request.opacity,
            .matrix = dynamic ? request.matrix : nullptr,
            .localPosition = dynamic ? request.position : kZeroVector,
            .extraValue = request.extraValue};
}

} // namespace

PointEmitter::PointEmitter(eEMITTERTYPE type, const ADDEMITTER_INPUT& request, Vor_ParticleManager* manager)
    : PointEmitter(InitialState(type, request), manager)
{
}

PointEmitter::~PointEmitter() = default;

void PointEmitter::Update(float dt, const D3DXMATRIX* frame)
{
    if (!IsAlive())
        return;
    Fade(dt); // one that dies here may still have a last burst

    // `nextEmit` starts at 0, so the first update with a positive `dt` already bursts.
    params.emitTimer += dt;
    if (!(params.emitTimer > params.nextEmit))
        return;
    if (frame)
        params.position = TransformPoint(params.localPosition, *frame);
    for (unsigned i = 0; owner && i < params.amount; ++i) {
        ADDPARTICLE_INPUT particle = NextParticle();
        owner->AddParticle(particle);
    }
    // Dropping the excess limits an emitter to one burst per update. With an interval of 0.1 and
    // updates of 0.04, it bursts at 0.12, on every third update.
    params.emitTimer = 0.0f;
    params.nextEmit = params.emitIntervalSpread != 0.0f ? RandomSpread(params.emitInterval, params.emitIntervalSpread)
                                                        : params.emitInterval;
}

// A factor of 2 turns a rate of 0.5 into 0.25, so 2 seconds become 4. A rate of -1 stays negative
// when divided, and a negative factor makes it negative; either way the next `Fade` ends the
// emitter.
void PointEmitter::StartFadeOut(float timeFactor)
{
    params.state = ES_FADINGOUT;
    if (timeFactor > 0.0f)
        params.fadeOutRate /= timeFactor;
    else if (timeFactor < 0.0f)
        params.fadeOutRate = 1.0f / timeFactor;
}

/// A state that ends hands over to the next within the same update.
void PointEmitter::Fade(float dt)
{
    if (params.state == ES_FADINGIN) {
        params.fade = params.fadeInRate > 0.0f ? params.fade + dt * params.fadeInRate : 1.1f;
        if (params.fade > 1.0f) {
            params.fade = 1.0f;
            params.state = ES_ACTIVE;
        }
    }
    if (params.state == ES_ACTIVE && params.activeTime != 0.0f) {
        params.activeTime -= dt;
        if (params.activeTime <= 0.0f) {
            params.activeTime = 0.0f;
            params.state = ES_FADINGOUT;
        }
    }
    // Starts from the current strength: an emitter stopped at 0.4 while fading in needs only 0.8
    // seconds at a rate of 0.5.
    if (params.state == ES_FADINGOUT) {
        params.fade = params.fadeOutRate > 0.0f ? params.fade - dt * params.fadeOutRate : -0.1f;
        if (params.fade < 0.0f) {
            params.fade = 1.0f;
            params.state = ES_DEAD;
        }
    }
}

ADDPARTICLE_INPUT PointEmitter::NextParticle() const
{
    ADDPARTICLE_INPUT particle;
    particle.type = params.particleType;
    particle.position = params.position + RandomSpread(kZeroVector, params.spread) * params.fade;
    particle.velocity = RandomSpread(params.velocity, params.velocitySpread);
    particle.lifeTime = RandomSpread(params.life, params.lifeSpread) * params.fade;
    particle.size = RandomSpread(params.size, params.sizeSpread) * params.fade;
    particle.rotation = RandomSpread(params.rotation, params.rotationSpread);
    particle.colour = params.colour;
    particle.typeParam0 = params.typeParam0;
    particle.typeParam1 = params.typeParam1;
    particle.typeParam2 = params.typeParam2;
    particle.opacity = params.opacity;
    // A flame gets the emitter's own height and upward speed, not the randomised ones set above.
    if (particle.type == PT_FIRE)
        SeatFlame(particle, params.position.y, params.velocity.y);
    return particle;
}

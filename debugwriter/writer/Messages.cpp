/*
 * Steps a message through fade-in, display and fade-out, and derives its opacity from the phase it
 * is in.
 */
#include "debugwriter/writer/Messages.h"

#include <algorithm>
#include <cmath>

namespace {

/// False if the phase was over already.
bool RunPhase(float& phase, float rate, float dt)
{
    if (phase <= 0.0f)
        return false;
    phase = std::max(0.0f, phase - dt * rate);
    return true;
}

} // namespace

void MESSAGE::Advance(float dt)
{
    if (!RunPhase(fadeInPhase, fadeInRate, dt) && !RunPhase(activePhase, activeRate, dt))
        RunPhase(fadeOutPhase, fadeOutRate, dt);
    if (fadeInPhase <= 0.0f && activePhase <= 0.0f && fadeOutPhase <= 0.0f)
        active = 0;
}

float MESSAGE::Visibility() const
{
    if (fadeInPhase > 0.0f)
        return 1.0f - fadeInPhase;
    return activePhase > 0.0f ? 1.0f : fadeOutPhase;
}

void StartPhase(float& phase, float& rate, float seconds)
{
    // The reciprocal of a tiny positive duration can overflow to infinity, so such a phase also
    // counts as taking no time. Two seconds give a rate of 0.5.
    const bool takesTime = seconds > 0.0f && std::isfinite(1.0f / seconds);
    phase = takesTime ? 1.0f : 0.0f;
    rate = takesTime ? 1.0f / seconds : 0.0f;
}

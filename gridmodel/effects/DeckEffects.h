// Water on deck. Neither effect shows in the statistics.

#pragma once

#include "gridmodel/effects/EffectContext.h"

/// Counts the rain's interval down, and lets its bursts fall when that is over.
void UpdateRain(const EffectContext& context, float dt);

/// A splash at a point of the deck that has gone under.
void DoSpecial_SpeedYachtDeckSplash(const EffectContext& context, VesselState::GRIDVERTEX& point);

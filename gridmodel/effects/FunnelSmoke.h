#pragma once

#include "gridmodel/effects/EffectContext.h"

/// The formulas stand in the order of their draws.
struct SmokeRecipe {
    using Formula = recipe::Formula;

    /// Which components of the velocity are scattered, by 40 percent.
    enum Turbulence {
        kNone,
        kHorizontal,
        kAll
    };

    bool needsThrust = false; // makes no smoke at all without
    float spin = 5.0f;
    float brightness = 0.1f;
    float friction = 0.6f;       // while it rises; below 0 it gathers speed
    Formula size{};              // at death
    bool countsAsSplash = false; // in `maxSplashEmitted`
    float jitter = 0.0f;
    Formula velocity{};
    Turbulence turbulence = kNone;
    Formula gust{}; // jitters the velocity
    Formula drift{};
    Formula life{};
    Formula opacity{};
};

/// One puff.
void EmitSmoke(const EffectContext& context, const SmokeRecipe& smoke, VesselState::EMITTERDATA& emitter, float thrust);

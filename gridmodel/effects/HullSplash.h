#pragma once

#include "gridmodel/effects/EffectContext.h"

#include <limits>

struct HullRecipe;

/// Makes one splash at a point that is in the band.
using HullRoutine = void(const EffectContext& context, const HullRecipe& hull, VesselState::GRIDVERTEX& point);

/// The usual routine.
HullRoutine Splash;
/// Only one call in five makes one.
HullRoutine SplashNowAndThen;
/// A small one follows, which keeps up with the vessel.
HullRoutine SplashWithTrail;
/// Three times in ten, a puff of spray comes first.
HullRoutine SplashWithSpray;

/// Where a splash starts and how it leaves.
struct Launch {
    using Formula = recipe::Formula;

    Formula jitter{};    // from the point, along the world's x and z
    Formula offset{};    // likewise, but a vector
    Formula height{};    // above the water
    Formula shift{};     // then moves it once more, in height too
    Formula velocity{};  // from the vessel's speed
    float damp = 1.0f;   // scales the y of that
    Formula perPlunge{}; // added for each unit that the point has sunk
    Flight flight{};
};

/// Below a speed, a splash fades away in proportion to it.
struct Slowdown {
    float below = 0.0f;
    bool shrinks = true;
    bool diesSooner = false;
};

struct HullRecipe {
    using Formula = recipe::Formula;
    static constexpr float kNoLimit = std::numeric_limits<float>::infinity();

    float spin = 5.0f;
    bool tints = false;
    float maxPlunge = 0.3f; // also cuts the point's `heightChange`
    Formula strength{};     // sets the `size`, and is what the statistics record
    float maxStrength = kNoLimit;
    float bigSplash = kNoLimit; // the strength above which the project is told
    Formula extraSize{};        // beyond the limit, and unknown to the statistics
    Formula fade = 1.0f;        // linear above 0, else by the envelope
    Formula startSize{};
    float friction = 2.0f;
    Launch launch{};
    const Launch* upwardLaunch = nullptr; // instead, for points that face up or lie on the centre line
    Formula life{};
    Formula opacity{};
    Slowdown slowdown{};
    HullRoutine* routine = Splash;
};

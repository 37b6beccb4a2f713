#pragma once

#include "gridmodel/effects/EngineWash.h"
#include "gridmodel/effects/FunnelSmoke.h"
#include "gridmodel/effects/HullSplash.h"

#include <optional>
#include <span>
#include <string_view>

/// The first four characters, as they lie in memory. What a short text lacks is 0.
constexpr std::uint32_t VesselCode(std::string_view text)
{
    std::uint32_t code = 0;
    for (std::size_t i = 0; i < 4 && i < text.size(); ++i)
        code |= std::uint32_t{static_cast<unsigned char>(text[i])} << 8 * i;
    return code;
}

/// Which grids count, and when. A plain vessel samples all of them, and only while it makes headway.
struct SamplingRules {
    static constexpr unsigned kAll = ~0u;

    bool Covers(unsigned grid, bool ahead) const { return ahead ? grid < aheadBelow : grid >= asternFrom; }

    unsigned aheadBelow = kAll;
    unsigned asternFrom = kAll; // lying still counts as astern
    bool turnsAbout = false;    // astern, the grids are laid on the other end
    unsigned quietGrids = 0;    // the first so many are sampled, but do not splash
    /// Makes grid 0 a deck, whose points splash this way whenever they are under water.
    void (*deckSplash)(const EffectContext&, VesselState::GRIDVERTEX&) = nullptr;
};

/// In the vessel's frame.
struct FunnelPose {
    D3DXMATRIX Matrix() const;

    D3DVECTOR position;
    float yaw = 0.0f, pitch = 0.0f, roll = 0.0f; // radians
};

/// How often the funnels puff, and how hard.
struct SmokeSchedule {
    enum Feed {
        kFirstEngine,
        kOwnEngine, // funnel 0 the first, funnel 1 the second
        kBothEngines
    };

    float ThrustOf(unsigned funnel, float first, float second) const
    {
        if (feed == kBothEngines)
            return first + second;
        return feed == kOwnEngine && funnel == 1 ? second : first;
    }

    float PauseAt(float thrust) const { return pause + slack * ((feed == kBothEngines ? 2.0f : 1.0f) - thrust); }

    const SmokeRecipe* recipe = nullptr;
    float pause = 0.0f; // seconds between puffs at full thrust
    float slack = 0.0f; // seconds more for each unit of thrust less
    Feed feed = kFirstEngine;
};

/// Everything that sets one kind of vessel apart.
struct VesselProfile { // NOLINT(clang-analyzer-optin.performance.Padding): rows read best in this order
    struct Band {
        float top = 0.0f, bottom = 0.0f;
    };

    std::string_view code{};
    Band band{}; // the heights above the water between which its hull splashes
    const HullRecipe* hull = nullptr;
    int splashesPerPoint = 2;
    SamplingRules sampling{};
    /// Seconds. Without one the countdown runs out, and no later vessel in the same channel makes wash either.
    std::optional<recipe::Term> washInterval{};
    const WashRecipe* wash = nullptr;
    bool hovers = false; // reads the lift and ramp links, and raises a mist
    std::optional<int> emitterCount{};
    std::span<const FunnelPose> funnels{};
    SmokeSchedule smoke{};
    void (*hiddenFires)(const EffectContext&, float dt) = nullptr;
};

/// An unknown code gives a profile that has nothing.
const VesselProfile& FindVessel(std::uint32_t code);

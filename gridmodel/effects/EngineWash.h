#pragma once

#include "gridmodel/effects/EffectContext.h"

/// An engine, and the rudder behind it.
struct Drive {
    bool IsAstern() const { return thrust < 0.0f; }
    /// Astern counts half.
    float Power() const { return thrust > 0.0f ? thrust : -0.5f * thrust; }

    float thrust;
    float rudder;
};

struct WashRecipe;

/// One working engine's turn at making wash.
struct WashSource {
    /// Sends `particle`, and counts it.
    void Send();

    EffectContext context;
    const WashRecipe& wash;
    Drive engine;
    float firstRudder;
    D3DXVECTOR3 origin;         // the propeller, in the world
    ADDPARTICLE_INPUT particle; // comes with its type, spin and colour
    recipe::Situation now;      // with `power`, and the first engine's `rudder`
};

using WashRoutine = void(WashSource& source);

/// The usual routine, which follows the recipe's formulas.
WashRoutine PropellerWash;
/// The same from a nozzle that swings with the rudder, and only while that is under water.
WashRoutine SteeredNozzleWash;
/// A rooster tail and a trail from a jet that turns with its rudder. It takes no formulas.
WashRoutine WaterJetWash;
/// A single puff of mist from an air propeller. It takes no formulas.
WashRoutine FanWash;

/// The formulas stand in the order of their draws.
struct WashRecipe {
    using Formula = recipe::Formula;

    D3DVECTOR propeller{}; // in the vessel's frame; the first engine's is at the opposite x
    unsigned propellers = 2;
    int particles = 3; // from each
    ePARTICLETYPE type = PT_SPLASH;
    float spin = 5.0f;
    bool tints = false;
    Formula size{};
    Formula fade = recipe::size; // linear above 0
    Formula startSize{};
    float friction = 3.0f;
    Formula offset{};       // from the propeller
    Formula asternOffset{}; // instead, while the engine works astern
    Formula asternSize{};   // replaces the size then
    bool idlesAstern = false;
    float jitter = 0.0f;
    bool onlySubmerged = false; // drops a particle that is above the water by now
    Formula height{};           // above the water
    Formula shift{};            // then moves it once more, in height too
    Formula velocity{};
    Formula lift{}; // replaces the y of that
    Flight flight{};
    Formula life{};
    Formula opacity{};
    WashRoutine* routine = PropellerWash;
};

/// One burst from each engine that is working. All its particles share a spin and a colour.
void EmitWash(const EffectContext& context, const WashRecipe& wash, const std::array<Drive, 2>& engines);

/// The mist rises from the first so many grids, which are the skirt.
inline constexpr unsigned kMistGrids = 4;
void DoSpecial_HoverCraftMistCloud(const EffectContext& context);

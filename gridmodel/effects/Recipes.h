// The recipes by name, for the table of vessels.

#pragma once

#include "gridmodel/effects/EngineWash.h"
#include "gridmodel/effects/FunnelSmoke.h"
#include "gridmodel/effects/HullSplash.h"

// A `constexpr` object is private to its source file unless an `extern` declaration comes first. A
// file that defines recipes therefore has to include this header, or the table could not link to
// them.
extern const HullRecipe DoSplash_AmberHawk, DoSplash_BargeClosed, DoSplash_BargeFour, DoSplash_BargeTwoLong,
    DoSplash_Brenna, DoSplash_ClassicYacht, DoSplash_Colossa, DoSplash_Ducky, DoSplash_FishingBoat,
    DoSplash_GloryOfEskar, DoSplash_GrandLancer, DoSplash_Hallvik2, DoSplash_HarbourPatrol, DoSplash_HeavyLiftShip,
    DoSplash_HoverCraft, DoSplash_JetSki, DoSplash_Meridor, DoSplash_Ostra, DoSplash_Porvik, DoSplash_Powerboat,
    DoSplash_Pushboat, DoSplash_PVB9, DoSplash_RussianTug, DoSplash_SpeedYacht, DoSplash_SwiftCat5, DoSplash_Tamsor,
    DoSplash_TideComet, DoSplash_Trailmark, DoSplash_Tugboat, DoSplash_WaterTaxi;

// Shorter than the hull list: AmberHawk, Ducky, Hallvik2 and the three barges have a splash but no
// wash.
extern const WashRecipe DoEngineSplash_Brenna, DoEngineSplash_ClassicYacht, DoEngineSplash_Colossa,
    DoEngineSplash_FishingBoat, DoEngineSplash_GloryOfEskar, DoEngineSplash_GrandLancer, DoEngineSplash_HarbourPatrol,
    DoEngineSplash_HeavyLiftShip, DoEngineSplash_HoverCraft, DoEngineSplash_JetSki, DoEngineSplash_Meridor,
    DoEngineSplash_Ostra, DoEngineSplash_Porvik, DoEngineSplash_Powerboat, DoEngineSplash_Pushboat, DoEngineSplash_PVB9,
    DoEngineSplash_RussianTug, DoEngineSplash_SpeedYacht, DoEngineSplash_SwiftCat5, DoEngineSplash_Tamsor,
    DoEngineSplash_TideComet, DoEngineSplash_Trailmark, DoEngineSplash_Tugboat, DoEngineSplash_WaterTaxi;

// AmberHawk and Hallvik2 appear here although they have no wash, so a vessel's three kinds of
// recipe cannot be assumed to come together.
extern const SmokeRecipe DoEmitSmoke_AmberHawk, DoEmitSmoke_Brenna, DoEmitSmoke_ClassicYacht, DoEmitSmoke_Colossa,
    DoEmitSmoke_FishingBoat, DoEmitSmoke_GloryOfEskar, DoEmitSmoke_GrandLancer, DoEmitSmoke_Hallvik2,
    DoEmitSmoke_HeavyLiftShip, DoEmitSmoke_Meridor, DoEmitSmoke_Ostra, DoEmitSmoke_Porvik, DoEmitSmoke_Pushboat,
    DoEmitSmoke_PVB9, DoEmitSmoke_RussianTug, DoEmitSmoke_Tamsor, DoEmitSmoke_Tugboat;

/// Runs in every evaluation of a controlled vessel, and lights what its key sequences have switched on.
using CheatRoutine = void(const EffectContext& context, float dt);
// The alias is a function type, so this declares eight functions, not pointers. C++ does not let a
// definition use the alias: it has to spell out the parameters. Trailmark has two variants to
// choose from.
CheatRoutine DoCheat_Hallvik2, DoCheat_Porvik, DoCheat_Pushboat, DoCheat_PVB9, DoCheat_SwiftCat5, DoCheat_Trailmark,
    DoCheat_TrailmarkWithPulse, DoCheat_Tugboat;

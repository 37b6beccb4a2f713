// To add a vessel, give it a row in kVessels. It can borrow the recipes of one like it; recipes of its own go into
// effects/HullRecipes.cpp, effects/WashRecipes.cpp and effects/SmokeRecipes.cpp, and their names into
// effects/Recipes.h.

#include "gridmodel/Vessels.h"

#include "gridmodel/effects/DeckEffects.h"
#include "gridmodel/effects/Recipes.h"

namespace {

using recipe::U;
using enum SmokeSchedule::Feed;

// clang-format off
constexpr FunnelPose kTamsorFunnels[] = {{.position = {0, 43.3f, -76.9f}, .pitch = -0.4f}};
// Angles are in radians, and a funnel blows along its y axis. A pitch of -0.4 takes that axis to
// (0, 0.92, -0.39), so the smoke leaves upwards and astern.
constexpr FunnelPose kMeridorFunnels[] = {{.position = {0, 33.5f, -150.5f}, .pitch = -0.4f}};
// Two rows of four outlets, 1.6 apart across the vessel and 2 apart along it. The inner braces
// fill the position; the angles keep their defaults. The emitterCount of 8 in this vessel's row
// repeats the length, so a change here needs one there.
constexpr FunnelPose kGloryOfEskarFunnels[] = {
    {{-0.8f, 43, -54.4f}}, {{-0.8f, 43, -56.4f}}, {{-0.8f, 43, -58.4f}}, {{-0.8f, 43, -60.4f}},
    {{ 0.8f, 43, -54.4f}}, {{ 0.8f, 43, -56.4f}}, {{ 0.8f, 43, -58.4f}}, {{ 0.8f, 43, -60.4f}}};
// The braces are those of the array, its one pose and that pose's position. This funnel stands 8
// units off the centre line.
constexpr FunnelPose kAmberHawkFunnels[] = {{{8, 25, -1.5f}}};
// A mirrored pair. The three vessels whose smoke uses kOwnEngine, this one, Porvik and the
// tugboat, list the funnel at negative x first; the pairs that list positive x first do not use
// it. Keep the order when changing a position.
constexpr FunnelPose kPVB9Funnels[] = {
    {.position = {-1.87f, 7.26f, -1.27f}, .pitch = -0.8f},
    {.position = { 1.87f, 7.26f, -1.27f}, .pitch = -0.8f}};
// The roll is applied before the pitch. For the first funnel they take the y axis to (-0.48, 0.61,
// -0.63): outwards, up and astern. The other needs the opposite roll to lean outwards on its own
// side, but the same pitch.
constexpr FunnelPose kPorvikFunnels[] = {
    {.position = {-4.73f, 19.24f, 13.79f}, .pitch = -0.8f, .roll =  0.5f},
    {.position = { 4.73f, 19.24f, 13.79f}, .pitch = -0.8f, .roll = -0.5f}};
// Three funnels on the centre line, from the bow towards the stern, 37 and then 35 units apart,
// with a slight lean astern.
constexpr FunnelPose kColossaFunnels[] = {
    {.position = {0, 41.5f,  -9.3f}, .pitch = -0.15f},
    {.position = {0, 41.5f, -46.3f}, .pitch = -0.15f},
    {.position = {0, 41.5f, -81.3f}, .pitch = -0.15f}};
// Whole turns drop out of an angle. A roll of -6.19 is 0.09 short of a full turn and acts like
// 0.09, a slight lean towards negative x, and 6.19 leans as little the other way. Rounding these
// to -6 or 6 would triple the lean.
constexpr FunnelPose kTugboatFunnels[] = {
    {.position = {-2.64f, 8.14f, 2.98f}, .yaw = -0.2f, .pitch = -0.2f, .roll = -6.19f},
    {.position = { 2.64f, 8.14f, 2.98f}, .yaw = -0.2f, .pitch = -0.2f, .roll =  6.19f}};
constexpr FunnelPose kBrennaFunnels[] = {{{0, 9.4f, 3}}};
constexpr FunnelPose kOstraFunnels[] = {{{0, 9.6f, 5.8f}}};
constexpr FunnelPose kRussianTugFunnels[] = {{{-1.4f, 7.7f, 0.05f}}, {{1.4f, 7.7f, 0.05f}}};
constexpr FunnelPose kClassicYachtFunnels[] = {{{0, 5.2f, 0}}};
constexpr FunnelPose kFishingBoatFunnels[] = {{{0, 8.7f, -7.9f}}};
// A single funnel, off the centre line towards negative x and far astern, leaning back by about 46
// degrees.
constexpr FunnelPose kHeavyLiftShipFunnels[] = {{.position = {-7.6f, 19.7f, -45.6f}, .pitch = -0.8f}};
// With a roll alone the lean is purely sideways: -0.9 takes the y axis of the first funnel to
// (0.78, 0.62, 0), away from the centre line.
constexpr FunnelPose kHallvik2Funnels[] = {
    {.position = { 2.75f, 11.05f, 2.5f}, .roll = -0.9f},
    {.position = {-2.75f, 11.05f, 2.5f}, .roll =  0.9f}};
// Pitch leaves the sideways direction alone, so both funnels of the pair take the same value and
// only x changes sign.
constexpr FunnelPose kPushboatFunnels[] = {
    {.position = { 3.6f, 6.9f, 4.2f}, .pitch = -0.5f},
    {.position = {-3.6f, 6.9f, 4.2f}, .pitch = -0.5f}};
constexpr FunnelPose kGrandLancerFunnels[] = {
    {.position = { 2.5f, 14.9f, -72.5f}, .pitch = -0.5f},
    {.position = {-2.5f, 14.9f, -72.5f}, .pitch = -0.5f}};

// FindVessel takes the first row with a code, so a second row with the same four characters would
// not be reached. A band is its top, then its bottom, in heights above the water: 70AH splashes
// from 0.8 above to 2.8 below. What a row leaves out keeps the default of VesselProfile; the
// barges, for example, name no wash and no smoke. Rows may share recipes: 70TK and 70TQ differ
// only in code and hidden fires. Members have to be named in the order of their declaration, or
// the table does not compile.
constexpr VesselProfile kVessels[] = {
    {.code = "70TS", .band = {1.7f, -1.7f}, .hull = &DoSplash_Tamsor,
     .washInterval = 0.1f * U(0.9f, 1.3f), .wash = &DoEngineSplash_Tamsor,
     .emitterCount = 1, .funnels = kTamsorFunnels, .smoke = {&DoEmitSmoke_Tamsor, 0.3f, 0.5f}},

    {.code = "60HP", .band = {0.6f, -0.2f}, .hull = &DoSplash_HarbourPatrol,
     .washInterval = 0.09f * U(1, 1.3f), .wash = &DoEngineSplash_HarbourPatrol},

    {.code = "70MD", .band = {1.6f, -1.6f}, .hull = &DoSplash_Meridor,
     .washInterval = 0.1f * U(0.9f, 1.3f), .wash = &DoEngineSplash_Meridor,
     .emitterCount = 1, .funnels = kMeridorFunnels, .smoke = {&DoEmitSmoke_Meridor, 0.3f, 0.5f}},

    {.code = "70TK", .band = {0.2f, -0.2f}, .hull = &DoSplash_Trailmark,
     .washInterval = 0.08f * U(0.9f, 1.2f), .wash = &DoEngineSplash_Trailmark,
     .hiddenFires = DoCheat_TrailmarkWithPulse},

    {.code = "60PB", .band = {0.2f, -0.2f}, .hull = &DoSplash_Powerboat, .splashesPerPoint = 3,
     .washInterval = 0.08f * U(1, 1.2f), .wash = &DoEngineSplash_Powerboat},

    {.code = "70GE", .band = {2.8f, -2.8f}, .hull = &DoSplash_GloryOfEskar,
     .washInterval = 0.1f * U(0.9f, 1.3f), .wash = &DoEngineSplash_GloryOfEskar,
     .emitterCount = 8, .funnels = kGloryOfEskarFunnels,
     .smoke = {&DoEmitSmoke_GloryOfEskar, 0.3f, 0.6f, kBothEngines}},

    {.code = "70AH", .band = {0.8f, -2.8f}, .hull = &DoSplash_AmberHawk, .splashesPerPoint = 3,
     .sampling = {.asternFrom = 0, .turnsAbout = true},
     .emitterCount = 1, .funnels = kAmberHawkFunnels, .smoke = {&DoEmitSmoke_AmberHawk, 0.3f, 0.5f}},

    {.code = "70SW", .band = {0.2f, -0.5f}, .hull = &DoSplash_SwiftCat5,
     .washInterval = 0.08f * U(0.9f, 1.2f), .wash = &DoEngineSplash_SwiftCat5,
     .hiddenFires = DoCheat_SwiftCat5},

    {.code = "70TQ", .band = {0.2f, -0.2f}, .hull = &DoSplash_Trailmark,
     .washInterval = 0.08f * U(0.9f, 1.2f), .wash = &DoEngineSplash_Trailmark,
     .hiddenFires = DoCheat_Trailmark},

    {.code = "70PV", .band = {0.5f, -0.5f}, .hull = &DoSplash_PVB9,
     .washInterval = 0.09f * U(0.9f, 1.3f), .wash = &DoEngineSplash_PVB9,
     .emitterCount = 2, .funnels = kPVB9Funnels, .smoke = {&DoEmitSmoke_PVB9, 0, 0.3f, kOwnEngine},
     .hiddenFires = DoCheat_PVB9},

    {.code = "70PK", .band = {1.8f, -0.3f}, .hull = &DoSplash_Porvik,
     .washInterval = 0.09f * U(0.7f, 1.5f), .wash = &DoEngineSplash_Porvik,
     .emitterCount = 2, .funnels = kPorvikFunnels, .smoke = {&DoEmitSmoke_Porvik, 0, 0.3f, kOwnEngine},
     .hiddenFires = DoCheat_Porvik},

    {.code = "70CO", .band = {5.5f, -5.5f}, .hull = &DoSplash_Colossa,
     .washInterval = 0.1f * U(0.9f, 1.3f), .wash = &DoEngineSplash_Colossa,
     .emitterCount = 3, .funnels = kColossaFunnels, .smoke = {&DoEmitSmoke_Colossa, 0.5f, 0.5f, kBothEngines}},

    {.code = "60TB", .band = {0.8f, -0.3f}, .hull = &DoSplash_Tugboat,
     .washInterval = 0.1f * U(0.9f, 1.3f), .wash = &DoEngineSplash_Tugboat,
     .emitterCount = 2, .funnels = kTugboatFunnels, .smoke = {&DoEmitSmoke_Tugboat, 0, 0.3f, kOwnEngine},
     .hiddenFires = DoCheat_Tugboat},

    {.code = "60WT", .band = {0.35f, -0.15f}, .hull = &DoSplash_WaterTaxi,
     .washInterval = 0.08f * U(1, 1.2f), .wash = &DoEngineSplash_WaterTaxi},

    {.code = "70JS", .band = {0.05f, -0.2f}, .hull = &DoSplash_JetSki,
     .washInterval = 0.07f, .wash = &DoEngineSplash_JetSki},

    {.code = "70HV", .band = {0.2f, -0.9f}, .hull = &DoSplash_HoverCraft,
     .sampling = {.asternFrom = 0, .quietGrids = kMistGrids},
     .washInterval = 0.1f * U(1, 1.1f), .wash = &DoEngineSplash_HoverCraft, .hovers = true},

    {.code = "71BN", .band = {0.5f, -1.8f}, .hull = &DoSplash_Brenna,
     .washInterval = 0.09f * U(0.9f, 1.2f), .wash = &DoEngineSplash_Brenna,
     .emitterCount = 1, .funnels = kBrennaFunnels, .smoke = {&DoEmitSmoke_Brenna, 0.1f, 0}},

    {.code = "71OT", .band = {1.3f, -1.8f}, .hull = &DoSplash_Ostra,
     .washInterval = 0.09f * U(0.9f, 1.2f), .wash = &DoEngineSplash_Ostra,
     .emitterCount = 1, .funnels = kOstraFunnels, .smoke = {&DoEmitSmoke_Ostra, 0, 0.3f}},

    {.code = "72RT", .band = {0.6f, -1.5f}, .hull = &DoSplash_RussianTug,
     .washInterval = 0.1f * U(0.9f, 1.2f), .wash = &DoEngineSplash_RussianTug,
     .emitterCount = 2, .funnels = kRussianTugFunnels, .smoke = {&DoEmitSmoke_RussianTug, 0.2f, 0.2f}},

    {.code = "72CY", .band = {0.7f, -1.5f}, .hull = &DoSplash_ClassicYacht,
     .washInterval = 0.15f * U(0.9f, 1.2f), .wash = &DoEngineSplash_ClassicYacht,
     .emitterCount = 1, .funnels = kClassicYachtFunnels, .smoke = {&DoEmitSmoke_ClassicYacht, 0.2f, 0.2f}},

    {.code = "72FB", .band = {0.5f, -1.7f}, .hull = &DoSplash_FishingBoat,
     .washInterval = 0.15f * U(0.9f, 1.2f), .wash = &DoEngineSplash_FishingBoat,
     .emitterCount = 1, .funnels = kFishingBoatFunnels, .smoke = {&DoEmitSmoke_FishingBoat, 0.2f, 0.2f}},

    {.code = "72SY", .band = {0.2f, -1.5f}, .hull = &DoSplash_SpeedYacht,
     .sampling = {.deckSplash = DoSpecial_SpeedYachtDeckSplash},
     .washInterval = 0.08f * U(1, 1.1f), .wash = &DoEngineSplash_SpeedYacht},

    {.code = "72HL", .band = {1.6f, -1.6f}, .hull = &DoSplash_HeavyLiftShip,
     .washInterval = 0.1f * U(0.9f, 1.1f), .wash = &DoEngineSplash_HeavyLiftShip,
     .emitterCount = 1, .funnels = kHeavyLiftShipFunnels, .smoke = {&DoEmitSmoke_HeavyLiftShip, 0.3f, 0.5f}},

    {.code = "72SE", .band = {1.6f, -1.6f}, .hull = &DoSplash_TideComet,
     .washInterval = 0.1f * U(0.9f, 1.1f), .wash = &DoEngineSplash_TideComet},

    {.code = "DUCK", .band = {1, -1}, .hull = &DoSplash_Ducky,
     .washInterval = 0.08f * U(0.9f, 1.1f)},

    {.code = "72H2", .band = {1.8f, -1.4f}, .hull = &DoSplash_Hallvik2,
     .sampling = {.aheadBelow = 8, .asternFrom = 8},
     .washInterval = 0.1f * U(0.9f, 1.2f),
     .emitterCount = 2, .funnels = kHallvik2Funnels, .smoke = {&DoEmitSmoke_Hallvik2, 0.1f, 0.2f},
     .hiddenFires = DoCheat_Hallvik2},

    {.code = "72PB", .band = {1.4f, -0.0f}, .hull = &DoSplash_Pushboat, .splashesPerPoint = 3,
     .washInterval = 0.1f * U(0.9f, 1.2f), .wash = &DoEngineSplash_Pushboat,
     .emitterCount = 2, .funnels = kPushboatFunnels, .smoke = {&DoEmitSmoke_Pushboat, 0.1f, 0.1f},
     .hiddenFires = DoCheat_Pushboat},

    {.code = "72BG", .band = {1, -1}, .hull = &DoSplash_BargeClosed, .splashesPerPoint = 3,
     .washInterval = 0.1f * U(0.9f, 1.2f)},

    {.code = "724B", .band = {1.5f, -1.5f}, .hull = &DoSplash_BargeFour, .splashesPerPoint = 3,
     .washInterval = 0.1f * U(0.9f, 1.2f)},

    {.code = "722L", .band = {1, -1}, .hull = &DoSplash_BargeTwoLong, .splashesPerPoint = 3,
     .washInterval = 0.1f * U(0.9f, 1.2f)},

    {.code = "722C", .band = {1, -1}, .hull = &DoSplash_BargeTwoLong, .splashesPerPoint = 3, // with containers
     .washInterval = 0.1f * U(0.9f, 1.2f)},

    {.code = "73GL", .band = {3.5f, -3.5f}, .hull = &DoSplash_GrandLancer,
     .washInterval = 0.1f * U(0.9f, 1.2f), .wash = &DoEngineSplash_GrandLancer,
     .funnels = kGrandLancerFunnels, .smoke = {&DoEmitSmoke_GrandLancer, 0.2f, 0.2f}},
};
// clang-format on

constexpr VesselProfile kUnknownVessel;

} // namespace

// Gives the matrix that takes the funnel's own frame to the vessel's, which is the form that an
// emitter's localMatrix has.
D3DXMATRIX FunnelPose::Matrix() const
{
    D3DXMATRIX turn;
    // The function takes yaw, pitch and roll in this order but applies them the other way round:
    // roll about z, then pitch about x, then yaw about y.
    D3DXMatrixRotationYawPitchRoll(&turn, yaw, pitch, roll);
    // The first three rows are the turned axes and the fourth is the position, so a point is
    // turned about the funnel's origin and then moved. The position itself is not turned.
    return MatrixFromRows(Row(turn, 0), Row(turn, 1), Row(turn, 2), position);
}

const VesselProfile& FindVessel(std::uint32_t code)
{
    // The packed code is compared, not the text, so the argument has to be packed the way
    // VesselCode does it. The search is linear over a few dozen rows.
    for (const VesselProfile& vessel : kVessels)
        if (VesselCode(vessel.code) == code)
            return vessel;
    // An unknown code gets a profile of defaults instead of a failure. Both this and the rows last
    // as long as the program, so a caller can keep the reference.
    return kUnknownVessel;
}

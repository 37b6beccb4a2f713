// The wash of each vessel. The numbers are tuned by eye. EngineWash.h explains the fields, and Formula.h the symbols.

#include "gridmodel/effects/Recipes.h"

using namespace recipe;

// clang-format off

constexpr Term sideways = right * power * U(-1, 1);

// ---- The same ahead and astern

constexpr WashRecipe DoEngineSplash_Tugboat{
    .propeller = {1.387f, -5.403f, -13.148f},
    .size = 4.5f * power * U(1, 1.3f), .fade = 1, .startSize = size * U(0.4f, 0.7f),
    .offset = -ahead * nth * U(0, 0.1f), .jitter = 0.3f, .height = -0.3f,
    .velocity = -ahead * power * U(0.9f, 1.1f) + 3 * sideways, .lift = 3 * power * U(1, 1.3f),
    .flight = {.scatter = 0.5f, .drift = 0.7f * travel},
    .life = 0.8f * power * U(1, 1.2f), .opacity = 0.5f * power * U(1, 1.3f)};

// An x of 0 puts the screw on the centre line, and throughout these recipes that goes with
// `propellers = 1`. Size, life and opacity are all multiples of `power`, so the wash shrinks to
// nothing as the power falls to 0.
constexpr WashRecipe DoEngineSplash_Meridor{
    .propeller = {0, -12.458f, -158.529f}, .propellers = 1,
    .size = 11 * power, .startSize = size * U(0.4f, 0.7f),
    .offset = -ahead * nth * U(0.3f, 0.5f), .jitter = 1.5f, .height = -0.2f,
    .velocity = -3 * ahead * power * U(0.9f, 1.2f) + 8 * sideways, .lift = 4 * power * U(0.8f, 1.1f),
    .flight = {.scatter = 0.5f, .drift = 0.9f * travel},
    .life = 1.6f * power * U(1, 1.8f), .opacity = 0.1f * power * U(0.8f, 1.5f)};

// `travel` is part of the starting velocity here, with no drift in `flight`. Meridor does the
// reverse, so a change to one of these fields should be weighed against the other.
constexpr WashRecipe DoEngineSplash_Colossa{
    .propeller = {4.8f, -5.5f, -185},
    .size = 9 * power, .startSize = size * U(0.4f, 0.7f),
    .offset = -ahead * nth * U(0.4f, 0.8f), .jitter = 0.8f, .height = -0.5f,
    .velocity = travel - 3 * ahead * power * U(0.9f, 1.5f) + 4 * sideways, .lift = 3 * power * U(1, 1.3f),
    .flight = {.scatter = 0.5f},
    .life = 1.7f * power * U(1, 1.2f), .opacity = 0.1f * power * U(0.8f, 1.5f)};

// Two particles and twice Colossa's opacity make a denser wash. `nth` strings the particles out
// astern: an `nth` of 3 with U at 0.2 lies 0.6 behind.
constexpr WashRecipe DoEngineSplash_GrandLancer{
    .propeller = {4, -9.671f, -72}, .particles = 2,
    .size = 11 * power, .startSize = size * U(0.4f, 0.7f),
    .offset = -ahead * nth * U(0.1f, 0.3f), .jitter = 1.5f, .height = -0.2f,
    .velocity = 0.7f * travel - 3 * ahead * power * U(0.9f, 1.5f) + 8 * sideways, .lift = 4 * power * U(1, 1.3f),
    .flight = {.scatter = 0.5f},
    .life = 1.8f * power * U(1, 1.2f), .opacity = 0.2f * power * U(0.8f, 1.5f)};

// The widest jitter and the strongest lift of this group, from a single screw. Keeping 0.9 of
// `travel` makes the wash follow the ship more closely than GrandLancer's 0.7.
constexpr WashRecipe DoEngineSplash_Tamsor{
    .propeller = {0, -9.671f, -159.085f}, .propellers = 1,
    .size = 11 * power, .startSize = size * U(0.4f, 0.7f),
    .offset = -ahead * nth * U(0.3f, 0.6f), .jitter = 2.5f, .height = -0.2f,
    .velocity = 0.9f * travel - 3 * ahead * power * U(0.9f, 1.5f) + 8 * sideways, .lift = 6 * power * U(1, 1.3f),
    .flight = {.scatter = 0.5f},
    .life = 1.6f * power * U(1, 1.2f), .opacity = 0.1f * power * U(0.8f, 1.5f)};

// `startSize` is a share of `size`, so tuning the size carries over to it. At power 1 the size
// runs from 4.5 to 6 and the start size from 0.45 to 3.
constexpr WashRecipe DoEngineSplash_HarbourPatrol{
    .propeller = {1.106f, -1.194f, -12.722f}, .tints = true,
    .size = 5 * power * U(0.9f, 1.2f), .startSize = size * U(0.1f, 0.5f),
    .offset = -ahead * nth * U(0.1f, 0.3f), .jitter = 0.2f, .height = -0.1f,
    .velocity = 0.9f * travel - 2 * ahead * power * U(0.9f, 1.2f) + 2.2f * sideways, .lift = power * U(1, 1.1f),
    .flight = {.scatter = 0.2f},
    .life = 0.8f * power * U(1, 1.2f), .opacity = 0.5f * power * U(0.8f, 1.5f)};

// ---- Pushed forward while the vessel moves backwards

static constexpr WashRecipe SlowScrews(D3DVECTOR propeller, unsigned propellers, float depth)
{
    // `reversing` multiplies both the shift and the lengthwise velocity, so at 0 only the sideways
    // spread and the lift are left. `depth` is a share of the size, not a distance: 0.05 of a size
    // of 5.5 puts the particle 0.275 below the reference height, so larger ones start deeper.
    return {.propeller = propeller, .propellers = propellers,
            .size = 5.5f * power * U(1, 1.3f), .startSize = size * U(0.4f, 0.7f),
            .offset = -ahead * nth * U(0, 0.1f), .jitter = 0.4f, .height = -depth * size,
            .shift = reversing * 0.5f * ahead * U(1, 1.4f),
            .velocity = reversing * ahead * power * U(0.9f, 1.5f) + 3 * sideways, .lift = 2 * power * U(1, 1.3f),
            .flight = {.drift = 0.7f * travel},
            .life = 1.1f * power * U(1, 1.2f), .opacity = 0.2f * power * U(0.8f, 1.1f)};
}

// Differs from the ClassicYacht only in where the screw sits, so any tuning in SlowScrews changes
// both alike.
constexpr WashRecipe DoEngineSplash_FishingBoat  = SlowScrews({0,    -1.5f, -18.5f}, 1, /*depth=*/0.05f);
constexpr WashRecipe DoEngineSplash_ClassicYacht = SlowScrews({0,    -5,    -14.7f}, 1, /*depth=*/0.05f);
// Two screws, so x is not 0. The smaller depth factor keeps the wash higher: 0.22 down for a size
// of 5.5.
constexpr WashRecipe DoEngineSplash_RussianTug   = SlowScrews({1.7f, -5,    -18.5f}, 2, /*depth=*/0.04f);

// ---- Boiling up while an engine works astern

constexpr WashRecipe DoEngineSplash_Brenna{
    .propeller = {0, -1.1f, -13.6f}, .propellers = 1, .particles = 2,
    .size = 8.5f * power * U(1, 1.5f), .startSize = size * U(0.1f, 0.4f),
    .offset = -ahead * nth * U(0.2f, 0.5f),
    .asternOffset = -ahead * nth * U(0, 0.1f) + ahead + 4 * sideways, .asternSize = 9.5f * size,
    .jitter = 0.5f, .height = -0.04f * size,
    .velocity = -2 * ahead * power * U(0.9f, 1.1f) + 5 * sideways, .lift = 2 * power * U(1, 1.3f),
    .flight = {.scatter = 0.3f, .lateDrift = 0.5f * travel},
    .life = 1.1f * power * U(1, 1.2f), .opacity = 0.7f * power * U(0.8f, 1.5f)};

// `asternSize` multiplies the size: 7.5 at power 1 with U at 1 becomes 26.25. The `+ ahead` moves
// the astern wash forward of the screw, and 4 * `sideways` spreads it up to 4 to each side at
// power 1. Height is a share of the size.
constexpr WashRecipe DoEngineSplash_Porvik{
    .propeller = {4.451f, -1.152f, -37.377f}, .particles = 2,
    .size = 7.5f * power * U(1.1f, 1.5f), .startSize = size * U(0.1f, 0.4f),
    .offset = -ahead * nth * U(0.3f, 1.7f),
    .asternOffset = -ahead * nth * U(0.1f, 0.3f) + ahead + 4 * sideways, .asternSize = 3.5f * size,
    .jitter = 0.5f, .height = -0.05f * size,
    .velocity = -2 * ahead * power * U(0.9f, 1.1f) + 5 * sideways, .lift = 4 * power * U(1, 1.3f),
    .flight = {.scatter = 0.3f, .lateDrift = 0.5f * travel},
    .life = 1.1f * power * U(1, 1.2f), .opacity = 0.7f * power * U(0.8f, 1.5f)};

// The factor of 9.5 is far larger than Porvik's: at power 1 and U at 1 a size of 7.5 becomes
// 71.25. A small change to `size` is therefore magnified when the engine works astern.
constexpr WashRecipe DoEngineSplash_Ostra{
    .propeller = {0, -1.4f, -28.5f}, .propellers = 1, .particles = 2,
    .size = 7.5f * power * U(1, 1.5f), .startSize = size * U(0.1f, 0.4f),
    .offset = -ahead * nth * U(0.2f, 0.5f),
    .asternOffset = -ahead * nth * U(0.1f, 0.2f) + ahead + 4 * sideways, .asternSize = 9.5f * size,
    .jitter = 0.5f, .height = -0.03f * size,
    .velocity = -ahead * power * U(0.9f, 1.1f) + 5 * sideways, .lift = 2 * power * U(1, 1.3f),
    .flight = {.scatter = 0.3f, .lateDrift = 0.5f * travel},
    .life = 1.1f * power * U(1, 1.2f), .opacity = 0.7f * power * U(0.8f, 1.5f)};

// Both offsets contain `power`, so the trail closes up as the engine slows. The astern range runs
// through 0, which puts particles on both sides of the screw: up to 0.5 ahead or behind for an
// `nth` of 5 at power 1. `asternSize` adds instead of multiplying, giving 3.5 + 2.5 = 6 at power 1
// with U at 1.
constexpr WashRecipe DoEngineSplash_PVB9{
    .propeller = {1.675f, -1.416f, -14.716f},
    .size = 3.5f * power * U(1, 1.2f), .startSize = size * U(0.4f, 0.7f), .friction = 1,
    .offset = -ahead * nth * power * U(0.1f, 0.3f),
    .asternOffset = -ahead * nth * power * U(-0.1f, 0.1f) + sideways, .asternSize = size + 2.5f * power * U(0.9f, 1.1f),
    .jitter = 0.4f, .height = -0.02f * size,
    .velocity = -1.1f * ahead * power * U(0.9f, 1.2f) + 3 * sideways, .lift = 2.1f * power * U(1, 1.1f),
    .flight = {.scatter = 0.4f, .drift = 0.5f * travel},
    .life = 0.6f * power * U(1, 1.2f), .opacity = 0.5f * power * U(0.8f, 1.5f)};

/// Completes the recipe of a large ship.
static constexpr WashRecipe DeepScrews(WashRecipe wash)
{
    // From here to `life` the assignments replace whatever the caller passed, so a value for one
    // of these fields in the three recipes below would be lost. `size` is the symbol, not
    // `wash.size`, so the start size follows the size each ship gives.
    wash.startSize = size * U(0.4f, 0.7f);
    wash.offset = -ahead * nth * U(0.4f, 0.8f);
    // No `+ ahead`, unlike Brenna, Porvik and Ostra: the particles trail from the screw itself,
    // spread up to 2 to each side at power 0.5.
    wash.asternOffset = -ahead * nth * U(0.1f, 0.2f) + 4 * sideways;
    wash.jitter = 0.8f;
    wash.height = -0.1f;
    wash.velocity = 0.7f * travel - 4 * ahead * power * U(0.9f, 1.5f) + 4 * sideways;
    wash.lift = 2 * power * U(1, 1.3f);
    // Sets this one member only, so a drift that the caller put in `flight` is kept.
    wash.flight.scatter = 0.5f;
    wash.life = 1.1f * power * U(1, 1.2f);
    return wash;
}

// Passes just what differs between the ships. Working astern adds little: 8 grows to 9.8 at power
// 1 with U at 1.
constexpr WashRecipe DoEngineSplash_HeavyLiftShip = DeepScrews({
    .propeller = {0, -5.403f, -53}, .propellers = 1, .size = 8 * power * U(1, 1.2f), .fade = 1,
    .asternSize = size + 1.8f * power, .opacity = 0.3f * power * U(0.8f, 1.5f)});

// The screw sits where the HeavyLiftShip's does. Astern the size rises from 9 to 14.8 at power 1,
// with a fainter opacity to go with it.
constexpr WashRecipe DoEngineSplash_TideComet = DeepScrews({
    .propeller = {0, -5.403f, -53}, .propellers = 1, .size = 9 * power, .fade = 1,
    .asternSize = size + 5.8f * power, .opacity = 0.2f * power * U(0.8f, 1.5f)});

// Leaves `propellers` and `fade` at their defaults, unlike the two above, and sets its own spin.
// DeepScrews does not touch these fields, so what is written here stands.
constexpr WashRecipe DoEngineSplash_GloryOfEskar = DeepScrews({
    .propeller = {4.387f, -5.403f, -125.148f}, .spin = 3, .size = 15 * power,
    .asternSize = size + 1.8f * power, .opacity = 0.4f * power * U(0.8f, 1.5f)});

// ---- Falling behind with speed

constexpr WashRecipe DoEngineSplash_Trailmark{
    .propeller = {0.786f, -0.459f, -9.81f}, .particles = 6, .tints = true,
    .size = 5.2f * power * U(0.9f, 1.1f), .startSize = size * U(0.4f, 0.7f), .friction = 1.5f,
    .offset = 0.8f * ahead - ahead * nth * U(0.1f, 0.3f) - underWay * 0.07f * ahead * speed,
    .asternOffset = -ahead * nth * power * U(-0.12f, 0.12f) + ahead + 0.8f * sideways,
    .jitter = 0.05f, .height = -0.1f,
    .velocity = 0.7f * travel + 4 * sideways, .lift = 3 * power * U(1, 1.3f),
    .flight = {.scatter = 0.2f},
    .life = 0.8f * power * U(1, 1.2f), .opacity = 0.3f * power * U(0.8f, 1.5f)};

// The lambda runs at once, which allows a copy and several assignments inside a constant
// initialiser. Trailmark has to be defined above it. Whatever is not reassigned, such as size,
// offsets, jitter and life, follows any change to Trailmark.
constexpr WashRecipe DoEngineSplash_Pushboat = [] {
    WashRecipe wash = DoEngineSplash_Trailmark;
    wash.propeller = {3.65f, -1.9f, -14};
    wash.particles = 3;
    wash.spin = 3;
    // Half of Trailmark's sideways spread, with the same share of `travel`.
    wash.velocity = 0.7f * travel + 2 * sideways;
    wash.lift = 2 * power * U(1, 1.3f);
    wash.opacity = 0.15f * power * U(0.8f, 1.5f);
    return wash;
}();

// With `underWay` at 1 the starting point slides back with speed: 0.7 ahead at rest, 0.4 at speed
// 10, and level with the screw at about 23. The rudder moves it sideways, half as far when astern.
// The astern offset is tied to `makingHeadway` instead of `underWay`.
constexpr WashRecipe DoEngineSplash_Powerboat{
    .propeller = {0.586f, -0.459f, -6.61f}, .particles = 4, .tints = true,
    .size = 6.3f * power * U(0.9f, 1.2f), .startSize = size * U(0.2f, 0.5f), .friction = 1,
    .offset = 0.7f * ahead - ahead * nth * power * U(0.2f, 0.4f) - underWay * 0.03f * ahead * speed
            + 0.6f * right * rudder,
    .asternOffset = ahead - ahead * nth * power * U(-0.12f, 0.12f) - makingHeadway * 0.03f * ahead * speed
                  + 0.3f * right * rudder,
    .asternSize = size + 1.5f * power * U(0.9f, 1.1f),
    .jitter = 0.05f, .onlySubmerged = true, .height = 0.1f,
    .velocity = 4 * sideways, .lift = 3 * power * U(1, 1.3f),
    .flight = {.scatter = 0.2f, .lateDrift = travel},
    .life = 0.8f * power * U(1, 1.2f), .opacity = 0.4f * power * U(0.8f, 1.5f)};

constexpr WashRecipe DoEngineSplash_SpeedYacht{
    .propeller = {1, 0, -11}, .spin = 4, .tints = true,
    .size = 7.3f * power * U(0.9f, 1.2f), .fade = 1, .startSize = size * U(0.2f, 0.5f), .friction = 1,
    .offset = 0.7f * ahead - ahead * nth * power * U(0.2f, 0.4f) - underWay * 0.03f * ahead * speed,
    .asternOffset = 0.7f * ahead - ahead * nth * power * U(-0.12f, 0.12f) - makingHeadway * 0.05f * ahead * speed,
    .asternSize = 2.5f * power * U(0.9f, 1.1f),
    .jitter = 0.05f, .onlySubmerged = true, .height = -0.1f,
    .velocity = 4 * sideways, .lift = 3 * power * U(1, 1.3f),
    .flight = {.scatter = 0.2f, .lateDrift = 0.7f * travel},
    .life = 0.8f * power * U(1, 1.2f), .opacity = 0.3f * power * U(0.8f, 1.5f)};

// Falls back faster than the Powerboat's: with `underWay` at 1, the 0.4 of lead is used up at
// speed 8. Power narrows the spread of the astern offset but not of the normal one.
constexpr WashRecipe DoEngineSplash_WaterTaxi{
    .propeller = {0.786f, -0.459f, -5.91f}, .particles = 5, .tints = true,
    .size = 8 * power * U(0.9f, 1.3f), .fade = 1, .startSize = size * U(0.1f, 0.5f), .friction = 1.5f,
    .offset = 0.4f * ahead - ahead * nth * U(0.05f, 0.2f) - underWay * 0.05f * ahead * speed,
    .asternOffset = 0.4f * ahead - ahead * nth * power * U(-0.2f, 0.2f) - makingHeadway * 0.03f * ahead * speed,
    .asternSize = size + 0.9f * power * U(0.9f, 1.1f),
    .jitter = 0.2f, .height = -0.2f,
    .velocity = 3 * sideways, .lift = 3 * power * U(1, 1.3f),
    .flight = {.scatter = 0.5f, .drift = 0.5f * travel},
    .life = 0.8f * power * U(1, 1.2f), .opacity = 0.4f * power * U(0.8f, 1.5f)};

// ---- Jets and fans

constexpr WashRecipe DoEngineSplash_JetSki{
    .propeller = {0, -1.7f, -1.6f}, .propellers = 1, .particles = 6, .tints = true,
    .size = 6.1f * power * U(1, 1.2f), .startSize = size * U(0.1f, 0.3f), .friction = 1,
    .offset = -0.5f * ahead - ahead * nth * U(0.05f, 0.15f), .idlesAstern = true, .jitter = 0.15f, .height = 0.1f,
    .velocity = 2 * sideways, .lift = 2 * power * U(1, 1.3f),
    .flight = {.scatter = 0.5f, .drift = 0.5f * travel + ahead * U(0, 5)},
    .life = 0.6f * power * U(1, 1.2f), .opacity = 0.5f * power * U(0.8f, 1.5f),
    .routine = SteeredNozzleWash};

// Only the place, the count and the spin are set. Size, velocity, life and opacity stay at the
// defaults of WashRecipe, so tuning has to start from WaterJetWash. Ten particles is the highest
// count here.
constexpr WashRecipe DoEngineSplash_SwiftCat5{
    .propeller = {4.4f, -0.2f, -20.5f}, .particles = 10, .spin = 4, .routine = WaterJetWash};

// The only recipe with a positive y and the only one that sets `type`. As with SwiftCat5, no
// formulas are given, so its routine has to work without them.
constexpr WashRecipe DoEngineSplash_HoverCraft{
    .propeller = {1.79f, 2, -8.9f}, .type = PT_SMOKE, .spin = 2, .tints = true, .routine = FanWash};

// clang-format on

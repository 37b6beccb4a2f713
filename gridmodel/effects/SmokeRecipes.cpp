// The smoke of each vessel. The numbers are tuned by eye. FunnelSmoke.h explains the fields, and Formula.h the symbols.

#include "gridmodel/effects/Recipes.h"

using namespace recipe;
using enum SmokeRecipe::Turbulence;

// clang-format off

// The vessel's own speed tears the plume apart.
constexpr Term sway = right * speed * U(-1, 1), surge = ahead * speed * U(-1, 1), heave = up * speed * U(-1, 1);

// ---- Exhaust pipes

constexpr SmokeRecipe DoEmitSmoke_Tugboat{
    .size = 1.8f + 1.8f * power * U(0.9f, 1.5f), .jitter = 0.05f,
    .velocity = 0.7f * funnel * U(0.9f, 1.1f) + funnel * power * U(0.5f, 1.5f),
    .turbulence = kHorizontal, .gust = 0.4f, .drift = 0.3f * travel,
    .life = 1 + power * U(0.3f, 1.7f), .opacity = 0.03f + 0.02f * power * U(0.7f, 1.5f)};

// Built like the Tugboat's, with the same life but a larger plume: with U at 1 and full power,
// size 8.6 against 3.6. At power 0 the constant parts remain, so an idling engine still gives size
// 3.8 and opacity 0.05.
constexpr SmokeRecipe DoEmitSmoke_Hallvik2{
    .size = 3.8f + 4.8f * power * U(1, 1.4f), .jitter = 0.05f,
    .velocity = 2.7f * funnel * U(0.9f, 1.1f) + funnel * power * U(0.5f, 1.5f),
    .turbulence = kHorizontal, .gust = 0.4f, .drift = 0.3f * travel,
    .life = 1 + power * U(0.3f, 1.7f), .opacity = 0.05f + 0.04f * power * U(0.7f, 1.5f)};

constexpr SmokeRecipe DoEmitSmoke_Pushboat{
    .size = 4.8f + 5.8f * power * U(1, 1.4f), .jitter = 0.05f,
    .velocity = 0.7f * funnel * U(0.9f, 1.1f) + 4 * funnel * power * U(0.5f, 1.5f),
    .turbulence = kHorizontal, .gust = 0.8f, .drift = 0.3f * travel,
    .life = 2 + power * U(0.3f, 1.7f), .opacity = 0.08f + 0.05f * power * U(0.7f, 1.5f)};

// The 1.1 of `vertical` is added whatever the power or the direction of the pipe. Opacity has no
// power term, so load shows only in size, velocity and life.
constexpr SmokeRecipe DoEmitSmoke_PVB9{
    .friction = -0.05f, .size = 2.7f + 2.4f * power * U(0.8f, 1.5f),
    .velocity = 0.3f * funnel * U(0.8f, 1.1f) + 0.4f * funnel * power * U(0.5f, 1.2f) + 1.1f * vertical,
    .turbulence = kAll, .drift = 0.3f * travel,
    .life = 0.9f + power * U(0.5f, 1.5f), .opacity = 0.04f * U(1, 1.2f)};

// ---- Small funnels

static constexpr SmokeRecipe OldFunnel(float spin, float gust, float idleLife)
{
    // `gust` becomes a formula here, a factor times speed, where the pipes above use fixed
    // numbers: 0.01 at speed 10 gives 0.1, and none at rest. The designated fields must stay in
    // the order in which SmokeRecipe declares them.
    return {.spin = spin, .size = 5.5f + 4.4f * power * U(0.5f, 1.5f), .jitter = 0.2f,
            .velocity = 0.7f * funnel * U(0.9f, 1.3f) + 2 * funnel * power * U(0.5f, 1.5f),
            .gust = gust * speed, .drift = 0.3f * travel,
            .life = idleLife + 1.5f * power * U(0.5f, 1.5f), .opacity = 0.07f + 0.07f * power * U(0.9f, 1.5f)};
}

// The weakest gust of the three, 0.07 at speed 10, and the longest life: 1.5 at idle and 3 at
// power 1, with U at 1.
constexpr SmokeRecipe DoEmitSmoke_ClassicYacht = OldFunnel(/*spin=*/3, /*gust=*/0.007f, /*idleLife=*/1.5f);
constexpr SmokeRecipe DoEmitSmoke_RussianTug   = OldFunnel(/*spin=*/3, /*gust=*/0.01f,  /*idleLife=*/1);
// Differs from the RussianTug only in its spin.
constexpr SmokeRecipe DoEmitSmoke_FishingBoat  = OldFunnel(/*spin=*/5, /*gust=*/0.01f,  /*idleLife=*/1);

constexpr SmokeRecipe DoEmitSmoke_Ostra{
    .spin = 3, .size = 5.9f + 5.5f * power * U(0.5f, 1.5f), .jitter = 0.05f,
    .velocity = 1.8f * funnel * U(0.9f, 1) + 1.6f * funnel * power * U(0.5f, 1.5f),
    .turbulence = kAll, .drift = 0.15f * sway + 0.01f * surge + 0.15f * heave + 0.3f * travel,
    .life = 1.3f + 2.3f * power * U(0.3f, 1.7f), .opacity = 0.02f + 0.02f * power * U(0.7f, 1.5f)};

// Shares drift, life and opacity with Ostra. It is a little smaller and slower, and its idle
// velocity varies more: 0.84 to 1.44 of `funnel` against 1.62 to 1.8.
constexpr SmokeRecipe DoEmitSmoke_Porvik{
    .spin = 3, .size = 5.5f + 5.2f * power * U(0.5f, 1.5f), .jitter = 0.05f,
    .velocity = 1.2f * funnel * U(0.7f, 1.2f) + 1.2f * funnel * power * U(0.5f, 1.5f),
    .turbulence = kAll, .drift = 0.15f * sway + 0.01f * surge + 0.15f * heave + 0.3f * travel,
    .life = 1.3f + 2.3f * power * U(0.3f, 1.7f), .opacity = 0.02f + 0.02f * power * U(0.7f, 1.5f)};

// No formula here reads `power`, so the smoke is the same at idle and at full load. Only the drift
// changes, with the vessel's movement.
constexpr SmokeRecipe DoEmitSmoke_Brenna{
    .brightness = 0.8f, .size = 0.6f * U(1, 1.5f), .jitter = 0.05f,
    .velocity = funnel * U(0.9f, 1.3f), .drift = 0.1f * sway + 0.1f * surge + 0.05f * heave + 0.3f * travel,
    .life = 0.9f * U(1, 1.5f), .opacity = 0.07f * U(0.9f, 1.5f)};

// ---- Large funnels

constexpr Term heavyBlast = heavySmoke * 0.9f * funnel * power * U(0.8f, 1.2f);
constexpr Term heavyLife = heavySmoke * 4 * power * U(0.8f, 1.5f);

// The size adds up from separate causes. With U at 1 and power 0.5 it is 20.1, a `heavySmoke` of 1
// adds 9, and `underWay` 1 at speed 10 adds 8, which makes 37.1. Opacity follows speed, not power.
constexpr SmokeRecipe DoEmitSmoke_Tamsor{
    .needsThrust = true, .spin = 2, .friction = -0.04f,
    .size = 12.5f + 15.2f * power * U(0.5f, 1.9f) + heavySmoke * 18 * power + underWay * 0.8f * speed * U(1, 1.5f),
    .jitter = 0.4f, .velocity = 0.44f * funnel * U(0.9f, 1.5f) + 0.7f * funnel * power * U(1, 2.2f) + heavyBlast,
    .drift = 0.18f * sway + 0.03f * surge + 0.1f * heave + 0.3f * travel,
    .life = 4 + 6 * power * U(0.9f, 1.9f) + heavyLife, .opacity = 0.05f * U(0.8f, 1.5f) + 0.015f * speed * U(1, 1.5f)};

// Velocity and drift are Tamsor's, while the power part of the size is about half. The heavy smoke
// term keeps its 18 and so weighs more: at power 1 and U at 1 it takes the size from 14.7 to 32.7.
constexpr SmokeRecipe DoEmitSmoke_GrandLancer{
    .needsThrust = true, .spin = 2, .friction = -0.02f,
    .size = 7.5f + 7.2f * power * U(0.5f, 1.9f) + heavySmoke * 18 * power + underWay * 0.5f * speed * U(1, 1.5f),
    .jitter = 0.2f, .velocity = 0.44f * funnel * U(0.9f, 1.5f) + 0.7f * funnel * power * U(1, 2.2f) + heavyBlast,
    .drift = 0.18f * sway + 0.03f * surge + 0.1f * heave + 0.3f * travel,
    .life = 2 + 3 * power * U(0.9f, 1.9f) + heavyLife, .opacity = 0.05f * U(0.8f, 1.5f) + 0.005f * speed * U(1, 1.5f)};

// Twice Tamsor's opacity at rest, but a weaker speed term, so with U at 1 both reach 0.2 at speed
// 10.
constexpr SmokeRecipe DoEmitSmoke_Meridor{
    .needsThrust = true, .spin = 1, .friction = -0.04f,
    .size = 11.5f + 12.2f * power * U(0.5f, 1.9f) + heavySmoke * 18 * power + underWay * 0.4f * speed * U(1, 1.5f),
    .jitter = 0.4f, .velocity = 0.5f * funnel * U(0.9f, 1.5f) + 0.8f * funnel * power * U(1, 2.1f) + heavyBlast,
    .drift = 0.16f * sway + 0.02f * surge + 0.1f * heave + 0.3f * travel,
    .life = 3 + 6 * power * U(0.9f, 1.9f) + heavyLife, .opacity = 0.1f * U(0.8f, 1.5f) + 0.01f * speed * U(1, 1.5f)};

// The widest jitter and the strongest speed term of these ships: with `underWay` 1 and U at 1,
// speed 10 adds 11 to the size.
constexpr SmokeRecipe DoEmitSmoke_Colossa{
    .needsThrust = true, .spin = 2, .friction = -0.02f,
    .size = 12.5f + 13.2f * power * U(0.6f, 1.9f) + heavySmoke * 15 * power + underWay * 1.1f * speed * U(1, 1.6f),
    .jitter = 1.4f, .velocity = 0.6f * funnel * U(0.9f, 1.2f) + 0.4f * funnel * power * U(1, 1.8f) + heavyBlast,
    .drift = 0.18f * sway + 0.03f * surge + 0.07f * heave + 0.3f * travel,
    .life = 5 + 8 * power * U(0.9f, 1.9f) + heavyLife, .opacity = 0.07f * U(0.8f, 1.5f) + 0.01f * speed * U(1, 1.5f)};

// Unlike the four above, its opacity also rises with power, and its drift has no `heave`. At power
// 1, speed 10 and U at 1 the opacity is 0.03 + 0.03 + 0.1 = 0.16.
constexpr SmokeRecipe DoEmitSmoke_AmberHawk{
    .needsThrust = true, .spin = 3, .friction = -0.04f,
    .size = 6.8f + 6.1f * power * U(1, 1.9f) + heavySmoke * 12 * power + underWay * 0.3f * speed * U(1, 1.5f),
    .jitter = 0.4f, .velocity = 0.3f * funnel * U(0.9f, 1.2f) + 0.5f * funnel * power * U(0.9f, 2.8f) + heavyBlast,
    .drift = 0.15f * sway + 0.04f * surge + 0.3f * travel,
    .life = 3 + 6 * power * U(0.3f, 1.9f) + heavyLife,
    .opacity = 0.03f * U(0.8f, 1.3f) + 0.03f * power * U(1, 1.5f) + 0.01f * speed};

// Projects may have come to read these two ships' smoke in the splash statistics.

constexpr SmokeRecipe DoEmitSmoke_HeavyLiftShip{
    .spin = 2, .friction = -0.03f, .size = 10.5f + 8.8f * power * U(0.5f, 1.9f), .countsAsSplash = true,
    .jitter = 0.4f, .velocity = 0.6f * funnel * U(0.9f, 1.1f) + 0.6f * funnel * power * U(0.8f, 1.7f),
    .drift = 0.18f * sway + 0.03f * surge + 0.2f * travel,
    .life = 4 + 4 * power * U(0.5f, 1.9f), .opacity = 0.1f * U(0.8f, 1.3f)};

// Opacity depends on neither power nor speed. With U at 1 the smoke lives 5 at idle and 11 at
// power 1, against 4 and 8 for the HeavyLiftShip.
constexpr SmokeRecipe DoEmitSmoke_GloryOfEskar{
    .friction = -0.03f, .size = 6.5f + 4.8f * power * U(0.7f, 1.9f), .countsAsSplash = true,
    .jitter = 0.4f, .velocity = 0.6f * funnel * U(0.9f, 1.1f) + 0.6f * funnel * power * U(0.8f, 1.7f),
    .drift = 0.18f * sway + 0.03f * surge + 0.2f * travel,
    .life = 5 + 6 * power * U(0.5f, 1.9f), .opacity = 0.03f * U(0.8f, 1.3f)};

// clang-format on

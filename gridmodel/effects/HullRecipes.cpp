// How each hull splashes. The numbers are tuned by eye. HullSplash.h explains the fields, and Formula.h the symbols.

#include "gridmodel/effects/Recipes.h"

using namespace recipe;

// clang-format off

// ---- Workboats

constexpr HullRecipe DoSplash_Tugboat{
    .strength = 1.1f * speed * U(0.9f, 1.1f) + 4 * bow * U(0.9f, 1.2f) + 10 * plunge * U(0.9f, 1.1f), .bigSplash = 11,
    .startSize = size * U(0.1f, 0.6f),
    .launch = {.jitter = 0.1f * size, .height = -0.4f,
               .velocity = 0.1f * climb * speed * size * U(1, 1.2f) + 0.01f * normal * speed * size * U(0.9f, 1.1f)
                         + 0.1f * vertical * U(1, 1.2f) - 0.4f * ahead * speed * U(0, 1)
                         + 0.6f * outboard * facing * speed,
               .perPlunge = 12 * climb + 7 * normal + 12 * aside * bow * U(0.9f, 1.1f),
               .flight = {.scatter = 0.3f, .drift = 0.7f * travel}},
    .life = 0.3f * bow + 0.1f * speed + 5 * plunge, .opacity = 0.07f * speed * U(1, 1.6f), .slowdown = {10}};

// Close to the tug, but the ahead term changes sign. At speed 10 this hull throws water up to 2
// forward, where the tug throws it up to 4 aft. Half of the tug's size-driven climb is traded for
// a climb that exists only where bow is above zero. Keep the named fields in this order in every
// recipe: C++ rejects designators that do not follow the order of declaration.
constexpr HullRecipe DoSplash_Hallvik2{
    .strength = 0.9f * speed * U(0.9f, 1.1f) + 4 * bow * U(0.9f, 1.2f) + 10 * plunge * U(0.9f, 1.1f), .bigSplash = 11,
    .startSize = size * U(0.1f, 0.6f),
    .launch = {.jitter = 0.1f * size, .height = -0.4f,
               .velocity = 0.05f * climb * speed * size * U(1, 1.2f) + 0.5f * climb * speed * bow * U(1, 1.2f)
                         + 0.01f * normal * speed * size * U(0.9f, 1.1f) + 0.1f * vertical * U(1, 1.2f)
                         + 0.2f * ahead * speed * U(0, 1) + 0.6f * outboard * facing * speed,
               .perPlunge = 12 * climb + 7 * normal + 12 * aside * bow * U(0.9f, 1.1f),
               .flight = {.scatter = 0.3f, .drift = 0.7f * travel}},
    .life = 0.3f * bow + 0.1f * speed + 5 * plunge, .opacity = 0.07f * speed * U(1, 1.6f), .slowdown = {10}};

// The two ahead terms of the offset combine to a range from 0.4 behind the point to 0.5 in front
// of it, with up to 0.8 to either side. Life does not depend on speed: it is 1.4 to 1.96, plus 5
// for each unit of plunge. No slowdown is named, so the default in HullRecipe holds. Two more
// barges copy this recipe, so an edit here changes all three.
constexpr HullRecipe DoSplash_BargeClosed{
    .spin = 4,
    .strength = 2.1f * speed * U(1, 1.2f) + 7 * bow * U(1, 1.2f) + 10 * plunge * U(0.9f, 1.1f), .bigSplash = 12,
    .fade = -1, .startSize = size * U(0.1f, 0.4f),
    .launch = {.offset = 0.5f * ahead + 0.9f * ahead * U(-1, 0) + 0.8f * right * U(-1, 1),
               .height = 0.1f * U(0.1f, 1.2f),
               .velocity = 0.05f * climb * speed * size * U(1, 1.2f) + 0.01f * normal * speed * size * U(1, 1.1f)
                         + 0.5f * vertical * U(1, 1.3f) + 0.2f * ahead * speed * U(0, 1)
                         + 0.6f * outboard * facing * speed,
               .perPlunge = 12 * climb + 7 * normal + 12 * aside * bow * U(0.9f, 1.1f),
               .flight = {.scatter = 0.3f, .drift = 0.7f * travel}},
    .life = 1.4f * U(1, 1.4f) + 5 * plunge, .opacity = 0.08f * speed * U(1, 1.2f)};
// This and the next are whole copies, made at compile time. Being constexpr they cannot be
// adjusted afterwards, so a barge that needs even one different number needs its own full recipe.
constexpr HullRecipe DoSplash_BargeFour = DoSplash_BargeClosed;
constexpr HullRecipe DoSplash_BargeTwoLong = DoSplash_BargeClosed;

// Unlike on the barges, the offset stays in front of the point, from 0.3 to 0.7 ahead. Speed
// counts for about half as much in the strength: at speed 10, with no bow or plunge, it gives 11
// to 13.2 against the barges' 21 to 25.2. Bouncing is switched off, and so is the shrinking in the
// slowdown.
constexpr HullRecipe DoSplash_Pushboat{
    .strength = 1.1f * speed * U(1, 1.2f) + 5 * bow * U(1, 1.2f) + 10 * plunge * U(0.9f, 1.1f), .bigSplash = 12,
    .fade = -1, .startSize = size * U(0, 0.3f),
    .launch = {.offset = 0.5f * ahead + 0.2f * ahead * U(-1, 1) + 0.8f * right * U(-1, 1),
               .height = 0.1f * U(0.1f, 1.2f),
               .velocity = 0.02f * climb * speed * size * U(1, 1.1f) + 0.01f * normal * speed * size * U(1, 1.1f)
                         + 0.1f * vertical * U(1, 1.2f) + 0.2f * ahead * speed * U(0, 1)
                         + 0.6f * outboard * facing * speed,
               .perPlunge = 12 * climb + 7 * normal + 12 * aside * bow * U(0.9f, 1.1f),
               .flight = {.scatter = 0.3f, .drift = 0.7f * travel, .bounces = false}},
    .life = 0.8f * U(1, 1.4f) + 5 * plunge, .opacity = 0.1f * speed * U(1, 1.3f),
    .slowdown = {.below = 10, .shrinks = false}};

// The launch height follows the size, where the tug has a fixed -0.4: a size of 10 starts 0.3 to
// 0.8 down. A plunge goes mostly into climb, 25 to 32.5 per unit, with just 1.5 along the normal.
// There is no ahead term, so apart from drift the water goes up and outward.
constexpr HullRecipe DoSplash_RussianTug{
    .strength = 0.6f * speed * U(1, 1.5f) + 5.5f * bow * U(1, 1.2f) + 12 * plunge * U(0.9f, 1.3f), .bigSplash = 12.9f,
    .startSize = size * U(0.1f, 0.6f),
    .launch = {.jitter = 0.07f * size, .height = -size * U(0.03f, 0.08f),
               .velocity = 0.05f * climb * speed * size * U(1, 1.3f) + 0.01f * climb * speed * size * bow * U(1, 1.2f)
                         + 0.05f * normal * speed * size * U(0.9f, 1.1f) + 0.3f * vertical * U(1, 1.2f)
                         + 0.3f * outboard * facing * speed,
               .perPlunge = 25 * climb * U(1, 1.3f) + 1.5f * normal + 12 * aside * bow * U(0.9f, 1.1f),
               .flight = {.scatter = 0.3f, .drift = 0.5f * travel}},
    .life = 0.3f * bow + 0.1f * speed + 5 * plunge, .opacity = 0.04f * speed * U(1, 1.6f), .slowdown = {10}};

// The bow does most of the throwing. At speed 10 and size 10, with each U at 1, the climb is 5
// where bow is 0 and 5 + 12 = 17 where bow is 1. Life leans on speed far more than on the other
// workboats that use it: at speed 10 that term alone gives 9 to 11.7.
constexpr HullRecipe DoSplash_ClassicYacht{
    .strength = 0.9f * speed * U(1, 1.5f) + 1.3f * bow * U(1, 1.2f) + 17 * plunge * U(0.9f, 1.3f), .bigSplash = 10.2f,
    .startSize = size * U(0.1f, 0.6f),
    .launch = {.jitter = 0.07f * size, .height = -size * U(0.02f, 0.05f),
               .velocity = 0.05f * climb * speed * size * U(1, 1.3f) + 0.12f * climb * speed * size * bow * U(1, 1.2f)
                         + 0.3f * vertical * U(1, 1.2f) + 0.2f * ahead * speed * U(0, 1)
                         + 0.1f * outboard * facing * speed,
               .perPlunge = 20 * climb * U(1, 1.2f) + 1.5f * normal + 12 * aside * bow * U(0.9f, 1.1f),
               .flight = {.scatter = 0.3f, .drift = 0.5f * travel}},
    .life = 0.3f * bow + 0.9f * speed * U(1, 1.3f) + 5 * plunge, .opacity = 0.08f * speed * U(1, 1.6f),
    .slowdown = {10}};

constexpr HullRecipe DoSplash_FishingBoat{
    .strength = speed * U(1, 1.3f) + 2 * bow * U(1, 1.5f) + 18 * plunge * U(0.9f, 1.3f), .bigSplash = 11.7f,
    .startSize = size * U(0.1f, 0.6f),
    .launch = {.jitter = 0.07f * size, .height = -size * U(0.04f, 0.08f),
               .velocity = 0.05f * climb * speed * size * U(1, 1.5f) + 0.12f * climb * speed * size * bow * U(1, 1.5f)
                         + 0.08f * normal * speed * size * bow * U(0.9f, 1.1f) + 0.3f * vertical * U(1, 1.2f)
                         + 0.4f * ahead * speed * U(0, 1) + 0.1f * outboard * facing * speed,
               .perPlunge = 22 * climb * U(1, 1.3f) + 2.6f * normal + 15 * aside * bow * U(0.9f, 1.1f),
               .flight = {.scatter = 0.3f, .drift = 0.5f * travel}},
    .life = 0.3f * bow + 0.2f * speed + 3 * plunge, .opacity = 0.04f * speed * U(1, 1.6f), .slowdown = {10}};

// With plunge at its limit of 0.4, its share of the strength is 6.8 times 0.9 to 1.4, so 6.1 to
// 9.5. The offset is scaled by flank: it spreads the start up to half of flank either way along
// the hull, and vanishes where flank is 0. Fade is a formula here, where the barges have a plain
// number; the field takes both.
constexpr HullRecipe DoSplash_Brenna{
    .maxPlunge = 0.4f,
    .strength = 0.7f * speed * U(1, 1.3f) + 5.5f * bow * U(1, 1.3f) + 17 * plunge * U(0.9f, 1.4f), .bigSplash = 11.1f,
    .fade = size, .startSize = size * U(0.1f, 0.6f),
    .launch = {.jitter = 0.05f * size, .offset = 0.5f * ahead * flank * U(-1, 1), .height = -0.04f * size,
               .velocity = 0.1f * climb * speed * size * U(1, 1.3f) + 0.05f * climb * speed * size * bow * U(1, 1.3f)
                         + 0.05f * normal * speed * size * U(0.9f, 1.1f) + 0.1f * ahead * speed * U(0, 1)
                         + 0.3f * outboard * facing * speed,
               .perPlunge = 8 * climb * U(0.9f, 1.1f) + 11 * vertical * U(1.1f, 1.5f) + 7 * normal * U(1, 1.2f)
                          + 3 * aside * bow * U(0.9f, 1.3f),
               .flight = {.scatter = 0.4f, .drift = 0.6f * travel, .flatten = 0.8f}},
    .life = 0.35f * speed * U(1, 1.2f) + 4 * plunge, .opacity = 0.07f * speed * U(1, 1.2f), .slowdown = {5}};

// Built like Brenna, with the weight moved to the bow: 11.5 against 5.5 in the strength, and 25
// against 3 in the sideways throw of a plunge. Plunge adds less to the life, 1 per unit instead of
// 4. Opacity has no U, so equal speeds give equal opacity.
constexpr HullRecipe DoSplash_Ostra{
    .maxPlunge = 0.4f,
    .strength = 0.6f * speed * U(1, 1.3f) + 11.5f * bow * U(1, 1.3f) + 17 * plunge * U(0.9f, 1.4f), .bigSplash = 13,
    .fade = size, .startSize = size * U(0.1f, 0.6f),
    .launch = {.jitter = 0.04f * size, .offset = 0.5f * ahead * flank * U(-1, 1), .height = -0.05f * size,
               .velocity = 0.07f * climb * speed * size * U(1, 1.3f) + 0.03f * climb * speed * size * bow * U(1, 1.3f)
                         + 0.05f * normal * speed * size * U(0.9f, 1.1f) + 0.2f * ahead * speed * U(0, 1)
                         + 0.2f * outboard * facing * speed,
               .perPlunge = 8 * climb * U(0.9f, 1.1f) + 11 * vertical * U(0.8f, 1.6f) + 5 * normal
                          + 25 * aside * bow * U(0.9f, 1.7f),
               .flight = {.scatter = 0.6f, .drift = 0.8f * travel, .flatten = 0.8f}},
    .life = 0.3f * speed * U(1, 1.2f) + plunge, .opacity = 0.07f * speed, .slowdown = {5}};

// The offset has no 0.5 in front, so the start spreads over twice the share of flank that Brenna
// and Ostra use. The ahead term is negative, so water goes aft, by 0 to 1 at speed 10. A plunge
// has no part along the normal: it throws water up and, near the bow, aside.
constexpr HullRecipe DoSplash_Porvik{
    .maxPlunge = 0.4f,
    .strength = 0.45f * speed * U(0.95f, 1.2f) + 6.5f * bow * U(1, 1.3f) + 15 * plunge * U(0.9f, 1.3f), .bigSplash = 15,
    .startSize = size * U(0.1f, 0.6f),
    .launch = {.jitter = 0.1f * size, .offset = ahead * flank * U(-1, 1), .height = -0.05f * size,
               .velocity = 0.04f * climb * speed * size * U(1, 1.3f) + 0.04f * climb * speed * size * bow * U(1, 1.3f)
                         + 0.06f * normal * speed * size * U(0.9f, 1.1f) - 0.1f * ahead * speed * U(0, 1)
                         + 0.2f * outboard * facing * speed,
               .perPlunge = 4 * climb * U(0.9f, 1.1f) + 8 * vertical * U(0.9f, 1.5f) + 13 * aside * bow * U(0.9f, 1.5f),
               .flight = {.scatter = 0.4f, .drift = 0.8f * travel, .flatten = 0.8f}},
    .life = 0.17f * speed + plunge, .opacity = 0.06f * speed, .slowdown = {5}};

// ---- Ships. No splash is big to them.

constexpr HullRecipe DoSplash_Meridor{
    .spin = 4, .maxPlunge = 0.4f,
    .strength = 0.9f * speed * U(0.95f, 1.1f) + 12.5f * bow * U(0.9f, 1.2f) + 9.5f * plunge * U(0.9f, 1.1f),
    .startSize = size * U(0.1f, 0.6f),
    .launch = {.jitter = 0.1f * size, .height = -size * U(0.02f, 0.06f),
               .velocity = 0.7f * travel + 0.04f * climb * speed * size * U(1, 1.2f)
                         + 0.004f * normal * speed * size * U(0.9f, 1.1f) + 0.2f * vertical * U(1, 1.2f)
                         + 0.2f * ahead * speed * U(1, 2.5f) + 0.3f * outboard * facing * speed * U(1, 1.2f),
               .perPlunge = 7 * climb + 30 * aside * bow * U(0.9f, 1.4f),
               .flight = {.scatter = 0.3f, .bounces = false}},
    .life = 0.3f * bow + 0.1f * speed + plunge, .opacity = 0.05f * speed, .slowdown = {10}};

// The hull's own motion enters once, as 0.8 of travel in the launch velocity, so no drift is named
// in the flight; adding one would bring it in a second time. Both perPlunge terms carry bow, so a
// plunge adds no velocity where bow is 0. The product in the opacity is small: speed 10, bow 1 and
// plunge 0.4 give 0.5 + 0.08 = 0.58.
constexpr HullRecipe DoSplash_Tamsor{
    .spin = 3, .maxPlunge = 0.4f,
    .strength = 0.7f * speed * U(0.9f, 1.1f) + 12 * bow * U(0.9f, 1.1f) + 18 * plunge * U(0.9f, 1.1f),
    .startSize = size * U(0.1f, 0.6f),
    .launch = {.jitter = 0.1f * size, .height = -size * U(0.05f, 0.1f),
               .velocity = 0.8f * travel + 0.03f * climb * speed * size * U(1, 1.2f)
                         + 0.5f * climb * speed * bow * U(1, 1.2f) + 0.2f * vertical * U(1, 1.4f)
                         + 0.3f * ahead * speed * U(0, 1) + 0.3f * outboard * facing * speed * U(1, 1.2f),
               .perPlunge = 10 * climb * bow + 20 * aside * bow * U(0.9f, 1.5f),
               .flight = {.scatter = 0.3f, .bounces = false}},
    .life = 0.3f * bow + 0.2f * speed + plunge, .opacity = 0.05f * speed + 0.02f * bow * plunge * speed,
    .slowdown = {5}};

// The motion of the ship is given as lateDrift and not as a part of the velocity. The U(0.3, 0.5)
// on the normal term is no mere variation around 1: it cuts the factor 0.02 to between 0.006 and
// 0.01. Keep that in mind when comparing the leading numbers of these ships.
constexpr HullRecipe DoSplash_GrandLancer{
    .spin = 4, .maxPlunge = 0.4f,
    .strength = 2.2f * speed * U(0.9f, 1.2f) + 15.1f * bow * U(0.9f, 1.2f) + 20 * plunge * U(0.9f, 1.1f),
    .startSize = size * U(0.2f, 0.5f),
    .launch = {.jitter = 0.1f * size, .height = -size * U(0.04f, 0.08f),
               .velocity = 0.02f * climb * speed * size * U(1, 1.2f) + 0.02f * climb * speed * bow * U(1, 1.2f)
                         + 0.02f * normal * speed * size * U(0.3f, 0.5f) + 0.2f * vertical * U(1, 1.5f)
                         + 0.2f * ahead * speed * U(0, 1) + 0.3f * outboard * facing * speed * U(1, 1.2f),
               .perPlunge = 15 * climb * U(1, 1.5f) + 20 * aside * bow * U(0.9f, 1.1f),
               .flight = {.scatter = 0.5f, .lateDrift = 0.5f * travel}},
    .life = 0.15f * speed + 2 * plunge, .opacity = 0.04f * speed, .slowdown = {5}};

// Over a bulbous bow the water wells straight up.
constexpr Formula kWellingUp = 0.3f * vertical * speed * U(1, 1.3f) + sinking * 0.05f * vertical * speed * U(1, 1.3f);

// The recipe below stores the address of this launch, so it must be declared first and stay at
// namespace scope; a constexpr pointer cannot refer to a temporary. While sinking is 1, the
// welling grows by a sixth: at speed 10, with U at 1, from 3 to 3.5.
constexpr Launch kGloryOfEskarBulb{
    .jitter = 0.05f * size, .height = -size * U(0.05f, 0.1f),
    .velocity = kWellingUp + 0.8f * travel, .flight = {.lateDrift = 0.5f * travel}};
// Holds two launches: the usual one, thrown up and outward, and the bulb's, which has no climb,
// normal or outboard part. Life and opacity depend on speed alone, so a plunge makes the splash
// stronger but neither longer-lived nor denser. At speed 10 the life is 1.5 and the opacity 0.4.
constexpr HullRecipe DoSplash_GloryOfEskar{
    .spin = 4, .maxPlunge = 0.4f,
    .strength = 1.3f * speed * U(0.9f, 1.1f) + 11.1f * bow * U(0.9f, 1.1f) + 15 * plunge * U(0.9f, 1.1f),
    .startSize = size * U(0.2f, 0.5f),
    .launch = {.jitter = 0.1f * size, .height = -size * U(0.04f, 0.08f),
               .velocity = 0.03f * climb * speed * size * U(1, 1.2f) + 0.5f * climb * speed * bow * U(1, 1.2f)
                         + 0.05f * normal * speed * size * U(0.3f, 0.5f) + 0.1f * vertical * U(1, 1.5f)
                         + 0.2f * ahead * speed * U(0, 1) + 0.2f * outboard * facing * speed * U(1, 1.2f),
               .perPlunge = 2 * climb + 20 * aside * bow * U(0.9f, 1.1f),
               .flight = {.scatter = 0.3f, .lateDrift = 0.5f * travel}},
    .upwardLaunch = &kGloryOfEskarBulb,
    .life = 0.15f * speed, .opacity = 0.04f * speed, .slowdown = {5}};

constexpr Launch kTideCometBulb{
    .jitter = 0.05f * size, .height = -size * U(0.15f, 0.2f),
    .velocity = travel, .flight = {.lateDrift = kWellingUp}};
// Speed rules the strength: at speed 10 it adds about 25, a full bow just 1.5. Climb carries bow
// as a factor, so elsewhere the lift comes from the normal and the small vertical term. The ahead
// term has no reducing factor, so water may be thrown forward by as much as the full speed.
constexpr HullRecipe DoSplash_TideComet{
    .spin = 3, .maxPlunge = 0.4f,
    .strength = 2.5f * speed * U(0.9f, 1.1f) + 1.5f * bow * U(0.9f, 1.3f) + 18 * plunge * U(0.9f, 1.1f),
    .startSize = size * U(0.2f, 0.5f),
    .launch = {.jitter = 0.1f * size, .height = -size * U(0.02f, 0.1f),
               .velocity = 0.04f * climb * speed * size * bow * U(1, 1.1f)
                         + 0.02f * normal * speed * size * U(0.3f, 0.5f)
                         + 0.2f * vertical * U(1, 1.5f) + ahead * speed * U(0, 1)
                         + 0.5f * outboard * facing * speed * U(1, 1.2f) + 0.3f * travel,
               .perPlunge = 2 * climb * U(0, 1) + 20 * aside * bow * U(0.9f, 1.1f),
               .flight = {.scatter = 0.15f, .bounces = false}},
    .upwardLaunch = &kTideCometBulb,
    .life = 0.2f * speed + plunge, .opacity = 0.03f * speed, .slowdown = {5}};

// Formulas add up at compile time, so the shared welling can be joined with half of travel in one
// field. Changing kWellingUp therefore moves all three bulbs, two of them through lateDrift and
// one through the launch velocity.
constexpr Launch kHeavyLiftShipBulb{
    .jitter = 0.05f * size, .height = -size * U(0.02f, 0.06f),
    .velocity = travel, .flight = {.lateDrift = kWellingUp + 0.5f * travel}};
// The main launch uses drift, while the bulb's flight uses lateDrift. The forward throw is strong,
// up to 9 at speed 10, against 2 to 2.4 outboard. A plunge at the limit of 0.4 adds about 3.6 to
// the strength, and its climb is just 1 per unit, so what it throws near the bow goes mainly
// aside.
constexpr HullRecipe DoSplash_HeavyLiftShip{
    .maxPlunge = 0.4f,
    .strength = 1.2f * speed * U(0.9f, 1.1f) + 9.1f * bow * U(0.9f, 1.1f) + 9 * plunge * U(0.9f, 1.1f),
    .startSize = size * U(0.2f, 0.5f),
    .launch = {.jitter = 0.07f * size, .height = -size * U(0.02f, 0.08f),
               .velocity = 0.1f * climb * speed * size * bow * U(1, 1.1f)
                         + 0.03f * normal * speed * size * U(0.3f, 0.5f)
                         + 0.1f * vertical * U(1, 1.5f) + 0.9f * ahead * speed * U(0, 1)
                         + 0.2f * outboard * facing * speed * U(1, 1.2f),
               .perPlunge = climb + 20 * aside * bow * U(0.9f, 1.1f),
               .flight = {.scatter = 0.15f, .drift = 0.5f * travel, .bounces = false}},
    .upwardLaunch = &kHeavyLiftShipBulb,
    .life = 0.15f * speed, .opacity = 0.04f * speed, .slowdown = {5}};

// The one ship here whose plunge is not limited. Its plunge term in the strength carries bow, so a
// deep plunge counts in full at the bow and not at all where bow is 0: with bow 1 and plunge 2 it
// adds 45 to 75, where a limit of 0.4 would hold it to 9 to 15. One vertical term has bow and size
// but no speed, so it does not fade as the ship slows.
constexpr HullRecipe DoSplash_Colossa{
    .maxPlunge = HullRecipe::kNoLimit,
    .strength = 1.3f * speed * U(0.8f, 1.1f) + 2 * bow * U(0.8f, 1.1f) + 25 * bow * plunge * U(0.9f, 1.5f),
    .fade = size, .startSize = size * U(0.1f, 0.6f),
    .launch = {.jitter = 0.1f * size, .height = -size * U(0.1f, 0.2f),
               .velocity = 0.05f * climb * speed * size * U(1, 1.1f) + 0.05f * climb * speed * size * bow * U(1, 1.1f)
                         + 0.1f * normal * speed * size * bow * U(1, 1.1f) + 0.1f * vertical * U(1, 1.5f)
                         + 0.05f * vertical * bow * size * U(1, 1.5f) - 0.4f * ahead * speed * U(0, 1)
                         + 0.05f * outboard * bow * speed * U(1, 1.3f),
               .perPlunge = 5 * climb + 20 * aside * bow * U(0.9f, 2.2f),
               .flight = {.scatter = 0.5f, .drift = 0.5f * travel, .bounces = false}},
    .life = 0.1f * speed + plunge, .opacity = 0.05f * speed, .slowdown = {5}};

// ---- Fast craft

constexpr Slowdown kOffThePlane{.below = 5, .diesSooner = true};

// Where bow is 0 the strength comes from speed alone, about 6 at speed 20, since the other two
// terms carry bow. The middle one also needs steady. The slowdown is shared: editing kOffThePlane
// changes every fast craft except the hovercraft and Ducky, which do not use it.
constexpr HullRecipe DoSplash_HarbourPatrol{
    .tints = true,
    .strength = 0.3f * speed * U(0.9f, 1.1f) + steady * 5 * bow * U(0.8f, 1) + 50 * bow * plunge * U(0.9f, 1.1f),
    .bigSplash = 7.2f, .startSize = size * U(0.3f, 0.5f),
    .launch = {.jitter = 0.07f * size, .height = -0.05f * size,
               .velocity = 0.1f * climb * speed * size * U(0.9f, 1.1f)
                         + 0.05f * climb * speed * size * bow * U(0.9f, 1.1f)
                         + 0.05f * normal * speed * size + 0.05f * outboard * speed * U(0.8f, 1.2f)
                         - 0.4f * ahead * speed * U(0, 1),
               .perPlunge = 6 * climb + 5 * aside * bow * U(0.95f, 1),
               .flight = {.scatter = 0.4f, .drift = 0.7f * travel, .bounces = false}},
    .life = 0.3f * bow + 0.1f * speed + 10 * plunge, .opacity = 0.06f * speed + 0.03f * impact * plunge * speed,
    .slowdown = kOffThePlane};

// The formula can run well past maxStrength: speed 30 with bow 1 gives about 12 + 28 = 40 against
// 28. No perPlunge is given, so a plunge acts through strength and life and not through a throw of
// its own. The routine is SplashWithTrail in place of the default.
constexpr HullRecipe DoSplash_Powerboat{
    .tints = true, .maxPlunge = 0.4f,
    .strength = 0.4f * speed * U(1, 1.2f) + 28 * bow * U(0.95f, 1.1f) + 11 * plunge * U(0.9f, 1.1f),
    .maxStrength = 28, .bigSplash = 16, .startSize = size * U(0.05f, 0.2f),
    .launch = {.jitter = 0.05f * size, .height = -0.04f * size,
               .velocity = 0.2f * vertical * speed + 0.18f * climb * speed * size * bow * U(0.7f, 0.9f)
                         + 0.005f * normal * speed * size + 0.1f * outboard * speed * U(0.3f, 1),
               .flight = {.scatter = 0.5f, .drift = 0.5f * travel, .flatten = 0.7f}},
    .life = 0.03f * speed * U(1, 1.2f) + plunge, .opacity = 0.007f * speed * U(1, 1.2f), .slowdown = kOffThePlane,
    .routine = SplashWithTrail};

// Ahead works both ways. Speed throws water aft, up to 4 at speed 10, while each unit of plunge
// throws it 2.75 to 8.25 forward, so a hard landing can turn the spray around. The aside term has
// no bow factor, so a plunge throws water sideways along the whole hull.
constexpr HullRecipe DoSplash_WaterTaxi{
    .tints = true,
    .strength = 0.35f * speed * U(0.9f, 1.3f) + 5 * bow * U(0.9f, 1.3f) + 9 * plunge * U(0.9f, 1.2f),
    .maxStrength = 15, .bigSplash = 10, .startSize = size * U(0.2f, 0.5f), .friction = 3,
    .launch = {.jitter = 0.1f * size, .height = -0.4f,
               .velocity = 0.1f * vertical * speed + 0.03f * climb * speed * size * U(0.9f, 1.3f)
                         + 0.01f * normal * speed * size * U(1, 1.1f) + 0.3f * outboard * speed * U(0.9f, 1.2f)
                         - 0.4f * ahead * speed * U(0, 1),
               .perPlunge = 8 * climb * U(0.9f, 1.2f) + 2 * normal + 6 * aside * U(1, 1.2f)
                          + 5.5f * ahead * U(0.5f, 1.5f),
               .flight = {.scatter = 0.5f, .drift = 0.5f * travel}},
    .life = 0.05f * speed * U(1, 1.5f) + plunge, .opacity = 0.015f * speed * U(1, 1.5f), .slowdown = kOffThePlane};

// Has the tightest plunge limit in the file: at 0.25 the plunge adds 2.7 to 3.3 to the strength.
// Bow is absent from the strength and acts only on the throw. In perPlunge the climb is next to
// nothing; the vertical term does the lifting, with 2.3 to 3 per unit.
constexpr HullRecipe DoSplash_JetSki{
    .tints = true, .maxPlunge = 0.25f,
    .strength = 0.18f * speed * U(0.9f, 1.3f) + 12 * plunge * U(0.9f, 1.1f),
    .maxStrength = 9.65f, .bigSplash = 7.7f, .startSize = size * U(0.3f, 0.5f), .friction = 1.5f,
    .launch = {.jitter = 0.1f * size, .height = -0.03f * size,
               .velocity = 0.1f * vertical * speed * U(1, 1.3f) + 0.02f * climb * speed * size * U(0.9f, 1.3f)
                         + 0.04f * climb * speed * size * bow * U(0.9f, 1) + 0.05f * outboard * speed * U(0.3f, 1),
               .perPlunge = 0.02f * climb * U(0.9f, 1.1f) + 2.3f * vertical * U(1, 1.3f)
                          + 4 * aside * bow * U(0.95f, 1),
               .flight = {.scatter = 0.5f, .drift = 0.4f * travel, .bounces = false, .flatten = 0.7f}},
    .life = 0.03f * speed + 2 * plunge, .opacity = 0.01f * speed, .slowdown = kOffThePlane};

// The offset grows with the size: a size of 10 spreads the start up to 2 either way along the
// hull. This is the one recipe that sets damp. Life depends on speed alone, 0.48 to 0.72 at speed
// 20, so a plunge does not prolong the splash.
constexpr HullRecipe DoSplash_SwiftCat5{
    .maxPlunge = 0.4f,
    .strength = 0.25f * speed * U(0.9f, 1.1f) + 3.5f * plunge * U(0.9f, 1.2f), .bigSplash = 7.1f,
    .startSize = size * U(0.1f, 0.3f),
    .launch = {.jitter = 0.05f * size, .offset = 0.2f * ahead * size * U(-1, 1), .height = -0.075f * size,
               .velocity = 0.3f * vertical * speed + 0.16f * climb * speed * size * bow * U(0.99f, 1.1f)
                         + 0.01f * normal * speed * size,
               .damp = 0.5f,
               .perPlunge = 7 * climb + 10 * aside * U(0.99f, 1),
               .flight = {.scatter = 0.2f, .drift = 0.4f * travel, .bounces = false}},
    .life = 0.03f * speed * U(0.8f, 1.2f), .opacity = 0.03f * speed, .slowdown = kOffThePlane};

// Two terms push along the normal. One grows with size and is weak: 0.3 to 0.45 at speed 10 and
// size 10. The other has bow in place of size and gives 3 to 3.6 at bow 1, so near the bow small
// and large splashes are pushed out almost alike. Opacity varies widely, from 0.2 to 0.44 at speed
// 20.
constexpr HullRecipe DoSplash_SpeedYacht{
    .tints = true,
    .strength = 0.35f * speed * U(1, 1.3f) + 9 * bow * U(1, 1.2f) + 11 * plunge * U(0.9f, 1.3f),
    .maxStrength = 21, .bigSplash = 14.6f, .startSize = size * U(0.1f, 0.3f),
    .launch = {.jitter = 0.07f * size, .height = -0.03f * size,
               .velocity = 0.2f * vertical * speed + 0.07f * climb * speed * size * bow * U(0.7f, 0.9f)
                         + 0.003f * normal * speed * size * U(1, 1.5f) + 0.3f * normal * speed * bow * U(1, 1.2f)
                         + 0.2f * outboard * speed * U(0.5f, 1) + 0.2f * ahead * speed * U(0, 1),
               .perPlunge = 3 * climb * U(0.95f, 1) + 3 * aside * U(0.95f, 1.2f),
               .flight = {.scatter = 0.3f, .drift = 0.3f * travel, .flatten = 0.8f}},
    .life = 0.1f * speed * U(1, 1.2f) + 0.5f * plunge, .opacity = 0.01f * speed * U(1, 2.2f), .slowdown = kOffThePlane};

// Has the steepest bow climb of all the recipes: 36 to 40 at speed 10, size 10 and bow 1. Where
// bow is 0 that term is gone, and 2 of vertical and about as much normal remain. Small changes to
// the 0.4 therefore show strongly at the bow and nowhere else.
constexpr HullRecipe DoSplash_Trailmark{
    .tints = true,
    .strength = 0.25f * speed * U(0.9f, 1.1f) + 9 * bow * U(0.9f, 1) + 20 * plunge * U(0.9f, 1.1f),
    .maxStrength = 22, .bigSplash = 9, .startSize = size * U(0.3f, 0.5f),
    .launch = {.jitter = 0.1f * size, .height = -0.03f * size,
               .velocity = 0.2f * vertical * speed + 0.4f * climb * speed * size * bow * U(0.9f, 1)
                         + 0.02f * normal * speed * size * U(1, 1.1f) + 0.2f * outboard * speed * U(0.9f, 1)
                         - 0.4f * ahead * speed * U(0, 1),
               .perPlunge = 10 * climb * U(0.9f, 1.1f) + 30 * aside * bow * U(0.95f, 1),
               .flight = {.scatter = 0.3f, .drift = 0.8f * travel, .flatten = 0.7f}},
    .life = 0.05f * speed + 2 * plunge, .opacity = 0.04f * speed + 0.005f * impact * plunge * speed,
    .slowdown = kOffThePlane};

// These are the splashes; the mist is made separately in HoverCraft.cpp. Most of the throw follows
// impact and not speed, so gliding fast without hitting the water gives little beyond the vertical
// term. Speed 10 with impact 2 already gives about 9 against a maxStrength of 8. The fixed 0.5 in
// the life keeps it above zero at rest, and impact adds to the opacity only while sinking is not
// 0.
constexpr HullRecipe DoSplash_HoverCraft{
    .tints = true,
    .strength = 0.6f * speed * U(0.9f, 1) + 1.5f * impact + 20 * plunge * U(0.9f, 1.5f), .maxStrength = 8,
    .fade = size, .startSize = size * U(0.2f, 0.5f),
    .launch = {.jitter = 0.15f * size, .height = -0.03f * size,
               .velocity = 0.4f * vertical * speed + 0.02f * climb * impact * size * U(0.9f, 1.3f)
                         + 0.04f * normal * impact * size + 0.2f * outboard * impact * U(0.9f, 1)
                         - 0.4f * ahead * impact * U(0, 1),
               .flight = {.scatter = 0.6f, .drift = 0.5f * travel, .bounces = false}},
    .life = 0.5f + 0.1f * speed + 3 * plunge,
    .opacity = 0.04f * speed + sinking * 0.01f * impact + 0.01f * plunge * speed,
    .routine = SplashNowAndThen};

// Pushes sideways along right times beam where its neighbours use outboard, so the sign of beam
// picks the side and its magnitude the force; at 0 there is no push. Plunge counts in the strength
// only near the bow, but adds 10 per unit to the life everywhere: speed 10 and plunge 0.3 give 2 +
// 3 = 5.
constexpr HullRecipe DoSplash_PVB9{
    .strength = 0.35f * speed * U(1, 1.2f) + 3.5f * bow + 35 * bow * plunge * U(0.9f, 1.2f), .bigSplash = 8.2f,
    .startSize = size * U(0.2f, 0.5f),
    .launch = {.jitter = 0.1f * size, .height = -0.05f * size,
               .velocity = 0.12f * climb * speed * size * U(0.9f, 1)
                         + 0.12f * climb * speed * size * bow * U(0.9f, 1.1f)
                         + 0.03f * normal * speed * size + 0.15f * right * beam * speed * U(0.8f, 1.2f),
               .perPlunge = 3 * climb * U(1, 1.1f) + 17 * aside * bow * U(0.8f, 1.2f),
               .flight = {.scatter = 0.3f, .drift = 0.7f * travel, .bounces = false}},
    .life = 0.2f * speed + 10 * plunge, .opacity = 0.08f * speed + 0.02f * impact * plunge * speed,
    .slowdown = kOffThePlane};

// Plunge is left out of the strength and goes into extraSize: bow 1 and plunge 0.4 add 5.4 to 7.2.
// Strength therefore nears its maximum of 15 by speed, at about 16.7 with U at 1 and no bow. The
// velocity already holds the whole of travel, so the flight names no drift.
constexpr HullRecipe DoSplash_AmberHawk{
    .maxPlunge = 0.4f,
    .strength = 0.9f * speed * U(0.95f, 1.1f) + 2 * bow * U(0.95f, 1.1f), .maxStrength = 15,
    .extraSize = 15 * bow * plunge * U(0.9f, 1.2f),
    .fade = size, .startSize = size * U(0.3f, 0.5f),
    .launch = {.jitter = 0.1f * size, .height = -0.02f * size,
               .velocity = travel + 0.07f * climb * speed * size * bow * U(0.9f, 1.1f)
                         + 0.04f * normal * speed * size * U(1, 1.2f) + 0.3f * vertical * speed * U(0.8f, 1.3f)
                         + 0.1f * outboard * speed * U(0.9f, 1) - 0.4f * ahead * speed * U(0, 1),
               .perPlunge = 2 * climb + 2 * aside * U(0.9f, 1),
               .flight = {.scatter = 0.2f, .bounces = false}},
    .life = 0.2f * speed, .opacity = 0.05f * speed + 0.02f * impact * plunge * speed, .slowdown = kOffThePlane};

constexpr HullRecipe DoSplash_Ducky{
    .strength = 0.55f * speed * U(1, 1.2f) + 15 * plunge * U(1, 1.2f), .bigSplash = 27,
    .startSize = size * U(0.1f, 0.6f),
    .launch = {.jitter = 0.05f * size, .height = -size * U(0.05f, 0.1f), .shift = -ahead * U(0.5f, 6.5f),
               .velocity = 0.02f * climb * speed * size * U(1, 1.5f),
               .perPlunge = 20 * climb * U(1, 1.3f) + 4 * aside * U(0.9f, 1.1f),
               .flight = {.drift = 0.4f * right * speed * U(-1, 1) + 0.3f * travel * U(0, 1)}},
    .life = 0.05f * speed * U(1, 1.3f), .opacity = 0.005f * speed * U(1, 2.6f), .slowdown = {10},
    .routine = SplashWithSpray};

// clang-format on

// The fires that key sequences light. None of them shows in the statistics.

#include "gridmodel/effects/Recipes.h"

#include <string_view>
#include <utility>

using namespace recipe;

namespace {

// The pulse and the figure share these two, among all vessels.
float pulsePhase = 0.0f; // falls from 1 to -1, over and over
// Either 0 or 1. The pulse reads it as the point whose turn it is, the figure as whether to skip
// this call.
int alternation = 0;

// For fire the three type parameters carry the colour it ends in, where a splash uses them for
// fade, start size and friction.
void SetEndColour(ADDPARTICLE_INPUT& flame, const D3DXVECTOR3& colour)
{
    flame.typeParam0 = colour.x;
    flame.typeParam1 = colour.y;
    flame.typeParam2 = colour.z;
}

/// Two small flames that keep up with the vessel.
void DoCheatSpotFire(const EffectContext& context, const D3DXVECTOR3& position, float flameSize, float lifeTime,
                     float spread, float opacity, const D3DXVECTOR3& colour, const D3DXVECTOR3& endColour)
{
    ADDPARTICLE_INPUT flame = Spinning(PT_FIRE, 3.0f);
    flame.size = flameSize;
    flame.lifeTime = lifeTime;
    flame.opacity = opacity;
    flame.colour = colour;
    SetEndColour(flame, endColour);
    for (int i = 0; i < 2; ++i) {
        // Starts from the given point again, or the second jitter would add to the first.
        flame.position = position;
        Jitter(flame.position, spread);
        flame.velocity = context.vessel.avgVelocity - D3DXVECTOR3(0.0f, RandFloat(0.1f, 0.3f), 0.0f);
        context.Send(flame);
    }
}

// ---- Spots

struct Hue {
    /// Blue first.
    D3DXVECTOR3 Draw() const
    {
        // Separate variables fix the order of the draws, as each one is finished before the next.
        // A part without a U takes no draw.
        const float b = blue.Draw(), g = green.Draw(), r = red.Draw();
        return {r, g, b};
    }

    // The 0 must be written out, because a Term left to its default is 1.
    Term red = 0.0f, green = 0.0f, blue = 0.0f;
};

/// What a spot looks like, once it has a size and a place.
struct SpotLook {
    Hue colour{}, endColour{};
    Formula life{};
    // The reach of the jitter in x and z. A flame of size 2.5 strays by up to 0.05.
    Formula spread = 0.02f * size;
    Formula opacity = 0.5f;
};

void LightSpot(const EffectContext& context, const SpotLook& look, const Situation& now, const D3DXVECTOR3& position)
{
    const D3DXVECTOR3 endColour = look.endColour.Draw();
    const D3DXVECTOR3 colour = look.colour.Draw();
    const float life = now.Number(look.life);
    // The order in which arguments are worked out is left to the compiler, so no look puts a U
    // into its spread or opacity.
    DoCheatSpotFire(context, position, now.Number(size), life, now.Number(look.spread), now.Number(look.opacity),
                    colour, endColour);
}

/// Fires at fixed points, which the wind of a faster vessel blows out.
struct Spots {
    eCHEAT cheat;
    float belowSpeed;
    std::span<const D3DVECTOR> points; // in the vessel's frame
    int perPoint = 1;
    Formula size{};
    bool shareSize = false; // those of one point
    Formula wander{};       // from the point, or from the spot before
    SpotLook look{};
};

bool Burns(const EffectContext& context, eCHEAT cheat, float belowSpeed)
{
    return context.IsOn(cheat) && context.vessel.params.speed < belowSpeed;
}

// Each spot becomes two flames, so four points with two spots each make 16 flames a call.
void Light(const EffectContext& context, const Spots& spots)
{
    if (!Burns(context, spots.cheat, spots.belowSpeed))
        return;
    Situation now = context.Now();
    for (const D3DVECTOR& point : spots.points) {
        now.Set(level, point.y);
        // Declared outside the inner loop, so the wander adds up over one point's spots and starts
        // afresh at the next.
        D3DXVECTOR3 position = context.InWorld(point);
        for (int i = 0; i < spots.perPoint; ++i) {
            if (i == 0 || !spots.shareSize)
                now.Set(size, now.Number(spots.size));
            position += now.Vector(spots.wander);
            LightSpot(context, spots.look, now, position);
        }
    }
}

// Three terms, each with a U of its own, because a Term holds one at most. The order of the
// parameters is the order of the draws.
constexpr Formula Wander(float reach, Term first = worldX, Term second = worldZ, Term third = vertical)
{
    return first * U(-reach, reach) + second * U(-reach, reach) + third * U(-reach, reach);
}

// clang-format off
constexpr Hue kRed{U(0.5f, 0.7f), U(0, 0.1f)},     kOrange{U(0.5f, 0.7f), U(0.1f, 0.4f)};
// The two values are red and green, here and in the hues around; blue stays at 0.
constexpr Hue kDullRed{U(0.4f, 0.7f), U(0, 0.1f)}, kDullOrange{U(0.4f, 0.7f), U(0.1f, 0.4f)};
constexpr Hue kColumnFoot{U(0.2f, 0.7f), U(0, 0.3f)}, kColumnTip{U(0.3f, 0.7f), U(0.2f, 0.4f)};
constexpr Hue kGreen{U(0.05f, 0.1f), U(0.35f, 0.45f)};

// The first point stands twice, so it gets two spots and burns with four flames.
constexpr D3DVECTOR kPorvikMastPoints[] = {
    {0, 24, 16.85f}, {0, 24, 16.85f}, {0, 25, 16.85f}, {0, 26, 16.85f}, {0, 25, 16.25f},
    {0.3f, 23.2f, 16.25f}, {0.3f, 21.7f, 16.25f}, {0.3f, 20.2f, 16.25f}, {0, 26.75f, 16.55f}, {0, 27.45f, 16.55f}};
constexpr Spots kPorvikMast{
    .cheat = CHEAT_MASTFIRES, .belowSpeed = 2, .points = kPorvikMastPoints, .size = 1.35f * U(0.9f, 1.3f),
    .look = {.colour = kRed, .endColour = kOrange, .life = 0.6f * U(1, 1.2f)}};

constexpr D3DVECTOR kTrailmarkMastPoints[] = {{0, 4.6f, -4.95f}, {-0.12f, 5.25f, -4.8f}, {0.45f, 5.75f, -4.8f}};
constexpr Spots kTrailmarkMast{
    .cheat = CHEAT_MASTFIRES, .belowSpeed = 2, .points = kTrailmarkMastPoints, .size = 0.9f * U(1, 1.2f),
    .look = {.colour = kRed, .endColour = kOrange, .life = 0.4f * U(1, 1.2f)}};

constexpr D3DVECTOR kTugboatMastPoints[] = {
    {0.7f, 8.85f, 4.65f}, {-0.7f, 8.85f, 4.65f}, {0.7f, 10.85f, 4.65f}, {-0.7f, 10.85f, 4.65f},
    {0, 11.85f, 4.8f}, {0, 9.85f, 4.8f}, {0, 12.15f, 4.65f}, {0, 9.85f, 4.45f}};
constexpr Spots kTugboatMast{
    .cheat = CHEAT_MASTFIRES, .belowSpeed = 2, .points = kTugboatMastPoints, .size = 1.3f * U(0.7f, 1.3f),
    .look = {.colour = kRed, .endColour = kOrange, .life = 0.6f * U(1, 1.2f), .spread = 0.05f * size, .opacity = 0.4f}};

constexpr D3DVECTOR kTugboatPitPoints[] = {{0.6f, 2, -1.5f}, {-0.6f, 2, -1.5f}, {0, 1.8f, -1.2f}, {0, 1.8f, -1.8f}};
constexpr Spots kTugboatPit{
    .cheat = CHEAT_FIREPIT, .belowSpeed = 4, .points = kTugboatPitPoints, .perPoint = 2,
    .size = 3.3f * U(0.9f, 1.2f), .shareSize = true, .wander = Wander(0.3f),
    .look = {.colour = kDullRed, .endColour = kDullOrange, .life = 1.1f * U(1, 1.2f), .opacity = 0.35f}};

constexpr D3DVECTOR kHallvik2PitPoints[] = {{0.4f, 2.2f, -10.6f}, {-0.4f, 2.2f, -10.6f}, {0, 3.2f, -10.6f}};
constexpr Spots kHallvik2Pit{
    .cheat = CHEAT_FIREPIT, .belowSpeed = 4, .points = kHallvik2PitPoints, .perPoint = 2,
    .size = 4.1f * U(0.9f, 1.2f), .wander = Wander(0.3f),
    .look = {.colour = kDullRed, .endColour = kDullOrange, .life = 0.9f * U(1, 1.3f), .opacity = 0.3f}};

constexpr D3DVECTOR kPushboatDeckPoints[] = {
    {1.35f, 5.15f, -4.95f}, {1.35f, 5.15f, -5.65f}, {-1.2f, 5.15f, -4.95f}, {-1.2f, 5.15f, -5.65f},
    {0.1f, 5.15f, -4.95f}, {0.1f, 5.15f, -5.65f}};
constexpr Spots kPushboatDeck{
    .cheat = CHEAT_DECKFIRES, .belowSpeed = 4, .points = kPushboatDeckPoints, .perPoint = 2,
    .size = 2.5f * U(0.9f, 1.2f), .wander = Wander(0.25f),
    .look = {.colour = kDullRed, .endColour = kDullOrange, .life = 0.7f * U(1, 1.4f)}};

constexpr D3DVECTOR kSwiftCat5DeckPoints[] = {
    {4.1f, 5, -3.85f}, {-4.1f, 5, -3.85f}, {4.1f, 5, -5.95f}, {-4.1f, 5, -5.95f},
    {4.1f, 5, -4.55f}, {-4.1f, 5, -4.55f}, {4.1f, 5, -6.55f}, {-4.1f, 5, -6.55f}};
// Wanders along the vessel's own axes, so the box it strays in turns and tilts with the vessel.
constexpr Spots kSwiftCat5Deck{
    .cheat = CHEAT_DECKFIRES, .belowSpeed = 5, .points = kSwiftCat5DeckPoints,
    .size = 2.7f * U(1, 1.3f), .wander = Wander(0.45f, right, ahead, up),
    .look = {.colour = kRed, .endColour = {U(0.5f, 0.7f), U(0, 0.2f)}, .life = 0.9f * U(1, 1.2f),
             .spread = 0.05f * size, .opacity = 0.4f}};

constexpr D3DVECTOR kHallvik2ColumnPoints[] = {{2.2f, 5.45f, 11.65f}, {2.2f, 6.05f, 11.65f}, {2.2f, 6.65f, 11.65f}};
// The size gains 1.4 for each unit above a height of 4.5, written as two terms because a bracketed
// sum cannot be multiplied. At 5.45 that is 1.33 plus 1.8 to 2.4, so 3.13 to 3.73; at 6.65 it is
// 4.81 to 5.41. Life, spread and opacity follow the size.
constexpr Spots kHallvik2Column{
    .cheat = CHEAT_FIRECOLUMNS, .belowSpeed = 3, .points = kHallvik2ColumnPoints,
    .size = 2 * U(0.9f, 1.2f) + 1.4f * level - 1.4f * 4.5f, .wander = 0.05f * vertical * size * U(-1, 1),
    .look = {.colour = kColumnFoot, .endColour = kColumnTip, .life = 0.26f * size * U(1, 1.2f),
             .spread = 0.1f * size, .opacity = 0.25f + 0.02f * size}};

constexpr D3DVECTOR kPushboatColumnPoints[] = {
    { 3.4f, 4, 12.8f}, { 3.4f, 4.6f, 12.8f}, { 3.4f, 5.2f, 12.8f}, { 3.4f, 5.8f, 12.8f},
    {-3.4f, 4, 12.8f}, {-3.4f, 4.6f, 12.8f}, {-3.4f, 5.2f, 12.8f}, {-3.4f, 5.8f, 12.8f}};
constexpr Spots kPushboatColumns{
    .cheat = CHEAT_FIRECOLUMNS, .belowSpeed = 4, .points = kPushboatColumnPoints,
    .size = 2 * U(0.9f, 1.2f) + 1.4f * level - 1.4f * 3.1f, .wander = 0.05f * vertical * size * U(-1, 1),
    .look = {.colour = kColumnFoot, .endColour = kColumnTip, .life = 0.26f * size * U(1, 1.2f),
             .spread = 0.1f * size, .opacity = 0.2f + 0.01f * size}};

/// Spells its key sequence on the roof. A row is 0.4 across the vessel, and a character 0.2 along it.
constexpr auto kFigurePoints = [] {
    constexpr std::string_view kRows[] = {"# # #   #   #   # # #   #   #    ",
                                          "#   #   #   #   #   #   ##  #    ",
                                          "#   #   #   #   #   #   # # #    ",
                                          "# # #   #   #   #   #   #  ##    ",
                                          "    #   # # #   # # #   #   #   #"};
    // Has to match the number of # marks, 48. One more makes at() throw, which stops the
    // compilation; one fewer leaves a point at the vessel's origin, where a spot would burn.
    std::array<D3DVECTOR, 48> points{};
    std::size_t count = 0;
    for (std::size_t row = 0; row < std::size(kRows); ++row)
        for (std::size_t at = 0; at < kRows[row].size(); ++at)
            if (kRows[row][at] == '#')
                points.at(count++) = {1.5f - 0.4f * static_cast<float>(row), 4.3f,
                                      -1.5f - 0.2f * static_cast<float>(at)};
    return points;
}();
constexpr Spots kFigure{
    .cheat = CHEAT_GREENFIGURE, .belowSpeed = 4, .points = kFigurePoints, .size = 1.5f * U(1, 1.2f),
    .look = {.colour = kGreen, .endColour = kGreen, .life = 0.5f * U(1, 1.2f)}};

// Power stands for the swell here: life is 0.5 at none and 0.7 to 0.74 at full.
constexpr SpotLook kPulse{
    .colour = {.green = U(0.5f, 0.7f), .blue = U(0, 0.1f)},
    .endColour = {.green = U(0.5f, 0.7f), .blue = U(0.1f, 0.4f)},
    .life = 0.5f + 0.2f * power * U(1, 1.2f)};
// clang-format on

/// Two points take turns at swelling and dying down.
void LightPulse(const EffectContext& context, float dt)
{
    if (!Burns(context, CHEAT_GREENPULSE, 4.0f))
        return;
    // At 1.5 a second the way from 1 to -1 takes about 1.33 s.
    const float before = std::exchange(pulsePhase, pulsePhase - 1.5f * dt);
    // True when the phase passes 0, say from 0.01 to -0.02, which is when the flame is smallest.
    // Tested before the wrap below, whose jump from -1 to 1 would otherwise switch points at full
    // swell.
    if (pulsePhase * before < 0.0f)
        alternation = 1 - alternation;
    if (pulsePhase < -1.0f)
        pulsePhase = 1.0f;

    // Runs 1, 0, 1 through a cycle, so a point grows, passes the wrap at full size, and dies down
    // before the other takes over.
    const float swell = std::abs(pulsePhase);
    // Blank but for the two set below, so a vessel symbol in the pulse's look would count as 0.
    Situation now;
    now.Set(power, swell);
    now.Set(size, RandFloat(0.9f, 1.3f) * swell * 2.1f);
    D3DXVECTOR3 point(alternation == 0 ? -0.72f : 0.72f, 2.0f, 1.6f);
    Jitter(point, swell * 0.15f);
    LightSpot(context, kPulse, now, context.InWorld(point));
}

// ---- Jets from the two funnels

/// Size and life are per unit of thrust. Astern they are negative, and the manager refuses the flames.
struct Jets {
    // A Term, not a Formula, as just its constant and its U are used: Draw() leaves out symbols.
    Term size;
    float offset; // back from the funnel's mouth, and up
    Term blast;   // per unit of size
    float drift;
    Term life;
    float opacity;
};

// clang-format off
constexpr Jets kPVB9Jets{    .size = 3 * U(0.8f, 1.7f), .offset = 0,    .blast = 1.5f * U(0.5f, 1.2f),
                             .drift = 0.5f, .life = 0.6f * U(0.9f, 1.3f), .opacity = 0.5f};
// At a thrust of 1 a flame is 2.9 to 4.35 in size and lives 0.72 to 1.04 s.
constexpr Jets kTugboatJets{ .size = 2.9f * U(1, 1.5f), .offset = 0.2f, .blast = U(1, 1.4f),
                             .drift = 0.6f, .life = 0.8f * U(0.9f, 1.3f), .opacity = 0.5f};
constexpr Jets kPushboatJets{.size = 4.5f * U(1, 1.6f), .offset = 0.2f, .blast = 0.7f * U(0.5f, 1.2f),
                             .drift = 0.6f, .life = 0.5f * U(1, 1.3f), .opacity = 0.4f};
// clang-format on

void Light(const EffectContext& context, const Jets& jets)
{
    if (!context.IsOn(CHEAT_FUNNELJETS))
        return;
    VesselState& vessel = context.vessel;
    ADDPARTICLE_INPUT flame = Spinning(PT_FIRE, 5.0f);
    flame.colour.x = 0.3f * context.RandomGrey();
    flame.opacity = jets.opacity;

    // Pairs the first thrust with emitter 0 and the second with emitter 1, so the vessel must have
    // both.
    for (unsigned slot = 0; const float thrust : {vessel.params.thrust1, vessel.params.thrust2}) {
        const D3DXMATRIX& pose = context.Place(vessel.emitters[slot++]);
        flame.position = Row(pose, 3) + jets.offset * (Row(pose, 1) - Row(pose, 2));
        for (int i = 0; i < 2; ++i) {
            flame.size = thrust * jets.size.Draw();
            SetEndColour(flame, Hue{U(0.7f, 1), U(0, 0.5f)}.Draw());
            // Taken from the size just drawn, so a bigger flame also shoots out faster.
            flame.velocity = Row(pose, 1) * (flame.size * jets.blast.Draw());
            Scatter(flame.velocity, 0.2f);
            flame.velocity += jets.drift * vessel.avgVelocity;
            flame.lifeTime = thrust * jets.life.Draw();
            context.Send(flame);
        }
    }
}

} // namespace

void DoCheat_Tugboat(const EffectContext& context, float)
{
    Light(context, kTugboatJets);
    Light(context, kTugboatMast);
    Light(context, kTugboatPit);
}

void DoCheat_Trailmark(const EffectContext& context, float)
{
    Light(context, kTrailmarkMast);
}

void DoCheat_TrailmarkWithPulse(const EffectContext& context, float dt)
{
    DoCheat_Trailmark(context, dt);
    LightPulse(context, dt);
}

void DoCheat_Porvik(const EffectContext& context, float)
{
    Light(context, kPorvikMast);
}

void DoCheat_PVB9(const EffectContext& context, float)
{
    Light(context, kPVB9Jets);
}

// The figure shares its alternation with the pulse. It flips while the figure burns, so one call
// lights 96 flames and the next none, while the deck fires, if lit, are renewed on each call.
void DoCheat_SwiftCat5(const EffectContext& context, float)
{
    // The figure has so many points that it is renewed only every other time.
    if (Burns(context, kFigure.cheat, kFigure.belowSpeed) && (alternation = 1 - alternation) == 0)
        Light(context, kFigure);
    Light(context, kSwiftCat5Deck);
}

// As the vessel speeds up, the column goes out at 3 and the pit at 4.
void DoCheat_Hallvik2(const EffectContext& context, float)
{
    Light(context, kHallvik2Pit);
    Light(context, kHallvik2Column);
}

// The jets burn at any speed; the deck and the columns go out at 4.
void DoCheat_Pushboat(const EffectContext& context, float)
{
    Light(context, kPushboatJets);
    Light(context, kPushboatDeck);
    Light(context, kPushboatColumns);
}

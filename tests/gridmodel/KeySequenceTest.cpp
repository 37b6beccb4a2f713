/*
 * Presses keys one frame at a time and checks the effects that whole words switch on and off. A
 * test launches a vessel by its code, marks it as controlled, types a word and inspects the
 * particles and log lines of the frames that follow. The outcome depends on the vessel code and,
 * for some words, on its speed. Where random numbers shape a particle, they are either predicted
 * by their place in the sequence or held at one value.
 */
#include "tests/gridmodel/VesselTest.h"

using namespace testing;

namespace {

class KeySequenceTest : public VesselTest {
protected:
    void TakeControl(const char* code)
    {
        Launch(code);
        Connect(*model, 6, 1);
        // Drops the lines logged by the launch, so a test sees only what its typing causes.
        TakeQuickLog();
    }

    /// Holds each key down for one frame; a dot is a frame without any.
    void Type(std::string_view keys)
    {
        // Capital letters, digits and the space have virtual-key codes equal to their character
        // codes, so each character can be passed on as a key.
        for (const char key : keys) {
            if (key != '.')
                keybd_event(key, 0, 0, 0);
            Sail();
            if (key != '.') {
                keybd_event(key, 0, KEYEVENTF_KEYUP, 0);
                GetAsyncKeyState(key); // or Windows would report the press once more to whoever asks next
            }
        }
    }
};

TEST_F(KeySequenceTest, AWordTogglesItsEffectIfNoPauseLastsASecond)
{
    TakeControl("70PK");
    // A frame lasts 0.125 s. Seven dots put K eight frames after C, which is a full second, and
    // the word is lost. With six dots the pause is 0.875 s and the word counts, even with a stray
    // X in it.
    Type("WIC.......KLET");
    EXPECT_THAT(TakeQuickLog(), IsEmpty());
    Type("WIC......KXLET");
    EXPECT_THAT(TakeQuickLog(), ElementsAre("you have just activated 'wicklet' cheat!"));
    EXPECT_THAT(Made(PT_FIRE), SizeIs(20));
    Type("WICKLET");
    EXPECT_THAT(TakeQuickLog(), ElementsAre("you have just deactivated 'wicklet' cheat!"));
    EXPECT_THAT(Made(PT_FIRE), IsEmpty());

    Type("WICKLET");
    // 0.9 does not count as controlled. The word typed now goes unheard, so the effect is still on
    // when control returns.
    Connect(*model, 6, 0.9f);
    Type("WICKLET");
    EXPECT_THAT(Made(PT_FIRE), IsEmpty());
    Connect(*model, 6, 1);
    EXPECT_THAT(Await(PT_FIRE), SizeIs(20));
    Run("Set Object GUID");
    EXPECT_THAT(Await(PT_FIRE), IsEmpty());
}

TEST_F(KeySequenceTest, EachWordLightsItsFiresWhileTheVesselIsSlow)
{
    const struct {
        const char *code, *word;
        std::size_t flames; // in two frames, with the first engine ahead and the second astern
        float belowSpeed;
    } cases[] = {{"60TB", "EMBERY", 4, INFINITY}, {"70PV", "EMBERY", 4, INFINITY}, {"72PB", "EMBERY", 4, INFINITY},
                 {"60TB", "WICKLET", 32, 2},      {"70TQ", "WICKLET", 12, 2},      {"70SW", "Q U O N", 96, 4},
                 {"70SW", "CASKET", 32, 5},       {"72PB", "CASKET", 48, 4},       {"70TK", "TOXIGAS", 4, 4},
                 {"70TQ", "TOXIGAS", 0, 4},       {"60TB", "PYREPIT", 32, 4},      {"72H2", "PYREPIT", 24, 4},
                 {"72H2", "LUMEN", 12, 3},        {"72PB", "LUMEN", 32, 4},        {"70PK", "LUMEN", 0, 4}};
    const auto flamesAt = [&](float speed) {
        Params().speed = speed;
        Sail();
        const std::size_t first = Made(PT_FIRE).size();
        Sail();
        return first + Made(PT_FIRE).size();
    };
    for (const auto& c : cases) {
        TakeControl(c.code);
        SetThrust(1, -0.5f);
        Type(c.word);
        // The limit itself is excluded: WICKLET on the 60TB burns 32 flames at 1.99 and none at 2.
        // A word without a limit is tried at 99.
        EXPECT_EQ(flamesAt(std::min(c.belowSpeed - 0.01f, 99.0f)), c.flames) << c.code << ' ' << c.word;
        if (std::isfinite(c.belowSpeed)) {
            EXPECT_EQ(flamesAt(c.belowSpeed), 0u) << c.code << ' ' << c.word;
        }
    }
}

TEST_F(KeySequenceTest, SpotsAndJetsDrawTheirNumbersInOrder)
{
    TakeControl("72BG"); // makes nothing else, and with no frame time it draws no interval either
    Type(".");
    frameTime.SetFloat(0);
    Run("Set Object GUID", {"72H2"});
    Type("PYREPIT");
    // Created right before the frame, because its numbering has to start at that frame's first
    // draw.
    const Draws r;
    Sail();
    // Each call takes 16 draws, and the second starts where the first wandered to.
    const NORMALPARTICLE spot = Made(PT_FIRE).at(2);
    // The first call uses draws 0 to 15, so the second begins at 16. The spread is 2% of the size,
    // at most about 0.098.
    const float size = r(16, 3.69f, 4.92f), spread = 0.02f * size;
    const auto wander = [&](std::size_t axis) { return r(axis, -0.3f, 0.3f) + r(16 + axis, -0.3f, 0.3f); };
    ExpectLook(spot, {size,
                      r(20, 0.1f, 0.4f),
                      {0.4f + wander(1) + r(26, -spread, spread), 2.2f + wander(3),
                       -10.6f + wander(2) + r(27, -spread, spread)},
                      {0, -r(28, 0.1f, 0.3f), 0},
                      r(24, 0.9f, 1.17f),
                      0.3f});
    EXPECT_THAT(V(spot.typeParam0, spot.colour.y, spot.colour.x),
                IsNear(r(21, 0.4f, 0.7f), r(22, 0, 0.1f), r(23, 0.4f, 0.7f)));

    Run("Set Object GUID", {"72PB"});
    Type("EMBERY");
    Params().thrust1 = 0.5f;
    const Draws s(2);
    Sail();
    // Two perpendicular unit vectors, tilted by 0.5 radian. The jet starts 0.2 along the first and
    // 0.2 back along the second, which moves y from 6.9 to about 6.98 and z from 4.2 to about
    // 3.93.
    const V funnel(0, std::cos(0.5f), -std::sin(0.5f)), forward(0, std::sin(0.5f), std::cos(0.5f));
    const float jet = s(2, 2.25f, 3.6f), blast = jet * s(5, 0.35f, 0.84f);
    ExpectLook(Made(PT_FIRE).at(0), {jet,
                                     s(3, 0, 0.5f),
                                     V(3.6f, 6.9f, 4.2f) + 0.2f * (funnel - forward),
                                     {0, funnel.y * blast * s(7, 0.8f, 1.2f), funnel.z * blast * s(8, 0.8f, 1.2f)},
                                     s(9, 0.25f, 0.325f),
                                     0.4f});
}

TEST_F(KeySequenceTest, ThePulseSwellsAndChangesSidesWhereItDiesDown)
{
    const FixedRand fixed(kLibrary, 0);
    TakeControl("70TK");
    Type("TOXIGAS");
    EXPECT_THAT(TakeQuickLog(), ElementsAre("you have just activated 'toxicgas' cheat!"));
    float largest = 0;
    int changes = 0;
    for (int frame = 0; frame < 44; ++frame) { // the phase goes round in 11
        // The flame before is copied first, since Await runs further frames. A negative product of
        // the two x values means that the side changed, and it counts only if the new flame is
        // small. Four rounds of 11 frames give four changes.
        const NORMALPARTICLE before = Made(PT_FIRE).at(0), flame = Await(PT_FIRE).at(0);
        largest = std::max(largest, flame.size);
        changes += before.position.x * flame.position.x < 0 && flame.size < 0.4f;
    }
    EXPECT_FLOAT_EQ(largest, 1.89f);
    EXPECT_EQ(changes, 4);
}

TEST_F(KeySequenceTest, TwoWordsChangeTheOrdinaryEffectsOfAControlledVessel)
{
    const FixedRand fixed(kLibrary, 0);
    const V red(0.9f, 0.05f, 0), white(1, 1, 1);
    for (const auto& [code, hull, wash] :
         {std::tuple{"60HP", red, red}, {"72PB", white, red}, {"60TB", white, white}}) {
        TakeControl(code);
        AddPoint({0, 0.1f, 0});
        Type("PELITROVA");
        SetThrust(1, 1);
        GetUnderWay(10);
        // Hull splashes come first in a frame's list and the wash last, so the two ends show both
        // colours.
        EXPECT_EQ(Made(PT_SPLASH).front().colour, hull) << code;
        EXPECT_EQ(Made(PT_SPLASH).back().colour, wash) << code;
    }

    TakeControl("73GL");
    SetThrust(1, 0);
    Type("TOMAVELLI");
    // With the random numbers held fixed, the two smokes differ only through the word, which has
    // no effect once control is gone. The life is the reciprocal of inverseLife.
    const NORMALPARTICLE heavy = Await(PT_SMOKE).at(0);
    Connect(*model, 6, 0);
    const NORMALPARTICLE plain = Await(PT_SMOKE).at(0);
    EXPECT_THAT(V(heavy.size - plain.size, Length(heavy.velocity) - Length(plain.velocity),
                  1 / heavy.inverseLife - 1 / plain.inverseLife),
                IsNear(18, 0.72, 3.2));
}

} // namespace

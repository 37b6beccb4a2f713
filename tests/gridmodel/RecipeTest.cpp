// One recipe of each shape, worked out by hand with every random number at the low (0) or the high (1) end.

#include "tests/gridmodel/VesselTest.h"

using namespace testing;

namespace {

using RecipeTest = VesselTest;

// Each row launches a vessel of its own, lets one frame raise the splashes and compares a single
// particle with numbers worked out for that end of the random range. Two rows may share a code to
// cover both ends, or two particles of one frame.
TEST_F(RecipeTest, HullSplashes)
{
    // At speed 10, as the sea rises by 0.2 past a point at height 0.1.
    const V starboard(0.6f, 0, 0.8f), port(-0.6f, 0, 0.8f), stem(0, -0.6f, 0.8f);
    const struct {
        const char* code;
        float end;
        V normal;
        // `count` is the number of splashes that the last frame must hold, and `index` picks the
        // one to compare, in slot order.
        std::size_t count, index;
        Look look;
    } cases[] = {
        {"60TB",
         1,
         starboard,
         2,
         0,
         {18.14f, 10.884f, {1.814f, -0.2f, 1.814f}, {11.634f, 31.5744f, 5.3312f}, 2.24f, 1}},
        {"60TB",
         0,
         starboard,
         2,
         1,
         {14.58f, 1.458f, {-1.458f, -0.2f, -1.458f}, {5.7087f, 11.956f, 8.5188f}, 2.24f, 0.7f}},
        {"722C", 0, starboard, 3, 0, {28.4f, 2.84f, {-0.8f, 0.21f, -0.4f}, {6.3504f, 11.97f, 9.3744f}, 2.4f, 0.8f}},
        {"72SE", 0, stem, 2, 0, {26.82f, 5.364f, {-1.341f, -3.823f, -1.341f}, {0, 3.5f, 10}, 2.2f, 0.3f}},
        {"70SW",
         0,
         starboard,
         2,
         0,
         {2.88f, 0.288f, {-0.144f, -0.016f, -0.72f}, {1.7222f, 3.7798f, 4.1843f}, 0.24f, 0.3f}},
        {"70AH", 1, port, 3, 0, {14.54f, 7.27f, {1.454f, -0.0908f, 1.454f}, {-6.705f, 15.908f, 13.9f}, 2, 0.82f}},
        {"60PB", 0, starboard, 6, 1, {2.726f, 0.8178f, {-1.363f, -0.5904f, -1.363f}, {0, 0.6f, 10}, 0.5f, 0.07f}},
        {"DUCK", 1, starboard, 4, 0, {15.9f, 3.18f, {0.2f, 0.677f, 0.2f}, {0, 1.39f, 10.5f}, 1.67f, 0.195f}},
        {"DUCK", 1, starboard, 4, 1, {10.2f, 6.12f, {0.51f, -0.82f, -5.99f}, {4.88f, 8.26f, 3}, 0.65f, 0.13f}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // It lives for one pass of the loop, so each row draws at its own end.
        const FixedRand fixed(kLibrary, c.end);
        Launch(c.code);
        AddPoint({0, 0.1f, 0}, c.normal);
        GetUnderWay(10);
        // The sea stays at 0 for all 52 frames under way and rises just before the one that
        // counts. The point thus goes from 0.1 above the water to 0.1 below it within a single
        // frame.
        seaLevel.SetFloat(0.2f);
        Sail();
        // Sail kills the old particles before each frame, so this counts one frame only. It has to
        // be an ASSERT, since the next line indexes the vector without a check.
        ASSERT_THAT(Made(PT_SPLASH), SizeIs(c.count));
        ExpectLook(Made(PT_SPLASH)[c.index], c.look);
    }
}

// The sea first lies `plunge` below its final level, so the last frame raises the water by exactly
// that much and leaves the point 0.01 under it.
TEST_F(RecipeTest, AHullSplashIsLimitedSlowedAndRecorded)
{
    // A point on the stem, which ends up just under water after sinking by `plunge`.
    const struct {
        const char* code;
        float speed, plunge;
        // The recorded height change is the plunge with its sign turned, up to a limit that
        // depends on the vessel: 60TB records -0.3 for a plunge of 0.5 but the whole -0.25 for
        // 0.25, while 70CO records all of its 0.9. The strength need not equal the particle's
        // size: at speed 5, 60TB has 11.25 against 5.625, and at speed 120 both are 122.4.
        float heightChange, strength, size, life;
        // A deeper plunge does not always mean a big splash: 60HP reaches one at 0.05 and none at
        // 0.125.
        int big;
    } cases[] = {
        {"60TB", 5, 0.5f, -0.3f, 11.25f, 5.625f, 2.3f, 1},   {"60TB", 5, 0.25f, -0.25f, 10.8f, 5.4f, 2.05f, 0},
        {"60TB", 120, 0, 0, 122.4f, 122.4f, 10, 1},          {"70CO", 4, 0.9f, -0.9f, 26.01f, 20.808f, 1.3f, 0},
        {"70JS", 50, 0.5f, -0.25f, 9.65f, 9.65f, 2, 1},      {"70AH", 20, 0.2f, -0.2f, 15, 17.7f, 4, 0},
        {"60HP", 4, 0.05f, -0.05f, 7.33f, 5.864f, 0.96f, 1}, {"60HP", 4, 0.125f, -0.125f, 6.705f, 5.364f, 1.56f, 0}};
    const FixedRand fixed(kLibrary, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        Launch(c.code);
        const Model::GRIDVERTEX& point = AddPoint({0, -0.01f, 0});
        seaLevel.SetFloat(-c.plunge);
        GetUnderWay(c.speed);
        seaLevel.SetFloat(0);
        // The frames under way may have left a maximum here. Clearing it makes the getter below
        // report the last frame alone.
        Params().maxSplashEmitted = 0;
        Sail();
        // Made returns a temporary vector, so the particle is copied out of it.
        const NORMALPARTICLE splash = Made(PT_SPLASH).at(1);
        EXPECT_THAT((std::array{point.heightChange, model->GetMaxSplashEmitted(), splash.size, 1 / splash.inverseLife}),
                    Pointwise(FloatNear(2e-4f), {c.heightChange, c.strength, c.size, c.life}));
        EXPECT_EQ(model->GetBigSplashReached(), c.big);
        // This maximum keeps the full rise of the water, even where the height change was limited.
        EXPECT_NEAR(model->GetMaxWaterDeltaChange(), c.plunge, 1e-6);
    }
}

TEST_F(RecipeTest, EngineWash)
{
    // The first rudder stands at 0.5, and the second at 2.5, which turns a water jet by a right angle.
    const struct {
        const char* code;
        float end, speed, thrust1, thrust2;
        std::size_t count, index;
        Look look;
        // A row that names no type expects splashes. Only 70HV, whose wash is smoke, overrides it.
        ePARTICLETYPE type = PT_SPLASH;
    } cases[] = {
        {"60TB", 1, 10, 0, 1, 3, 2, {5.85f, 4.095f, {1.687f, -0.3f, -13.048f}, {4.5f, 5.85f, 5.35f}, 0.96f, 0.65f}},
        {"71BN",
         1,
         10,
         -0.4f,
         1,
         2,
         1,
         {24.225f, 1.02f, {1.3f, -0.969f, -12.2f}, {1.3f, 0.676f, 4.428f}, 0.264f, 0.21f}},
        {"72FB", 0, -10, 1, 1, 3, 2, {5.5f, 2.2f, {-0.4f, -0.275f, -18.4f}, {-3, 2, -6.1f}, 1.1f, 0.16f}},
        {"70TQ", 0, 10, 1, 0, 6, 5, {4.68f, 1.872f, {-0.836f, -0.1f, -10.26f}, {-3.2f, 2.4f, 5.6f}, 0.8f, 0.24f}},
        {"60PB", 0, 10, 1, 0, 4, 3, {5.67f, 1.134f, {-0.336f, 0.1f, -6.86f}, {-3.2f, 2.4f, 10}, 0.8f, 0.32f}},
        {"70JS", 1, 10, 1, 1, 6, 5, {7.32f, 2.196f, {0.275f, 0.1f, -2.7f}, {3, 3.9f, 10}, 0.72f, 0.75f}},
        {"70SW", 0, 10, 0, 1, 20, 18, {26, 5.2f, {10.2f, -0.2f, -20.3f}, {14.08f, 9.6f, 0}, 1.3f, 0.17f}},
        {"70SW", 0, 10, 0, 1, 20, 19, {7.4f, 5.18f, {7.56f, -0.1f, -21.2f}, {0, 2.2f, 12}, 0.6f, 0.3f}},
        {"70HV", 0, 10, 1, 0, 1, 0, {35, 0, {-3.29f, 0.5f, -8.4f}, {-2.8f, 1.4f, 1.2f}, 1.8f, 0.0192f}, PT_SMOKE}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const FixedRand fixed(kLibrary, c.end);
        Launch(c.code);
        Connect(*model, 4, 0.5f);
        Connect(*model, 5, 2.5f);
        GetUnderWay(c.speed);
        // This is set apart from the velocity that the vessel sails at: 72FB moves at -10 while
        // its parameter says 10.
        Params().speed = 10;
        // The thrust was 0 until here, so the wash that Await finds comes from this setting.
        SetThrust(c.thrust1, c.thrust2);
        const Particles wash = Await(c.type);
        ASSERT_THAT(wash, SizeIs(c.count));
        ExpectLook(wash[c.index], c.look);
    }
}

// A single frame after the launch is enough for wash, which therefore does not wait for the
// suspension to end. No random number is held here, so the counts must come out the same whatever
// is drawn.
TEST_F(RecipeTest, SomeDrivesMakeNoWashOutOfTheWaterOrAstern)
{
    // The columns are code, thrust of both engines, sea level and expected splashes. 70JS makes
    // none astern where 70SW makes 20, and 60WT still makes 10 with the sea 9 lower.
    const std::tuple<const char*, float, float, std::size_t> cases[] = {
        {"60PB", 1, -0.5f, 0}, {"70JS", 1, -1.8f, 0}, {"70JS", -1, 0, 0}, {"70SW", -1, 0, 20}, {"60WT", 1, -9, 10}};
    for (const auto& [code, thrust, level, count] : cases) {
        Launch(code);
        seaLevel.SetFloat(level);
        SetThrust(thrust, thrust);
        Sail();
        EXPECT_THAT(Made(PT_SPLASH), SizeIs(count)) << code;
        EXPECT_EQ(Params().engineSplashCount, count) << code;
    }
}

TEST_F(RecipeTest, FunnelSmoke)
{
    // At speed 10, with the first engine at half thrust.
    const struct {
        const char* code;
        float end, thrust2;
        std::size_t count;
        int frames; // from one puff to the next
        Look look;
    } cases[] = {{"72PB", 0, 1, 2, 2, {7.7f, 3.08f, {3.55f, 6.9f, 4.15f}, {-0.8f, 1.4305f, 1.7311f}, 2.15f, 0.0975f}},
                 {"70PV", 1, -0.5f, 2, 2, {4.5f, 3.15f, {-1.87f, 7.26f, -1.27f}, {0, 2.096f, 2.4276f}, 1.65f, 0.048f}},
                 {"72RT", 1, 0, 2, 3, {8.8f, 6.16f, {-1.2f, 7.7f, 0.25f}, {0.1f, 2.41f, 3.1f}, 2.125f, 0.1225f}},
                 {"70AH", 0, 0, 1, 5, {12.85f, 5.14f, {7.6f, 25, -1.9f}, {-1.5f, 0.495f, 2.6f}, 3.9f, 0.139f}},
                 {"71BN", 1, 0, 1, 1, {0.9f, 0.63f, {0.05f, 9.4f, 3.05f}, {1, 1.8f, 4}, 1.35f, 0.105f}},
                 {"70GE", 0, -0.25f, 8, 9, {9.02f, 3.608f, {-1.2f, 43, -54.8f}, {-1.8f, 0.9f, 1.7f}, 7.25f, 0.024f}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const FixedRand fixed(kLibrary, c.end);
        Launch(c.code);
        SetThrust(0.5f, c.thrust2);
        GetUnderWay(10);
        Params().speed = 10;
        const Particles smoke = Await(PT_SMOKE);
        ASSERT_THAT(smoke, SizeIs(c.count));
        ExpectLook(smoke[0], c.look);

        // The distance sailed serves as a frame counter. A frame moves the vessel by 10 * 0.125 =
        // 1.25, so the two frames between puffs of 72PB show as 2.5. These sums are exact in
        // binary, which allows EXPECT_EQ.
        const float before = pose.GetMatrix()._43;
        Await(PT_SMOKE);
        EXPECT_EQ(pose.GetMatrix()._43 - before, 1.25f * static_cast<float>(c.frames));
    }
    // The model is still that of the last row, 70GE, whose puff has size 9.02. Smoke thus feeds
    // the same maximum as splashes do.
    EXPECT_FLOAT_EQ(model->GetMaxSplashEmitted(), 9.02f);

    // Launch puts both thrusts back to 0, and Await then gives up after 16 frames.
    Launch("70TS");
    EXPECT_THAT(Await(PT_SMOKE), IsEmpty()) << "a large funnel needs thrust";
}

TEST_F(RecipeTest, SmokeAndWashDrawTheirNumbersInOrder)
{
    Launch("72RT");
    // The wash below shows both values: 0.5 is the low end of its colour's range, and 3 is its
    // typeParam2. The smoke keeps its own range and 0.6.
    Run("Set Splash Color", {0.5f, 3});
    SetThrust(1, 0);
    // It is created after the setup and just before the frame, so that draw 0 is the first one the
    // frame takes.
    const Draws r;
    Sail();

    const NORMALPARTICLE puff = Made(PT_SMOKE).at(0);
    EXPECT_THAT(V(puff.rotationSpeed, puff.colour.y, puff.typeParam2), IsNear(r(0, -3, 3), r(1, 0.05f, 0.1f), 0.6));
    const float size = r(2, 7.7f, 12.1f);
    // Draws 8 and 9 show in none of the values compared here, yet they must be taken for the later
    // numbers to fit.
    ExpectLook(puff, {size,
                      size * r(3, 0.4f, 0.7f),
                      {r(4, -1.6f, -1.2f), 7.7f, r(5, -0.15f, 0.25f)},
                      {0, r(6, 0.63f, 0.91f) + r(7, 1, 3), 0},
                      r(10, 1.75f, 3.25f),
                      r(11, 0.133f, 0.175f)});

    // The second puff takes draws 12 to 23, and the next interval 24. Each particle of the wash takes 9.
    const NORMALPARTICLE wash = Made(PT_SPLASH).at(1);
    // Draws 25 and 26 serve the whole wash. The first particle then takes 27 to 35, and this
    // second one 36 to 44.
    EXPECT_THAT(V(wash.rotationSpeed, wash.colour.y, wash.typeParam2), IsNear(r(25, -5, 5), r(26, 0.5f, 1), 3));
    const float washSize = r(36, 5.5f, 7.15f);
    // The order of draws is not that of the fields: draw 38 lowers z, although x only comes with
    // draw 39.
    ExpectLook(wash, {washSize,
                      washSize * r(37, 0.4f, 0.7f),
                      {r(39, -2.1f, -1.3f), -0.04f * washSize, r(40, -18.9f, -18.1f) - r(38, 0, 0.1f)},
                      {r(41, -3, 3), r(42, 2, 2.6f), 0},
                      r(43, 1.1f, 1.32f),
                      r(44, 0.16f, 0.22f)});
    // Two puffs of 12, one interval, two shared draws and three wash particles of 9 make 24 + 1 +
    // 2 + 27 = 54.
    EXPECT_TRUE(r.Taken(54));
}

TEST_F(RecipeTest, AHovercraftRaisesMistFromItsSkirtAndDustFromARamp)
{
    const FixedRand fixed(kLibrary, 0);
    Launch("70HV");
    AddPoint({0, 0.85f, 0}).upGradient = {1, 0, 0};
    GetUnderWay(10);
    Params().speed = 10;
    EXPECT_THAT(Await(PT_SMOKE), IsEmpty());

    // Without this input the skirt raised nothing in two seconds, though the vessel was moving.
    Connect(*model, 7, 1);
    const Particles mist = Await(PT_SMOKE);
    ASSERT_THAT(mist, SizeIs(2));
    ExpectLook(mist[0], {5.72f, 0, {-0.5f, 0.85f, -0.5f}, {0.03f, 0, 5}, 0.506f, 0.075f});
    ExpectLook(mist[1], {20.5f, 0, {-1, 0.85f, -1}, {0.06f, 0.153f, 3}, 0.25f, 0.023f});

    auto& ramp = Add<MeshCollisionObject>();
    // The box reaches far ahead because the vessel sails on along z during each Await. It has
    // covered 85 by now and stays above the ramp until the end.
    ramp.SetMesh(MakeBox({-9, -9, 0}, {9, -0.1f, 999}));
    Connect(*model, 9, &ramp);
    SetThrust(1, 0);
    const Particles dust = Await(PT_SMOKE);
    ASSERT_THAT(dust, SizeIs(3));
    EXPECT_THAT(dust, Each(Field(&NORMALPARTICLE::colour, V(1, 1, 0.8f))));
    EXPECT_THAT(V(dust[0].size, dust[0].opacity, 0), IsNear(56, 0.0624, 0));
    // The engine's thrust adds the first particle, so this one matches mist[1]. Over the ramp it
    // lives twice as long, 0.5 instead of 0.25, and is 1.2 times as opaque.
    ExpectLook(dust[2], {20.5f, 0, {-1, 0.85f, -1}, {0.06f, 0.153f, 1}, 0.5f, 0.0276f});

    // The model stays connected to the destroyed ramp and must go back to white mist.
    GetProject().Destroy(ramp);
    EXPECT_EQ(Await(PT_SMOKE).at(0).colour, V(1, 1, 1));
}

TEST_F(RecipeTest, ASpeedYachtsDeckSplashesWhereverItIsUnderWater)
{
    const FixedRand fixed(kLibrary, 1);
    Launch("72SY");
    const Model::GRIDVERTEX& deck = AddPoint({0, 0.1f, 0});
    GetUnderWay(10);
    EXPECT_THAT(Made(PT_SPLASH), IsEmpty());
    Params().speed = 5;
    // The deck point at 0.1 is now 2 under water.
    seaLevel.SetFloat(2.1f);
    Sail();
    ExpectLook(Made(PT_SPLASH).at(0), {19.55f, 23.46f, {3.91f, 0.1f, 3.91f}, {2, 0, 13}, 1.86f, 0.55f});
    // The water rose by 2.1, but the recorded change stops at 0.3.
    EXPECT_EQ(deck.heightChange, -0.3f);
    // Deck splashes do not count as hull splashes.
    EXPECT_EQ(Params().hullSplashCount, 0u);
}

TEST_F(RecipeTest, RainFallsOnItsGridWhereTheVesselIs)
{
    const FixedRand fixed(kLibrary, 1);
    Launch("724B");
    AddPoint({1, 20, 3});
    model->AtGridData(0)->resU = 2;
    *model->AtRainParams() = {.enabled = 1,
                              .burstsPerInterval = 2,
                              .interval = 0.3f,
                              .particlesPerBurst = 5,
                              .positionJitter = {0.1f, 0.2f, 0.3f},
                              .baseVelocity = {0, 1, 0},
                              .velocityJitter = {1, 2, 3},
                              .lifeTimeValue = 10,
                              .lifeTimeJitter = 20,
                              .sizeValue = 2,
                              .sizeJitter = 50,
                              .typeParam1 = 0.5f,
                              .opacity = 0.25f};
    EXPECT_THAT(Await(PT_SPLASH), IsEmpty()) << "not while suspended";
    GetUnderWay(10);
    const Particles rain = Await(PT_SPLASH);
    // Two bursts of five particles fall in the same frame.
    ASSERT_THAT(rain, SizeIs(10));
    // Jitter at its high end adds in full. The size is 2 plus 50 percent, 3, the life 10 plus 20
    // percent, 12, and the velocity {0, 1, 0} + {1, 2, 3} = {1, 3, 3}.
    ExpectLook(rain[9], {3, 0.5f, {2.1f, 21.2f, 4.3f}, {1, 3, 3}, 12, 0.25f});
    // The frame that rains starts the countdown again from the whole interval.
    EXPECT_EQ(model->AtRainParams()->countdown, 0.3f);

    // AddPoint made a single grid, so index 1 names none and the rain stops.
    model->AtRainParams()->gridIndex = 1;
    EXPECT_THAT(Await(PT_SPLASH), IsEmpty());
}

} // namespace

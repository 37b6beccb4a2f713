/*
 * Runs the model frame by frame against a simulated pose, sea and clock, and checks its motion,
 * sampling, splashes and statistics. A test launches a vessel, adds points and gets it under way,
 * then sails some frames and compares parameters, grid data or particles. Most expectations are
 * counted in frames of 0.125 s, so eight of them make a second. Order matters: setting a vessel
 * code also resets thrust and suspends the velocity for a while.
 */
#include "tests/gridmodel/VesselTest.h"

using namespace testing;

namespace {

using ModelTest = VesselTest;

TEST_F(ModelTest, BothPluginsDescribeThemselves)
{
    // The model carries its own GUID in both fields, while the command uses the float channel's
    // type, which is why it alone has a dependency.
    const GUID modelType = MakeGuid("50106D3A-B798-4F67-AB65-ED93E544EBDE"), value = Vor_FloatChannel::kId.guid;
    EXPECT_THAT(model->GetChannelType(),
                FieldsAre(StrEq("quon_ObjectSurfaceGridModel"), modelType, modelType, _, 11, 0, 0));
    EXPECT_THAT(Project::DependenciesOf(*model), IsEmpty());
    // Tests wire links by their position in this list, counted from 0: 1 is the matrix, 3 the
    // second thrust and 6 the control flag.
    EXPECT_EQ(
        SummarizeLinks(*model),
        "Value frame time; Matrix object matrix; Value thrust #1; Value thrust #2; Value rudder #1; Value rudder #2; "
        "Value is controlled now? [0|1]; Value lift engine #1 phase [0::1]; Value lift engine #2 phase [0::1]; "
        "CollisionObject hovercraft ramps collision object");

    CommandChannel& command = Make("Get Grid Vertex Info");
    EXPECT_THAT(command.GetChannelType(),
                FieldsAre(StrEq("quon_ObjectSurfaceGridModelCommand"), MakeGuid("C7777D92-DA8C-4094-AC96-687B2F51A9B8"),
                          value, _, 9, 0, 0));
    EXPECT_THAT(Project::DependenciesOf(command), ElementsAre(value));
    EXPECT_STREQ(command.GetChannelName(), "OSGMC_GetGridVertexInfo");
    EXPECT_EQ(command.CCI_GetModes(), 18u);
    EXPECT_EQ(
        SummarizeLinks(command),
        "quon_ObjectSurfaceGridModel object surface grid model; Value grid index; Value vertex index; "
        "out Value Vector position; out Value Vector normal; out Value Vector up-gradient; out Value is under water?");
}

TEST_F(ModelTest, AVesselCodeChangesOnlyWhatItsProfileNames)
{
    const auto profile = [&] {
        return std::tuple{Params().splashBandTop, Params().splashBandBottom, Params().emitterCount};
    };
    // The name is cut to 15 characters, and its %s has to survive as plain text.
    Run("Set Object GUID", {"60TB-%s-and-much-more", 2});
    EXPECT_THAT(profile(), FieldsAre(0.8f, -0.3f, 2));
    EXPECT_THAT(TakeQuickLog(), IsSupersetOf({"ObjectSurfaceGridModel :: thrust inc damp set to  2.00 sec.",
                                              "ObjectSurfaceGridModel :: thrust dec damp set to  1.00 sec.",
                                              "ObjectSurfaceGridModel :: thrust values reset"}));
    Run("Set Object GUID");
    // A string must match the whole stored name, whereas a number is compared with the first four
    // characters: 0x42543036 holds the bytes of 60TB, lowest first.
    EXPECT_THAT((std::array{model->IsGUID("60TB-%s-and-muc"), model->IsGUID("60TB"), model->IsGUID(nullptr),
                            model->IsGUID(0x42543036)}),
                ElementsAre(1, 0, 0, 1));

    Run("Set Object GUID", {"73GL"});
    EXPECT_THAT(profile(), FieldsAre(3.5f, -3.5f, 2));
    // An unknown code replaces the stored one but keeps the profile of the vessel before.
    Run("Set Object GUID", {"73G"});
    EXPECT_THAT(profile(), FieldsAre(3.5f, -3.5f, 2));
    EXPECT_EQ(Params().vesselCode, 0x473337u);
}

TEST_F(ModelTest, ThrustGrowsAndShrinksAtItsOwnRates)
{
    // The two damping values are seconds for a full change: at 0.1 s, growth moves by 0.1 / 0.5 =
    // 0.2 and shrinking by 0.1 / 2 = 0.05. A rise from exactly 0 takes the slower step. A frame of
    // 0.5 s counts as 0.2 s, so 0.2 becomes 0.6. Zero damping jumps to the target, but not without
    // a positive frame time, and NaN changes nothing.
    const struct {
        float inc, from, target, dt, result;
    } cases[] = {{0.5f, 0.2f, 1, 0.1f, 0.4f},   {0.5f, -0.4f, 0, 0.1f, -0.35f}, {0.5f, 0.95f, 1, 0.1f, 1},
                 {0.5f, 0.4f, -1, 0.1f, 0.35f}, {0.5f, 0, -1, 0.1f, -0.2f},     {0.5f, 0, 1, 0.1f, 0.05f},
                 {0.5f, 0.2f, 1, 0.5f, 0.6f},   {0, 0.2f, 1, 0.1f, 1},          {0, 0.2f, 1, 0, 0.2f},
                 {0, 0.2f, 1, -1, 0.2f},        {0.5f, 0.2f, 1, NAN, 0.2f},     {0.5f, 0.2f, NAN, 0.1f, 0.2f}};
    for (const auto& c : cases) {
        Run("Set Object GUID", {NoLink(), c.inc, 2});
        Params().thrust2 = c.from;
        SetThrust(0, c.target);
        frameTime.SetFloat(c.dt);
        Sail();
        EXPECT_FLOAT_EQ(Params().thrust2, c.result) << c.from << " to " << c.target << " in " << c.dt;
    }
}

TEST_F(ModelTest, TheVelocityIsTheMeanOfTenSamples)
{
    const Model::GRIDVERTEX& point = AddPoint({0, 0.1f, 0}, {0.6f, 0, 0.8f});
    Run("Set Object GUID", {"60TB"});
    velocity = {0, 0, 10};
    Sail(40);
    EXPECT_EQ(Params().speed, 0) << "suspended for 5 s";
    // Three samples of 10 among ten slots average 3, and the normal's z of 0.8 makes that 2.4.
    Sail(3);
    EXPECT_THAT((std::array{Params().speed, Params().normalSpeed}), Pointwise(FloatEq(), {3.0f, 2.4f}));

    // A frame time that is not positive and finite adds no velocity sample, yet the points still
    // follow the pose.
    for (const float dt : {0.0f, -1.0f, NAN, -INFINITY}) {
        frameTime.SetFloat(dt);
        Sail();
        EXPECT_FLOAT_EQ(Params().speed, 3) << dt;
        EXPECT_EQ(point.worldPosition.z, pose.GetMatrix()._43);
    }
    frameTime.SetFloat(0.125f);
    Sail(20);
    EXPECT_FLOAT_EQ(Params().speed, 10);

    Run("Resume Updating");
    velocity.z = -10;
    Sail(16);
    EXPECT_FALSE(model->IsReverseOn());
    Sail();
    EXPECT_TRUE(model->IsReverseOn());
}

TEST_F(ModelTest, OnlyPointsStrictlyInsideTheBandSplash)
{
    Launch("70PV");
    // Each point has its height as x too, so the position of a splash tells which point it came
    // from.
    for (const float height : {0.5f, 0.49f, -0.49f, -0.5f})
        AddPoint({height, height, 0});
    GetUnderWay(10);
    const FixedRand middle(kLibrary, 0.5f);
    Sail();
    std::vector<float> sources;
    for (const NORMALPARTICLE& splash : Made(PT_SPLASH))
        sources.push_back(splash.position.x);
    // Both limits are left out. Each point inside splashes twice, and the last point added comes
    // first.
    EXPECT_THAT(sources, Pointwise(FloatNear(1e-3f), {-0.49f, -0.49f, 0.49f, 0.49f}));
}

TEST_F(ModelTest, SomeVesselsSplashFromOtherGridsAstern)
{
    const FixedRand fixed(kLibrary, 0);
    // At speed 5 the 72H2 splashes from its first eight grids, but standing still it uses just the
    // ninth. The 70HV going astern samples all nine and splashes from the last five.
    const struct {
        const char* code;
        const char* grids; // whether each was not sampled (-), sampled (s) or splashed (S)
        float speed;
        V lastPoint;
    } cases[] = {{"60TB", "---------", 0, {}},           {"72H2", "SSSSSSSS-", 5, {}},
                 {"72H2", "--------S", 0, {1, 0.1f, 8}}, {"70HV", "ssssSSSSS", -5, {1, 0.1f, 8}},
                 {"70AH", "SSSSSSSSS", 5, {1, 0.1f, 8}}, {"70AH", "SSSSSSSSS", -5, {0.5f, 0.1f, -7.5f}}};
    for (const auto& c : cases) {
        Launch(c.code);
        GetUnderWay(c.speed);
        for (int grid = 0; grid < 9; ++grid)
            AddPoint({1, 0.1f, static_cast<float>(grid)});
        Sail(2);
        std::string grids;
        for (unsigned grid = 0; grid < 9; ++grid) {
            const Model::GRIDVERTEX& point = model->AtGridData(grid)->current[0];
            // A height still at 0 marks a grid that was not sampled, and a world normal still at
            // zero marks one that was sampled without splashing.
            grids += point.heightAboveWater == 0 ? '-' : Length(point.worldNormal) == 0 ? 's' : 'S';
        }
        EXPECT_EQ(grids, c.grids) << c.code;
        if (grids.back() != '-') {
            // The vessel moves while it sails, so its position is subtracted before comparing.
            EXPECT_THAT(model->AtGridData(8)->current[0].worldPosition - Row(pose.GetMatrix(), 3),
                        IsNear(c.lastPoint.x, c.lastPoint.y, c.lastPoint.z));
        }
    }
}

TEST_F(ModelTest, AGridIsSampledOnItsIntervalAndRemembersTheSamplingBefore)
{
    const FixedRand fixed(kLibrary, 1);
    Launch("724B");
    GetUnderWay(10);
    const Model::GRIDVERTEX& point = AddPoint({0, 30, 0});
    model->AtGridData(0)->updateInterval = 0.25f; // 0.275 with the jitter, which three frames use up
    std::vector<float> levels;
    for (int frame = 1; frame <= 9; ++frame) {
        // The sea level equals the frame number, so the stored water height names the frame of the
        // last sampling: 1, 5 and 9.
        seaLevel.SetFloat(static_cast<float>(frame));
        Sail();
        levels.push_back(point.waterHeight);
    }
    EXPECT_THAT(levels, ElementsAre(1, 1, 1, 1, 5, 5, 5, 5, 9));
    EXPECT_EQ(model->AtGridData(0)->previous[0].waterHeight, 5);
    // The point was 30 - 5 = 25 above the water at the sampling before and is 30 - 9 = 21 now.
    EXPECT_EQ(point.heightChange, -4);
}

TEST_F(ModelTest, TheWashStaysOffIfNothingRestartsItsCountdownForASecond)
{
    for (const int frames : {7, 8}) {
        Launch();
        Sail(frames);
        // Setting the code restarts the countdown if it has not run out: 7 frames are 0.875 s and
        // leave the wash working, while 8 are the full second. Zero damping lets the thrust reach
        // its target at once.
        Run("Set Object GUID", {"60TB", 0, 0});
        SetThrust(1, 1);
        EXPECT_EQ(Await(PT_SPLASH).size(), frames == 7 ? 6u : 0u);
    }
}

TEST_F(ModelTest, AMissingLinkEndsTheEvaluationAndItsTimingLine)
{
    Launch("60TB");
    AddPoint({0, 0.1f, 0});
    GetUnderWay(10);
    EXPECT_THAT(
        TakeDebugLine(),
        MatchesRegex("\\[\\w+\\]\\[call\\]\\[u:\\d\\d\\d\\]\\[us:\\d\\d\\d\\]\\[uc:\\d\\d\\d\\]\\[ues:\\d\\d\\d\\]"));

    SetThrust(1, 1);
    // Links are needed at different stages: without the second thrust the hull still splashes but
    // no smoke follows, and without the matrix the splashes stop too.
    Project::Disconnect(*model, 3);
    EXPECT_THAT(Await(PT_SPLASH), SizeIs(2));
    EXPECT_THAT(Await(PT_SMOKE), IsEmpty());
    Project::Disconnect(*model, 1);
    EXPECT_THAT(Await(PT_SPLASH), IsEmpty());
    EXPECT_EQ(TakeDebugLine(), "");

    Wire(*model, {&frameTime, &pose, 1, 1, 0, 0, 1});
    GetProject().Destroy(manager);
    model->CallChannel();
    EXPECT_NE(TakeDebugLine(), "");
}

TEST_F(ModelTest, TheStatisticsCoverASecondAndShowInTheInfoText)
{
    const FixedRand fixed(kLibrary, 0);
    Launch("60TB");
    AddPoint({0, 0.1f, 0});
    AddPoint({0, 9, 0});
    GetUnderWay(10);
    Run("set :: pushed", {3.9f});
    Run("set :: pushing", {1});
    // Waits for the countdown to stand at 1, so that the eight frames below cover one whole
    // second.
    while (Params().statsCountdown != 1)
        Sail();
    SetThrust(1, 0);
    Sail(8);

    Vor_StringChannel& text = Text("");
    Run("info", {&text});
    EXPECT_THAT(text.GetString(),
                EndsWith("][60TB][02|002|2][1|3][bs:0018|es:024|sm:010][ms:013.50|bs:1][ms:013.50|bs:1]"));
    EXPECT_EQ(TakeDebugLine(), text.GetString());
    const std::pair<const char*, float> getters[] = {{"Get Grids", 2},
                                                     {"Get Total Vertices", 2},
                                                     {"Get Max Splash Emitted", 13.5f},
                                                     {"Was Big Splash Reached?", 1},
                                                     {"Get Max Water Delta Change", 0}};
    for (const auto& [mode, value] : getters) {
        // Starts at -1, so that a getter reporting 0 is seen to have written its result.
        Vor_FloatChannel& output = Float(-1);
        EXPECT_EQ(Run(mode, {&output}), kUnchanged);
        EXPECT_FLOAT_EQ(output.GetFloat(), value) << mode;
    }

    // Lowering the sea takes the points out of the splash band, so the next frame has nothing to
    // count and the figures of the second before must be gone.
    seaLevel.SetFloat(-5);
    Sail();
    EXPECT_THAT((std::tuple{Params().hullSplashCount, Params().maxSplashEmitted, Params().bigSplashReached}),
                FieldsAre(0, 0, 0));
}

TEST_F(ModelTest, TheSeaRollsWithinItsWaveHeightAndEndsWithItsChannel)
{
    Wire(ocean, {10, 2, 0});
    ocean.CallChannel();
    std::vector<float> heights;
    // The remainder keeps the sign of z, so x runs from -49 to 49. Level 10 and wave height 2
    // allow heights from 9 to 11, and the 4000 places have to come within 0.2 of both ends.
    for (int z = -2000; z < 2000; ++z)
        heights.push_back(COceanStateData::GetHeight(static_cast<float>(z % 50), static_cast<float>(z)));
    EXPECT_THAT(*std::ranges::min_element(heights), AllOf(Ge(9), Lt(9.2f)));
    EXPECT_THAT(*std::ranges::max_element(heights), AllOf(Gt(10.8f), Le(11)));
    Connect(ocean, 2, 1);
    ocean.CallChannel();
    // Entry 2000 belongs to z = 0 and x = 0, the same place before the third link changed.
    EXPECT_NE(COceanStateData::GetHeight(0, 0), heights[2000]);

    // The sea's height is shared state that ends with its channel; afterwards it reads 0 instead
    // of the last waves.
    GetProject().Destroy(ocean);
    EXPECT_EQ(COceanStateData::GetHeight(3, 4), 0);
}

} // namespace

/*
 * Exercises the fire propagation commands: how they refuse bad input, and what accepted calls do
 * to models, substances and the debug view. A command's result is read from its own float value,
 * where 0 is success, 5 a missing link and 6 an invalid value, and refusals may also leave a line
 * in the quick log. Models come as rows of spheres two units apart along x, which explains most
 * expected positions. The view tests at the end read the spheres that the render modes put into
 * the debug renderer's containers, so nothing has to be drawn.
 */
#include "debugwriter/writer/DebugRenderer.h"
#include "tests/fire/FireTest.h"

using namespace testing;

namespace {

using CommandTest = FireTest;
using Sphere = HEATSPHEREPARAMS;

TEST_F(CommandTest, TheThreeChannelsDescribeThemselves)
{
    CommandChannel& command = Make("room :: get rooms");
    EXPECT_EQ(command.CCI_GetModes(), 58u);
    EXPECT_STREQ(command.GetChannelName(), "FHPC_RoomGetRooms");
    // The order of the dependencies is compared too, not just their presence.
    EXPECT_THAT(Project::DependenciesOf(command),
                ElementsAre(MakeGuid("B68F7D76-2C8B-4A74-A8D9-1BF6CE31F1EA"),
                            MakeGuid("5A128C9F-AF5D-4F94-8CBF-19E272D8F734"), kIdOf<Vor_ParticleManager>.guid,
                            kIdOf<Vor_FloatChannel>.guid));
    EXPECT_THAT(Project::DependenciesOf(manager), ElementsAre(kIdOf<Model>.guid, kIdOf<DeviceChannel>.guid));
    EXPECT_THAT(Project::DependenciesOf(Add<Model>()),
                ElementsAre(MakeGuid("85642FF9-3940-4196-9596-90409AF1CDB4"), kIdOf<Vor_DX8_ObjectDataChannel>.guid,
                            kIdOf<Vor_DX8_CollisionObject>.guid));
    EXPECT_EQ(SummarizeLinks(Make("render :: heat")),
              "quon_FHP_FireDataModel fire data model; Value container id; Value alpha; Value temperature min; "
              "Value temperature max; list of Value Vector color :: thresholds");
    EXPECT_THAT(SummarizeLinks(Make("substance :: set parameters")),
                StartsWith("Value substance id [0::9]; Text name [max 127 chars]; Value ignition temperature; "));
}

TEST_F(CommandTest, NoModeRunsWithoutBothManagers)
{
    // This command has never been given a mode, yet it must be refused for the same reason as one
    // that has.
    auto& undefined = Add<Vor_FP_ManagerCommand>();
    const auto expectRefusal = [&](const char* line) {
        // Drops earlier lines, so that exactly one line from each of the two commands remains.
        TakeQuickLog();
        EXPECT_EQ(Run("room :: add to manager"), 4);
        // Clears the value first; otherwise a 4 left by the previous round could pass for a new
        // result.
        undefined.SetFloat(0);
        undefined.CallChannel();
        EXPECT_EQ(undefined.GetFloat(), 4);
        EXPECT_THAT(TakeQuickLog(), ElementsAre(line, line));
    };
    // After the reset the particle manager exists but is not initialised, which has a message of
    // its own.
    deviceChannel.Reset();
    expectRefusal("FPMC.ParticlePanagerNotInitialized");
    GetProject().Destroy(particles);
    expectRefusal("FPMC.NoParticlePanager");
    // Has to be asked before the manager is destroyed on the next line.
    EXPECT_EQ(manager.GetRooms(), 0u);
    GetProject().Destroy(manager);
    // Both managers are gone by now and the fire manager is the one reported, so it is looked for
    // first.
    expectRefusal("FPMC.NoFirePropagationMagnager");
}

TEST_F(CommandTest, CreationNamesTheFirstLinkThatIsWrong)
{
    Model& model = AddRow(1);
    // Links 6 and 7 are optional and stay empty. The substance 9.5 is cut to 9, the highest valid
    // id.
    const std::vector<LinkValue> good = {&model, shape, kIdentityMatrix, object, 1, 9.5f, NoLink{}, NoLink{}, 1};
    struct Case {
        std::ptrdiff_t link;
        LinkValue value;
        float result;
        const char* reason;
    };
    // An empty value stands for a missing link and gives 5, while a present but unusable one gives
    // 6. Substances 10 and -1 lie on either side of the valid range from 0 to 9.
    const Case cases[] = {{0, {}, 5, "NoFDM"},
                          {1, {}, 5, "NoColObject"},
                          {1, &Add<MeshCollisionObject>(), 6, "ColObjectNotInitialized"},
                          {2, {}, 5, "NoMatrix"},
                          {3, {}, 5, "NoObjectData"},
                          {4, {}, 5, "NoSphereRadius"},
                          {4, 0, 6, "InvalidSphereRadius"},
                          {5, {}, 5, "NoSubstance"},
                          {5, 10, 6, "InvalidSubstance"},
                          {5, -1, 6, "InvalidSubstance"},
                          {8, {}, 5, "NoVirtualVolume"},
                          {8, 0, 6, "InvalidVirtualVolume"}};
    for (const Case& test : cases) {
        // Keeps the good links before the tested one and leaves out those after it. In the case of
        // radius 0, for example, the substance and volume are missing too, but the report must
        // name the radius, the first wrong link.
        std::vector<LinkValue> links(good.begin(), good.begin() + test.link);
        links.push_back(test.value);
        EXPECT_EQ(Run("model :: create", links), test.result);
        EXPECT_THAT(TakeQuickLog(), ElementsAre(std::string("FPMC::MODE_FDM_MODEL_CREATE.") + test.reason));
    }
    // Proves that the cases failed because of the link they changed and not because of the base
    // values.
    EXPECT_EQ(Run("model :: create", good), 0);
}

TEST_F(CommandTest, ModesThatRefuseTheirInputChangeNothing)
{
    Model& model = AddRow(3);
    // The second model has no spheres, for modes that need a model that has been created.
    Hx4_Channel *m = &model, *empty = &Add<Model>();
    const V one(1, 1, 1), negative(1, 1, -1);
    const NoLink none;
    struct Case {
        const char* mode;
        std::vector<LinkValue> links;
        float result;
    };
    // The model has spheres 0 to 2, so index 3 is the first invalid one. Many cases also carry a
    // temperature of 99, which would show in the checks below if the call took part of its input.
    // Indices are cut to integers: linking sphere 1 to 1.5 means linking it to itself, and 0.9
    // flames become 0. Moving by a zero vector is no change, so it is not recorded either.
    const Case cases[] = {
        {"model :: set matrix", {m, At(one)}, 5},
        {"model :: add to manager", {m}, 5},
        {"model :: add to manager", {m, &Add<MeshCollisionObject>(), 1}, 6},
        {"model :: set state [whole model]", {m, 3, 0, 99}, kUnchanged},
        {"model :: set state [whole model]", {m, -1, 0, 99}, kUnchanged},
        {"model :: set state [part of the model]", {m, one, 99, -1, 0, 99}, kUnchanged},
        {"model :: set state [part of the model]", {m, one, -99, 1, 0, 99}, kUnchanged},
        {"sphere :: set state", {m, none, 1}, 5},
        {"sphere :: set state", {m, 3, 1}, 6},
        {"sphere :: set state", {m, 0, -1, 0, 99}, 6},
        {"sphere :: set state", {m, 0, 3, 0, 99}, kUnchanged},
        {"sphere :: touch with temperature", {m, 3, 99, 1, 1}, kUnchanged},
        {"sphere :: touch with temperature", {m, 0, 99, none, 1}, kUnchanged},
        {"sphere :: touch with temperature", {m, 0, 99, 1, -1}, kUnchanged},
        {"visual :: flames :: create", {m}, 5},
        {"visual :: flames :: create", {m, 0.9f}, 6},
        {"visual :: flames :: create", {m, 1e20f}, 4},
        {"visual :: flames :: update gpu", {}, 4},
        {"visual :: local smoke :: update gpu", {m}, 4},
        {"changes :: delete sphere", {}, 5},
        {"changes :: delete sphere", {m, 3}, kUnchanged},
        {"changes :: move sphere", {m, 0, V(0, 0, 0)}, kUnchanged},
        {"changes :: link two spheres", {m, 1, 1.5f}, kUnchanged},
        {"changes :: link two spheres", {m, 1, 3}, kUnchanged},
        {"changes :: set sphere radius", {m, 3}, 6},
        {"changes :: set sphere radius", {m, 0}, 5},
        {"changes :: set sphere radius", {m, 0, -1}, 6},
        {"changes :: set sphere flames visual scale", {m, 3}, 5},
        {"changes :: set sphere flames visual scale", {m, 0, negative}, 6},
        {"changes :: set sphere smoke visual scale", {m, -1, one}, 6},
        {"changes :: enable sphere smoke visual", {m, 0}, 5},
        {"changes :: enable sphere smoke visual", {m, 0, -1}, 6},
        {"changes :: add generic change", {m, 8, 0}, kUnchanged},
        {"render :: flames visual spread scale", {m, 0, 1}, 5},
        {"render :: flames visual spread scale", {m, 0, 0, one}, 6},
        {"render :: local smoke visual spread scale", {empty, 0, 1, one}, 4},
        {"render :: smoke visual spread scale", {m, 0, 1, one, negative}, 6},
        {"render :: smoke visual spread scale", {m, 100, 1}, 4},
        {"dynamic fire data models :: update", {}, 5},
        {"dynamic fire data models :: update", {-1}, 6},
        {"dynamic fire data models :: update", {INFINITY}, 6},
    };
    // Lets a touch heat the spheres, so that one accepted by mistake would be noticed.
    stuff.heatingRate = 1;
    for (const Case& test : cases)
        EXPECT_EQ(Run(test.mode, test.links), test.result) << test.mode << ", case " << &test - cases;
    // Both counts are unsigned, so a sum of 0 means that no edit was recorded and no dynamic model
    // was started.
    EXPECT_EQ(model.Ext_GetAppliedChanges() + manager.GetDFDMs(), 0u);
    // The qualified name picks the matcher; the plain one is the helper that collects a field from
    // the spheres.
    EXPECT_THAT(Each(model, &Sphere::temperature), testing::Each(0));
    EXPECT_THAT(Each(model, &Sphere::state), testing::Each(HSS_NEUTRAL));

    TakeQuickLog();
    EXPECT_EQ(Run("changes :: set sphere flames visual scale"), 5);
    // The logged line begins with the tag of the mode that refused.
    EXPECT_THAT(TakeQuickLog(), ElementsAre("FPMC::MODE_FDM_CHANGES_SPHSETFVS.NoFDM"));
}

TEST_F(CommandTest, EditsThatWereReadBackCanBeReplayedOnAnotherModel)
{
    Model &edited = AddRow(4), &copy = AddRow(4);
    // The edits are made in the order of their type numbers, from 1 for the move to 7 for the
    // smoke switch. Deleting is type 0 and comes last, because it renumbers the spheres that the
    // other edits refer to.
    Run("changes :: move sphere", {&edited, 1, V(0, 3, 0)});
    Run("changes :: link two spheres", {&edited, 1, 3});
    EXPECT_EQ(Run("changes :: set sphere radius", {&edited, 1, 0.25f}), 0);
    EXPECT_EQ(Run("changes :: set sphere flames visual scale", {&edited, 1, V(1, 2, 3)}), 0);
    // Type 5 sets the local smoke scale, here through the generic mode instead of a mode of its
    // own.
    Run("changes :: add generic change", {&edited, 5, 1, V(4, 5, 6)});
    EXPECT_EQ(Run("changes :: set sphere smoke visual scale", {&edited, 1, V(7, 8, 9)}), 0);
    EXPECT_EQ(Run("changes :: enable sphere smoke visual", {&edited, 1, 1.5f}), 0);
    Run("changes :: delete sphere", {&edited, 0});
    EXPECT_THAT(Ask("model :: applied changes :: get amount", {&edited}, 1), ElementsAre(8));

    Vor_FloatChannel &type = Float(), &index = Float(), &value = Float();
    Vor_VectorChannel& vector = Vector(kZeroVector);
    for (int i = 0; i < 8; ++i) {
        Run("model :: applied changes :: get change", {&edited, i, &type, &index, &vector, &value});
        // For i from 0 to 6 this gives the types 1 to 7, and for the last edit (7 + 1) % 8 = 0,
        // the deletion.
        EXPECT_EQ(type.GetFloat(), (i + 1) % 8);
        // The same four channels that received the change are passed on as input, so a change must
        // survive the trip through plain floats and a vector.
        Run("changes :: add generic change", {&copy, &type, &index, &vector, &value});
    }
    // Sphere 1 of the row has become sphere 0 after the deletion. It stood at x = 2 and was moved
    // up by 3.
    const Sphere& s = *copy.AtSphereParams(0);
    EXPECT_THAT((std::vector{s.position, s.flameScale, s.localSmokeScale, s.smokeScale}),
                ElementsAre(IsNear(2, 3, 0), IsNear(1, 2, 3), IsNear(4, 5, 6), IsNear(7, 8, 9)));
    EXPECT_EQ(s.radius, 0.25f);
    EXPECT_EQ(s.smokeEnabled, 1);
    // Its old neighbour 2 is now 1, and the linked sphere 3 is now 2; the link to the deleted
    // sphere has gone.
    EXPECT_THAT(NeighboursOf(copy, 0), ElementsAre(1, 2));

    Run("model :: applied changes :: clear", {&edited});
    EXPECT_THAT(Ask("model :: applied changes :: get change", {&edited, 0}, 1), ElementsAre(kUnchanged));
}

TEST_F(CommandTest, ASubstanceIsSetAndReadBackLinkForLink)
{
    // Longer than the limit of 127 characters, and made of percent signs so that a name used as a
    // format string would come out changed.
    const std::string name(200, '%');
    // Nearly all values differ, so that two links swapped by mistake would show up.
    std::vector<LinkValue> links = {9, name.c_str(), 1, 2, 3, 7, 0.5f, 6, 7, 8, 4, 0, 11, 12, 13, 14, 15, 16, 17, 18};
    for (const float value : {19.0f, 20.0f, 21.0f, 22.0f, 23.0f})
        links.emplace_back(V(value, 0, 0));
    Run("substance :: set parameters", links);
    Run("substance :: set parameters", {9}); // empty links leave their fields
    // Id 10 is past the last substance and must not spill into substance 9, which is checked next.
    Run("substance :: set parameters", {10, "lost"});

    // Reads the stored form, which differs from the links in places. The range 7 - 3 = 4 is kept
    // as its inverse 0.25, and so is the heating rate 4. A cooling rate of 0 stays 0 instead of
    // being inverted.
    const SUBSTANCEPARAMS& s = *manager.AtSubstance(9);
    // clang-format off
    EXPECT_THAT((std::vector{s.ignitionTemperature, s.combustionTemperature, s.minTemperature, s.maxTemperature,
                             s.inverseTemperatureRange, s.fuel, s.fuelUsage, s.oxygenUsage, s.heatingRate,
                             s.coolingRate, s.heatingThreshold, s.coolingThreshold, s.flameTemperature,
                             s.suffocationFactor, s.soakCapacity, s.soakingFactor, s.evaporatingFactor,
                             s.soakConduction, s.sphereColour.x, s.flameColour.x, s.flameColourSpread.x,
                             s.smokeColour.x, s.smokeColourSpread.x}),
                AreAbout({1, 2, 3, 7, 0.25f, 6, 7, 8, 0.25f, 0, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23}));
    // clang-format on
    Vor_StringChannel& text = Text("");
    // Reading back undoes the inversion: the rates are 4 and 0 again. The flammable flag was given
    // as 0.5 and comes back as 1.
    EXPECT_THAT(Ask("substance :: get parameters", {9, &text}, 18),
                ElementsAreArray({1, 2, 3, 7, 1, 6, 7, 8, 4, 0, 11, 12, 13, 14, 15, 16, 17, 18}));
    EXPECT_EQ(text.GetString(), name.substr(0, 127));

    // Only a value above 0 makes a substance flammable.
    for (const auto& [flag, shown] : {std::pair(0.0f, 0.0f), {0.001f, 1.0f}, {-1.0f, 0.0f}}) {
        // Five empty links skip the name and the four temperatures, which therefore still read 1,
        // 2, 3 and 7.
        Run("substance :: set parameters", {9, NoLink{}, NoLink{}, NoLink{}, NoLink{}, NoLink{}, flag});
        EXPECT_THAT(Ask("substance :: get parameters", {9, &text}, 5), ElementsAre(1, 2, 3, 7, shown)) << flag;
    }
    Run("substance :: get parameters", {8, &text});
    // Substance 8 has never been given a name.
    EXPECT_STREQ(text.GetString(), "[unknown name]");
}

TEST_F(CommandTest, SpheresAreSetPaintedAndInspected)
{
    stuff.soakCapacity = 5;
    stuff.coolingRate = 0.5f;
    manager.AtSubstance(4)->fuel = 30;
    Model& model = AddRow(4);
    // Puts the four spheres at x = 100, 102, 104 and 106.
    Run("model :: set matrix", {&model, At({100, 0, 0}), 0});
    Run("model :: set state [whole model]", {&model, NoLink{}, 40, 60});
    // The area around x = 105 with size 3 takes in the spheres at 102, 104 and 106 but not the one
    // at 100, so 1, 2 and 3 burn. The state 1.9 is cut to 1.
    Run("model :: set state [part of the model]", {&model, V(105, 0, 0), 3, 1.9f, NoLink{}, NoLink{}, 30});
    // Sphere 1 was set to 60 and touches 20: (20 - 60) * 0.5 * 0.25 = -5, which gives the 55 read
    // below. This comes before the painting, as the cooling rate was set on the row's first
    // substance.
    Run("sphere :: touch with temperature", {&model, 1, 20, 0, 0.25f});
    Run("sphere :: paint with substance", {&model, 1, 4});
    model.AtSphereParams(1)->suffocation = 0.125f;
    EXPECT_THAT(Burning(model), ElementsAre(1, 2, 3));

    Vor_FloatChannel& id = Float();
    Vor_StringChannel& name = Text("");
    EXPECT_THAT(Ask("sphere :: info", {&model, 1, &id, &name}, 10),
                AreAbout({1, 2, 55, 24, 0.4f, 2, 1, 0.125f, 3, 0.3f}));
    EXPECT_EQ(id.GetFloat(), 4);
    // Substance 4 was given fuel but no name.
    EXPECT_STREQ(name.GetString(), "[unknown name]");
}

/// Three spheres in a model that is turned a quarter and lifted.
class ViewTest : public FireTest {
protected:
    // The model's x axis turns to -z and everything is lifted by 9, so the sphere at local x = 2
    // ends up at (0, 9, -2).
    ViewTest() { model.Ext_ModelSetMatrix(MatrixFromRows({0, 0, -1}, {0, 1, 0}, {1, 0, 0}, {0, 9, 0}), 0); }
    // The renderer is a singleton, so its containers would otherwise carry over into later tests.
    ~ViewTest() override { CDebugRenderer::Instance().Release(); }

    std::vector<MESHPRIMITIVE> Take(int id = 1)
    {
        CDebugPrimitivesContainer& container = *CDebugRenderer::Instance().AtContainer(id, 1);
        // Copied before the purge below, which empties the container for the next view.
        std::vector<MESHPRIMITIVE> drawn(container.Spheres().begin(), container.Spheres().end());
        container.PurgePrimitives();
        return drawn;
    }

    std::vector<MESHPRIMITIVE> Show(const std::string& view, std::vector<LinkValue> links)
    {
        // Puts the links that the views share in front: the model, container 1 and alpha 0.5.
        // Callers pass just what is special to their view.
        links.insert(links.begin(), {&model, 1, 0.5f});
        Run("render :: " + view, links);
        return Take();
    }

    static std::vector<V> Colours(const std::vector<MESHPRIMITIVE>& drawn)
    {
        std::vector<V> colours(drawn.size());
        std::ranges::transform(drawn, colours.begin(), [](const MESHPRIMITIVE& p) { return V(p.r, p.g, p.b); });
        return colours;
    }

    const V red{1, 0, 0}, green{0, 1, 0}, blue{0, 0, 1};
    Model& model = AddRow(3);
    // These refer to the model declared above them, so their order of declaration must stay.
    Sphere &a = *model.AtSphereParams(0), &b = *model.AtSphereParams(1), &c = *model.AtSphereParams(2);
};

TEST_F(ViewTest, ColoursShowWhatTheSpheresHold)
{
    stuff.sphereColour = green;
    a.fuelPhase = a.soakPhase = a.suffocation = 0.25f;
    a.state = HSS_ONFIRE;
    b.state = HSS_BURNEDOUT;
    // A sphere without a substance has no colour, fuel or soak to show, hence black in those
    // views.
    c.substance = nullptr;
    const auto black = IsNear(0, 0, 0);
    EXPECT_THAT(Colours(Show("substance", {})), ElementsAre(green, green, black));
    // A colour link overrides the substance's colour, even for the sphere that has no substance.
    EXPECT_THAT(Colours(Show("substance", {red})), ElementsAre(red, red, red));
    // The fuel phase 0.25 mixes a quarter of the first colour with three quarters of the second.
    // The soak view mixes the other way round: the same phase gives a quarter of the second
    // colour.
    EXPECT_THAT(Colours(Show("fuel", {red, blue})), ElementsAre(IsNear(0.25, 0, 0.75), red, black));
    EXPECT_THAT(Colours(Show("soak", {red, blue})), ElementsAre(IsNear(0.75, 0, 0.25), red, black));
    // The colours stand for neutral, burning and burned out. The burning sphere is a quarter
    // suffocated, so it goes a quarter of the way from red back to green.
    EXPECT_THAT(Colours(Show("burn", {green, red, blue})), ElementsAre(IsNear(0.75, 0.25, 0), blue, green));

    Vor_FloatChannel& id = Float(1);
    // One threshold colour is not enough to blend between, so the first call below draws nothing.
    CommandChannel& heat = Make("render :: heat", {&model, &id, 1, 100, 300, red});
    const auto colourAt = [&](float temperature) {
        a.temperature = temperature;
        heat.CallChannel();
        const auto colours = Colours(Take(static_cast<int>(id.GetFloat())));
        // The made-up colour of -1 marks that nothing was drawn.
        return colours.empty() ? V(-1, -1, -1) : colours[0];
    };
    EXPECT_THAT(colourAt(100), IsNear(-1, -1, -1));
    // Link 5 is a list, so both colours are appended after red. Three colours spread evenly over
    // 100 to 300 put red at 100, green at 200 and blue at 300.
    Connect(heat, 5, green);
    Connect(heat, 5, blue);
    // At 125 a quarter of the way to green is done, which gives (0.75, 0.25, 0). Temperatures
    // outside the range, even infinite ones, take the colour at the nearer end.
    EXPECT_THAT((std::vector{colourAt(-1e30f), colourAt(50), colourAt(125), colourAt(200), colourAt(275), colourAt(300),
                             colourAt(INFINITY)}),
                ElementsAre(red, red, IsNear(0.75, 0.25, 0), green, IsNear(0, 0.25, 0.75), blue, blue));

    // The two views whose limits differ from the others'.
    id.SetFloat(0);
    // The heat view draws nothing into container 0, although its alpha is 1.
    EXPECT_THAT(colourAt(100), IsNear(-1, -1, -1));
    Run("render :: fuel", {&model, 0, 0});
    EXPECT_THAT(Take(0), IsEmpty());
    Run("render :: soak", {&model, 0, 0});
    // The soak view draws with an alpha of 0, where the fuel view above leaves the same container
    // empty.
    EXPECT_THAT(Take(0), SizeIs(3));
}

TEST_F(ViewTest, ShapesShowHowTheModelIsBuilt)
{
    // Changes the sphere directly, without a command, so what the model has worked out from its
    // spheres stays as it was.
    c.radius = 4;
    c.flameScale = {2, 1, 1};
    c.localSmokeScale = {3, 1, 1};
    c.smokeScale = {5, 1, 1};
    c.smokeEnabled = 1;
    // The first row of the world matrix shows size and turn along x, the last one the centre.
    const auto shaped = [](const auto& xAxis, const auto& centre) {
        return AllOf(ResultOf([](const MESHPRIMITIVE& p) { return Row(p.world, 0); }, xAxis),
                     ResultOf([](const MESHPRIMITIVE& p) { return Row(p.world, 3); }, centre),
                     Field(&MESHPRIMITIVE::alpha, 0.5f));
    };
    const auto atB = IsNear(0, 9, -2), atC = IsNear(0, 9, -4);
    // The burn view keeps the size 1 in spite of the radius 4.
    EXPECT_THAT(Show("burn", {}), ElementsAre(_, _, shaped(IsNear(1, 0, 0), atC)));
    // The centres reach from 0 to 4, so the middle is sphere 1, and the radius is 2 plus the 1
    // that the spheres were made with.
    EXPECT_THAT(Show("bounding sphere", {red}), ElementsAre(shaped(IsNear(3, 0, 0), atB)));
    // The scale 0.5 is applied to each sphere's own radius: 4 * 0.5 = 2 for the chosen sphere,
    // drawn first, and 1 * 0.5 for its neighbour.
    EXPECT_THAT(Show("sphere with neighbors", {red, 2, 0.5f}),
                ElementsAre(shaped(IsNear(2, 0, 0), atC), shaped(IsNear(0.5, 0, 0), atB)));
    // The flame scale turns with the model, so its x stretch of 2 points along -z. Both smoke
    // scales below stay along the world axes.
    EXPECT_THAT(Show("flames visual spread scale", {red}), ElementsAre(_, _, shaped(IsNear(0, 0, -2), atC)));
    EXPECT_THAT(Show("local smoke visual spread scale", {red}), ElementsAre(_, _, shaped(IsNear(3, 0, 0), atC)));
    const auto smoke = Show("smoke visual spread scale", {red});
    EXPECT_THAT(smoke, ElementsAre(_, _, shaped(IsNear(5, 0, 0), atC)));
    // Without a second colour link, spheres whose smoke is switched off are drawn white.
    EXPECT_THAT(Colours(smoke), ElementsAre(V(1, 1, 1), V(1, 1, 1), red));
}

} // namespace

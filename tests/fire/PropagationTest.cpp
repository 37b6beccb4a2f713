// Whole fires, driven through commands only.

#include "tests/fire/FireTest.h"
#include "tests/support/Frame.h"

using namespace testing;

namespace {

using Fire = Vor_FP_ManagerCommand;
using V = D3DXVECTOR3;

/// A beam 8 units long lies along x, 20 units in front of the camera.
struct Shed {
    explicit Shed(Scene& scene) : particles(scene), fire(scene, particles), beam(AddBeam({-4, 0, 20}))
    {
        // Run counts 20 frames to a second, so each one has to last 0.05 seconds. The two numbers
        // must change together, or all the times below would be wrong.
        particles.frameTime.SetFloat(0.05f);
    }

    Burnable AddBeam(const V& place) { return fire.AddObject(MakeBox({0, 0, 0}, {8, 0.5f, 0.5f}), At(place), 0.25f); }

    // Each frame runs the caller's commands first, then the fire, then the particles. What a hose
    // or an opening does therefore counts in the same frame.
    void Run(float seconds, const CallList& more = {}) const
    {
        // Rounding matters, as a product such as 0.3f * 20 need not be exactly 6, and truncation
        // could lose a frame.
        for (int frame = 0; frame < static_cast<int>(std::lround(seconds * 20)); ++frame)
            for (const CallList* list : {&more, &fire.update, &particles.update})
                list->Run();
    }

    // Members are initialised in the order of declaration: the fire takes the particles, and
    // AddBeam, which makes the beam, already uses the fire.
    ParticleRig particles;
    FireRig fire;
    Burnable beam;
};

class PropagationTest : public SceneTest<> {
protected:
    // A fixed seed gives each test the same sequence from rand. The members are built before this
    // line runs, the test body after it.
    PropagationTest() { std::srand(1); }

    /// How many spheres are neutral, on fire and burned out.
    std::array<int, 3> Census(const Burnable& object)
    {
        std::array<int, 3> counts{};
        // One info command serves all beams: it is pointed at another model here, and the shared
        // index channel then walks through its spheres.
        Connect(info, 0, &object.model);
        for (unsigned i = 0; i < object.model.GetSpheres(); ++i) {
            index.SetFloat(static_cast<float>(i));
            info.CallChannel();
            // The state itself is the index of the counter. A state outside 0 to 2 makes at()
            // throw, which fails the test instead of writing past the array.
            ++counts.at(static_cast<int>(LinkedFloats(info, 10, 1)[0]));
        }
        return counts;
    }

    Frame Draw()
    {
        D3DXMATRIX projection;
        IDirect3DDevice9* device = deviceChannel.GetDevice();
        // The view is 16 by 12 units on 640 by 480 pixels, so a unit is 40 pixels both ways.
        // Height 0 is 10 units below the top edge, which is row 400.
        device->SetTransform(D3DTS_PROJECTION, D3DXMatrixOrthoOffCenterLH(&projection, -8, 8, -2, 10, 0, 100));
        return {device, [&] { shed.particles.render.CallChannel(); }};
    }

    static CommandChannel& MakeInfo(Scene& scene, Vor_FloatChannel& index)
    {
        CommandChannel& command = scene.Command<Fire>("fire data model :: sphere :: info", {NoLink{}, &index});
        // Census reads the state back from link 10, so something must be connected there before
        // the first call.
        scene.Connect(command, 10, 0);
        return command;
    }

    WindowDevice& deviceChannel = OpenDevice(640, 480);
    Shed shed{*this};
    const Burnable& beam = shed.beam;
    // It has to be declared before info, whose initialiser links it.
    Vor_FloatChannel& index = Float();
    CommandChannel& info = MakeInfo(*this, index);
};

TEST_F(PropagationTest, AFireRunsAlongABeamAndOnToTheNextAndBothBurnOut)
{
    // The first beam ends at x = 4, so the next one overlaps it by 0.3 and the fire can pass over.
    // The third hangs 3 units higher and must stay untouched.
    const Burnable next = shed.AddBeam({3.7f, 0.2f, 20}), apart = shed.AddBeam({-4, 3, 20});
    shed.fire.Light(beam, {-4, 0, 20}, 0.8f);
    shed.Run(3);
    EXPECT_THAT(Census(beam), ElementsAre(Gt(20), Gt(12), 0));
    EXPECT_THAT(Census(next), ElementsAre(68, 0, 0));

    int seconds = 3;
    // The count starts at the 3 seconds already run, so it ends as the whole time the fire took.
    // The limit of 60 turns a fire that never passes over into a failure, not an endless loop.
    for (; Census(next)[HSS_ONFIRE] == 0 && seconds < 60; ++seconds)
        shed.Run(1);
    EXPECT_THAT(seconds, AllOf(Gt(5), Lt(60)));
    shed.Run(60);
    EXPECT_THAT(Census(beam), ElementsAre(0, 0, 68));
    EXPECT_THAT(Census(next), ElementsAre(0, 0, 68));
    EXPECT_THAT(Census(apart), ElementsAre(68, 0, 0));
    EXPECT_EQ(next.model.AtParams()->burningCount, 0u);
    EXPECT_EQ(next.object.GetColors()[0], 0xFF00FF00);
}

TEST_F(PropagationTest, WaterThatHitsItPutsItOut)
{
    // Ten units behind the wet beam, out of the water's way, it shows that the fire would have
    // lasted without the hose.
    const Burnable dry = shed.AddBeam({-4, 0, 30});
    shed.fire.Light(beam, {0, 0, 20}, 0.8f);
    shed.fire.Light(dry, {0, 0, 30}, 0.8f);
    CallList hose;
    for (const float x : {-3.0f, -1.5f, 0.0f, 1.5f, 3.0f}) // along the whole beam, which the fire soon reaches
        hose += shed.fire.MakeHose({x, 3, 20.25f}, Vector({0, -3, 0}));
    shed.Run(4, hose);
    // All spheres are neutral again and none has burned out, so it was the water and not a lack of
    // fuel that ended the fire.
    EXPECT_THAT(Census(beam), ElementsAre(68, 0, 0));
    EXPECT_GT(Census(dry)[HSS_ONFIRE], 20);
}

TEST_F(PropagationTest, InAClosedRoomItSuffocatesAndWithAnOpeningItBurnsOn)
{
    const Burnable aired = shed.AddBeam({-4, 0, 50});
    // The rooms reach 9 units from their centres, so they span z from 11 to 29 and from 41 to 59.
    // Each holds one whole beam, and they do not touch.
    const auto around = [](float z) { return MatrixFromRows({9, 0, 0}, {0, 9, 0}, {0, 0, 9}, {0, 0, z}); };
    shed.fire.AddRoom(around(20), 20);
    // The inner call runs first, so the room exists by the time the opening refers to its index.
    Once<Fire>("opening :: add to manager", {0, shed.fire.AddRoom(around(50), 20)});
    Once<Fire>("opening :: set state", {0, 100, 0, 1});
    CallList draught;
    // Oxygen passes through an opening only when the opening is updated, so this has to run in
    // every frame, with the same time step as the rest.
    draught += Command<Fire>("opening :: update", {0, &shed.particles.frameTime});

    shed.fire.Light(beam, {0, 0, 20}, 0.8f);
    shed.fire.Light(aired, {0, 0, 50}, 0.8f);
    shed.Run(1, draught);
    EXPECT_GT(Census(beam)[HSS_ONFIRE], 0);
    shed.Run(6, draught);
    EXPECT_THAT(Census(beam), ElementsAre(68, 0, 0));
    EXPECT_GT(Census(aired)[HSS_ONFIRE], 30);
}

TEST_F(PropagationTest, FlamesAndLocalSmokeAreDrawnAndDrawnAgainAfterAReset)
{
    EXPECT_EQ(Draw().Lit().count, 0);
    shed.fire.Light(beam, {-2, 0, 20}, 1);
    shed.Run(3);
    Draw().SavePng("beam.png");

    // Without the drifting smoke, and in colours that tell the two rings apart.
    Connect(shed.particles.render, 9, 0);
    CommandChannel& recolour = Command<Fire>("substance :: set parameters", {0});
    // Links 21 to 24 take the flame colour, its spread, the smoke colour and its spread. With zero
    // spreads the flames are pure red and the smoke pure blue.
    for (int link = 21; const V& colour : {V(1, 0, 0), V(0, 0, 0), V(0, 0, 1), V(0, 0, 0)})
        Connect(recolour, link++, colour);
    recolour.CallChannel();
    shed.Run(3);
    const auto expectBoth = [&] {
        const Frame frame = Draw();
        const PixelArea flames = frame.InHue(0xFF0000), smoke = frame.InHue(0x0000FF);
        EXPECT_GT(flames.count, 500);
        // Rows grow downwards at 40 to a unit: the flames may start up to about one unit below the
        // beam, and the smoke must rise more than (400 - 280) / 40 = 3 units above it.
        EXPECT_THAT(flames.bottom, AllOf(Gt(400), Lt(445))); // the beam lies on row 400
        EXPECT_GT(smoke.count, 2000);
        EXPECT_LT(smoke.top, 280);
    };
    expectBoth();
    ASSERT_HRESULT_SUCCEEDED(deviceChannel.Reset());
    // Two frames are enough to fill the rings again after the reset.
    shed.Run(0.1f);
    expectBoth();
}

TEST(FireLifetimeTest, ModelsAndBothManagersCanBeDestroyedInAnyOrder)
{
    // Starting from the sorted order, next_permutation goes through all six orders before it
    // reports that none is left. Each gets a scene of its own.
    std::array order = {0, 1, 2};
    do {
        Scene scene;
        WindowDevice& device = scene.OpenDevice(64, 64);
        Shed shed(scene);
        const Burnable second = shed.AddBeam({0, 0, 20});
        shed.fire.Light(shed.beam, {0, 0, 20}, 9);
        CallList more;
        more += shed.fire.MakeHose({2, 1, 20.25f}, scene.Vector({0, -3, 0}));
        more += shed.particles.render;
        more += scene.Command<Fire>("fire data model :: sphere :: info", {&second.model, 0, 0, ""});

        Hx4_Channel* const doomed[] = {&shed.beam.model, &shed.fire.manager, &shed.particles.manager};
        for (const int i : order) {
            // Running between the deletions makes the survivors work without what has just gone,
            // while water, drawing and queries still refer to it.
            shed.Run(0.3f, more);
            scene.GetProject().Destroy(*doomed[i]);
            if (i > 0) // a new manager meets what the old one has left
                scene.Add(i == 1 ? kIdOf<Vor_FP_Manager> : kIdOf<Vor_ParticleManager>);
        }
        shed.Run(0.3f, more);
        ASSERT_HRESULT_SUCCEEDED(device.Reset());
        scene.GetProject().Destroy(second.model);
        // The list of entries is static and outlives the models, so each deleted model must have
        // cleared its own entry.
        EXPECT_THAT(std::vector(EPM_FireDataModels::FDMEntries().begin(), EPM_FireDataModels::FDMEntries().end()),
                    Each(Field(&FDMENTRY::model, nullptr)));
    } while (std::ranges::next_permutation(order).found);
}

} // namespace

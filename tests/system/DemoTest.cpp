/*
 * Runs whole demo scenes and judges them by the frames they draw, the references left on the
 * device and the error log. The parameterised tests run once for each listed scene, which `Start`
 * builds and `Play` advances. The last two tests follow the fire and network scenes through their
 * own course.
 */
#include "demo/Waiting.h"
#include "demo/scenes/DemoScene.h"
#include "fire/model/FireDataModel.h"
#include "host/network/ClientEngine.h"
#include "tests/support/Frame.h"
#include "tests/support/SceneTest.h"
#include "tests/support/TextFile.h"

#include <chrono>
#include <random>

using namespace testing;

namespace {

constexpr int kFramesPerSecond = 30;

class DemoTest : public TestWithParam<DemoListing> {
protected:
    DemoTest() { TakeErrorLog(); }
    // The constructor has emptied the log, so this sees only what the test caused. A test that
    // expects complaints has to take them itself before it ends.
    ~DemoTest() override { EXPECT_EQ(TakeErrorLog(), ""); }

    void Start(int frames)
    {
        // Destroys the old scene first; the assignment below alone would build the new one while
        // the old still existed.
        scene = nullptr;
        scene = GetParam().make(480, 270);
        device = scene->deviceChannel.GetDevice();
        Play(frames);
    }

    /// Draws the last two.
    void Play(int frames)
    {
        for (; frames > 0; --frames) {
            scene->Step();
            if (frames <= 2)
                scene->Draw();
        }
    }

    void ExpectEffectsAndText()
    {
        // The scenery has to cover all 129600 pixels, so the effects show only as differences from
        // it. The messages are drawn alone on black and can be counted directly.
        const Frame bare(device, [&] { scene->DrawScenery(); });
        const Frame withEffects(device, [&] {
            scene->DrawScenery();
            scene->DrawEffects();
        });
        EXPECT_EQ(bare.Lit().count, 480 * 270);
        EXPECT_GT(withEffects.CountDifferences(bare), 1000);
        EXPECT_GT(Frame(device, [&] { scene->DrawMessages(); }).Lit().count, 500);
    }

    std::unique_ptr<DemoScene> scene;
    // Borrowed from the scene, so it outlives the scene only if the test adds a reference.
    IDirect3DDevice9* device = nullptr;
};

TEST_P(DemoTest, ShowsItsEffectsBeforeAndAfterEveryReset)
{
    Start(6 * kFramesPerSecond);
    ExpectEffectsAndText();
    for (int reset = 0; reset < 4; ++reset) {
        ASSERT_HRESULT_SUCCEEDED(scene->deviceChannel.Reset());
        if (reset == 2) // another before anything has been restored
            continue;
        Play(3);
        ExpectEffectsAndText();
    }
}

TEST_P(DemoTest, CanBeTakenApartInAnyOrderWhileItRunsAndLeavesNothingOnTheDevice)
{
    using Channels = std::vector<Hx4_Channel*>;
    // The fixed seed makes a failing order repeatable. Both shuffles draw on this one generator,
    // so the second goes on where the first stopped.
    std::mt19937 random(1);
    const auto shuffle = [&](Channels& channels) { std::ranges::shuffle(channels, random); };
    const std::function<void(Channels&)> orders[] = {[](Channels&) {}, [](Channels& c) { std::ranges::reverse(c); },
                                                     shuffle, shuffle};
    for (const auto& arrange : orders) {
        Start(kFramesPerSecond);
        // Keeps the device alive past its scene, so that the final `Release` can tell how many
        // other references remain.
        device->AddRef();
        Project& project = scene->GetProject();
        // A copy, as `Destroy` takes channels out of the project's own list.
        Channels doomed(project.GetChannels().begin(), project.GetChannels().end());
        arrange(doomed);
        for (int count = 0; Hx4_Channel * channel : doomed) {
            project.Destroy(*channel);
            if (++count % 10 == 0) {
                scene->Evaluate();
                scene->DrawEffects();
                scene->DrawMessages();
            }
        }
        scene = nullptr;
        EXPECT_EQ(device->Release(), 0u); // every device object holds a reference
    }
    TakeErrorLog(); // modes may well complain of the links that they have lost
}

INSTANTIATE_TEST_SUITE_P(Scenes, DemoTest, ValuesIn(DemoScenes().begin(), DemoScenes().end()),
                         [](const auto& scene) { return scene.param.name; });

TEST(FireSceneTest, TheHosePutsTheFireOutBeforeTheWoodIsGone)
{
    const auto scene = MakeFireScene(64, 64);
    Vor_FP_FireDataModel& timber = *FindChannel<Vor_FP_FireDataModel>(&scene->GetProject());
    // The peak is kept because a count of 0 at the end would also fit a fire that never spread.
    unsigned mostBurning = 0;
    for (int frame = 0; frame < 30 * kFramesPerSecond; ++frame) {
        scene->Step();
        mostBurning = std::max(mostBurning, timber.AtParams()->burningCount);
    }
    EXPECT_GT(mostBurning, timber.GetSpheres() / 2);
    EXPECT_EQ(timber.AtParams()->burningCount, 0u);
    for (const CHeatSphere& sphere : timber.Spheres())
        ASSERT_EQ(sphere.params.state, HSS_NEUTRAL);
}

TEST(NetworkSceneTest, GoesOnFrameByFrameAndShowsWhatItWaitsFor)
{
    using Clock = std::chrono::steady_clock;
    const auto scene = MakeNetworkScene(64, 64);
    ASSERT_TRUE(WaitUntil([&] {
        scene->Step();
        return scene->Status().empty();
    })) << scene->Status();

    // Now no matrix can arrive any more.
    Project& project = scene->GetProject();
    project.Destroy(*FindChannel<Vor_RN_ClientEngine>(&project));
    for (int frame = 0; frame < 3; ++frame) {
        const Clock::time_point start = Clock::now();
        scene->Step();
        // A step that blocked for the whole of `kPatience` would take ten times this limit.
        ASSERT_LT(Clock::now() - start, std::chrono::milliseconds(kPatience / 10)) << "a frame waited on and on";
        EXPECT_THAT(scene->Status(), StartsWith("client: waiting for matrix "));
    }
}

} // namespace

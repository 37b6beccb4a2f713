/*
 * Steps the visuals of a two-sphere model by hand and checks the particles that come out. Flames
 * and local smoke go into vertex buffer rings of the model's own, in its own frame, while drifting
 * smoke goes to the particle manager in world space. Random values are checked by replaying the
 * draws, so the tests depend on the order in which the simulation draws them. The remaining tests
 * cover which parameters are kept, the history of matrices, and how the rings survive a refused
 * buffer or a device reset.
 */
#include "tests/fire/FireTest.h"
#include "tests/support/Draws.h"
#include "tests/support/MethodHook.h"

using namespace testing;

namespace {

class VisualTest : public FireTest {
protected:
    VisualTest()
    {
        stuff.flameColour = {1, 2, 3};
        stuff.flameColourSpread = {0.1f, 0.2f, 0.3f};
        stuff.smokeColour = {4, 5, 6};
        stuff.smokeColourSpread = {0.4f, 0.5f, 0.6f};
        // Standing 100 units up makes the two frames easy to tell apart: a height near 0 is the
        // model's own, one near 100 is the world's.
        Run("model :: set matrix", {&model, At({0, 100, 0}), 0});
        Run("changes :: set sphere radius", {&model, 1, 2});
        // Only sphere 1 burns, so every particle and every draw must come from it.
        SetState(model, 1, HSS_ONFIRE);
    }

    /// The particles of a ring as the device has them.
    static std::vector<SIMPLEPARTICLE> Uploaded(const CSimpleParticlesBuffer& ring)
    {
        CSimpleParticlesBuffer::Quad* quads = nullptr;
        ring.AtGPUVB()->Lock(0, 0, reinterpret_cast<void**>(&quads), D3DLOCK_READONLY);
        std::vector<SIMPLEPARTICLE> written;
        // One corner is enough, as it carries the values of the whole particle. Slots without life
        // left are empty and skipped.
        for (const auto& quad : std::span(quads, ring.GetSize()))
            if (quad[0].lifeTime > 0)
                written.push_back(quad[0]);
        // The particles were copied one by one because the locked pointer must not be used after
        // this.
        ring.AtGPUVB()->Unlock();
        return written;
    }

    /// Each value should be the next draw from its range.
    struct Drawn {
        float value, from, to;
    };

    // The values must be listed in the order in which they are drawn, starting from draw `first`.
    // A range may run backwards.
    static void ExpectDrawn(const Draws& draws, std::size_t first, const std::vector<Drawn>& values)
    {
        for (std::size_t i = first; const Drawn& drawn : values) {
            EXPECT_NEAR(drawn.value, draws(i, drawn.from, drawn.to), 1e-3) << "draw " << i;
            ++i;
        }
    }

    Model& model = AddRow(2);
    HEATSPHEREPARAMS& sphere = *model.AtSphereParams(1);
};

TEST_F(VisualTest, FlamesAndLocalSmokeAreBornInTheModelsFrameByTheirOwnParameters)
{
    for (const bool flames : {true, false}) {
        const std::string effect = flames ? "visual :: flames :: " : "visual :: local smoke :: ";
        SCOPED_TRACE(effect);
        const float spin = flames ? 50 : -50, colour = flames ? 1 : 4;
        EXPECT_EQ(Run(effect + "create", {&model, 8.9f}), 0);
        // The count 2.9 is truncated to 2 particles. Vector spreads are absolute, such as 10 with
        // 1 giving 9 to 11. Most single values have theirs in percent: a size of 8 with 25 gives 6
        // to 10.
        EXPECT_EQ(Run(effect + "set params", {&model, 2.9f, V(1, 2, 3), V(10, 20, 30), V(1, 2, 3), V(40, 50, 60),
                                              V(4, 5, 6), 8, 25, 20, 5, 0.5f, 40, spin, 10, 3, 50}),
                  kUnchanged);
        (flames ? sphere.localSmokeTimer : sphere.flameTimer) = 9;
        // The other effect's timer stands at 9, far more than the 0.75 seconds stepped, so it adds
        // no draws of its own.
        float& timer = flames ? sphere.flameTimer : sphere.localSmokeTimer;
        timer = 0.25f;

        const Draws draws;
        for (int step = 0; step < 3; ++step) // the first leaves the timer at 0, which is not yet below it
            model.Ext_ModelUpdateVisual(0.25f, &particles);
        // Each of the two particles takes 16 draws, and the new timer takes one more.
        EXPECT_TRUE(draws.Taken(33));
        // The particles reach the vertex buffer only with this command, so it has to come before
        // the ring is read.
        EXPECT_EQ(Run(effect + "update gpu", {&model}), 0);

        const auto made = Uploaded(flames ? *model.AtVisualFlames() : *model.AtVisualLocalSmoke());
        ASSERT_EQ(made.size(), 2u);
        // The second particle starts at draw 16. Local smoke spins around 0 by a tenth of -50,
        // hence the reversed range, and the timer has already lost the 0.25 of the third step.
        const SIMPLEPARTICLE& p = made[1];
        // clang-format off
        ExpectDrawn(draws, 16, {
            {p.position.x, 0, 4}, {p.position.y, -4, 4}, {p.position.z, -6, 6},
            {p.velocity.x, 9, 11}, {p.velocity.y, 18, 22}, {p.velocity.z, 27, 33}, {p.size, 6, 10},
            {p.acceleration.x, 36, 44}, {p.acceleration.y, 45, 55}, {p.acceleration.z, 54, 66}, {p.lifeTime, 19, 21},
            {p.colour.x / colour, 0.9f, 1.1f}, {p.colour.y / (colour + 1), 0.9f, 1.1f},
            {p.colour.z / (colour + 2), 0.9f, 1.1f}, {p.alpha, 0.3f, 0.7f},
            flames ? Drawn{p.rotationSpeed, 45, 55} : Drawn{p.rotationSpeed, 5, -5},
            {timer + 0.25f, 1.5f, 4.5f}});
        // clang-format on
    }
}

TEST_F(VisualTest, SmokeGoesToTheParticleManagerInWorldSpaceFromTheSpheresThatHaveItOn)
{
    Run("visual :: smoke :: set params",
        {&model, 1, V(1, 2, 3), V(10, 20, 30), V(1, 2, 3), 8, 25, 2, 50, 0.5f, 40, 0, 7, 1, 0.9f, 3, 50, 4, 10, 6, 20});
    const auto slots = [&] { return particles.AtPatriclesData(PT_SMOKE)->particles.Slots(); };
    model.Ext_ModelUpdateVisual(1, &particles);
    EXPECT_EQ(std::ranges::count_if(slots(), &NORMALPARTICLE::IsAlive), 0);

    EXPECT_EQ(Run("changes :: enable sphere smoke visual", {&model, 1, 1}), 0);
    // Both rings are kept quiet, so that the draws counted from here belong to the smoke alone.
    sphere.flameTimer = sphere.localSmokeTimer = 9;
    const Draws draws;
    model.Ext_ModelUpdateVisual(1, &particles);
    ASSERT_EQ(std::ranges::count_if(slots(), &NORMALPARTICLE::IsAlive), 1);
    // Height 96 to 104 is the model's 100 plus or minus 4, which proves the change to world space.
    // The particle keeps the inverse of its life, so that is turned back before the comparison.
    const NORMALPARTICLE& p = slots()[0];
    // clang-format off
    ExpectDrawn(draws, 0, {
        {p.position.x, 0, 4}, {p.position.y, 96, 104}, {p.position.z, -6, 6},
        {p.velocity.x, 9, 11}, {p.velocity.y, 18, 22}, {p.velocity.z, 27, 33},
        {p.size, 6, 10}, {1 / p.inverseLife, 1, 3}, {p.rotationSpeed, -7, 7},
        {p.colour.x, 3.6f, 4.4f}, {p.colour.y, 4.5f, 5.5f}, {p.colour.z, 5.4f, 6.6f},
        {p.typeParam1, 3.6f, 4.4f}, {p.typeParam2, 4.8f, 7.2f}, {p.opacity, 0.3f, 0.7f},
        {sphere.smokeTimer, 1.5f, 4.5f}});
    // clang-format on
    EXPECT_EQ(p.collides, 1);
    // The step is longer than the longest timer, 4.5, and there is no manager to take the smoke.
    // The timer must still end above 0.
    model.Ext_ModelUpdateVisual(5, nullptr);
    EXPECT_GT(sphere.smokeTimer, 0);
}

TEST_F(VisualTest, ParametersAreKeptUpToTheFirstEmptyLinkAndDoNotReachTheSpheres)
{
    const V one(1, 1, 1);
    // The link for the spread of the lifetime is empty, so reading stops there: the lifetime of 20
    // is kept, while the spread and the alpha of 9 behind it are not. The size spread is stored as
    // 25 percent of 8, which is 2.
    EXPECT_EQ(
        Run("visual :: flames :: set params", {&model, 3, V(7, 7, 7), one, one, one, one, 8, 25, 20, NoLink{}, 9}), 5);
    const auto& p = *model.AtVisualFlamesParams();
    EXPECT_THAT((std::vector{p.particlesPerUpdate, p.sizeSpread, p.lifeTime, p.lifeTimeSpread, p.alpha}),
                AreAbout({3, 2, 20, 0, 0}));
    EXPECT_THAT(sphere.flameScale, IsNear(0, 0, 0));

    // Only the two flags may be left out.
    model.AtVisualSmokeParams()->enabledByDefault = 2;
    // Here the two missing flags do not stop the reading. The default of 2 set above stays and
    // reaches both spheres.
    EXPECT_EQ(Run("visual :: smoke :: set params",
                  {&model, 1, one, one, one, 1, 1, 1, 1, 1, 1, 1, 1, NoLink{}, NoLink{}, 1, 1, 1, 1, 1, 1}),
              kUnchanged);
    EXPECT_THAT(Each(model, &HEATSPHEREPARAMS::smokeEnabled), ElementsAre(2, 2));
}

TEST_F(VisualTest, TheParticleManagerIsToldOfOneMatrixEveryTwentiethOfASecondAtMost)
{
    const auto move = [&](float x, float dt) { Run("model :: set matrix", {&model, At({x, 0, 0}), dt}); };
    const auto history = [&] { return ::Ask<std::array<D3DXMATRIX, 50>>(model, FDMTRIGGER_RECENTMATRICES); };
    // The first 0.05 only reaches the limit and sends nothing, and NAN adds nothing. With 0.15
    // more the sum is 0.2, so one matrix is noted and 0.15 is left over.
    move(1, 0.05f);
    move(1, NAN);
    move(2, 0.15f);
    EXPECT_FLOAT_EQ(::Ask<float>(model, FDMTRIGGER_RECENTMATRICESTIMER), 0.15f);
    EXPECT_EQ(history()[0]._41, 2);
    EXPECT_EQ(history()[1]._44, 0);

    // Each of these 58 moves notes one matrix. The history holds 50 with the newest first, so it
    // ends with x from 60 down to 11.
    for (int x = 3; x <= 60; ++x)
        move(static_cast<float>(x), 0.05f);
    EXPECT_EQ(history()[0]._41, 60);
    EXPECT_EQ(history()[49]._41, 11);
    EXPECT_EQ(::Ask<D3DXMATRIX>(model, FDMTRIGGER_MATRIX)._41, 60);
    EXPECT_EQ(::Ask<CSimpleParticlesBuffer*>(model, FDMTRIGGER_LOCALSMOKEBUFFER), model.AtVisualLocalSmoke());
    // Asked without a place for the answer, the trigger must simply return.
    model.CE_ExecuteTrigger(FDMTRIGGER_FLAMEBUFFER, nullptr);
}

TEST_F(VisualTest, ARingThatTheDeviceRefusesIsLoggedAndTriedAgain)
{
    Run("visual :: flames :: create", {&model, 8});
    Run("visual :: local smoke :: create", {&model, 8});
    using Hook = MethodHook<&IDirect3DDevice9::CreateVertexBuffer>;
    // The first round grants no buffer, so the flames fail. The second grants one, so the flames
    // succeed and the local smoke fails.
    for (int granted = 0; const char* ring : {"Flames", "LocalSmoke"}) {
        // The log has to start empty, as its whole content is compared below.
        DeleteFileA("HRESERRLOG.txt");
        int left = granted++;
        const Hook hook(particles.GetDevice(),
                        [&](auto... arguments) { return left-- > 0 ? Hook::CallOriginal(arguments...) : E_FAIL; });
        EXPECT_EQ(Run("visual :: flames :: update gpu", {&model}), 4);
        EXPECT_EQ(ReadWholeFile("HRESERRLOG.txt"),
                  std::string("FDM_Visual::OnRestore().Visual") + ring + "OnRestore()\r\n");
        EXPECT_EQ(Run("visual :: flames :: create", {&model, 8}), 4);
    }
    TakeQuickLog();
    // The hook is gone by now, so the same command that failed before restores both rings.
    EXPECT_EQ(Run("visual :: flames :: update gpu", {&model}), 0);
    EXPECT_THAT(TakeQuickLog(), ElementsAre("FDM_Visual::OnRestore()...", "FDM_Visual::OnRestore().OK"));
}

TEST_F(VisualTest, RingsOfAModelThatNoManagerListsDoNotBlockAReset)
{
    Run("visual :: flames :: create", {&model, 8});
    TakeQuickLog();
    // In Direct3D 9 a reset fails while default-pool resources are still held. This model was
    // never added to a manager, so it has to hear of the loss by another way.
    ASSERT_HRESULT_SUCCEEDED(deviceChannel.Reset());
    EXPECT_THAT(TakeQuickLog(), Contains("FDM_Visual::OnDeviceLost()"));
    particles.Prepare();
    EXPECT_EQ(Run("visual :: flames :: update gpu", {&model}), 0);
    // The second reset shows that the rings are also let go when there is no fire manager at all.
    GetProject().Destroy(manager);
    ASSERT_HRESULT_SUCCEEDED(deviceChannel.Reset());
}

} // namespace

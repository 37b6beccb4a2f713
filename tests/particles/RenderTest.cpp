/*
 * Draws particles through the commands and the effect file, and judges the pictures by where a hue
 * appears. Step runs the chain of commands for one frame, and Frame takes the picture that it
 * leaves; time advances with each draw, so tests pass a tiny dt when nothing should move. The
 * particles come from the manager's six types, its three rings and the rings of fire models, and
 * the stages are drawn from far to near. The effect is shared between managers and has to exist
 * before anything is drawn, so the fixture creates it first.
 */
#include "demo/Sprites.h"
#include "host/engine/ImageTexture.h"
#include "tests/heap/GuardedHeap.h"
#include "tests/particles/ParticleTest.h"
#include "tests/particles/StreamSpy.h"

using namespace testing;

namespace {

constexpr DWORD kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF;

/// The camera stands at the origin and looks along z. A unit is 10 pixels at any depth, and a stage 10 units deep.
class RenderTest : public ParticleDeviceTest {
protected:
    RenderTest()
    {
        SetCamera();
        EXPECT_EQ(Run("effect :: create", {effectFile.c_str(), 0}), 0);
        // Links 1 to 4 are the camera, the depth of view, the sorting distance and the stage
        // width; tests reconnect some of them by number.
        Wire(render, {0, kIdentityMatrix, 200, &sortingDistance, 10});
        // Each of the nine layers takes a switch and a texture, so layer n has its switch at link
        // 5 + 2n and its texture at 6 + 2n; layer 8 ends at 22.
        for (int link = 5;
             const Sprite sprite : {Sprite::Flame, Sprite::Droplets, Sprite::Smoke, Sprite::Spray, Sprite::Streak,
                                    Sprite::Foam, Sprite::Ripple, Sprite::Flame, Sprite::Smoke}) {
            auto& texture = Add<ImageTexture>();
            texture.SetImage(MakeSpriteImage(sprite));
            Connect(render, link++, 1);
            Connect(render, link++, &texture);
        }
        Connect(render, 23, 1);
        for (const char* type : {"fire", "smoke", "splash"})
            Run("particles :: behavior params :: set", {Type(type), 0, 0, 0, 0.5f, 1, 0.5f, 1});
    }

    // Without perspective, x and y alone set the pixel: 320 + 10x and 240 - 10y. A device reset
    // drops the transform, so this has to be called again after one.
    void SetCamera()
    {
        D3DXMATRIX projection;
        device->SetTransform(D3DTS_PROJECTION, D3DXMatrixOrthoLH(&projection, 64, 48, 0, 200));
    }

    /// Particles that stand still and are 6 units wide.
    void Emit(ePARTICLETYPE type, const V& position, const V& colour, int amount = 1)
    {
        const V none = kZeroVector;
        // Rows are in the order of the type values. The links differ by type after the seven
        // common ones, so a new type needs its own row.
        const std::vector<LinkValue> tails[] = {
            {9, 0, 0, 0, 1, colour, colour},  {0, 0, 1, 0, colour, 9, 6, 0}, {9, 0, 0, 0, 1, 0, colour, 6, 0},
            {9, 0, 0, 0, 1, colour, 0, 6, 1}, {1, 0, 1, 0, colour},          {9, 0, 0, 0, 1, colour}};
        std::vector<LinkValue> links = {amount, position, none, V(0, -0.001f, 0), none, 6, 0};
        links.insert(links.end(), tails[type].begin(), tails[type].end());
        ASSERT_EQ(Run(std::string("particles :: emit :: ") + kParticleNames[type], links), 0);
    }

    void Emit(eSIMPLEPARTICLETYPE type, const V& position, const V& colour, int amount = 1)
    {
        const V none = kZeroVector;
        Run("simple particles :: emit particles",
            {int{type}, amount, position, none, none, none, none, none, 6, 0, 9, 0, colour, none, 1, 0, 0, 0});
    }

    void Step(float dt = 0.01f)
    {
        // One float channel feeds the emitters, the update and the stamp, so they agree on dt.
        // Spawning comes first, the upload follows the changes it has to copy, and render shows
        // the result.
        frameTime.SetFloat(dt);
        for (CommandChannel* command : {&emitters, &update, &stamp, &upload, &render})
            command->CallChannel();
    }

    Frame Draw(float dt = 0.01f)
    {
        return {device, [&] { Step(dt); }};
    }

    /// Gives one of a model's rings a particle at the model's origin.
    void Light(CSimpleParticlesBuffer& ring, const V& colour)
    {
        SIMPLEPARTICLE particle{.size = 6, .lifeTime = 20, .colour = colour, .alpha = 1};
        ring.CreateParticlesDataBuffer(8);
        ring.AddParticle(particle);
        ring.OnRestore(device);
    }

    const V red{1, 0, 0}, green{0, 1, 0}, blue{0, 0, 1};
    const std::string effectFile = BesideProgram("Particles.fxo");
    // Declared before the commands because members are initialised in this order and the commands
    // link to these channels.
    Vor_FloatChannel& frameTime = Float();
    Vor_FloatChannel& sortingDistance = Float(100);
    CommandChannel& emitters = Make("emitters :: static :: update", {&frameTime});
    CommandChannel& update =
        Make("particles :: update", {&frameTime, V(2, -10, 0), 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
    CommandChannel& stamp = Make("simple particles :: update current stamp", {&frameTime});
    CommandChannel& upload = Make("simple particles :: update gpu buffer", {1, 1, 1});
    CommandChannel& render = Make("particles :: sort and render [SS_DIRTY]");
};

TEST_F(RenderTest, EachOfTheNineTechniquesDrawsAndDrawsAgainAfterAReset)
{
    for (int layer = 0; layer < 9; ++layer) {
        const V position(static_cast<float>(7 * layer - 28), 5, static_cast<float>(5 + 20 * layer));
        if (layer < 6)
            Emit(kParticleTypes[layer], position, green);
        else
            Emit(kSimpleTypes[layer - 6], position, green);
    }
    Draw();

    for (int layer = 0; layer < 9; ++layer) {
        SCOPED_TRACE(layer);
        for (int other = 0; other < 9; ++other)
            Connect(render, 5 + 2 * other, other == layer ? 1 : 0);
        const PixelArea area = Draw(1e-6f).InHue(kGreen);
        EXPECT_GT(area.count, 50);
        EXPECT_NEAR(area.CentreX(), 40 + 70 * layer, 6);
        EXPECT_NEAR(area.CentreY(), layer == PT_FIRE ? 178 : 190, 6);
        if (layer == PT_RAIN) {
            EXPECT_GT(area.bottom - area.top, 4 * (area.right - area.left));
        }

        // One reset follows a layer of the six types and one follows a ring, as the two kinds are
        // drawn by different methods.
        if (layer == PT_SPLASH || layer == 8) {
            ASSERT_HRESULT_SUCCEEDED(deviceChannel.Reset());
            SetCamera();
            EXPECT_NEAR(Draw(1e-6f).InHue(kGreen).count, area.count, 5);
        }
    }
}

TEST_F(RenderTest, TheEffectGetsTheCameraTheStageAndTheParticlesAsDocumented)
{
    // Stands at x = 50 and looks along -x, so that z runs to the right.
    const D3DXMATRIX camera = MatrixFromRows({0, 0, 1}, {0, 1, 0}, {-1, 0, 0}, {50, 0, 0});
    D3DXMATRIX view;
    device->SetTransform(D3DTS_VIEW, D3DXMatrixInverse(&view, nullptr, &camera));
    Connect(render, 1, camera);
    Spawn({.type = PT_FOAM,
           .position = {45, 0, 10},
           .size = 10,
           .lifeTime = 2,
           .rotationSpeed = 3,
           .colour = green,
           .opacity = 1});
    const PixelArea area = Draw(0.25f).InHue(kGreen);
    EXPECT_NEAR(area.CentreX(), 420, 6);
    EXPECT_GT(area.right - area.left, 60);

    float nearest = -1, farthest = -1;
    manager.AtEffect()->GetFloat("g_fNearPlane", &nearest);
    manager.AtEffect()->GetFloat("g_fFarPlane", &farthest);
    // The foam's depth is 50 - 45 = 5, which is in the first stage, from 0 to 10.
    EXPECT_THAT((std::array{nearest, farthest}), ElementsAre(0, 10));

    Spawn({.type = PT_RAIN, .position = {45, 0, 0}, .velocity = {1, 2, 3}, .typeParam0 = 4, .typeParam1 = 5});
    const StreamSpy spy(device);
    Draw(0);
    using V2 = D3DXVECTOR2;
    // Within a stage rain comes before foam, so it is quad 0. Its two type parameters arrive in
    // reverse, as 5 and 4.
    EXPECT_THAT(spy.quads.at(0)[1], FieldsAre(V(45, 0, 0), 0, _, V2(5, 4), V2(1, 2), FloatEq(D3DX_PI / 4), 3));
    // The foam has lived 0.25 of its 2 s, so 1 - 0.125 = 0.875 of its life is left. The corner
    // angles are a quarter turn apart: corner 0 at 1.75 pi and corner 1 at 0.25 pi.
    EXPECT_THAT(spy.quads.at(1)[0], FieldsAre(_, 0.875f, green, V2(0, 0), V2(0.25f, 3), FloatEq(1.75f * D3DX_PI), 3));
}

TEST_F(RenderTest, NearerStagesCoverFartherOnes)
{
    // Within a stage, smoke would be drawn before foam, and rings before both.
    Emit(PT_SMOKE, {-20, 0, 15}, red, 50);
    Emit(PT_FOAM, {-20, 0, 25}, green, 50);
    // Rings are not sorted by depth but drawn after the stage beyond 100 and before the one from
    // 90 to 100. So the ring at depth 5 is covered by smoke at 95, and the ring at 150 covers
    // smoke at 105.
    Emit(SPT_LOCALSMOKE, {0, 0, 5}, red, 50);
    Emit(PT_SMOKE, {0, 0, 95}, green, 50);
    Emit(SPT_LOCALSMOKE, {20, 0, 150}, red, 50);
    Emit(PT_SMOKE, {20, 0, 105}, green, 50);
    const Frame frame = Draw();
    const auto strongest = [&](int x) {
        return frame.At(x, 240) >> 16 > (frame.At(x, 240) >> 8 & 0xFF) ? kRed : kGreen;
    };
    EXPECT_THAT((std::array{strongest(120), strongest(320), strongest(520)}), ElementsAre(kRed, kGreen, kRed));

    // The rings have now been idle for about 4.9 s and the right one still shows. The next 0.1 s
    // takes it past 5, and the red that is left is the smoke around pixel 120.
    EXPECT_GT(Draw(4.9f).InHue(kRed).right, 500);
    EXPECT_LT(Draw(0.1f).InHue(kRed).right, 200) << "a ring that has been idle for 5 s is not drawn";
    sortingDistance.SetFloat(0);
    EXPECT_EQ(Draw().Lit().count, 0) << "nor is a single stage";
}

TEST_F(RenderTest, AFireModelIsDrawnInItsFrameAndTrailsWhenItMoves)
{
    StubFire fixed(manager, Floor(-100), {-20, 0, 30}), moving(manager, Floor(-100), {20, 10, 60}, 1);
    Light(fixed.flames, red);
    Light(fixed.smoke, blue);
    Light(moving.smoke, green);
    fixed.smoke.UpdateIdleTime(5);
    // A model registered as moving is drawn with its recent matrices: x = 0 there puts it at pixel
    // 320, while its current matrix would give 520.
    for (D3DXMATRIX& matrix : moving.recent)
        matrix._41 = 0;
    // The fixed model's blue smoke has been idle too long to show at 120, so the blue in the
    // picture is this water. Its centre at 220 also shows that a model's matrix does not carry
    // over to it.
    Emit(PT_WATER, {-10, -10, 25}, blue);

    const Frame frame = Draw(1);
    EXPECT_NEAR(frame.InHue(kRed).CentreX(), 120, 6);
    EXPECT_NEAR(frame.InHue(kGreen).CentreX(), 320, 6);
    EXPECT_NEAR(frame.InHue(kGreen).CentreY(), 140, 6);
    EXPECT_NEAR(frame.InHue(kBlue).CentreX(), 220, 6);

    float timer = 0;
    manager.AtEffect()->GetFloat("g_fFDMRecentMatricesTimer", &timer);
    EXPECT_EQ(timer, 0.025f);

    Connect(render, 23, 0);
    EXPECT_EQ(Draw().InHue(kRed).count, 0);
}

TEST_F(RenderTest, MoreThanOneDrawHoldsIsDrawnInBatches)
{
    // Room for one more than the 10000 that come first, so the red one is drawn last and would be
    // missing if drawing stopped after a first batch.
    manager.ParticlesResizeBuffer(PT_RAIN, 10001);
    for (int i = 0; i < 10000; ++i)
        Spawn({.type = PT_RAIN, .position = {0, 0, 5}});
    Emit(PT_RAIN, {-10, 0, 5}, red);
    Run("simple particles :: buffer set size", {2, 16385});
    // These lie 1000 units up, outside the picture, and fill the ring up to the green one. 16384
    // quads have 65536 corners, as many as a 16-bit index can tell apart.
    Emit(SPT_LOCALSMOKE, {0, 1000, 5}, blue, 16384);
    Emit(SPT_LOCALSMOKE, {10, 0, 5}, green);

    const Frame frame = Draw();
    EXPECT_NEAR(frame.InHue(kRed).CentreX(), 220, 6);
    EXPECT_NEAR(frame.InHue(kGreen).CentreX(), 420, 6);
}

TEST_F(RenderTest, AFrameAllocatesNothingAndLeavesTheStatesAlone)
{
    manager.ColObjectRegister(PT_WATER, &Floor());
    StubFire fire(manager, Floor(-100), {0, 0, 30}, 1);
    Light(fire.flames, red);
    for (const ePARTICLETYPE type : kParticleTypes)
        manager.Ext_EmittersAddNew(ET_STATIC, {.particleType = type,
                                               .amount = 5,
                                               .position = {0, 1, 20},
                                               .velocity = {0, -20, 0},
                                               .life = 1,
                                               .size = 1,
                                               .typeParam2 = 1});
    // The first frame may still allocate; the count starts with the second.
    Draw();
    // The count covers Step and not the capture around it. In 0.1 s the water falls 2 units from a
    // height of about 1, so it meets the floor within the measured frame.
    const Frame frame(device, [&] { EXPECT_EQ(heap::CountAllocations([&] { Step(0.1f); }), 0u); });
    // Two frames with five from the splash emitter make 10; more than that must come from water
    // that hit the floor.
    EXPECT_GT(Living(PT_SPLASH).size(), 10u);

    DWORD blending = TRUE, depthWrites = FALSE;
    device->GetRenderState(D3DRS_ALPHABLENDENABLE, &blending);
    device->GetRenderState(D3DRS_ZWRITEENABLE, &depthWrites);
    EXPECT_THAT((std::array{blending, depthWrites}), ElementsAre(FALSE, TRUE));
}

TEST_F(RenderTest, AFailedDrawIsReportedAndEndsTheEffect)
{
    Emit(PT_WATER, {0, 0, 5}, green);
    Draw();
    CSimpleParticlesBuffer* ring = manager.AtSPB(0);
    EXPECT_EQ(manager.RenderSQ(device, PT_WATER, nullptr, "Nonsense", 0, 0), 4);
    EXPECT_EQ(TakeDebugLine(), "[technique:Nonsense][SET-FAILED]");
    EXPECT_EQ(manager.RenderSPB(device, ring, nullptr, "Nonsense"), 4);
    EXPECT_EQ(TakeDebugLine(), " [technique:Nonsense][SET-TECHNIQUE-FAILED]");
    // Stages run from 0 to 10, so 11 is refused.
    EXPECT_EQ(manager.RenderSQ(device, PT_WATER, nullptr, "RenderWater", 11, 0), 4);
    {
        const MethodHook<&IDirect3DDevice9::DrawIndexedPrimitive> hook(device, [](auto...) { return E_FAIL; });
        // A failed draw is reported but the result remains 0, unlike the failures before the draw,
        // which give 4 here.
        EXPECT_EQ(manager.RenderSPB(device, ring, nullptr, "RenderSimpleFIREFLAME"), 0);
        EXPECT_EQ(TakeDebugLine(), "[DRAWPRIMITIVE-FAILED]");
    }
    {
        const MethodHook<&ID3DXEffect::Begin> hook(manager.AtEffect(), [](auto...) { return E_FAIL; });
        EXPECT_EQ(manager.RenderSQ(device, PT_WATER, nullptr, "RenderWater", 0, 0), 4);
        EXPECT_EQ(TakeDebugLine(), "[EFFECT-BEGIN-FAILED]");
        EXPECT_EQ(manager.RenderSPB(device, ring, nullptr, "RenderSimpleFIREFLAME"), 4);
        EXPECT_EQ(TakeDebugLine(), "[EFFECT-BEGIN-FAILED]");
    }

    ComPtr<IDirect3DVertexBuffer9> stream;
    UINT offset = 0, stride = 0;
    // Draws once so that the vertex buffer is bound and can then be taken from the device.
    manager.RenderSQ(device, PT_WATER, nullptr, "RenderWater", 0, 0);
    device->GetStreamSource(0, stream.GetAddressOf(), &offset, &stride);
    const MethodHook<&IDirect3DVertexBuffer9::Lock> hook(stream.Get(), [&](auto...) {
        device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE); // which only the end of the effect undoes
        return E_FAIL;
    });
    EXPECT_EQ(manager.RenderSQ(device, PT_WATER, nullptr, "RenderWater", 0, 0), 4);
    DWORD depthWrites = FALSE;
    device->GetRenderState(D3DRS_ZWRITEENABLE, &depthWrites);
    // True shows that the effect was ended although the lock failed, as the hook had turned depth
    // writes off in between.
    EXPECT_TRUE(depthWrites);
}

TEST_F(RenderTest, TheEndOfAnyManagerTakesTheEffectUntilItIsCreatedAgain)
{
    Emit(PT_WATER, {0, 0, 5}, green);
    Emit(SPT_FIREFLAME, {10, 0, 5}, red);
    // Added and destroyed at once: the effect is shared, so the manager under test loses it too.
    GetProject().Destroy(Add<Vor_ParticleManager>());
    EXPECT_EQ(Draw().Lit().count, 0);
    EXPECT_EQ(TakeDebugLine(), "[EPM-renderSQ][NO-EFFECT-AVAILABLE]");
    Run("effect :: create", {effectFile.c_str(), 0});
    EXPECT_GT(Draw().InHue(kGreen).count, 0);
    EXPECT_GT(Draw().InHue(kRed).count, 0);

    Require(deviceChannel.Open(64, 64));
    EXPECT_EQ(manager.RestoreObjects(), 0);
    EXPECT_FALSE(manager.AtEffect()) << "so does a new device";

    Run("effect :: create", {effectFile.c_str(), 0});
    // Draw uses the fixture's pointer, which still names the old device. The ComPtr keeps the new
    // one alive beyond the channel that opened it.
    const ComPtr<IDirect3DDevice9> kept = device = deviceChannel.GetDevice();
    Draw();
    GetProject().Destroy(manager);
    deviceChannel.Close();
    // Release returns the references that remain, and AddRef balances it. A result of 1 means that
    // kept is the last owner, so the manager and the effect have let go of the device.
    kept->AddRef();
    EXPECT_EQ(kept->Release(), 1u);
}

TEST_F(RenderTest, TheEffectIsFoundBesideTheProjectAndTakesConstants)
{
    const auto create = [&](const std::string& file, int beside) {
        return Run("effect :: create", {file.c_str(), beside});
    };
    EXPECT_EQ(create("Particles.fxo", 1), 4) << "the project has no file yet";
    // A project path without a folder adds nothing to the name, so the full path in effectFile
    // works although the second link asks for the project's folder.
    struct Group final : Hx4_ChannelGroup {
        std::span<Hx4_Channel* const> GetChannels() const override { return {}; }
        const char* GetFilePath() const override { return "harbour.project"; }
    } withoutFolder;
    CommandChannel& unplaced = Make("effect :: create", {effectFile.c_str(), 1});
    unplaced.SetChannelGroup(&withoutFolder);
    unplaced.CallChannel();
    EXPECT_EQ(unplaced.GetFloat(), 0);
    // The command points to a group on the stack, so it has to go before the group does.
    GetProject().Destroy(unplaced);

    GetProject().SetFilePath(BesideProgram("harbour.project"));
    EXPECT_EQ(Run("effect :: create", {"Particles.fxo"}), 5);
    EXPECT_EQ(create("", 0), 6);
    // Folder and name together make 256 characters, one too many. The 255 below pass this check
    // and fail because there is no such file.
    EXPECT_EQ(create(std::string(256 - BesideProgram("").size(), 'x'), 1), 6);
    EXPECT_TRUE(manager.AtEffect());
    EXPECT_EQ(create(std::string(255, 'x'), 0), 4);
    // The old effect is gone even though the new one failed; the refusals above came before it was
    // touched.
    EXPECT_FALSE(manager.AtEffect());
    EXPECT_EQ(TakeErrorLog(), "EPM_Effect::CreateEffect().D3DXCreateEffectFromFile()\r\n");
    TakeQuickLog();
    ASSERT_EQ(create("Particles.fxo", 1), 0);
    EXPECT_THAT(TakeQuickLog(), ElementsAre("EPM_Effect::CreateEffect()...", "EPM_Effect::CreateEffect().OK"));

    // Other channels call it as they like, and an empty name keeps the effect.
    EXPECT_EQ(manager.CreateEffect(nullptr, effectFile.c_str()), 1);
    EXPECT_EQ(manager.CreateEffect(device, nullptr), 3);
    EXPECT_EQ(manager.CreateEffect(device, ""), 3);
    EXPECT_TRUE(manager.AtEffect());
    EXPECT_EQ(TakeErrorLog(), "EPMEFFECT::CreateEffect().NoDevice\r\nEPMEFFECT::CreateEffect().NoEffectFileName\r\n"
                              "EPMEFFECT::CreateEffect().InvalidEffectFileName\r\n");

    const D3DXMATRIX matrix = MatrixFromRows(green, blue, red, {1, 2, 3});
    auto* texture = static_cast<TextureChannel*>(render.GetChild(6));
    Run("effect :: constants :: set float", {"g_fFarPlane", 7});
    Run("effect :: constants :: set vector", {"g_vTint", V(1, 2, 3), 4});
    Run("effect :: constants :: set matrix", {"g_mCam", matrix});
    Run("effect :: constants :: set texture", {"g_Texture", texture});
    struct {
        float number = 0;
        D3DXVECTOR4 vector;
        D3DXMATRIX matrix;
        ComPtr<IDirect3DBaseTexture9> texture;
    } held;
    ID3DXEffect& effect = *manager.AtEffect();
    effect.GetFloat("g_fFarPlane", &held.number);
    effect.GetVector("g_vTint", &held.vector);
    effect.GetMatrix("g_mCam", &held.matrix);
    effect.GetTexture("g_Texture", held.texture.GetAddressOf());
    EXPECT_EQ(held.number, 7);
    EXPECT_EQ(held.vector, D3DXVECTOR4(1, 2, 3, 4));
    EXPECT_EQ(held.matrix, matrix);
    EXPECT_EQ(held.texture.Get(), texture->GetTexture());
}

TEST_F(RenderTest, AFireAHoseAndRainMakeAPicture)
{
    std::srand(1);
    const V none = kZeroVector, white(1, 1, 1);
    Hx4_Channel* ground = &Add<MeshCollisionObject>();
    static_cast<MeshCollisionObject*>(ground)->SetMesh(MakeBox({-99, -99, 0}, {99, -18, 99}));
    Run("particles :: behavior params :: set", {Type("fire"), 0, 6, 0, 1, 1, 1, 0.5f});
    Run("particles :: behavior params :: set", {Type("smoke"), 1, 1, 0, 0, 0, 1, 0.3f});
    Run("particles :: behavior params :: set", {Type("splash"), 0, 0.5f, 0, 1, 1, 1, 0.3f});
    Run("particles :: behavior params :: set", {Type("water"), 0, 1});
    // Water and rain hit the ground, whose top is at -18; the splashes counted at the end come
    // from there, as nothing here emits them directly.
    Run("colission objects :: register", {Type("water"), ground});
    Run("colission objects :: register", {Type("rain"), ground});
    Run("emitters :: static :: add :: fire",
        {1, 0,  0, 0,  30, 0, 3,    V(-22, -17, 20),  V(2, 0, 1),       V(0, 4, 0), V(1, 2, 0),
         5, 30, 1, 40, 0,  0, 0.7f, V(1, 0.5f, 0.1f), V(0.4f, 0.05f, 0)});
    Run("emitters :: static :: add :: smoke",
        {2,  0,  0, 0,  10, 0, 2, V(-22, -9, 35),      V(1, 1, 1), V(0, 6, 0), V(1, 1, 0),
         14, 30, 4, 30, 0,  0, 1, V(0.5f, 0.5f, 0.5f), 4,          0.1f});
    Run("emitters :: static :: add :: water", {3,
                                               0,
                                               0,
                                               0,
                                               30,
                                               0,
                                               5,
                                               V(28, -17, 20),
                                               V(0.2f, 0.3f, 0),
                                               V(-7, 18, 0),
                                               V(0.4f, 0.5f, 0),
                                               0.5f,
                                               0,
                                               0,
                                               0,
                                               0.6f,
                                               V(0.7f, 0.85f, 1),
                                               1.2f,
                                               3,
                                               0.7f});
    CommandChannel& rain = Make("particles :: emit :: rain", {6, V(-5, 26, 50), V(40, 1, 40), V(4, -25, 0), none, 3, 20,
                                                              0.15f, 0, 0.5f, 1, white, 0.3f, 0.7f});
    // 150 frames of 0.04 s are 6 s, stepped without uploading or drawing; the one Draw at the end
    // does both.
    for (int frame = 0; frame < 150; ++frame) {
        rain.CallChannel();
        frameTime.SetFloat(0.04f);
        emitters.CallChannel();
        update.CallChannel();
    }
    const Frame frame = Draw();
    frame.SavePng("fire_hose_rain.png");
    // Pixel 100, 390 is the point -22, -15, two units above the place of the fire emitter.
    EXPECT_GT(frame.At(100, 390) >> 16, (frame.At(100, 390) & 0xFF) + 40) << "the flame is warm";
    EXPECT_GT(frame.Lit().count, 30000);
    EXPECT_GT(Living(PT_SPLASH).size(), 50u);
    EXPECT_EQ(TakeErrorLog(), "");
}

} // namespace

/*
 * Checks emitters, which the manager keeps in a static and a dynamic buffer and which turn elapsed
 * time into bursts of particles. They are added through command modes, through a command's
 * exchange calls or directly on the manager, and an update of their own family then takes them
 * through fading in, staying and fading out. Adding one makes no particles yet, so tests that look
 * at particles must update first. A dynamic emitter is tied to the matrix it was added with, and
 * lookups and updates have to name that same matrix.
 */
#include "debugwriter/writer/DebugRenderer.h"
#include "tests/particles/ParticleTest.h"

using namespace testing;

namespace {

class EmitterTest : public ParticleDeviceTest {
protected:
    // The state starts as dead and a lookup that finds nothing leaves it so. ES_DEAD therefore
    // covers an index never filled as well as an emitter that has ended.
    POINTEMITTERPARAMS Params(int index = 0, eEMITTERTYPE type = ET_STATIC, const D3DXMATRIX* matrix = nullptr)
    {
        POINTEMITTERPARAMS params{.state = ES_DEAD};
        manager.Ext_GetEmitterParams(type, index, params, matrix);
        return params;
    }

    /// The links of an emitter mode: 2 particles of size 4 from (1, 2, 3), ten times a second, then `more`.
    static std::vector<LinkValue> EmitterLinks(const std::vector<LinkValue>& more, int id = 7)
    {
        // By position: id, fade-in, active and fade-out time, frequency and its spread, amount,
        // position, spread, velocity and its spread, size and its spread. A mode's own links start
        // at 13. With an active time of 0 the emitter stays on until it is removed.
        std::vector<LinkValue> links = {id,         0,           0,           2,           10, 0, 2,
                                        V(1, 2, 3), kZeroVector, V(0, -1, 0), kZeroVector, 4,  25};
        links.insert(links.end(), more.begin(), more.end());
        return links;
    }

    // Links 13 to 19. The opacity at 17 is left unlinked because an emitter, unlike a direct
    // emission, then takes 1.
    const std::vector<LinkValue> fire = {5, 10, 6, 50, NoLink(), V(1, 0.5f, 0), V(0.1f, 0.2f, 0.3f)};
};

TEST_F(EmitterTest, FadesInStaysAndFadesOut)
{
    manager.Ext_EmittersAddNew(ET_STATIC, {.particleType = PT_FOAM,
                                           .fadeInTime = 0.5f,
                                           .activeTime = 0.75f,
                                           .fadeOutTime = 1,
                                           .amount = 1,
                                           .life = 8,
                                           .size = 4});
    // Twelve steps of 0.25 make 3, which is past the 0.5 + 0.75 + 1 of the emitter's whole course.
    for (int step = 0; step < 12; ++step)
        Run("emitters :: static :: update", {0.25f});
    std::vector<float> sizes;
    for (const NORMALPARTICLE& p : Living(PT_FOAM))
        sizes.push_back(p.size);
    // At a fade of 0 the particle is refused; the last burst is at full strength.
    EXPECT_THAT(sizes, ElementsAre(2, 4, 4, 4, 3, 2, 1, 4));
    // The fade shortens the life as well as the size: at 0.5 the life of 8 becomes 4, stored as 1
    // / 4, and the size of 4 becomes 2.
    EXPECT_EQ(Slot(PT_FOAM).inverseLife, 0.25f);
    EXPECT_EQ(Params().state, ES_DEAD);
}

TEST_F(EmitterTest, ABurstDrawsItsNumbersInOrder)
{
    // A position spread is the full width here, so 2 around 10 gives 9 to 11, whereas a velocity
    // spread of 1 goes that far either way.
    manager.Ext_EmittersAddNew(ET_STATIC, {.particleType = PT_SMOKE,
                                           .fadeInTime = 2,
                                           .emitFrequency = 0.5f,
                                           .emitFrequencySpread = 25,
                                           .amount = 1,
                                           .position = {10, 20, 30},
                                           .spread = {2, 4, 6},
                                           .velocity = {1, 1, 1},
                                           .velocitySpread = {1, 2, 3},
                                           .life = 10,
                                           .lifeSpread = 20,
                                           .size = 4,
                                           .sizeSpread = 50,
                                           .rotation = 3,
                                           .rotationSpread = 100});
    const Draws draws;
    // One unit into a fade-in of 2 the fade is 0.5.
    manager.Ext_EmittersUpdateStatic(1);
    const NORMALPARTICLE& p = Slot(PT_SMOKE);
    EXPECT_THAT(p.position, IsNear(draws(0, 9, 11), draws(1, 18, 22), draws(2, 27, 33)));
    EXPECT_THAT(p.velocity, IsNear(draws(3, 0, 2), draws(4, -1, 3), draws(5, -2, 4)));
    // Life is drawn before size, the reverse of a direct emission. The fade halves both: 8 to 12
    // becomes 4 to 6, and 2 to 6 becomes 1 to 3. Rotation is not scaled.
    EXPECT_THAT(V(1 / p.inverseLife, p.size, p.rotation), IsNear(draws(6, 4, 6), draws(7, 1, 3), draws(8, 0, 6)));
    // A frequency of 0.5 means a wait of 2, and 25 percent of that is 0.5 either way.
    EXPECT_FLOAT_EQ(Params().nextEmit, draws(9, 1.5f, 2.5f));

    // 1.49 is below the shortest wait of 1.5, and with 1.02 more it makes 2.51, above the longest
    // of 2.5. The outcome is the same for any number drawn.
    manager.Ext_EmittersUpdateStatic(1.49f);
    EXPECT_EQ(Living(PT_SMOKE).size(), 1u);
    manager.Ext_EmittersUpdateStatic(1.02f);
    EXPECT_EQ(Living(PT_SMOKE).size(), 2u);
}

TEST_F(EmitterTest, EachAddModeReadsItsOwnLinks)
{
    const V colour(1, 0.5f, 0);
    // Percentages are stored as amounts: a life of 5 with 10 percent has a spread of 0.5. Rain's 4
    // is kept as a life of 1 / 4, and water has no life.
    const struct {
        const char* type;
        std::vector<LinkValue> links;
        float life, lifeSpread, rotation, opacity;
        V colour, typeParams;
    } cases[] = {{"fire", fire, 5, 0.5f, 6, 1, colour, {0.1f, 0.2f, 0.3f}},
                 {"water", {6, 50, 0.5f, colour, 11, 12, 13, 14}, 0, 0, 6, 0.5f, colour, {12, 13, 11}},
                 {"smoke", {5, 10, 6, 50, 0.5f, colour, 11, 12}, 5, 0.5f, 6, 0.5f, colour, {0, 11, 12}},
                 {"splash", {5, 10, 6, 50, 0.5f, colour, 11, 12, 13}, 5, 0.5f, 6, 0.5f, colour, {13, 12, 11}},
                 {"rain", {9, 10, 0.5f, colour, 4, 12}, 0.25f, 0, 0, 0.5f, colour, {4, 9, 0}},
                 {"foam", {5, 10, 6, 50, 0.5f}, 5, 0.5f, 6, 0.5f, kZeroVector, kZeroVector}};
    Vor_MatrixChannel& frame = Matrix(kIdentityMatrix);
    // Each round adds one static emitter, so i serves both as the type and as the emitter's index.
    for (int i = 0; const auto& c : cases) {
        SCOPED_TRACE(c.type);
        std::vector<LinkValue> links = EmitterLinks(c.links);
        EXPECT_EQ(Run(std::string("emitters :: static :: add :: ") + c.type, links), kUnchanged);
        // The dynamic foam mode has no link for a matrix, so none is passed, and the lookup by
        // matrix below does not find the id 7.
        if (i != PT_FOAM)
            links.emplace_back(&frame);
        Run(std::string("emitters :: dynamic :: add :: ") + c.type, links);

        const POINTEMITTERPARAMS p = Params(i);
        EXPECT_EQ(p.particleType, i);
        EXPECT_THAT((std::array{p.life, p.lifeSpread, p.rotation, p.opacity, p.size, p.sizeSpread, p.emitInterval,
                                p.fadeOutRate, p.extraValue}),
                    Pointwise(FloatEq(), {c.life, c.lifeSpread, c.rotation, c.opacity, 4.0f, 1.0f, 0.1f, 0.5f, 1.0f}));
        EXPECT_EQ(p.colour, c.colour);
        EXPECT_EQ(V(p.typeParam0, p.typeParam1, p.typeParam2), c.typeParams);
        EXPECT_EQ(Params(i, ET_DYNAMIC, frame.GetMatrixPointer()).customId, i == PT_FOAM ? 0 : 7);
        ++i;
    }
}

TEST_F(EmitterTest, TheTimesAndSpreadsComeFromTheirLinks)
{
    // Fade times become rates, 1 / 2 and 1 / 4, while the active time stays 3. A frequency of 5 is
    // an interval of 0.2, and 50 percent of it is 0.1. The amount of 6.9 is cut to 6.
    Run("emitters :: static :: add :: foam",
        {7, 2, 3, 4, 5, 50, 6.9f, V(1, 2, 3), V(4, 5, 6), V(7, 8, 9), V(10, 11, 12), 1, 0, 1, 0});
    const POINTEMITTERPARAMS p = Params();
    EXPECT_THAT((std::array{p.fadeInRate, p.activeTime, p.fadeOutRate, p.emitIntervalSpread}),
                Pointwise(FloatEq(), {0.5f, 3.0f, 0.25f, 0.1f}));
    EXPECT_THAT((std::array{p.position, p.spread, p.velocity, p.velocitySpread}),
                ElementsAre(V(1, 2, 3), V(4, 5, 6), V(7, 8, 9), V(10, 11, 12)));
    EXPECT_EQ(p.amount, 6u);
}

TEST_F(EmitterTest, ABadLinkAddsNothingAndSaysNothing)
{
    // These modes log nothing on a bad link, so the absence of the emitter is the only sign.
    const std::pair<int, LinkValue> cases[] = {{4, -1},  {5, NoLink()}, {6, 0},   {6, 1e9f}, {9, NoLink()}, {11, 0},
                                               {12, -1}, {13, NAN},     {16, -1}, {17, -1},  {19, NoLink()}};
    for (const auto& [link, value] : cases) {
        std::vector<LinkValue> links = EmitterLinks(fire);
        links[link] = value;
        Run("emitters :: static :: add :: fire", links);
        EXPECT_EQ(Params().state, ES_DEAD) << link;
    }
    EXPECT_EQ(TakeErrorLog(), "");
}

TEST_F(EmitterTest, ADynamicEmitterFollowsItsOwnMatrix)
{
    // The position is stored in the matrix's own space. (1, 2, 3) less the translation is (-4, 2,
    // 2), and the rows turn a local (x, y, z) into (2z, 2y, -2x), which gives (-1, 1, -2).
    Vor_MatrixChannel& frame = Matrix(MatrixFromRows({0, 0, -2}, {0, 2, 0}, {2, 0, 0}, {5, 0, 1}));
    std::vector<LinkValue> links = EmitterLinks(fire);
    links.emplace_back(&frame);
    Run("emitters :: dynamic :: add :: fire", links);
    EXPECT_THAT(Params(0, ET_DYNAMIC, frame.GetMatrixPointer()).localPosition, IsNear(-1, 1, -2));

    frame.SetMatrix(MatrixFromRows({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {10, 0, 0}));
    // The link holds an equal matrix but not the same object, so the emitter does not respond.
    // Emitters are matched by the matrix's address, not by its content.
    Run("emitters :: dynamic :: update", {0.1f, frame.GetMatrix()});
    Run("emitters :: static :: update", {0.1f});
    EXPECT_THAT(Living(PT_FIRE), IsEmpty());
    Run("emitters :: dynamic :: update", {0.1f, &frame});
    ASSERT_EQ(Living(PT_FIRE).size(), 2u);
    // The local (-1, 1, -2) moved by 10 gives (9, 1, -2), and the fire is raised by 0.2 of its
    // size.
    EXPECT_THAT(Slot(PT_FIRE).position, IsNear(9, 1 + 0.2f * Slot(PT_FIRE).size, -2));
}

TEST_F(EmitterTest, RemovalStartsAFadeOfTheGivenLength)
{
    // The emitter added with id 0 is the one that answers to id 1 below.
    for (const int id : {0, 2, 3, 4})
        Run("emitters :: static :: add :: fire", EmitterLinks(fire, id));
    Run("emitters :: static :: update", {0.1f});
    // The emitters lie exactly 2 from this centre, which does not count as inside; the radius of
    // 2.1 further down reaches them.
    Run("emitters :: static :: remove [sphere]", {1, V(1, 2, 5), 2});
    Run("emitters :: dynamic :: remove [id]", {1, -1});
    // The first link stretches the emitter's own fade-out: a rate of 0.5 divided by 4 is 0.125,
    // which leaves 0.875 after one unit. A 0 keeps the rate of 0.5, and with -1 the emitter is
    // gone after the update. The id 2.9 is cut to 2.
    Run("emitters :: static :: remove [id]", {4, 1});
    Run("emitters :: static :: remove [id]", {-1, 2.9f});
    Run("emitters :: static :: remove [id]", {0, 3});
    Run("emitters :: static :: update", {1});
    EXPECT_THAT((std::array{Params(0).fade, Params(2).fade, Params(3).fade}), ElementsAre(0.875f, 0.5f, 1));
    EXPECT_EQ(Params(1).state, ES_DEAD);

    // Without the first link the stretch is 2, also for an emitter that is already fading: 0.125
    // becomes 0.0625 and 0.5 becomes 0.25.
    Run("emitters :: static :: remove [sphere]", {NoLink(), V(1, 2, 5), 2.1f});
    EXPECT_EQ(Params(3).state, ES_FADINGOUT);
    Run("emitters :: static :: remove [id]", {2, -1});
    EXPECT_THAT((std::array{Params(0).fadeOutRate, Params(3).fadeOutRate}), ElementsAre(0.0625f, 0.25f));
}

TEST_F(EmitterTest, EachBufferGrowsToItsMaxAndSurvivesBeingCut)
{
    for (const eEMITTERTYPE type : {ET_DYNAMIC, ET_STATIC}) {
        const std::string family = type == ET_STATIC ? "emitters :: static :: " : "emitters :: dynamic :: ";
        Run(family + "buffer data :: set", {NoLink(), 502, 3, 4, 5, 6});
        for (int id = 1; id <= 502; ++id)
            ASSERT_EQ(manager.Ext_AddEmitterFromParams(type, {.customId = id}, nullptr), 0);
        EXPECT_EQ(manager.Ext_AddEmitterFromParams(type, {}, nullptr), 1);
        // The static family is updated in both passes, so the count read back below is 502 for it
        // and 0 for the dynamic one.
        Run("emitters :: static :: update", {0});
        // A size of 0 does not clear the buffer, as id 2 is still there afterwards. The cut to 2
        // keeps the first two emitters, and the next add grows the buffer again and takes index 2.
        Run(family + "resize buffer", {0});
        Run(family + "resize buffer", {2});
        EXPECT_EQ(manager.Ext_AddEmitterFromParams(type, {.position = {9, 0, 0}, .customId = 9}, nullptr), 0);
        EXPECT_THAT((std::array{Params(1, type).customId, Params(2, type).customId}), ElementsAre(2, 9));

        CommandChannel& get = Make(family + "buffer data :: get", {NoLink(), 0, 0, 0, 0, 0, 0, 0, -1});
        get.CallChannel();
        EXPECT_THAT(LinkedFloats(get, 1, 8), ElementsAre(502, 3, 4, 5, 6, 6, type == ET_STATIC ? 502 : 0, -1));

        Run(family + "remove [id]", {1, 2});
        Run(family + "remove [sphere]", {1, V(9, 0, 0), 1});
        EXPECT_THAT((std::array{Params(0, type).state, Params(1, type).state, Params(2, type).state}),
                    ElementsAre(Ne(ES_FADINGOUT), ES_FADINGOUT, ES_FADINGOUT));
    }
}

TEST_F(EmitterTest, TheExchangeModesCarryEmittersInAndOut)
{
    const auto exchange = [this](const char* mode, const std::vector<LinkValue>& links = {}) -> auto&
    {
        return static_cast<Vor_ParticleManagerCommand&>(Make(mode, links));
    };
    auto& stationary = exchange("Emitters Data Exchange [static]");
    auto& moving = exchange("Emitters Data Exchange [dynamic]", {kIdentityMatrix});
    auto& another = exchange("Emitters Data Exchange [dynamic]", {kIdentityMatrix});
    POINTEMITTERPARAMS params{.customId = 5}, out;
    EXPECT_EQ(moving.Ext_AddEmitterFromParams(params), 0);
    // Braces evaluate from left to right, so out.customId is read last and shows that no call
    // filled it in. The codes are 0 for no emitter there, 4 for one that belongs to another
    // matrix, 3 and -1 for an index past either end, -3 for a mode that does not exchange, and -4
    // for a dynamic one without a matrix.
    EXPECT_THAT(
        (std::array{stationary.Ext_GetEmitterParams(0, out), another.Ext_GetEmitterParams(0, out),
                    moving.Ext_GetEmitterParams(500, out), moving.Ext_GetEmitterParams(-1, out),
                    exchange("particles :: kill").Ext_GetEmitterParams(0, out),
                    exchange("Emitters Data Exchange [dynamic]").Ext_AddEmitterFromParams(params), out.customId}),
        ElementsAre(0, 4, 3, -1, -3, -4, 0));
    // A 1 means found, and what was read from one family can be added to the other as it is.
    EXPECT_EQ(moving.Ext_GetEmitterParams(0, out), 1);
    EXPECT_EQ(stationary.Ext_AddEmitterFromParams(out), 0);
    EXPECT_EQ(Params().customId, 5);

    // The command outlives the manager and then reports -2.
    GetProject().Destroy(manager);
    EXPECT_EQ(stationary.Ext_AddEmitterFromParams(params), -2);
}

TEST_F(EmitterTest, EachTypesDummiesHaveAColourOfTheirOwnUntilTheProjectGivesThemOne)
{
    for (const ePARTICLETYPE type : kParticleTypes)
        manager.Ext_EmittersAddNew(ET_STATIC, {.particleType = type, .life = 1, .size = 1});
    // The renderer is shared by the whole process, so spheres left from before must go first.
    CDebugRenderer::Instance().Release();
    Run("emitters :: dummies :: render", {1, 1, 1, 1, 1, 1});
    std::vector<V> colours;
    for (const MESHPRIMITIVE& sphere : CDebugRenderer::Instance().AtContainer(0, 0)->Spheres())
        colours.emplace_back(sphere.r, sphere.g, sphere.b);
    EXPECT_THAT(colours, ElementsAre(V(0.7f, 0, 0), V(0, 0.7f, 0.7f), V(0.7f, 0.7f, 0.7f), V(0.7f, 0.7f, 0),
                                     V(0, 0, 0.7f), V(0.3f, 0.3f, 0.3f)));
}

TEST_F(EmitterTest, DummiesShowTheEmittersOfTheChosenTypes)
{
    for (const ePARTICLETYPE type : {PT_FIRE, PT_SMOKE, PT_WATER})
        manager.Ext_EmittersAddNew(ET_STATIC, {.particleType = type,
                                               .position = {type == PT_FIRE ? -10.0f : 10.0f, 0, 50},
                                               .spread = {3, 0, 4},
                                               .life = 1.5f,
                                               .size = 5});
    const V blue(0, 0, 1), green(0, 1, 0);
    Run("emitters :: dummies :: set colors", {blue, 1, blue, 0, green});
    // A colour with a negative part is refused, and the fire keeps the one it had.
    Run("emitters :: dummies :: set colors", {V(-1, 1, 1)});
    CDebugRenderer& renderer = CDebugRenderer::Instance();
    renderer.Release();
    Run("emitters :: dummies :: render", {1, 0, 1});

    D3DXMATRIX projection;
    device->SetTransform(D3DTS_PROJECTION, D3DXMatrixOrthoLH(&projection, 64, 48, 1, 100));
    renderer.OnRestore(device);
    const Frame frame(device, [&] { renderer.Render(0, device, 1); });
    renderer.Release();
    const PixelArea flame = frame.InHue(0xFF0000), smoke = frame.InHue(0x00FF00);
    // The view is 64 units wide and each unit covers ten pixels, so the fire at -10 is centred on
    // 320 - 100 = 220. The widths of 120 and 40 are 12 and 4 units.
    EXPECT_NEAR(flame.CentreX(), 220, 2);
    EXPECT_NEAR(flame.right - flame.left, 120, 6);
    EXPECT_NEAR(smoke.right - smoke.left, 40, 3);
    EXPECT_EQ(frame.InHue(0x0000FF).count, 0);
}

} // namespace

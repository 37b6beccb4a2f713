/*
 * Drives the particle manager, its type selector and its command channel the way a host does: a
 * mode is chosen by name, its links are filled in order, the channel is called, and the result,
 * the logs or the manager's particle buffers are compared. Tests on the plain fixture open a
 * device themselves where they need one, because they also look at the manager before it has one
 * and after a reset. Result codes tell failures apart: in the modes that report them, 5 stands for
 * a link that is not there and 6 for a value out of range, while several modes leave the result
 * untouched.
 */
#include "host/SavedBlocks.h"
#include "tests/particles/ParticleTest.h"

using namespace testing;

namespace {

using PluginsTest = ParticleTest;

// A link is addressed by its place in the finished list. The common links take 0 to 6, so a type's
// own links start at 7. The numbers from 11 up differ within a burst, so a value that lands in the
// wrong particle field shows.
class CommandTest : public ParticleDeviceTest {
protected:
    /// The links of an emission of one particle of size 4, without spreads, then `more`.
    static std::vector<LinkValue> BurstLinks(const std::vector<LinkValue>& more)
    {
        // By position: amount, position, position spread, velocity, velocity spread, size, size
        // spread. With spreads of 0 the particle's values are exact whatever numbers are drawn.
        std::vector<LinkValue> links = {1, V(1, 2, 3), kZeroVector, V(0, -1, 0), kZeroVector, 4, 0};
        links.insert(links.end(), more.begin(), more.end());
        return links;
    }

    const V colour{1, 0.5f, 0};
    // The layout after link 6 differs by type. Fire has its life at 7, opacity at 11 and colour at
    // 12; water has no life links, so its opacity is at 9 and its colour at 11; rain has its width
    // factor at 7. Tests that replace a link by index depend on this.
    const std::map<std::string, std::vector<LinkValue>> bursts = {
        {"fire", BurstLinks({5, 0, 6, 0, 0.5f, colour, V(11, 12, 13)})},
        {"water", BurstLinks({6, 0, 0.5f, 1, colour, 11, 12, 13, 14})},
        {"smoke", BurstLinks({5, 0, 6, 0, 0.5f, 1, colour, 11, 12})},
        {"splash", BurstLinks({5, 0, 6, 0, 0.5f, colour, 11, 12, 13})},
        {"rain", BurstLinks({9, 0, 0.5f, 1, colour, 5, 6})},
        {"foam", BurstLinks({5, 0, 6, 0, 0.5f, colour})}};
};

TEST_F(PluginsTest, AllThreeDescribeThemselves)
{
    // The manager carries its own GUID in both type fields, while the selector and the command
    // have the float channel's GUID in the second, as channels that deliver a number.
    const GUID managerType = MakeGuid("6BE2854D-2DF4-464F-9084-74976A9F139C"), value = Vor_FloatChannel::kId.guid;
    auto& selector = Add<Vor_ParticleType>();
    CommandChannel& command = Command<Vor_ParticleManagerCommand>("particles :: behavior params :: set");
    EXPECT_THAT(manager.GetChannelType(),
                FieldsAre(StrEq("quon_ParticleManager"), managerType, managerType, _, 9, 1, 0));
    EXPECT_THAT(
        selector.GetChannelType(),
        FieldsAre(StrEq("quon_ParticleType"), MakeGuid("0950174F-2EE9-4A92-A039-E33A9CFAE14A"), value, _, 9, 0, 0));
    EXPECT_THAT(command.GetChannelType(),
                FieldsAre(StrEq("quon_ParticleManagerCommand"), MakeGuid("BC7575AA-9655-49FB-A67C-D0842BE99718"), value,
                          _, 9, 0, 0));
    EXPECT_THAT(Project::DependenciesOf(manager), ElementsAre(managerType));
    EXPECT_THAT(Project::DependenciesOf(selector), ElementsAre(value));
    EXPECT_THAT(Project::DependenciesOf(command), ElementsAre(managerType, value));

    EXPECT_STREQ(command.GetChannelName(), "PMC_ParticlesBehaviorParamsSet");
    EXPECT_EQ(
        SummarizeLinks(command),
        "quon_ParticleType particle type; Value global force ratio xz; "
        "Value global force ratio y [up-acc for fire and smoke]; out Value temp phase for envelope sampling; "
        "Value size envelope resolution; Value size envelope; Value alpha envelope resolution; Value alpha envelope");
    std::vector<std::size_t> linkCounts;
    // Mode records count from 1 up to and including CCI_GetModes(). Selecting a mode changes the
    // command's links, so a single command can be walked through them.
    for (unsigned record = 1; record <= command.CCI_GetModes(); ++record) {
        command.CCI_SetMode(command.GetModeDesc(record));
        linkCounts.push_back(Project::LinksOf(command).size());
    }
    // Adding or dropping a mode shifts this list. The run 14, 16, 16, 16, 14, 13 matches the
    // bursts: seven common links plus the type's own, so 7 + 7 for fire and 7 + 6 for foam.
    // Emitter modes have 13 common links, which gives 20, 21, 21, 22, 19, 18 for the static ones;
    // the dynamic ones take a matrix as well, except foam, which stays at 18.
    EXPECT_THAT(linkCounts,
                ElementsAreArray({0,  1,  14, 24, 6, 6, 10, 14, 16, 16, 16, 14, 13, 9, 6,  4, 8, 2, 2,  2,  2,  2,
                                  1,  12, 6,  1,  2, 3, 20, 21, 21, 22, 19, 18, 1,  9, 6,  2, 2, 3, 21, 22, 22, 23,
                                  20, 18, 1,  9,  6, 2, 1,  1,  2,  2,  3,  2,  2,  2, 18, 3, 1, 6, 2,  2,  2}));
    command.CCI_SetMode("particles :: update");
    // Update has two common links and then a pair of switches for each of the six types, 14 in
    // all, with foam's pair last.
    EXPECT_THAT(SummarizeLinks(command), EndsWith("Value update foam?; Value test collisions for foam?"));
}

TEST_F(PluginsTest, TheSelectorSavesItsTypeBetweenTheEngineBlocks)
{
    auto& selector = Add<Vor_ParticleType>();
    // Without a mode the selector reads -1; with one it reads the index of the type.
    EXPECT_EQ(selector.GetFloat(), -1);
    selector.CCI_SetMode("splash");
    EXPECT_EQ(selector.GetFloat(), 3);
    EXPECT_STREQ(selector.GetChannelName(), "TYPE_splash");
    Hx4FileSaver saver;
    ASSERT_TRUE(selector.SaveChannel(saver));
    std::vector<SavedBlock> blocks = saver.GetBlocks();
    // The type has a block of its own, a little-endian integer of four bytes, apart from the
    // mode's name. The braces build the string from single chars, which keeps its zero bytes.
    ASSERT_THAT(blocks, ElementsAre(_, SavedBlock{"PTYP", {3, 0, 0, 0}}, blocks[0], SavedBlock{"MODE", "splash"}));

    // Only the PTYP bytes change and MODE still says splash, so a 6 proves that the type comes
    // from the number and not from the name. 7 and -1 are outside the six types and five bytes are
    // the wrong length; each of these loads as 6, one past the last valid index.
    const std::pair<std::string, int> cases[] = {
        {{3, 0, 0, 0}, 3}, {{7, 0, 0, 0}, 6}, {"\xFF\xFF\xFF\xFF", 6}, {{3, 0, 0, 0, 0}, 6}};
    for (const auto& [bytes, type] : cases) {
        blocks[1].bytes = bytes;
        Hx4FileLoader loader(blocks);
        auto& loaded = Add<Vor_ParticleType>();
        ASSERT_TRUE(loaded.LoadChannel(loader, &GetProject()));
        EXPECT_EQ(loaded.GetParticleType(), type);
        EXPECT_EQ(loaded.GetFloat(), static_cast<float>(type));
    }
}

TEST_F(PluginsTest, TheManagerLogsEachStepOfPreparingLosingAndRegainingItsDevice)
{
    WindowDevice& device = OpenDevice(64, 64);
    // Taking the log empties it, so lines written while the device opened do not mix with those of
    // Init.
    TakeQuickLog();
    ASSERT_EQ(manager.Init(), 0);
    std::vector<std::string> preparing = {"EPM_NormalParticles::Init()..."};
    for (const char* type : kParticleNames)
        preparing.insert(preparing.end(),
                         {"EPM:NP::ParticlesResizeBuffer()...",
                          "EPM::NP::ParticlesResizeBuffer()." + std::string(type) + ".[500->500]",
                          "EPM:NP::ParticlesResizeBuffer().Copied[0]", "EPM:NP::ParticlesResizeBuffer().OK"});
    // Kept apart because the same lines are expected twice: at the end of Init, and alone when
    // RestoreObjects is called after a reset.
    const std::vector<std::string> restoring = {"Vor_ParticleManager::RestoreObjects()...",
                                                "EPM_NormalParticles::OnRestore()...",
                                                "EPM_NormalParticles::OnRestore().OK",
                                                "EPM_SimpleParticles::OnRestore()...",
                                                "EPM_SimpleParticles::OnRestore().OK",
                                                "EPM_Effect::OnRestore()...",
                                                "EPM_Effect::OnRestore().OK",
                                                "Vor_ParticleManager::RestoreObjects().OK"};
    preparing.insert(preparing.end(),
                     {"EPM_NormalParticles::Init().BuffersResized",
                      "EPM_NormalParticles::Init().EnvelopeSamplersCreated", "EPM_NormalParticles::Init().OK"});
    preparing.insert(preparing.end(), restoring.begin(), restoring.end());
    EXPECT_THAT(TakeQuickLog(), ElementsAreArray(preparing));

    // A reset only makes the manager let go of its device objects. Nothing is restored until
    // RestoreObjects is called.
    ASSERT_HRESULT_SUCCEEDED(device.Reset());
    EXPECT_THAT(TakeQuickLog(),
                ElementsAre("Vor_ParticleManager::InvalidateDeviceObjects()", "EPM_NormalParticles::OnDeviceLost()",
                            "EPM_SimpleParticles::OnDeviceLost()", "EPM_Effect::OnDeviceLost()"));
    ASSERT_EQ(manager.RestoreObjects(), 0);
    EXPECT_THAT(TakeQuickLog(), ElementsAreArray(restoring));

    // The arcade fires keep nothing on the device, and only say so.
    manager.EPM_ArcadeFires::OnDeviceLost();
    // RestoreObjects does not reach this part, as its lines above show, so it is called by its
    // qualified name.
    EXPECT_EQ(manager.EPM_ArcadeFires::OnRestore(device.GetDevice()), 0);
    EXPECT_THAT(TakeQuickLog(), ElementsAre("EPM_ArcadeFires::OnDeviceLost()", "EPM_ArcadeFires::OnRestore()...",
                                            "EPM_ArcadeFires::OnRestore().OK"));
    EXPECT_EQ(TakeErrorLog(), "");
}

TEST_F(PluginsTest, AnEvaluationThatPreparesTheManagerDoesNothingElse)
{
    CommandChannel& tick = Command<Vor_ParticleManagerCommand>("simple particles :: update current stamp", {1});
    // The stamp is static and outlives a manager, so a value left by another test would spoil the
    // count below.
    EPM_SimpleParticles::SetCurrStamp(0);
    // Without a device the command cannot prepare the manager.
    tick.CallChannel();
    EXPECT_FALSE(manager.IsInitialized());
    WindowDevice& device = OpenDevice(64, 64);
    // Evaluating the manager's own channel does not prepare it even with a device open; the next
    // command does.
    manager.CallChannel();
    EXPECT_FALSE(manager.IsInitialized());
    tick.CallChannel();
    EXPECT_EQ(manager.AtSPB(2)->GetSize(), 2000u);
    tick.CallChannel();

    ASSERT_HRESULT_SUCCEEDED(device.Reset());
    // After a reset the manager is still initialized but no longer restored. The first of the next
    // two calls is therefore spent on restoring and only the second counts: of five calls so far,
    // two have advanced the stamp.
    EXPECT_THAT((std::array{manager.IsInitialized(), manager.IsRestored()}), ElementsAre(1, 0));
    tick.CallChannel();
    tick.CallChannel();
    EXPECT_EQ(EPM_SimpleParticles::GetCurrStamp(), 2);

    manager.Deinitialize();
    // With two managers in the project it is the first that ends up initialized, although the
    // second is the one evaluated.
    auto& second = Add<Vor_ParticleManager>();
    second.CallChannel();
    EXPECT_THAT((std::array{manager.IsInitialized(), second.IsInitialized()}), ElementsAre(1, 0));
    GetProject().Destroy(manager);
    GetProject().Destroy(second);
    // With both managers gone the command can still be called and reports 4.
    tick.CallChannel();
    EXPECT_EQ(tick.GetFloat(), 4);
}

TEST_F(CommandTest, EachEmissionReadsItsOwnLinks)
{
    // Indexed by type. A life of 5 is stored as 1 / 5 = 0.2; water has no life and gets 0, while
    // rain stores its 5 there as it is. Type parameters do not follow link order: water's 11, 12,
    // 13 arrive as 12, 13, 11, splash's are reversed, and rain has its size 4 and width factor 9
    // in the first two.
    const struct {
        float inverseLife, collides, waterUnits;
        V typeParams;
        std::size_t draws;
    } expected[] = {{0.2f, 0, 0, {11, 12, 13}, 9}, {0, 1, 14, {12, 13, 11}, 8}, {0.2f, 1, 0, {0, 11, 12}, 9},
                    {0.2f, 0, 0, {13, 12, 11}, 9}, {5, 1, 0, {4, 9, 0}, 9},     {0.2f, 0, 0, {0, 0, 0}, 9}};
    for (const ePARTICLETYPE type : kParticleTypes) {
        const std::string name = kParticleNames[type];
        SCOPED_TRACE(name);
        // Made anew for each type, so the count covers this emission alone. Spreads of 0 still use
        // up numbers: three for the position, three for the velocity and three more make nine,
        // while water, without a life, takes eight.
        const Draws draws;
        EXPECT_EQ(Run("particles :: emit :: " + name, bursts.at(name)), 0);
        const auto& e = expected[type];
        const NORMALPARTICLE p = Living(type).at(0);
        EXPECT_THAT((std::array{p.size, p.rotationSpeed, p.opacity, p.inverseLife, p.collides, p.waterUnits}),
                    Pointwise(FloatEq(), {4.0f, 6.0f, 0.5f, e.inverseLife, e.collides, e.waterUnits}));
        EXPECT_EQ(V(p.typeParam0, p.typeParam1, p.typeParam2), e.typeParams);
        EXPECT_EQ(p.colour, colour);
        EXPECT_TRUE(draws.Taken(e.draws));
    }

    // Some links are optional. A splash without its last two gets -1 in both parameters, and
    // without rotation links its rotation speed is 0. Rain without its collision switch and its
    // last two links does not collide and has an inverse life of 0.
    Run("particles :: emit :: splash", BurstLinks({5, 0, NoLink(), NoLink(), 1, colour, 11}));
    Run("particles :: emit :: rain", BurstLinks({9, 0, 1, NoLink(), colour}));
    // Slot 1, because the loop above left its particle in slot 0.
    const NORMALPARTICLE &splash = Slot(PT_SPLASH, 1), &drop = Slot(PT_RAIN, 1);
    EXPECT_THAT((std::array{splash.typeParam0, splash.typeParam1, splash.rotationSpeed}), ElementsAre(-1, -1, 0));
    EXPECT_THAT((std::array{drop.size, drop.collides, drop.inverseLife}), ElementsAre(4, 0, 0));
}

TEST_F(CommandTest, AnEmissionDrawsItsNumbersInOrder)
{
    const Draws draws;
    // The amount of 2.9 is cut to 2. A vector spread goes either way, so 10 with 1 gives 9 to 11;
    // spreads of size and life are percentages, so 4 with 50 gives 2 to 6 and 10 with 20 gives 8
    // to 12.
    Run("particles :: emit :: foam",
        {2.9f, V(10, 20, 30), V(1, 2, 3), V(1, 1, 1), V(1, 2, 3), 4, 50, 10, 20, 0, 3, 1, colour});
    ASSERT_EQ(Living(PT_FOAM).size(), 2u);
    const NORMALPARTICLE& p = Slot(PT_FOAM);
    EXPECT_THAT(p.position, IsNear(draws(0, 9, 11), draws(1, 18, 22), draws(2, 27, 33)));
    EXPECT_THAT(p.velocity, IsNear(draws(3, 0, 2), draws(4, -1, 3), draws(5, -2, 4)));
    // The rotation speed takes a tenth number here because its spread is 3; with a spread of 0
    // foam took only nine.
    EXPECT_THAT(V(p.size, 1 / p.inverseLife, p.rotationSpeed),
                IsNear(draws(6, 2, 6), draws(7, 8, 12), draws(9, -3, 3)));

    Run("particles :: emit :: rain",
        {1, kZeroVector, kZeroVector, kZeroVector, kZeroVector, 4, 50, 10, 20, 1, 0, colour});
    const NORMALPARTICLE& drop = Slot(PT_RAIN);
    // Two foam particles used 20 numbers and the rain's position and velocity six, so its size is
    // at 26. Numbers 26 and 28 both vary the link of 4 by 50 percent, so the two fields may
    // differ.
    EXPECT_THAT(V(drop.size, drop.typeParam1, drop.typeParam0),
                IsNear(draws(26, 2, 6), draws(27, 8, 12), draws(28, 2, 6)));

    // Fire is placed off the given height of 10 by an amount that depends on its upward speed: 9.9
    // at rest and 0.15 less per unit, so 9.6 at 2 and 10.2 at -2.
    for (const auto& [lift, height] : {std::pair{2.0f, 9.6f}, {0.0f, 9.9f}, {-2.0f, 10.2f}}) {
        Run("particles :: emit :: fire",
            {1, V(0, 10, 0), kZeroVector, V(0, lift, 0), kZeroVector, 1, 0, 5, 0, 0, 0, 1, colour, colour});
        EXPECT_FLOAT_EQ(Living(PT_FIRE).back().position.y, height);
    }
}

TEST_F(CommandTest, AnEmissionNamesTheFirstLinkAtFault)
{
    const NoLink none;
    // Each case spoils one link of an otherwise valid burst. The index must be read with the type:
    // link 7 is the life of a fire but the width factor of rain.
    const struct {
        std::string type;
        int link;
        LinkValue value;
        std::string line;
    } cases[] = {{"fire", 0, none, "PMC::CallEmitParticles().NoAmount"},
                 {"fire", 0, 100.5f, "PMC::CallEmitParticles().InvalidAmount"},
                 {"fire", 0, NAN, "PMC::CallEmitParticles().InvalidAmount"},
                 {"fire", 1, none, "PMC::CallEmitParticles().NoPosition"},
                 {"fire", 2, none, "PMC::CallEmitParticles().NoPositionSpread"},
                 {"fire", 3, none, "PMC::CallEmitParticles().NoVelocity"},
                 {"fire", 4, none, "PMC::CallEmitParticles().NoVelocitySpread"},
                 {"fire", 5, none, "PMC::CallEmitParticles().No[Size/Length]"},
                 {"fire", 5, 0, "PMC::CallEmitParticles().Invalid[Size/Length]"},
                 {"fire", 6, none, "PMC::CallEmitParticles().NoSizeSpread"},
                 {"fire", 6, -1, "PMC::CallEmitParticles().InvalidSizeSpread"},
                 {"fire", 7, none, "PMC::CallEmitParticles().NoLifeTime"},
                 {"fire", 7, 0, "PMC::CallEmitParticles().InvalidLifeTime"},
                 {"fire", 8, none, "PMC::CallEmitParticles().NoLifeTimeSpread"},
                 {"fire", 8, -1, "PMC::CallEmitParticles().InvalidLifeTimeSpread"},
                 {"fire", 11, none, "PMC::CallEmitParticles().NoOpacityFactor"},
                 {"fire", 11, 0, "PMC::CallEmitParticles().InvalidOpacityFactor"},
                 {"fire", 12, none, "PMC::CallEmitParticles().NoColor"},
                 {"fire", 13, V(0, 0, -1), "PMC::CallEmitParticles().InvalidColor"},
                 {"water", 12, none, "PMC::CallEmitParticles().NoLifevTimeAfterSplash"},
                 {"water", 13, none, "PMC::CallEmitParticles().NoDesiredSize"},
                 {"water", 14, none, "PMC::CallEmitParticles().NoGrowFactor"},
                 {"smoke", 14, none, "PMC::CallEmitParticles().NoStartSize"},
                 {"smoke", 15, none, "PMC::CallEmitParticles().NoVelocityYFriction"},
                 {"splash", 13, none, "PMC::CallEmitParticles().NoFriction"},
                 {"rain", 7, none, "PMC::CallEmitParticles().NoWidthFactor"},
                 {"rain", 7, 0, "PMC::CallEmitParticles().InvalidWidthFactor"},
                 {"rain", 8, none, "PMC::CallEmitParticles().NoWidthFactorSpread"},
                 {"rain", 8, -1, "PMC::CallEmitParticles().InvalidWidthFactorSpread"}};
    for (const auto& c : cases) {
        std::vector<LinkValue> links = bursts.at(c.type);
        links[c.link] = c.value;
        EXPECT_EQ(Run("particles :: emit :: " + c.type, links), std::holds_alternative<NoLink>(c.value) ? 5 : 6);
        EXPECT_THAT(TakeQuickLog(), ElementsAre(c.line));
        // A failed emission writes a single line, and the error log adds the line ending.
        EXPECT_EQ(TakeErrorLog(), c.line + "\r\n");
    }
    // No refused emission left a particle behind, even where the fault came in one of the last
    // links.
    EXPECT_THAT(Living(PT_FIRE), IsEmpty());

    // With the maximum at 500 and as many particles alive the buffer cannot take another, so a
    // correct emission returns 4.
    Run("particles :: buffer data :: set", {Type("fire"), 500, 0, 0, 0, 1});
    Fill(PT_FIRE, 500);
    EXPECT_EQ(Run("particles :: emit :: fire", bursts.at("fire")), 4);
}

TEST_F(CommandTest, MissingAndSenselessLinksGiveTheirCodes)
{
    const char* render = "particles :: sort and render [SS_DIRTY]";
    const NoLink none;
    const D3DXMATRIX camera = kIdentityMatrix;
    // A selector that never had a mode stands for a type that is not valid.
    Hx4_Channel *undefined = &Add<Vor_ParticleType>(), *rain = Type("rain"), *floor = &Floor();
    // A full set of 18 links for a simple emission, with the type, the amount and the last link
    // left to the cases.
    const auto simple = [&](float type, float amount, const LinkValue& last) {
        const V v = kZeroVector;
        return std::vector<LinkValue>{type, amount, v, v, v, v, v, v, 1, 0, 1, 0, v, v, 1, 0, 0, last};
    };
    // kUnchanged marks calls that do not write a result, be it on success, as when a maximum life
    // is set, or on failure, as when the buffer data mode meets an undefined type. The render rows
    // show that links are checked in turn: 0.5 passes and the missing next link gives 5, while 1
    // is refused at once with 6.
    const std::tuple<const char*, std::vector<LinkValue>, float> cases[] = {
        {render, {}, 5},
        {render, {1}, 6},
        {render, {-0.5f}, 6},
        {render, {0.5f}, 5},
        {render, {0, camera, 1, -1}, 6},
        {render, {0, camera, 1, 1}, 5},
        {render, {0, camera, 1, 1, NAN}, 6},
        {render, {0, camera, 0, 0, 0}, 0},
        {"particles :: resize buffer", {none, -1, 0}, 0},
        {"particles :: resize buffer", {0.5f}, 3},
        {"particles :: resize buffer", {1e9f}, 2},
        {"particles :: resize buffer", {INFINITY}, 6},
        {"particles :: buffer data :: get", {undefined, 0}, kUnchanged},
        {"particles :: behavior params :: set", {undefined, 1, 1}, kUnchanged},
        {"particles :: life time max :: get", {rain}, 5},
        {"particles :: life time max :: get", {undefined, 0}, 6},
        {"particles :: life time max :: set", {none, 1}, 5},
        {"particles :: life time max :: set", {rain, 1}, kUnchanged},
        {"particles :: kill plane level :: set", {rain}, 5},
        {"particles :: kill plane level :: set", {undefined, 1}, 6},
        {"particles :: kill plane level :: set", {rain, 1}, 0},
        {"effect :: constants :: set float", {none, 1}, 5},
        {"effect :: constants :: set float", {"x", 1}, kUnchanged},
        {"effect :: constants :: set vector", {"x", kZeroVector}, 5},
        {"effect :: constants :: set matrix", {"x"}, 5},
        {"effect :: constants :: set texture", {"x"}, kUnchanged},
        {"simple particles :: buffer set size", {0}, 5},
        {"simple particles :: buffer set size", {3, 10}, 6},
        {"simple particles :: buffer set size", {0, 0}, 4},
        {"simple particles :: buffer set size", {0, 1e9f}, 4},
        {"simple particles :: emit particles", simple(0, 1, none), 5},
        {"simple particles :: emit particles", simple(-1, 1, 0), 6},
        {"simple particles :: emit particles", simple(0, -1, 0), 6},
        {"simple particles :: emit particles", simple(0, 1e9f, 0), 6},
        {"simple particles :: update current stamp", {}, 5},
        {"colission objects :: register", {rain}, 5},
        {"colission objects :: register", {undefined, floor}, 6},
        {"colission objects :: get colission objects", {rain}, 0},
        {"manager :: get info", {1, 1}, kUnchanged}};
    for (const auto& [mode, links, result] : cases)
        EXPECT_EQ(Run(mode, links), result) << mode << " with " << links.size() << " links";
}

TEST_F(CommandTest, WhatIsSetForATypeCanBeReadBack)
{
    Hx4_Channel* rain = Type("rain");
    // The outputs start at -1, so one that the mode does not write can be told from a written 0.
    const auto get = [&](const char* mode, int count) {
        std::vector<LinkValue> links(1 + count, -1);
        links[0] = rain;
        CommandChannel& command = Make(mode, links);
        command.CallChannel();
        return LinkedFloats(command, 1, count);
    };
    Run("particles :: buffer data :: set", {rain, 900, 1, 2, 3, 4.5f});
    // The single -1 refuses the whole set: the valid numbers beside it are not stored either, and
    // 900, 1, 2, 3 and 4.5 stay.
    Run("particles :: buffer data :: set", {rain, 1, 1, -1, 1, 1});
    // Link 4 is rain, and 70.9 is cut to 70.
    Run("particles :: resize buffer", {0, 0, 0, 0, 70.9f});
    Run("particles :: behavior params :: set", {rain, 2, 3});
    // A missing link leaves the stored value alone, so the 2 stays while the 3 becomes 4.
    Run("particles :: behavior params :: set", {rain, NoLink(), 4});
    Run("particles :: life time max :: set", {rain, 8});
    Run("particles :: kill plane level :: set", {rain, -9});
    Fill(PT_RAIN, 6);
    // Link 10 is the rain's update switch, after the two common links and the pairs of the four
    // types before it.
    Run("particles :: update", {0.1f, NoLink(), 0, 0, 0, 0, 0, 0, 0, 0, -1});
    Slot(PT_RAIN).Kill();
    Run("particles :: update", {0.1f, NoLink(), 0, 0, 0, 0, 0, 0, 0, 0, 1});
    Run("particles :: kill", {0, 0, 0, 0, 0.5f});
    Run("particles :: update", {0.1f, NoLink(), 0, 0, 0, 0, 0, 0, 0, 0, 0.5f});
    EXPECT_THAT(Living(PT_RAIN), IsEmpty());

    // The last two outputs still read 6 and 5 although no rain is alive by now.
    EXPECT_THAT(get("particles :: buffer data :: get", 8), ElementsAre(900, 1, 2, 3, 4.5f, 70, 6, 5));
    EXPECT_THAT(get("particles :: behavior params :: get", 3), ElementsAre(2, 4, 0));
    EXPECT_THAT(get("particles :: life time max :: get", 1), ElementsAre(8));
    EXPECT_THAT(get("particles :: kill plane level :: get", 1), ElementsAre(-9));
}

TEST_F(CommandTest, EnvelopesAreSampledByDrivingThePhase)
{
    Hx4_Channel* phase = &Float();
    // The phase channel also serves as the size envelope, so the envelope returns the phase it is
    // asked for and its samples can be worked out by hand. The alpha envelope is a constant 0.7.
    for (const char* type : kParticleNames)
        Run("particles :: behavior params :: set", {Type(type), 0, 0, phase, 0.25f, phase, 0.5f, 0.7f});
    for (const ePARTICLETYPE type : kParticleTypes) {
        const bool sized = type == PT_FIRE || type == PT_SPLASH;
        // A lookup answers for the middle of its step: with steps of 0.25, 0.3 falls between 0.25
        // and 0.5 and gives 0.375. A type without the envelope answers 0.
        EXPECT_EQ(Data(type).EnvBehaviorSize->Lookup(0.3f), sized ? 0.375f : 0) << type;
        EXPECT_EQ(Data(type).EnvBehaviorAlpha->Lookup(0.3f), sized || type == PT_SMOKE ? 0.7f : 0) << type;
    }

    // Fire lacks its size envelope links, so its alpha envelope is not renewed and keeps a step of
    // 0.5. Smoke has no size envelope to miss and takes the new 0.1.
    for (const char* type : {"fire", "smoke"})
        Run("particles :: behavior params :: set", {Type(type), 0, 0, phase, NoLink(), NoLink(), 0.1f, 1});
    EXPECT_EQ(Data(PT_FIRE).EnvBehaviorAlpha->GetStep(), 0.5f);
    EXPECT_EQ(Data(PT_SMOKE).EnvBehaviorAlpha->GetStep(), 0.1f);
}

TEST_F(CommandTest, WaterBouncesOffAnObstacleAndPutsOutAFire)
{
    Hx4_Channel *water = Type("water"), *roof = &Floor(5), *ground = &Floor();
    auto& fire = Add<Vor_ArcadeFire>();
    Run("particles :: behavior params :: set", {water, 0, 1});
    Run("colission objects :: register", {water, roof});
    Run("arcade fire :: register", {ground, &fire});
    // Links 4 and 5 switch on the update and the collisions of water. The 60 frames of a pour add
    // up to 3, and a drop that starts at 20 with speed 1 under a pull of 10 needs about 1.9 to
    // fall to 0.
    CommandChannel& update = Make("particles :: update", {0.05f, V(0, -10, 0), 0, 0, 1, 1});
    const auto pour = [&] {
        std::vector<LinkValue> links = bursts.at("water");
        links[1] = V(0, 20, 0);
        Run("particles :: emit :: water", links);
        for (int frame = 0; frame < 60; ++frame)
            update.CallChannel();
    };

    pour();
    // The roof at 5 turns the drop into a splash before it can reach the fire below.
    EXPECT_GT(Living(PT_SPLASH).at(0).position.y, 5);
    EXPECT_EQ(fire.GetHitCount(), 0u);

    Vor_FloatChannel& count = Float();
    Run("colission objects :: get colission objects", {water, &count});
    EXPECT_EQ(count.GetFloat(), 1);
    Run("colission objects :: unregister", {water, roof});
    pour();
    EXPECT_EQ(fire.GetHitCount(), 1u);
    // The 14 is the last link of the water burst, the units that the drop carries.
    EXPECT_EQ(fire.GetWaterReceived(), 14);
    EXPECT_EQ(Living(PT_SPLASH).size(), 2u);

    // A fire is unregistered by the object it was registered with, not by the fire channel. Water
    // that lands there afterwards no longer counts as a hit.
    Run("arcade fire :: unregister", {ground});
    Run("particles :: apply point force", {1, V(0, 0, 0), 1000, 1, 0, 0, 0, 1});
    // The splash hangs above the origin, where the force is centred, so it is pushed upwards.
    EXPECT_GT(Slot(PT_SPLASH).velocity.y, 500);
    pour();
    EXPECT_EQ(fire.GetHitCount(), 1u);
}

} // namespace

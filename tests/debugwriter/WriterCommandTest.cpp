/*
 * Runs the debug writer's commands by mode name and checks what they leave in the message writer
 * and the debug renderer. Values are given in link order, with NoLink for a gap, and a shorter
 * list leaves the remaining links empty. Most checks read the singletons' parameters directly, so
 * little here needs a device. A typical test first runs refused calls and finds the state
 * untouched, then runs good ones and compares the stored values.
 */
#include "tests/debugwriter/WriterTest.h"
#include "tests/support/LinkSummary.h"

using namespace testing;

namespace {

using WriterCommandTest = WriterTest;

TEST_F(WriterCommandTest, BothPluginsDescribeThemselves)
{
    const GUID writerType = MakeGuid("BF4BD0E3-30C8-475B-A07A-F0074F145331");
    // FieldsAre compares in declaration order, and the underscore accepts whatever stands in that
    // field.
    EXPECT_THAT(channel.GetChannelType(), FieldsAre(StrEq("quon_MWPR"), writerType, writerType, _, 8, 1, 0));
    EXPECT_THAT(Project::DependenciesOf(channel), ElementsAre(MakeGuid("85642FF9-3940-4196-9596-90409AF1CDB4")));

    CommandChannel& command = Make("[DR] Set Global Alpha");
    EXPECT_THAT(command.GetChannelType(),
                FieldsAre(StrEq("quon_MWPRCommand"), MakeGuid("0438A114-59DD-4C72-8A1F-AE5C96A9D806"),
                          Vor_FloatChannel::kId.guid, _, 8, 0, 0));
    EXPECT_THAT(Project::DependenciesOf(command),
                ElementsAre(writerType, MakeGuid("D30F7991-36AC-47CF-9879-781759131388")));
    EXPECT_STREQ(command.GetChannelName(), "MWPRC_DR_SetGlobalSlpha");
    EXPECT_EQ(command.CCI_GetModes(), 22u);
    // The summary gives the links in the order in which the tests below pass their values.
    EXPECT_EQ(SummarizeLinks(Make("[MW] Add Message [custom TextWriter][world coords]")),
              "Text message text; Value Vector position [world coords]; Value align; Value Vector color; Value alpha; "
              "Value custom text writer id; Value message custom id");
}

TEST_F(WriterCommandTest, WorksAfterAReloadButOnlyWithAWriterChannel)
{
    // The fixture's channel reference is dead from here on.
    GetProject().Destroy(channel);
    Make("[DR] Add Line", {7, V(0, 0, 0), V(1, 0, 0)});
    Reload();
    // Reloading replaces the project's channels, so the command has to be looked up again.
    auto& command = dynamic_cast<CommandChannel&>(*GetProject().GetChannels().front());
    // The value 9 must survive both calls, since this command reports no result.
    command.SetFloat(9);
    command.CallChannel();
    EXPECT_EQ(renderer.AtContainer(7, 0), nullptr);

    Add<Vor_DebugMessageWriter>();
    command.CallChannel();
    ASSERT_NE(renderer.AtContainer(7, 0), nullptr);
    EXPECT_EQ(renderer.AtContainer(7, 0)->AtParams()->lineCount, 1u);
    EXPECT_EQ(command.GetFloat(), 9);
}

TEST_F(WriterCommandTest, ASetUpIsTakenWholeOrNotAtAll)
{
    const CMessageWriter::PARAMS& params = *writer.AtParams();
    // The flags and positions are cut to integers: 1.9 is stored as 1.
    const std::vector<LinkValue> good = {1.9f, 0, 2.5f, 0.5f, 30, 40};
    for (std::size_t link = 0; link < good.size(); ++link) {
        // Spoils one link at a time: missing, not a number, or out of range. For the first four
        // links that is a negative value, for the two positions a number too large for an integer.
        for (const LinkValue& bad : std::vector<LinkValue>{NoLink(), NAN, link < 4 ? -0.5f : 1e20f}) {
            std::vector<LinkValue> values = good;
            values[link] = bad;
            Run("[MW] Setup QuickLog", values);
        }
    }
    // The alpha link is missing here, and the colour below has a negative component, so neither
    // call may store anything.
    Run("[MW] Setup Debug Messages", {5, 6, V(1, 0, 0)});
    Run("[MW] Setup QuickLog Color [info]", {V(1, 1, -0.1f)});
    EXPECT_THAT((std::array{params.qlX, params.qlY, params.debugX}), Each(0u));
    // The colour that the log has from the start.
    EXPECT_THAT(params.qlColors[QLM_INFO], IsNear(0, 1, 0));

    Run("[MW] Setup QuickLog", good);
    Run("[MW] Setup Debug Messages", {5, 6, V(1, 0.5f, 0), 0.25f});
    Run("[MW] Setup QuickLog Color [normal]", {V(1, 0, 0)});
    Run("[MW] Setup QuickLog Color [info]", {V(2, 0, 0)});
    Run("[MW] Setup QuickLog Color [system]", {V(3, 0, 0)});
    EXPECT_EQ(std::tie(params.qlFadeDown, params.qlAlignRight, params.qlActiveTime, params.qlFadeOutTime, params.qlX,
                       params.qlY),
              std::tuple(1, 0, 2.5f, 0.5f, 30u, 40u));
    // Colour parts are scaled by 255 and cut: alpha 0.25 gives 63 or 0x3F, green 0.5 gives 127 or
    // 0x7F.
    EXPECT_EQ(std::tie(params.debugX, params.debugY, params.debugColor), std::tuple(5u, 6u, 0x3FFF7F00u));
    // Components above 1 are accepted and kept, unlike negative ones.
    EXPECT_THAT(params.qlColors, ElementsAre(IsNear(1, 0, 0), IsNear(2, 0, 0), IsNear(3, 0, 0)));
}

TEST_F(WriterCommandTest, AMessageNeedsOnlyTextAndPosition)
{
    Run("[MW] Add Message", {NoLink(), 1, 2});
    Run("[MW] Add Message", {"no y", 1});
    Run("[MW] Add Message [world coords]", {"no position"});
    // An alpha of 0 would draw nothing, so the message is not stored at all.
    Run("[MW] Add Message [world coords]", {"invisible", V(0, 0, 0), 0, NoLink(), 0});
    // A negative text writer id refuses a message in world coordinates, whereas further down the
    // variant in screen coordinates falls back to writer 0.
    Run("[MW] Add Message [custom TextWriter][world coords]", {"negative", V(0, 0, 0), 0, NoLink(), 1, -1});
    Run("[MW] Add Debug Message", {&Text(nullptr)});
    Run("[MW] Add QuickLog Message [info]");
    const CMessageWriter::PARAMS& params = *writer.AtParams();
    EXPECT_THAT(
        (std::array{params.plainWriteIndex, params.plainWCWriteIndex, params.debugWriteIndex, params.qlWriteIndex}),
        Each(0u));

    const auto style = [](const PLAINMESSAGE* m) {
        return std::tuple(m->x, m->y, m->flags, m->color, m->textWriter, m->width, m->height, m->customId);
    };
    Run("[MW] Add Message", {"defaults", 1.9f, -2.9f});
    // Positions are cut towards zero, -2.9 to -2. Empty links give opaque white and writer 0.
    EXPECT_THAT(style(writer.AtLastPlainMessage()), FieldsAre(1, -2, 0, 0xFFFFFFFF, 0, -1, -1, -1));

    OpenDevice(64, 64);
    // The update creates the text writers; until then there is no writer 1 to choose.
    channel.Ext_Update();
    Run("[MW] Add Message [custom TextWriter]", {"all", 1, 2, 5, V(0, 1, 0), 0.5f, 1, 300});
    EXPECT_THAT(style(writer.AtLastPlainMessage()), FieldsAre(1, 2, 5, 0x7F00FF00, 1, 300, -1, -1));
    Run("[MW] Add Message [custom TextWriter]", {"negative", 1, 2, 0, NoLink(), 1, -1});
    EXPECT_THAT(style(writer.AtLastPlainMessage()), FieldsAre(1, 2, 0, 0xFFFFFFFF, 0, -1, -1, -1));
    for (const int id : {1, 2}) {
        Run("[MW] Add Message [custom TextWriter][world coords]", {"all", V(0, 0, 0), 2, V(0, 0, 1), 1, id, 80});
        // Two writers exist, so id 1 is kept while id 2 is past the end and becomes 0, which id %
        // 2 expresses.
        EXPECT_THAT(style(writer.AtLastPlainMessageWC()), FieldsAre(-1, -1, 2, 0xFF0000FF, id % 2, 80, -1, -1));
    }
}

TEST_F(WriterCommandTest, OnlyAnEnabledContainerTakesPrimitives)
{
    const auto addAll = [this](float index) {
        // Adds one primitive of each kind and sets the alpha; since an arrow brings a line of its
        // own, an accepted call counts two lines.
        Run("[DR] Add Line", {index, V(0, 0, 0), V(1, 0, 0)});
        Run("[DR] Add Arrow", {index, V(0, 0, 0), V(1, 0, 0)});
        Run("[DR] Add Sphere", {index, V(0, 0, 0), 1});
        Run("[DR] Set Global Alpha", {index, 0.5f});
    };
    const auto state = [this](unsigned index) {
        // Creates the container if it is missing, so it must not be called before the loop that
        // expects none.
        const auto& params = *renderer.AtContainer(index, 1)->AtParams();
        return std::tuple(params.lineCount, params.arrowCount, params.sphereCount, params.globalAlpha);
    };

    // Neither command may create the container it names.
    Run("[DR] Disable", {3});
    Run("[DR] Enable", {3});
    for (const float outOfRange : {-1.0f, 100.0f, 1e20f, NAN})
        addAll(outOfRange);
    for (unsigned index = 0; index < renderer.GetContainersMax(); ++index)
        ASSERT_EQ(renderer.AtContainer(index, 0), nullptr);

    // These calls lack a needed link or pass 0 for a value that must be above it.
    Run("[DR] Set Global Alpha", {3});
    Run("[DR] Add Line", {3, V(0, 0, 0)});
    Run("[DR] Add Line", {3, V(0, 0, 0), V(1, 0, 0), NoLink(), NoLink(), 0});
    Run("[DR] Add Arrow", {3, V(0, 0, 0), V(1, 0, 0), NoLink(), NoLink(), 1, 0, 1});
    Run("[DR] Add Arrow", {3, V(0, 0, 0), V(1, 0, 0), NoLink(), NoLink(), 1, 1, 0});
    Run("[DR] Add Sphere", {3, V(0, 0, 0)});
    Run("[DR] Add Sphere", {3, V(0, 0, 0), 1, NoLink(), 0});
    Run("[DR] Disable", {3});
    addAll(3);
    EXPECT_THAT(state(3), FieldsAre(0, 0, 0, 1));

    Run("[DR] Enable", {3});
    addAll(3);
    addAll(99);
    // Index 100 is out of range and ignored, and 99 purges just its own container, so container 3
    // keeps its primitives.
    Run("[DR] Purge Primitives", {100});
    Run("[DR] Purge Primitives", {99});
    EXPECT_THAT(state(3), FieldsAre(2, 1, 1, 0.5f));
    EXPECT_THAT(state(99), FieldsAre(0, 0, 0, 0.5f));
    // A negative index reaches container 3 as well. Purging removes primitives but leaves the
    // global alpha at 0.5.
    Run("[DR] Purge Primitives", {-7});
    EXPECT_THAT(state(3), FieldsAre(0, 0, 0, 0.5f));
}

} // namespace

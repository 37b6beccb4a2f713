/*
 * Drives commands whose modes come from a table: choosing a mode sets the channel's name, its
 * child links and the action that an evaluation runs. The tests follow a command through choosing,
 * evaluating, saving and loading, and through the combo box of an editor. A mode is chosen by its
 * description, such as "add", but saved by its name, such as "Add". CCI_SetMode answers 0 for a
 * change, 1 for a refusal and 2 if the mode is already the current one.
 */
#include "framework/CommandChannel.h"

#include "host/SavedBlocks.h"
#include "tests/heap/GuardedHeap.h"
#include "tests/samples/Samples.h"
#include "tests/support/LinkSummary.h"
#include "tests/support/SceneTest.h"

using namespace testing;

namespace {

// The links of the "add" mode, as SummarizeLinks writes them.
constexpr const char* kSumLinks = "Value a; Value b; out Value sum";

/// A command without a table, for driving the basic operations by hand.
class BareCommand final : public CommandChannel {
public:
    // Declares nothing, so a test sees just the links that it creates by hand.
    void CCI_CreateChildLinks() override {}
    // Puts the row of the chosen mode into the result, where a test can read it with GetFloat.
    void OnModeChosen() override { SetFloat(static_cast<float>(CurrentRecord())); }
};

class CommandChannelTest : public SceneTest<SampleScene> {
protected:
    // Looks the command up in the project again, since a test cannot go on using the reference it
    // held before Reload.
    CommandChannel& First() { return dynamic_cast<CommandChannel&>(*GetProject().GetChannels().front()); }

    static std::vector<SavedBlock> BlocksOf(Hx4_Channel& channel)
    {
        Hx4FileSaver saver;
        EXPECT_TRUE(channel.SaveChannel(saver));
        return saver.GetBlocks();
    }

    // Loads the blocks into an existing channel, within the group it already belongs to. The
    // result tells whether the channel accepted them.
    static bool Load(Hx4_Channel& channel, const std::vector<SavedBlock>& blocks)
    {
        Hx4FileLoader loader(blocks);
        return channel.LoadChannel(loader, channel.GetChannelGroup());
    }
};

TEST_F(CommandChannelTest, StartsWithoutAModeOrLinks)
{
    auto& command = static_cast<CommandChannel&>(Add(kSampleCommand));
    command.CallChannel();
    EXPECT_STREQ(command.GetChannelName(), "SampleCommand");
    EXPECT_STREQ(command.GetCurrModeName(), "");
    EXPECT_EQ(SummarizeLinks(command), "");
    EXPECT_EQ(command.GetFloat(), 0.0f);
    // Row 0 is the "Undefined" entry, so the real modes start at row 1.
    EXPECT_STREQ(command.GetModeName(0), "Undefined");
    EXPECT_STREQ(command.GetModeDesc(0), "Undefined");
    EXPECT_STREQ(command.GetModeName(1), "Add");
    EXPECT_EQ(BlocksOf(command).back(), (SavedBlock{"MODE", ""}));
}

TEST_F(CommandChannelTest, RunsTheRowOfItsModeWithoutAllocating)
{
    for (const char* mode : {"add", "add, from the last row"}) {
        Vor_FloatChannel& sum = Float();
        CommandChannel& command = Command(kSampleCommand, mode, {2, 3, &sum});
        // The sum goes out through the third link: 2 + 3 gives 5 in the connected channel, without
        // touching the heap.
        EXPECT_EQ(heap::CountAllocations([&] { command.CallChannel(); }), 0u);
        EXPECT_EQ(sum.GetFloat(), 5.0f);
    }
    Vor_VectorChannel& scaled = Vector({0, 0, 0});
    // With no factor connected the vector comes out unchanged.
    Command(kSampleCommand, "scale", {NoLink(), D3DXVECTOR3(1, 2, 3), &scaled}).CallChannel();
    EXPECT_THAT(scaled.GetVector(), IsNear(1, 2, 3));
    Command(kSampleCommand, "gather").CallChannel(); // has no action
}

TEST_F(CommandChannelTest, OnlyARealChangeOfModeReplacesNameLinksAndResult)
{
    // Just the first link gets a channel. The result is 5 all the same, because the missing second
    // value counts as 3.
    CommandChannel& command = Command(kSampleCommand, "add", {2});
    command.CallChannel();
    // "Add" is refused because it is the name of the mode and not its description.
    for (const char* refused : {"Add", "Undefined", "", static_cast<const char*>(nullptr)})
        EXPECT_EQ(command.CCI_SetMode(refused), 1);
    // Choosing the current mode again must not rebuild anything: the name, the links, the
    // connected child and the result checked below are still those from before.
    EXPECT_EQ(command.CCI_SetMode("add"), 2);
    EXPECT_STREQ(command.GetChannelName(), "SAMPLE_Add");
    EXPECT_EQ(SummarizeLinks(command), kSumLinks);
    EXPECT_NE(command.GetChild(0), nullptr);
    EXPECT_THAT((std::array{command.GetFloat(), command.GetOldFloat(), command.CCI_GetReturnValue()}), Each(5.0f));

    EXPECT_EQ(command.CCI_SetMode("add, from the last row"), 0);
    EXPECT_STREQ(command.GetChannelName(), "SAMPLE_AddLast");
    // A real change drops the connection, even though both modes begin by adding values.
    EXPECT_EQ(command.GetChild(0), nullptr);
    EXPECT_EQ(command.GetFloat(), 0.0f);

    command.CCI_SetMode("gather");
    EXPECT_EQ(SummarizeLinks(command), "SampleCommand peer; list of Value values; Matrix frame");
    EXPECT_THAT(Project::LinksOf(command), Each(Field(&ChildCreation::createFlag, 1)));
    command.CCI_SetMode("allocate");
    EXPECT_EQ(SummarizeLinks(command), "");
}

TEST_F(CommandChannelTest, SavesTheEngineBlockTwiceAndThenTheBareName)
{
    CommandChannel& command = Command(kSampleCommand, "scale");
    std::vector<SavedBlock> blocks = BlocksOf(command);
    const SavedBlock engine{"CHAN", "SAMPLE_Scale"};
    EXPECT_THAT(blocks, ElementsAre(engine, engine, SavedBlock{"MODE", "Scale"}));

    // Loading reads the engine's block twice as well, so a save with one copy of it is rejected.
    blocks.erase(blocks.begin());
    EXPECT_FALSE(Load(command, blocks));
}

TEST_F(CommandChannelTest, ComesBackWithItsModeNameAndConnections)
{
    // The new name differs from the one the mode gives, so it shows whether loading the mode
    // overwrites a name that was saved.
    Command(kSampleCommand, "add", {2, 3, 0}).SetChannelName("renamed");
    Reload();

    CommandChannel& command = First();
    EXPECT_STREQ(command.GetChannelName(), "renamed");
    EXPECT_EQ(SummarizeLinks(command), kSumLinks);
    command.CallChannel();
    // Counting from 0, this is the third float channel, the one connected as the sum.
    EXPECT_EQ(FindChannel<Vor_FloatChannel>(&GetProject(), 2)->GetFloat(), 5.0f);

    // From now on a change of mode keeps the connections that still fit.
    command.CCI_SetMode("scale");
    // Both modes have a plain value as their first link, so that child stays. The second link
    // changes from a value to a vector, and its float no longer fits.
    EXPECT_EQ(command.GetChild(0), FindChannel<Vor_FloatChannel>(&GetProject()));
    EXPECT_EQ(command.GetChild(1), nullptr);

    // A child that dies while its link is out of use must not come back.
    command.CCI_SetMode("allocate");
    // "allocate" has no links, so the command holds this child out of sight when it is destroyed.
    // Going back to "add" must give null and not a stale pointer.
    GetProject().Destroy(*FindChannel<Vor_FloatChannel>(&GetProject()));
    command.CCI_SetMode("add");
    EXPECT_EQ(command.GetChild(0), nullptr);
}

TEST_F(CommandChannelTest, AModeThatFetchesItsOwnLinkRecordsFindsTheLoadedOnes)
{
    // The second link of "gather" is its list of values; the one channel in it has to be there
    // again after loading.
    Command(kSampleCommand, "gather", {NoLink(), 1});
    Reload();
    EXPECT_EQ(First().GetChildLinkPositionCount(1), 1);
}

TEST_F(CommandChannelTest, LoadsAnUnknownOrOverlongModeWithoutLinks)
{
    // The limit applies to the size of the block: 127 bytes are accepted, but "Add" with 125 zero
    // bytes makes 128 and loads as no mode. An unknown name within the limit is kept and saved
    // again, though it brings no links.
    const struct {
        std::string saved;
        std::string loaded;
        std::string links;
    } kCases[] = {
        {"Add", "Add", kSumLinks}, // shorter than the name it replaces
        {"Undefined", "Undefined", ""},
        {std::string(127, 'm'), std::string(127, 'm'), ""},
        {"Add" + std::string(125, '\0'), "", ""},
        {std::string(5000, 'm'), "", ""},
    };
    for (const auto& expected : kCases) {
        CommandChannel& command = Command(kSampleCommand, "add, from the last row");
        std::vector<SavedBlock> blocks = BlocksOf(command);
        blocks.back().bytes = expected.saved;
        // A leftover result of 6 makes it visible that loading resets the result to 0.
        command.CCI_SetReturnValue(6.0f);
        ASSERT_TRUE(Load(command, blocks));
        EXPECT_EQ(command.GetFloat(), 0.0f);
        EXPECT_EQ(BlocksOf(command).back().bytes, expected.loaded);
        EXPECT_EQ(SummarizeLinks(command), expected.links);
        command.CallChannel();
        // Nothing is connected, so a loaded "Add" works with its fallback values, 2 + 3.
        EXPECT_EQ(command.GetFloat(), expected.links.empty() ? 0.0f : 5.0f);
    }
}

TEST_F(CommandChannelTest, ReplacesEmptyAndOverlongTexts)
{
    const std::string longest(127, 'x'), tooLong(128, 'x');
    BareCommand command;
    EXPECT_EQ(command.CCI_GetModes(), 0u);
    EXPECT_EQ(command.CCI_SetPrefix(nullptr), 1);
    EXPECT_STREQ(command.GetPrefix(), "NO_PREFIX_");
    EXPECT_EQ(command.CCI_SetPrefix(""), 0);
    EXPECT_STREQ(command.GetPrefix(), "ZERO_LENGTH_PREFIX_");
    command.CCI_SetPrefix(tooLong.c_str());
    EXPECT_STREQ(command.GetPrefix(), "TOO_LONG_PREFIX_");

    // A null name or description adds no row, so the next call still fills row 0.
    EXPECT_EQ(command.CCI_AddMode(nullptr, "d"), 1);
    EXPECT_EQ(command.CCI_AddMode("n", nullptr), 1);
    EXPECT_EQ(command.CCI_AddMode("", tooLong.c_str()), 0);
    command.CCI_AddMode(tooLong.c_str(), "");
    command.CCI_AddMode(longest.c_str(), "longest");
    // This is the number of the last row and not a count: three rows give 2, and an empty table
    // gives 0 as well.
    EXPECT_EQ(command.CCI_GetModes(), 2u);
    EXPECT_STREQ(command.GetModeName(0), "MODE_NAME_UNDEFINED");
    EXPECT_STREQ(command.GetModeDesc(0), "MODE_DESC_TOO_LONG");
    EXPECT_STREQ(command.GetModeName(1), "MODE_NAME_TOO_LONG");
    EXPECT_STREQ(command.GetModeDesc(1), "MODE_DESC_UNDEFINED");

    command.CCI_SetMode("longest");
    EXPECT_EQ(command.GetFloat(), 2.0f);
    EXPECT_EQ(command.GetCurrModeName(), longest);
    // The prefix takes 16 characters and leaves 111 of the mode's 127, as a channel name also ends
    // at 127.
    EXPECT_EQ(command.GetChannelName(), "TOO_LONG_PREFIX_" + std::string(111, 'x'));
}

TEST_F(CommandChannelTest, TypedDeclarationsCanBeListsAndStopAt64Links)
{
    BareCommand command;
    ChildCreation cc;
    unsigned index = 0;
    // Here the last 1 does make a list of a typed link, unlike in the calls of ChannelExtension.
    command.CCI_CreateFloatChildLink(index, &cc, "f", 1, 1, 1);
    command.CCI_CreateVectorChildLink(index, &cc, "v", 1, 1, 1);
    command.CCI_CreateStringChildLink(index, &cc, "t", 1, 1, 1);
    command.CCI_CreateMatrixChildLink(index, &cc, "m", 1, 1, 1);
    EXPECT_EQ(SummarizeLinks(command), "list of Value f; list of Value Vector v; list of Text t; list of Matrix m");

    for (int i = 0; i < 70; ++i)
        command.CCI_CreateFloatChildLink(index, &cc, "more", 1, 1, 0);
    // Four links and 70 more were asked for; those beyond the 64th are dropped.
    EXPECT_THAT(Project::LinksOf(command), SizeIs(64));
}

class ComboBoxTest : public CommandChannelTest {
protected:
    ~ComboBoxTest() override { DestroyWindow(box); }

    LRESULT Send(UINT message, WPARAM item = 0, const char* text = nullptr)
    {
        return SendMessageA(box, message, item, reinterpret_cast<LPARAM>(text));
    }

    // Without CBS_SORT the box keeps its items in the order they were added, which the item
    // numbers in these tests rely on.
    HWND box = CreateWindowA("COMBOBOX", "", CBS_DROPDOWNLIST, 0, 0, 200, 200, nullptr, nullptr, nullptr, nullptr);
};

TEST_F(ComboBoxTest, ListsTheRealModesAndReadsTheChoiceBack)
{
    CommandChannel& command = Command(kSampleCommand, "scale");
    command.FillModesList(box);
    // The "Undefined" row is left out, so "Add" is item 0 and "Scale" item 1.
    EXPECT_EQ(Send(CB_GETCOUNT), 65);
    EXPECT_EQ(Send(CB_GETCURSEL), 1);
    EXPECT_EQ(command.SetNewMode(box), 2);

    Send(CB_SETCURSEL, 64);
    EXPECT_EQ(command.SetNewMode(box), 0);
    EXPECT_EQ(command.IsCurrMode("AddLast"), 1);

    // CB_ADDSTRING returns the position of the new item, which is then selected. Its 2000
    // characters match no mode, so the choice is refused.
    Send(CB_SETCURSEL, Send(CB_ADDSTRING, 0, std::string(2000, 'x').c_str()));
    EXPECT_EQ(command.SetNewMode(box), 1);
}

TEST_F(ComboBoxTest, SelectsNothingWithoutAMode)
{
    BareCommand bare;
    bare.CCI_AddMode("Undefined", "Undefined");
    bare.FillModesList(box);
    EXPECT_EQ(Send(CB_GETCOUNT), 0);

    auto& command = static_cast<CommandChannel&>(Add(kSampleCommand));
    command.FillModesList(box);
    // A command without a mode selects no item, and reading the choice back from such a box is
    // refused.
    EXPECT_EQ(Send(CB_GETCURSEL), CB_ERR);
    EXPECT_EQ(command.SetNewMode(box), 1);
}

} // namespace

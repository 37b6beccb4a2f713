/*
 * Checks how the message writer stores, ages and refuses messages, without drawing any. Screen,
 * world, normal, quick log and debug texts go into rings of fixed length, in which a new text
 * replaces the oldest; the permanent store fills up instead. The small helpers add one message
 * with neutral arguments, so that a test shows just what matters to it, and pass on the writer's
 * result, from which a test tells a stored text from a refused one. Complaints about refused texts
 * are read back from the quick log.
 */
#include "tests/debugwriter/WriterTest.h"

using namespace testing;

namespace {

/// The debug lines have no accessor; they are only ever drawn.
struct DebugLines : CMessageWriter {
    static std::string Last(CMessageWriter& writer)
    {
        // A member pointer named through the derived type still has the base's type, so it reads
        // the lines of a plain CMessageWriter without a cast.
        return (writer.*&DebugLines::debugMessages)[(writer.AtParams()->debugWriteIndex + 63) % 64].text;
    }
};

class MessageStoreTest : public Test {
protected:
    // The index names the next slot, so the last line is one back; adding 63 gets there without
    // going below 0: index 0 gives slot 63.
    const MESSAGE& LastQuickLogLine() { return *writer.AtQLMessage((writer.AtParams()->qlWriteIndex + 63) % 64); }

    int AddPlain(const char* text, int customId = -1)
    {
        return writer.AddPlainMessageDWORD(0, text, 0, 0, 0, 0, -1, -1, customId);
    }

    int AddInWorld(const char* text, int customId = -1)
    {
        return writer.AddPlainMessageDWORD_WC(0, text, {0, 0, 0}, 0, 0, -1, -1, customId);
    }

    int AddNormal(const char* text, float fadeIn = 1, float active = 1, float fadeOut = 1)
    {
        return writer.AddNormalMessage(0, text, 0, 0, fadeIn, active, fadeOut, 0, 0xFFFFFFFF, -1, -1);
    }

    int AddPermanent(const char* identifier, const char* text, float* watched)
    {
        return writer.PRM_Float(0, 0, identifier, text, watched, 0, 0, 0, 0, 0);
    }

    /// A message's three phases and whether it is active, after each of a series of updates.
    std::vector<std::array<float, 4>> Age(const MESSAGE& message, std::initializer_list<float> steps)
    {
        std::vector<std::array<float, 4>> states;
        for (const float dt : steps) {
            writer.Update(dt);
            states.push_back({message.fadeInPhase, message.activePhase, message.fadeOutPhase, float(message.active)});
        }
        return states;
    }

    using States = std::vector<std::array<float, 4>>;

    CMessageWriter& writer = FreshInstance<CMessageWriter>();
    float value = 0;
};

TEST_F(MessageStoreTest, ANormalMessageMovesOnePhasePerUpdateAndRetiresAtExactlyZero)
{
    // The spare time of a step is dropped: 9 ends the fade-in and leaves the active phase at 1.
    // Then 1 of 2 leaves 0.5, and 1 of 4 leaves 0.75 of the fade-out. The last 3 bring that to 0,
    // and the same update clears `active`.
    AddNormal("timed", 1, 2, 4);
    EXPECT_EQ(Age(*writer.AtLastNormalMessage(), {0.25f, 9, 1, 9, 1, 3}),
              (States{{0.75f, 1, 1, 1}, {0, 1, 1, 1}, {0, 0.5f, 1, 1}, {0, 0, 1, 1}, {0, 0, 0.75f, 1}, {0, 0, 0, 0}}));
}

TEST_F(MessageStoreTest, APhaseWithoutTimeIsOverAtOnce)
{
    // Zero, negative, too small for its reciprocal to fit a float, and not a number: in each case
    // both fades are at 0 after an update by 0, and the message retires with its active phase.
    for (const float none : {0.0f, -1.0f, 1e-45f, NAN}) {
        AddNormal("abrupt", none, 2, none);
        EXPECT_EQ(Age(*writer.AtLastNormalMessage(), {0, 1, 1}), (States{{0, 1, 0, 1}, {0, 0.5f, 0, 1}, {0, 0, 0, 0}}));
    }
    writer.SetupQL(0, 0, 0, 0, 0, 0);
    writer.AddQLInfo("never seen");
    EXPECT_EQ(Age(LastQuickLogLine(), {0}), (States{{-1, 0, 0, 0}}));
}

TEST_F(MessageStoreTest, QuickLogLinesWaitForTheFirstSetUpAndKeepTheirPlaceAndTimesThroughLaterOnes)
{
    writer.AddQLInfo("first");
    writer.AddQLInfo("second");
    // Must not age the waiting lines, which get their times of 4 and 2 from the first set-up.
    writer.Update(100);
    writer.SetupQL(0, 1, 4, 2, 10, 10);
    writer.AddQLInfo("third");
    writer.SetupQL(0, 1, 100, 100, 10, 10);

    EXPECT_EQ(writer.AtParams()->qlWriteIndex, 0u);
    EXPECT_STREQ(writer.AtQLMessage(61)->text, "first");
    EXPECT_STREQ(writer.AtQLMessage(63)->text, "third");
    // 3 of 4 leaves 0.25, and 1 of 2 leaves 0.5; with the later times of 100 the first step would
    // leave 0.97.
    EXPECT_EQ(Age(*writer.AtQLMessage(61), {3, 1, 1, 2}),
              (States{{-1, 0.25f, 1, 1}, {-1, 0, 1, 1}, {-1, 0, 0.5f, 1}, {-1, 0, 0, 0}}));
}

TEST_F(MessageStoreTest, EveryRingWrapsToItsFirstSlot)
{
    EXPECT_EQ(writer.AtLastPlainMessage(), writer.AtPlainMessage(511));
    for (int i = 0; i <= 512; ++i) {
        const std::string text = std::to_string(i);
        ASSERT_EQ(AddPlain(text.c_str()), i % 512);
        ASSERT_EQ(AddInWorld(text.c_str()), i % 512);
        ASSERT_EQ(AddNormal(text.c_str()), i % 128);
        writer.AddQLNormal(text.c_str());
        writer.AddDebug_T(text.c_str());
        // The 65th permanent message is refused instead of replacing the first, while the shared
        // identifier is no obstacle. The refusal adds no quick log line: one would shift the slots
        // checked below.
        ASSERT_EQ(AddPermanent("id", "text", &value), i < 64 ? 0 : 1);
    }
    EXPECT_STREQ(writer.AtPlainMessage(0)->text, "512");
    EXPECT_EQ(writer.AtLastPlainMessageWC(), writer.AtPlainMessageWC(0));
    EXPECT_STREQ(writer.AtQLMessage(0)->text, "512");
    // 513 lines went into 64 slots: number 512 is in slot 512 % 64 = 0, and slot 1 still has 449,
    // the oldest one left.
    EXPECT_STREQ(writer.AtQLMessage(1)->text, "449");
    EXPECT_EQ(writer.AtParams()->debugWriteIndex, 1u);
    EXPECT_EQ(writer.AtQLMessage(64), nullptr);
}

TEST_F(MessageStoreTest, AnOverlongTextBecomesOneSystemLineAndTakesNoSlot)
{
    const CMessageWriter::PARAMS& params = *writer.AtParams();
    const struct {
        std::size_t longest;
        const char* complaint;
        std::function<int(const char*)> add;
        int accepted, refused;
    } kStores[] = {
        {1021, "MW::AddPlainMessage() - message too long", [&](auto text) { return AddPlain(text); }, 0, -3},
        {1021, "MW::AddPlainMessage() - message too long", [&](auto text) { return AddInWorld(text); }, 0, -3},
        {1022, "MW::AddNormalMessage() - message too long", [&](auto text) { return AddNormal(text); }, 0, -3},
        {1023, "MW::AddDebugMessage() - message too long!", [&](auto text) { return writer.AddDebug_T(text), 0; }, 0,
         0},
        {1023, "MW::PRM_Float() - permanent message text too long!",
         [&](auto text) { return AddPermanent("id", text, &value); }, 0, 1},
        {31, "MW::PRM_Float() - permanent message identifier too long",
         [&](auto text) { return AddPermanent(text, "text", &value); }, 0, 1},
    };
    for (const auto& store : kStores) {
        SCOPED_TRACE(store.complaint);
        const unsigned linesBefore = params.qlWriteIndex;
        // The refused text goes first. A ring then returns slot 0 for the accepted one, which
        // shows that the refusal took none.
        EXPECT_EQ(store.add(std::string(store.longest + 1, 'x').c_str()), store.refused);
        EXPECT_EQ(store.add(std::string(store.longest, 'x').c_str()), store.accepted);
        EXPECT_EQ(params.qlWriteIndex, linesBefore + 1);
        EXPECT_STREQ(LastQuickLogLine().text, store.complaint);
    }
    EXPECT_EQ(params.debugWriteIndex, 1u);

    writer.AddQLInfo(std::string(1021, 'x').c_str());
    EXPECT_EQ(LastQuickLogLine().text, std::string(1021, 'x'));
    writer.AddQLInfo(std::string(1022, 'x').c_str());
    EXPECT_STREQ(LastQuickLogLine().text, "MW::AddQL() - message too long");
    EXPECT_THAT((std::array{LastQuickLogLine().r, LastQuickLogLine().g}), ElementsAre(1, 0));
    // Six complaints from the stores, the accepted line, and the complaint that took the place of
    // the last one.
    EXPECT_EQ(params.qlWriteIndex, 8u);
}

TEST_F(MessageStoreTest, MissingArgumentsAreRefused)
{
    writer.AddQL(nullptr, QLM_INFO);
    writer.AddQL("no such type", eQLMTYPE(3));
    writer.SetQLColor(eQLMTYPE(3), {1, 1, 1});
    writer.AddDebug_T(nullptr);
    writer.AddDebug_Void(nullptr, "%s", "text");
    writer.AddDebug_Void("%s", nullptr, "text");
    const CMessageWriter::PARAMS& params = *writer.AtParams();
    // These calls are refused without a complaint, as no quick log slot is taken either.
    EXPECT_THAT((std::array{params.qlWriteIndex, params.debugX, params.debugWriteIndex}), Each(0u));

    EXPECT_THAT((std::array{AddPlain(nullptr), AddInWorld(nullptr), AddNormal(nullptr), AddNormal("")}),
                ElementsAre(-1, -1, -1, -2));
    EXPECT_EQ(AddPermanent("id", "text", nullptr), 1);
    EXPECT_STREQ(LastQuickLogLine().text, "MW::PRM_Float() - null value pointer");
}

TEST_F(MessageStoreTest, ADebugValueIsPrintedByTheLastLetterOfItsFormat)
{
    const int seven = 7, zero = 0;
    const float half = 0.5f;
    const D3DXVECTOR3 vector(1, 2, 3);
    const std::string longText(100, 'x');
    // A final v prints three floats, each by the format before it. A text value is not read as a
    // format, so 100%d survives, but it is cut to 63 characters. For %p a null pointer is a value
    // like any other.
    const struct {
        const char* format;
        const void* value;
        std::string text;
    } kCases[] = {
        {"b", &seven, "TRUE [7]"},
        {"b", &zero, "FALSE [0]"},
        {"b", nullptr, "INVALID VALUE"},
        {"%03d", &seven, "007"},
        {"%u", &seven, "7"},
        {"%d", nullptr, "NULL"},
        {"%p", nullptr, std::string(2 * sizeof(void*), '0')}, // two digits a byte, on either architecture
        {"%.2f", &half, "0.50"},
        {"%f", nullptr, "NULL"},
        {"%s", "100%d", "100%d"},
        {"%s", longText.c_str(), std::string(63, 'x')},
        {"%s", nullptr, "NULL"},
        {"%.1fv", &vector, "1.0, 2.0, 3.0"},
        {"%.1fv", nullptr, "INVALID VALUE"},
        {"%x", &seven, "type not detected"},
        {"", &seven, "type not detected"},
    };
    for (const auto& expected : kCases) {
        writer.AddDebug_Void("<%s>", expected.format, expected.value);
        EXPECT_EQ(DebugLines::Last(writer), '<' + expected.text + '>');
    }
}

TEST_F(MessageStoreTest, JoinsThreeTexts)
{
    writer.AddDebug_PTPTPT("a", nullptr, writer.TTT("b", "%s", "c"));
    EXPECT_EQ(DebugLines::Last(writer), "ab%sc");
    const std::string text(1017, 'x');
    EXPECT_EQ(writer.TTT(text.c_str(), "1", "2"), text + "12");
    // 1017 + 1 + 1 = 1019 characters still fit; with one more the whole text is replaced, not cut.
    EXPECT_STREQ(writer.TTT(text.c_str(), "1", "23"), "[too long message]");
}

TEST_F(MessageStoreTest, PlainMessagesAreDroppedByIdOrByStore)
{
    for (const int customId : {3, 4}) {
        AddPlain("screen", customId);
        AddInWorld("world", customId);
    }
    const auto active = [this] {
        return std::array{writer.AtPlainMessage(0)->active, writer.AtPlainMessage(1)->active,
                          writer.AtPlainMessageWC(0)->active, writer.AtPlainMessageWC(1)->active};
    };
    // The id is looked for in both stores, so slot 0 is cleared in each.
    writer.ClearPlainMessages(3);
    EXPECT_THAT(active(), ElementsAre(0, 1, 0, 1));
    // Clears the screen store alone: the world message with id 4 stays active.
    writer.ResetPlainMessages();
    EXPECT_THAT(active(), ElementsAre(0, 0, 0, 1));
}

} // namespace

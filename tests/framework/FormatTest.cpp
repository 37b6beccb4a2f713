/*
 * Checks text formatting into a caller's buffer and into one shared buffer, and the log file that
 * takes the errors. The log outlasts a test, so a test that reads it empties it first with
 * TakeErrorLog.
 */
#include "framework/Format.h"

#include "framework/ErrorLog.h"
#include "tests/support/TextFile.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(Format, SafeSprintfCutsAndTerminates)
{
    std::vector<char> text(16, 'x');
    EXPECT_STREQ(SafeSprintf(text.data(), 16, "%s:%03d", "ab", 7), "ab:007");
    // Sixteen bytes hold 15 characters and the terminator.
    EXPECT_STREQ(SafeSprintf(text.data(), 16, "%s", "0123456789abcdefg"), "0123456789abcde");
    SafeSprintf(text.data(), 0, "nothing fits");
    // A size of 0 writes not even a terminator, so the '0' of the previous call is still there.
    EXPECT_EQ(text[0], '0');
}

TEST(Format, SafeSprintfReportsMissingArguments)
{
    TakeErrorLog();
    char text[16];
    EXPECT_STREQ(SafeSprintf(text, sizeof(text), nullptr), "SPR.NoSrc");
    EXPECT_EQ(SafeSprintf(nullptr, 16, "text"), nullptr);
    EXPECT_EQ(TakeErrorLog(), "SPR.NoDest\r\n");
}

TEST(Format, TheBufferCanBeItsOwnArgument)
{
    const char* first = FormatToBuffer("[%d]", 1);
    // The arguments lie in the very buffer being written, so their old text has to survive until
    // the new one is complete.
    EXPECT_EQ(FormatToBuffer("<%s%s>", GetFormatBuffer(), GetFormatBuffer()), first);
    EXPECT_STREQ(GetFormatBuffer(), "<[1][1]>");

    // The filler and "<[" make 10239 characters, which with the terminator fill 10240 bytes; the
    // rest is cut.
    const std::string filler(10237, 'a');
    EXPECT_EQ(FormatToBuffer("%s%s", filler.c_str(), GetFormatBuffer()), filler + "<[");
}

TEST(ErrorLog, AppendsTextAsItIs)
{
    TakeErrorLog();
    EXPECT_EQ(AppendTextToFile("ERRLOG.txt", "100%s"), 0);
    LogError("Second");
    // LogError ends its entry with a line break, AppendTextToFile adds none.
    EXPECT_EQ(TakeErrorLog(), "100%sSecond\r\n");
    EXPECT_EQ(AppendTextToFile("absent\\log.txt", "text"), 1);
}

} // namespace

/*
 * Checks the conversions from float to whole numbers over one table of values, each passed to all
 * four forms. ToInt, ToCount and ToIndex return nothing for a value that does not fit, while
 * LowBits always returns a number.
 */
#include "framework/Conversion.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace {

constexpr auto kNone = std::nullopt;

TEST(Conversion, TruncatesTowardZeroAndRefusesWhatIsOutOfRange)
{
    // Truncation comes before the range check: -0.9 becomes 0 and is a valid count, -1.5 becomes
    // -1 and is not. The low 16 bits of 65537 are 1. Below the range of int they are 0, even for
    // -2147483904, whose own low bits would be 0xFF00.
    const struct {
        float value;
        std::optional<int> whole;
        std::optional<unsigned> count;
        std::optional<unsigned> indexOfSix;
        std::uint16_t low16;
    } kCases[] = {
        {-0.9f, 0, 0, 0, 0},
        {5.9f, 5, 5, 5, 5},
        {6.0f, 6, 6, kNone, 6},
        {-1.5f, -1, kNone, kNone, 0xFFFF},
        {65537.0f, 65537, 65537, kNone, 1},
        {2147483520.0f, 2147483520, 2147483520, kNone, 0xFF80},
        {2147483648.0f, kNone, kNone, kNone, 0},
        {-2147483648.0f, INT_MIN, kNone, kNone, 0},
        {-2147483904.0f, kNone, kNone, kNone, 0},
        {1e30f, kNone, kNone, kNone, 0},
        {-INFINITY, kNone, kNone, kNone, 0},
        {NAN, kNone, kNone, kNone, 0},
    };
    for (const auto& expected : kCases) {
        SCOPED_TRACE(expected.value);
        EXPECT_EQ(ToInt(expected.value), expected.whole);
        EXPECT_EQ(ToCount(expected.value), expected.count);
        EXPECT_EQ(ToIndex(expected.value, 6), expected.indexOfSix);
        EXPECT_EQ(LowBits<std::uint16_t>(expected.value), expected.low16);
    }
    // The 32-bit form reaches further than int: 2^32 + 512 leaves 512.
    EXPECT_EQ(LowBits<std::uint32_t>(4294967808.0f), 512u);
}

} // namespace

// How the float of a link becomes a whole number. A plain cast is undefined for NaN, infinity and huge values, and
// a project can put any of them on any link. Every conversion here truncates toward zero.

#pragma once

#include <cstdint>
#include <optional>

/// Nothing for NaN and for values beyond the range of an int.
constexpr std::optional<int> ToInt(float value)
{
    if (value >= -0x1p31f && value < 0x1p31f)
        return static_cast<int>(value);
    return std::nullopt;
}

/// Nothing for a negative number as well.
constexpr std::optional<unsigned> ToCount(float value)
{
    if (const auto whole = ToInt(value); whole && *whole >= 0)
        return static_cast<unsigned>(*whole);
    return std::nullopt;
}

/// An index or an enumerator from 0 to `count` - 1, or nothing.
template <class Index = unsigned>
constexpr std::optional<Index> ToIndex(float value, std::size_t count)
{
    if (const auto index = ToCount(value); index && *index < count)
        return static_cast<Index>(*index);
    return std::nullopt;
}

/// The low 8, 16 or 32 bits of the whole number, for the places that wrap around on purpose. The first two are taken
/// from a 32-bit integer and the last from a 64-bit one; a value beyond that integer gives 0.
template <class Unsigned>
constexpr Unsigned LowBits(double value)
{
    constexpr double kLimit = sizeof(Unsigned) < 4 ? 0x1p31 : 0x1p63;
    if (value >= -kLimit && value < kLimit)
        return static_cast<Unsigned>(static_cast<std::int64_t>(value));
    return 0;
}

/*
 * Turns GUID text into a `GUID`, also in constant expressions, and a `GUID` back into upper-case
 * text of the same layout.
 */
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

/// The GUID written as "BE69CCC4-CFC1-4362-AC81-767D199BBFC3". A malformed constant does not compile.
constexpr GUID MakeGuid(const char (&text)[37])
{
    // Most significant digit first: "1F" gives 1, then 1 << 4 | 15 = 31.
    const auto hex = [&text](int first, int digits) {
        std::uint32_t value = 0;
        for (int i = first; i < first + digits; ++i) {
            // Lower-case digits are not found either; reaching the trap ends constant evaluation.
            const std::size_t digit = std::string_view("0123456789ABCDEF").find(text[i]);
            if (digit == std::string_view::npos)
                __builtin_trap();
            value = value << 4 | static_cast<std::uint32_t>(digit);
        }
        return value;
    };
    const auto word = [&hex](int first) { return static_cast<WORD>(hex(first, 4)); };
    const auto byte = [&hex](int first) { return static_cast<BYTE>(hex(first, 2)); };
    // The offsets step over the hyphens at 8, 13, 18 and 23.
    return {
        hex(0, 8), word(9), word(14), {byte(19), byte(21), byte(24), byte(26), byte(28), byte(30), byte(32), byte(34)}};
}

/// The other way round: "BE69CCC4-CFC1-4362-AC81-767D199BBFC3".
inline std::string GuidText(const GUID& guid)
{
    const BYTE* tail = guid.Data4;
    // 32 digits, 4 hyphens and the terminator; zero padding keeps that length fixed.
    char text[37];
    std::snprintf(text, sizeof(text), "%08lX-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X", guid.Data1, guid.Data2,
                  guid.Data3, tail[0], tail[1], tail[2], tail[3], tail[4], tail[5], tail[6], tail[7]);
    return text;
}

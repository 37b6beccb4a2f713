#pragma once

#include <algorithm>
#include <cstring>
#include <span>
#include <string_view>

/// Copies as much of `text` as fits into a non-empty `field` and terminates it. The two may overlap.
inline void CopyText(std::span<char> field, std::string_view text) noexcept
{
    const std::size_t length = std::min(text.size(), field.size() - 1);
    if (length > 0)
        std::memmove(field.data(), text.data(), length);
    field[length] = '\0';
}

/// Lets a text that may be missing stand where one is required.
constexpr const char* OrEmpty(const char* text) noexcept
{
    return text ? text : "";
}

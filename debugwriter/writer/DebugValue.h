#pragma once

#include <array>

using DebugValueText = std::array<char, 64>;

/// Prints the value behind `value` with `format`, whose last letter also tells its type: d or u an int, b an int as a
/// truth value, f a float, s a text, v a vector (each component through `format`), p the pointer itself.
DebugValueText FormatDebugValue(const char* format, const void* value);

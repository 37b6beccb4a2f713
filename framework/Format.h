// Formatting that cuts and terminates a text that does not fit.

#pragma once

#include <cstdio>

/// Formats into `dst`, which holds `size` bytes, and returns it. A null `fmt` gives the text "SPR.NoSrc"; a null `dst`
/// goes to the error log.
[[gnu::format(__MINGW_PRINTF_FORMAT, 3, 4)]] char* SafeSprintf(char* dst, unsigned size, const char* fmt, ...);

/// Formats into this module's one format buffer and returns it. The buffer itself may be among the arguments.
[[gnu::format(__MINGW_PRINTF_FORMAT, 1, 2)]] char* FormatToBuffer(const char* fmt, ...);

/// The text that `FormatToBuffer` made last.
char* GetFormatBuffer();

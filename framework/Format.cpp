/*
 * Formats into room of a fixed size through one shared helper. One caller supplies the room
 * itself; the other gets a static buffer that the next call overwrites.
 */
#include "framework/Format.h"

#include "framework/ErrorLog.h"
#include "host/FixedText.h"

#include <cstdarg>
#include <cstdio>

namespace {

char formatBuffer[10240];

void Format(std::span<char> destination, const char* fmt, va_list arguments)
{
    if (destination.empty())
        return;
    // The standard vsnprintf cuts and terminates by itself, so only a negative return, a failed
    // conversion, has to empty the text here.
    if (!fmt)
        CopyText(destination, "SPR.NoSrc");
    else if (std::vsnprintf(destination.data(), destination.size(), fmt, arguments) < 0)
        destination.front() = '\0';
}

} // namespace

char* SafeSprintf(char* dst, unsigned size, const char* fmt, ...)
{
    if (!dst) {
        LogError("SPR.NoDest");
        return nullptr;
    }
    va_list arguments;
    va_start(arguments, fmt);
    Format({dst, size}, fmt, arguments);
    va_end(arguments);
    return dst;
}

char* FormatToBuffer(const char* fmt, ...)
{
    char text[sizeof(formatBuffer)]; // callers extend a line by passing the buffer back in
    va_list arguments;
    va_start(arguments, fmt);
    Format(text, fmt, arguments);
    va_end(arguments);
    CopyText(formatBuffer, text);
    return formatBuffer;
}

char* GetFormatBuffer()
{
    return formatBuffer;
}

/*
 * Turns a value behind an untyped pointer into a short text in a 64-character array, returned by
 * value. The last letter of the format picks the cast, so a wrong letter reads the memory as the
 * wrong type.
 */
#include "debugwriter/writer/DebugValue.h"

#include "framework/Format.h"

#include <d3dx9.h>

#include <string_view>

namespace {

template <class... Arguments>
DebugValueText Print(const char* format, Arguments... arguments)
{
    DebugValueText text;
    SafeSprintf(text.data(), sizeof(text), format, arguments...);
    return text;
}

/// The format prints its type letter behind the number; this takes it off again.
DebugValueText PrintComponent(const char* format, float component)
{
    DebugValueText text = Print(format, component);
    // With "%.2fv", 1.5 prints as "1.50v" and becomes "1.50". An empty result has no last
    // character to remove.
    if (const std::string_view printed = text.data(); !printed.empty())
        text[printed.size() - 1] = '\0';
    return text;
}

DebugValueText PrintVector(const char* format, const D3DXVECTOR3& vector)
{
    // The three temporary texts live until Print returns, so their data() pointers stay valid.
    return Print("%s, %s, %s", PrintComponent(format, vector.x).data(), PrintComponent(format, vector.y).data(),
                 PrintComponent(format, vector.z).data());
}

DebugValueText PrintTruth(int value)
{
    return Print(value ? "TRUE [%d]" : "FALSE [%d]", value);
}

} // namespace

DebugValueText FormatDebugValue(const char* format, const void* value)
{
    constexpr DebugValueText kNull{"NULL"};
    constexpr DebugValueText kInvalid{"INVALID VALUE"};

    const std::string_view letters = format;
    switch (letters.empty() ? '\0' : letters.back()) {
    case 'b':
        return value ? PrintTruth(*static_cast<const int*>(value)) : kInvalid;
    case 'd':
    case 'u':
        return value ? Print(format, *static_cast<const int*>(value)) : kNull;
    // The pointer is printed and not followed, so null needs no case of its own.
    case 'p':
        return Print(format, value);
    case 'f':
        return value ? Print(format, *static_cast<const float*>(value)) : kNull;
    case 's':
        return value ? Print(format, static_cast<const char*>(value)) : kNull;
    case 'v':
        return value ? PrintVector(format, *static_cast<const D3DXVECTOR3*>(value)) : kInvalid;
    default:
        return {"type not detected"};
    }
}

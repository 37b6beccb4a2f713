#include "utility/post/FormBody.h"

namespace {

/// Not `isalnum`, whose answer depends on the locale.
bool StandsForItself(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '*' || c == '-' ||
           c == '.' || c == '_';
}

void AppendEscaped(std::string& body, unsigned char byte)
{
    constexpr std::string_view kDigits = "0123456789ABCDEF";
    body += '%';
    body += kDigits[byte >> 4];
    body += kDigits[byte & 0xF];
}

} // namespace

void AppendFormText(std::string& body, std::string_view text)
{
    for (const char c : text) {
        if (StandsForItself(c))
            body += c;
        else if (c == ' ')
            body += '+';
        else
            AppendEscaped(body, static_cast<unsigned char>(c));
    }
}

void AppendFormBytes(std::string& body, std::span<const unsigned char> bytes)
{
    body.reserve(body.size() + 3 * bytes.size());
    for (const unsigned char byte : bytes)
        AppendEscaped(body, byte);
}

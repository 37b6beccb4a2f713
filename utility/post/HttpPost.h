#pragma once

#include <windows.h>
#include <wininet.h>

#include <cstddef>
#include <optional>
#include <string_view>

class Vor_FloatChannel;

struct PostTarget {
    const char* host; // a name or address, without the port
    const char* script;
    const char* userAgent;
    INTERNET_PORT port = INTERNET_DEFAULT_HTTP_PORT;
};

struct PostOutcome {
    static constexpr DWORD kSucceeded = 0;
    static constexpr DWORD kFailed = 1; // for a reason that Windows has no number for

    DWORD code = kSucceeded;
    const char* errorText = nullptr;                     // null after a success; may lie in the module's format buffer
    std::optional<std::size_t> bytesSent = std::nullopt; // nothing unless the request got as far as its body
};

/// Posts a form of at most `MAXDWORD` bytes in a session of its own, and waits for the server's answer.
/// `progress`, if there is one, is taken from 0 to 1 as the body goes out.
PostOutcome PostForm(const PostTarget& target, std::string_view body, Vor_FloatChannel* progress);

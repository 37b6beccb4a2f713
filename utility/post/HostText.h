#pragma once

#include <optional>
#include <string_view>

/// Where a form goes: a host name, a dotted IPv4 address or an IPv6 address in brackets, and a port.
struct HostAndPort {
    std::string_view host;
    unsigned short port;
};

/// What a "Host" text names: a host name or address, maybe followed by a colon and a port from 1 to 65535, else
/// `defaultPort`. Nothing for any other text. WinINet would take whatever else it holds, such as "user:password@" or a
/// path, as part of the host, and a proxy would then be asked for a place of the text's choosing.
std::optional<HostAndPort> ParseHostText(std::string_view text, unsigned short defaultPort);

#include "utility/post/HostText.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <algorithm>
#include <charconv>
#include <string>

namespace {

constexpr std::size_t kMostNameBytes = 253;
constexpr std::size_t kMostLabelBytes = 63;
constexpr unsigned kMostPort = 65535;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsHexDigit(char c)
{
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool IsLetterOrDigit(char c)
{
    return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

/// Labels of letters, digits, hyphens and underscores, joined by dots. A dotted IPv4 address is one too.
bool IsHostName(std::string_view name)
{
    if (name.empty() || name.size() > kMostNameBytes)
        return false;
    for (std::size_t start = 0; start <= name.size();) {
        const std::size_t end = std::min(name.find('.', start), name.size());
        const std::string_view label = name.substr(start, end - start);
        if (label.empty() || label.size() > kMostLabelBytes ||
            !std::ranges::all_of(label, [](char c) { return IsLetterOrDigit(c) || c == '-' || c == '_'; }))
            return false;
        start = end + 1;
    }
    return true;
}

/// What stands between the brackets: the whole text an IPv6 address as the system reads one. The characters of such
/// an address are checked first, so that no parser can take a zone or anything else after it.
bool IsIpv6Address(std::string_view address)
{
    if (!std::ranges::all_of(address, [](char c) { return IsHexDigit(c) || c == ':' || c == '.'; }))
        return false;
    const std::string terminated(address); // the parser reads up to a zero byte, so it sees all of the text
    IN6_ADDR parsed;
    return InetPtonA(AF_INET6, terminated.c_str(), &parsed) == 1;
}

std::optional<unsigned short> PortIn(std::string_view digits)
{
    unsigned port = 0;
    if (digits.empty() || !std::ranges::all_of(digits, IsDigit) ||
        std::from_chars(digits.data(), digits.data() + digits.size(), port).ec != std::errc{} || port < 1 ||
        port > kMostPort)
        return std::nullopt;
    return static_cast<unsigned short>(port);
}

} // namespace

std::optional<HostAndPort> ParseHostText(std::string_view text, unsigned short defaultPort)
{
    std::size_t hostEnd = 0;
    if (text.starts_with('[')) {
        const std::size_t close = text.find(']');
        if (close == std::string_view::npos || !IsIpv6Address(text.substr(1, close - 1)))
            return std::nullopt;
        hostEnd = close + 1;
    } else {
        hostEnd = std::min(text.find(':'), text.size());
        if (!IsHostName(text.substr(0, hostEnd)))
            return std::nullopt;
    }
    const std::string_view host = text.substr(0, hostEnd);
    const std::string_view rest = text.substr(hostEnd);
    if (rest.empty())
        return HostAndPort{host, defaultPort};
    if (!rest.starts_with(':'))
        return std::nullopt;
    const auto port = PortIn(rest.substr(1));
    return port ? std::optional(HostAndPort{host, *port}) : std::nullopt;
}

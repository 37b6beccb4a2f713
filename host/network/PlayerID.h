#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <cstdio>

/// Where a server or a player is reached.
struct PlayerID {
    std::uint32_t binaryAddress; // IPv4, in network byte order
    std::uint16_t port;

    auto operator<=>(const PlayerID&) const = default; // NOLINT(modernize-use-nullptr)
};

/// Nobody.
inline constexpr PlayerID UnassignedPlayerID{0xFFFFFFFF, 0xFFFF};

/// A player's seat at its server. A newcomer gets the lowest free one.
using PlayerIndex = std::uint16_t;
inline constexpr PlayerIndex kNoPlayerIndex = 0xFFFF;

/// "192.168.0.5", without the port.
inline std::array<char, 16> DottedAddress(PlayerID id)
{
    const auto byte = [id](int index) { return id.binaryAddress >> (8 * index) & 0xFFu; };
    std::array<char, 16> text;
    std::snprintf(text.data(), text.size(), "%u.%u.%u.%u", byte(0), byte(1), byte(2), byte(3));
    return text;
}

// What the server command and the client command share.

#pragma once

#include "framework/LinkCursor.h"
#include "host/network/PlayerID.h"

#include <BitStream.h>
#include <PacketPriority.h>
#include <RakNetStatistics.h>

#include <functional>
#include <optional>
#include <tuple>
#include <type_traits>

/// Declares a link for a player identifier.
Links PlayerLink(std::string_view label);

/// A cursor that also knows the kinds of link that the two commands have. An empty link reads as nothing.
class PeerLinks : public LinkCursor {
public:
    PeerLinks(Hx4_Channel& channel, ChildLinkAccess& channelAccess) : LinkCursor(channelAccess), command(channel) {}

    std::optional<PlayerID> Player();
    std::optional<std::uint32_t> Milliseconds();
    /// The low 16 bits of the whole number.
    std::optional<std::uint16_t> Word();
    /// Limited to high (1), medium and low (3).
    std::optional<PacketPriority> Priority();
    /// Limited to unreliable (0) up to reliable sequenced (4).
    std::optional<PacketReliability> Reliability();
    /// Null also for an empty packet.
    const RakNet::BitStream* Message();

    /// Truth becomes 1 or 0.
    template <class Number>
    void WriteResult(Number value)
    {
        Write(static_cast<float>(value));
    }
    void WriteResult(PlayerID id);
    void WriteResult(const char* text) { Write(text); }
    /// As text; nothing for null.
    void WriteResult(RakNet::RakNetStatistics* statistics);
    /// 1 or 0, or -1 if either is missing.
    void WriteWhetherSame(std::optional<PlayerID> first, std::optional<PlayerID> second);

    Hx4_Channel& command;
};

template <class Value>
Value ValueOf(const std::optional<Value>& argument)
{
    return *argument;
}

inline const char* ValueOf(const char* text)
{
    return text;
}

/// A mode that is one `operation` of a server or client. Each of `reads` takes an argument from the next link, and the
/// result goes to the link behind those. Nothing happens if an argument is missing.
template <class Peer, auto operation, auto... reads>
void CallWithLinks(PeerLinks& in, Peer& peer)
{
    // Between braces, the reads happen from left to right.
    const std::tuple<decltype(std::invoke(reads, in))...> arguments{std::invoke(reads, in)...};
    const auto call = [&](const auto&... argument) {
        if (!(argument && ...))
            return;
        if constexpr (std::is_void_v<decltype(std::invoke(operation, peer, ValueOf(argument)...))>)
            std::invoke(operation, peer, ValueOf(argument)...);
        else
            in.WriteResult(std::invoke(operation, peer, ValueOf(argument)...));
    };
    std::apply(call, arguments);
}

// The modes that work on identifiers alone.
void SetPlayerID(PeerLinks& in);
void IsPlayerIDTheSameAs(PeerLinks& in);
void IsPlayerIDUnassigned(PeerLinks& in);

/*
 * Turns what lies on a command's links into the types that RakNet and the peers take, and writes
 * results back. Each read or write takes the next link, so callers must keep to the order of the
 * links. A missing value is passed on as an empty optional or as null, and the caller decides what
 * it means. The last three functions are whole modes that need no peer.
 */
#include "network/command/PeerLinks.h"

#include "network/packet/PacketChannel.h"
#include "network/playerid/PlayerIdChannel.h"

#include <algorithm>

namespace {

template <class Unsigned>
std::optional<Unsigned> LowBitsOf(std::optional<float> value)
{
    return value ? std::optional(LowBits<Unsigned>(*value)) : std::nullopt;
}

/// NaN gives the lowest.
template <class Enumeration>
std::optional<Enumeration> Limit(std::optional<float> value, Enumeration lowest, Enumeration highest)
{
    if (!value)
        return std::nullopt;
    // Limiting comes before the conversion, so a large value cannot overflow the integer: a
    // reliability of 1e20 becomes RELIABLE_SEQUENCED. NaN passes through the clamp, and ToInt then
    // has no value to give.
    const float limited = std::clamp(*value, static_cast<float>(lowest), static_cast<float>(highest));
    return static_cast<Enumeration>(ToInt(limited).value_or(lowest));
}

} // namespace

Links PlayerLink(std::string_view label)
{
    return links::Channel<Vor_RN_PlayerID>(label);
}

std::optional<PlayerID> PeerLinks::Player()
{
    const auto* channel = Channel<Vor_RN_PlayerID>();
    // Nothing means that there is no channel; a channel that holds UnassignedPlayerID still gives
    // a value.
    return channel ? std::optional(channel->GetPlayerID()) : std::nullopt;
}

std::optional<std::uint32_t> PeerLinks::Milliseconds()
{
    return LowBitsOf<std::uint32_t>(Float());
}

std::optional<std::uint16_t> PeerLinks::Word()
{
    return LowBitsOf<std::uint16_t>(Float());
}

std::optional<PacketPriority> PeerLinks::Priority()
{
    return Limit(Float(), HIGH_PRIORITY, LOW_PRIORITY);
}

std::optional<PacketReliability> PeerLinks::Reliability()
{
    return Limit(Float(), UNRELIABLE, RELIABLE_SEQUENCED);
}

const RakNet::BitStream* PeerLinks::Message()
{
    const auto* packet = Channel<Vor_RN_Packet>();
    // The pointer leads into the packet's channel, which keeps the stream.
    return packet && packet->bitStream.GetNumberOfBitsUsed() > 0 ? &packet->bitStream : nullptr;
}

void PeerLinks::WriteResult(PlayerID id)
{
    if (auto* channel = Channel<Vor_RN_PlayerID>())
        channel->SetPlayerID(id);
}

void PeerLinks::WriteResult(RakNet::RakNetStatistics* statistics)
{
    constexpr int kVerbosity = 2;
    char text[4096];
    // Without statistics the text stays uninitialized, so null is written in its place.
    // StatisticsToString is not told the size of the buffer, which must suit the verbosity.
    if (statistics)
        RakNet::StatisticsToString(statistics, text, kVerbosity);
    Write(statistics ? text : nullptr);
}

void PeerLinks::WriteWhetherSame(std::optional<PlayerID> first, std::optional<PlayerID> second)
{
    // 1 for the same, 0 for different, and -1 if either is missing.
    WriteResult(first && second ? *first == *second : -1);
}

void SetPlayerID(PeerLinks& in)
{
    // Without a source the target keeps its identifier.
    if (const auto source = in.Player())
        in.WriteResult(*source);
}

void IsPlayerIDTheSameAs(PeerLinks& in)
{
    const auto first = in.Player();
    const auto second = in.Player();
    in.WriteWhetherSame(first, second);
}

void IsPlayerIDUnassigned(PeerLinks& in)
{
    // A missing player gives -1 here, and not 1.
    in.WriteWhetherSame(in.Player(), UnassignedPlayerID);
}

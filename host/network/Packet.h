#pragma once

#include "host/network/NetworkLimits.h"
#include "host/network/PlayerID.h"

#include <cstddef>
#include <cstdint>

/// A received message, as the handlers see it.
struct Packet {
    PlayerIndex playerIndex;
    PlayerID playerId; // the sender; in a notice about another player, that player
    std::uint32_t length;
    std::uint32_t bitSize;
    unsigned char* data;
};

/// The first byte of a message. Projects rely on these numbers; RakNet's own differ, and never reach a handler.
enum class MessageId : unsigned char {
    kConnectionRequestAccepted = 16,
    kConnectionAttemptFailed,
    kNewIncomingConnection,
    kNoFreeIncomingConnections,
    kDisconnectionNotification,
    kConnectionLost,
    kRsaPublicKeyMismatch,
    kConnectionBanned,
    kInvalidPassword,
    kModifiedPacket,
    kTimeStamp, // followed by 32 bits of milliseconds, and then by the message's real identifier
    kPong,
    kReceivedStaticData,
    kRemoteDisconnectionNotification,
    kRemoteConnectionLost,
    kRemoteNewIncomingConnection,
    kRemoteExistingConnection,
    kRemoteStaticData
};

inline constexpr int kFirstCustomMessageId = 100;

/// Bytes, with its identifier.
inline constexpr std::size_t kTimeStampSize = 5;

// The bounds that the network layer and its copy of RakNet share. RakNet's mended sources include this file too, so it
// holds constants and nothing else.

#pragma once

#include <cstddef>
#include <cstdint>

/// Bytes in the longest message or block of static data that can be sent.
inline constexpr std::size_t kMaxMessageSize = 16'000'000;

/// Fragments that one message may claim: enough for `kMaxMessageSize` in the smallest datagrams.
inline constexpr std::uint32_t kMostFragments = 32'768;
/// Fragments that all unfinished messages of one connection may claim together.
inline constexpr std::uint32_t kMostOpenFragments = 8 * kMostFragments;
/// Bytes that fragments and messages which wait for others may hold on one connection, with their records.
inline constexpr std::uint64_t kMostWaitingBytes = 20ull * kMaxMessageSize;

/// Microseconds that RakNet's updating thread spends on taking in datagrams before it turns to its connections.
inline constexpr std::uint64_t kMostHandlingTime = 10'000;
/// Datagrams that wait for RakNet's updating thread, in all and from one sender: a connected system by its address and
/// port, or any other by its address alone.
inline constexpr unsigned kMostQueuedDatagrams = 4096;
inline constexpr unsigned kMostQueuedFromOneSender = 128;
/// Of those, what all senders that are not connected may fill together. The rest is kept for the connected ones.
inline constexpr unsigned kMostQueuedFromStrangers = kMostQueuedDatagrams / 2;
/// Groups into which the addresses of senders that are not connected are hashed; each has its own count.
inline constexpr unsigned kStrangerGroups = 4096;

/// Milliseconds in which the cookie of a handshake changes. A cookie is good in the period that made it and the next.
inline constexpr std::uint32_t kHandshakeCookiePeriod = 10'000;

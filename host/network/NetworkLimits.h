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
/// What each piece that RakNet holds takes beyond its record and its bytes, and counts as such: the heap's header and
/// rounding of its bytes (24 bytes on x86, 48 on x64), and its entries in RakNet's lists, which grow by doubling, and
/// pools. Pieces of one byte were measured to take 100 bytes more on x86 and 125 on x64.
inline constexpr std::uint64_t kBookkeepingBytes = 112;

/// Messages that one evaluation of a network engine hands out at most: one for each seat that a server can have.
inline constexpr unsigned kMostMessagesPerEvaluation = 4096;
/// Bytes that the messages of one connection which wait for the project may hold, with their records, and how many they
/// may be: two of the largest, or as many small ones as 32 evaluations hand out, a second at 30 frames a second. Past
/// either, the connection ends.
inline constexpr std::uint64_t kMostBytesForProject = 2 * kMaxMessageSize;
inline constexpr unsigned kMostMessagesForProject = 32 * kMostMessagesPerEvaluation;
/// Entries that an empty queue of one connection's messages for the project may keep allocated. A larger array, which a
/// flood grew, is given back once the queue is empty.
inline constexpr unsigned kMostIdleQueueEntries = 1024;
/// Bytes that what waits to be sent to one connection or to be acknowledged by it may hold, with their records: two of
/// the largest messages even in the smallest datagrams, where each has 30,800 fragments. Past it, the connection ends.
inline constexpr std::uint64_t kMostUnacknowledgedBytes = 4 * kMaxMessageSize;
/// Bytes that a server or a client may hold for all its connections together: what waits on them, what waits for the
/// project and what waits to be sent or acknowledged. Past it, the connection that holds the most ends.
///
/// A 32-bit process has 2 GB, of which the engine, its device, Wine and the DLLs take about half, and a project may run
/// a server and a client in one process, as the demo does: each may have a fifth. That is more than one connection may
/// make wait, so that its own bound ends a lone hoarder first.
inline constexpr std::uint64_t kMostHeldBytes = 25 * kMaxMessageSize;

/// The bounds above by which a server or a client ends a connection that holds too much: one of the connection's own
/// shares, or the budget of all, which ends the connection that holds the most.
enum class HoldingBound : unsigned {
    kBytesForProject,
    kMessagesForProject,
    kUnacknowledgedBytes,
    kHeldBytes
};
inline constexpr unsigned kHoldingBounds = 4;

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

/// Milliseconds after which RakNet's receiving thread stops waiting for a datagram, to see whether it is to end: a
/// stopping peer does not depend on a datagram reaching its own socket to wake it.
inline constexpr unsigned kReceiveWakeInterval = 100;
/// Milliseconds that stopping a peer waits at most for each receiving thread to end. One that has not ended by then
/// frees its socket itself once it does.
inline constexpr unsigned kMostStoppingTime = 2000;

/// Milliseconds in which the cookie of a handshake changes. A cookie is good in the period that made it and the next.
inline constexpr std::uint32_t kHandshakeCookiePeriod = 10'000;
/// Places that one address, with all its ports, may hold while their handshakes are under way: so many players behind
/// one shared address can be joining at the same moment, and one more who asks meanwhile gets in on its client's next
/// try, half a second later. A host that begins handshakes and finishes none holds no more than these, each for the ten
/// seconds that an unfinished handshake keeps its place.
inline constexpr unsigned kMostHandshakesFromOneAddress = 4;

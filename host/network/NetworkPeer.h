#pragma once

#include "host/OutOfMemory.h"
#include "host/network/Packet.h"

#include <BitStream.h>
#include <PacketPriority.h>
#include <RakNetStatistics.h>

#include <functional>
#include <map>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#ifdef ZentileNet_EXPORTS
#define ZENTILENET_API __declspec(dllexport)
#else
#define ZENTILENET_API __declspec(dllimport)
#endif

/// What a server and a client share: a RakNet peer, and the wrapping that keeps our messages apart from RakNet's own.
///
/// RakNet's threads only move bytes. Who is connected, and what static data they have, changes in `Deliver`, in step
/// with the messages that tell of it. Everything here belongs to the engine's thread, and nothing throws.
class ZENTILENET_API NetworkPeer {
public:
    static constexpr unsigned short kMaxPlayers = 4096;
    static_assert(kMostMessagesPerEvaluation == kMaxPlayers, "an evaluation hands out one message for each seat");
    /// How many milliseconds a peer that is destroyed while connected spends at most on taking leave.
    static constexpr unsigned kFarewellTime = 100;

    NetworkPeer(const NetworkPeer&) = delete;
    NetworkPeer& operator=(const NetworkPeer&) = delete;
    virtual ~NetworkPeer();

    /// Passes on the messages that are waiting now, up to `kMostMessagesPerEvaluation` of RakNet's, one from each
    /// connection in turn; the others wait for the next call, in their order. `handle` may do anything to the peer but
    /// destroy it.
    void Deliver(const std::function<void(Packet&)>& handle);

    /// A ping every five seconds keeps time stamps true while the two clocks drift.
    void StartOccasionalPing();
    void StopOccasionalPing();
    bool GetOccasionalPing() const { return occasionalPing; }

    /// How many connections this peer has ended since it was made because they held more than `bound` allows; 0 once it
    /// is wrecked, when nothing of RakNet's may be read.
    unsigned ConnectionsEndedBy(HoldingBound bound);

protected:
    using Bytes = std::span<const unsigned char>;
    using StaticData = std::vector<unsigned char>;

    struct Player {
        PlayerIndex index;
        StaticData data;
    };

    /// What one layer tells the other about a player or about itself.
    struct Notice {
        MessageId id;
        PlayerID subject = UnassignedPlayerID;
        PlayerIndex index = kNoPlayerIndex;
        Bytes data = {}; // goes into no message
    };

    struct Delivery {
        PacketPriority priority;
        PacketReliability reliability;
        char orderingChannel;
    };

    NetworkPeer();

    /// The index that messages of `sender` carry, or nothing if they are to be dropped.
    virtual std::optional<PlayerIndex> Admit(PlayerID sender) const = 0;
    /// RakNet has made, refused or lost a connection.
    virtual void OnConnectionEvent(PlayerID remote, MessageId event) = 0;
    /// The peer was closed or wrecked. Called by the destructor too, where it is only this class's.
    virtual void ForgetPlayers();
    /// Comes from an admitted sender, and is unchecked otherwise.
    virtual void OnNotice(PlayerID sender, const Notice& notice) = 0;

    /// Runs `call` on RakNet's peer, and false if RakNet ran out of memory in it, now or before.
    ///
    /// RakNet is not safe against a lack of memory: it may keep a lock that its threads wait for, or a count that no
    /// longer fits its array, or free a block that it will free again. So a peer where that happened is wrecked: no
    /// call reaches it any more, and it is never stopped or destroyed. Its threads end and its port closes, by means
    /// that take no lock, so that it takes no more joins or datagrams. It forgets its players.
    template <class Call>
    bool CallRakNet(Call call)
    {
        if (!isWrecked && !TryAllocating([&] { call(*peer); }))
            Wreck();
        return !isWrecked;
    }
    /// For a call that only reads, which allocates nothing.
    template <class Query>
    bool CallRakNet(Query query) const
    {
        if (!isWrecked)
            query(std::as_const(*peer));
        return !isWrecked;
    }
    bool IsWrecked() const { return isWrecked; }

    bool Open(unsigned connections, unsigned short port, const char* hostAddress);
    /// Takes leave of all for up to `blockDuration` milliseconds, and forgets the players and the waiting messages.
    void Close(unsigned blockDuration, unsigned char orderingChannel);
    bool IsOpen() const;

    bool SendTo(PlayerID receiver, const RakNet::BitStream* message, Delivery delivery);
    void Tell(PlayerID receiver, const Notice& notice);
    /// Has `Deliver` hand out the one-byte message `id` before anything else that RakNet holds.
    void Announce(MessageId id, PlayerID subject, PlayerIndex index = kNoPlayerIndex);

    /// With `UnassignedPlayerID`, for all connections and for those to come.
    void SetTimeout(unsigned milliseconds, PlayerID remote);
    /// With `UnassignedPlayerID`, the sum over all connections. Valid until the next call.
    RakNet::RakNetStatistics* Statistics(PlayerID remote);

    /// -1 for a stranger, and for all once the peer is wrecked.
    int IndexOf(PlayerID id) const;
    /// Null for a stranger, and for all once the peer is wrecked.
    StaticData* DataOf(PlayerID id);
    /// Leaves a block that is missing, or that the bytes do not fit into, as it is.
    static void Store(StaticData* block, const char* data, int length);
    /// A stream over `block`, valid until the next call or change; null for null.
    RakNet::BitStream* View(StaticData* block);

    std::map<PlayerID, Player> players; // a client keeps the others here; outdated while a wrecked peer delivers
    StaticData serverData;

private:
    struct Message {
        PlayerID playerId = UnassignedPlayerID;
        PlayerIndex playerIndex = kNoPlayerIndex;
        std::vector<unsigned char> bytes;
    };

    /// True if it is a project's message, which is then in `message`.
    bool Unwrap(const RakNet::Packet& received, Message& message);
    bool SendParts(PlayerID receiver, Bytes header, Bytes body, Delivery delivery);
    void Wreck();

    RakNet::RakPeerInterface* peer;
    std::vector<Notice> announcements;
    std::optional<RakNet::BitStream> view;
    RakNet::RakNetStatistics statistics{};
    bool occasionalPing = false;
    bool isWrecked = false; // see CallRakNet
};

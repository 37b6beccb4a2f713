#pragma once

#include "host/network/NetworkPeer.h"

#include <memory>

/// One player's end of a connection. It knows the other players and their static data from what the server tells it.
/// Times are in milliseconds.
class ZENTILENET_API RakClient final : public NetworkPeer {
public:
    /// Null when memory runs out.
    static std::unique_ptr<RakClient> Create();

    /// True if the attempt is under way; a message tells how it ends. Asking for the same again does not disturb it.
    /// A client port of 0 takes any. RakNet paces its threads itself, so the last two arguments have no effect.
    bool Connect(const char* host, unsigned short serverPort, unsigned short clientPort, unsigned unused,
                 int threadSleepTimer);
    /// With no time to block, the server is not told and finds out by its time-out.
    void Disconnect(unsigned blockDuration, unsigned char orderingChannel);
    /// From the delivery of the server's acceptance on.
    bool IsConnected() const;
    /// Also for the connections to come.
    void SetTimeoutTime(unsigned time);

    /// These three are unassigned without a connection. The own identifier is the one that the server sees.
    PlayerID GetServerID() const;
    PlayerID GetPlayerID() const;
    PlayerIndex GetPlayerIndex() const;
    /// -1 for a stranger.
    int GetPlayerIndexFromID(PlayerID id) const;
    /// Without the port. Valid until the next call.
    const char* PlayerIDToDottedIP(PlayerID id);

    bool Send(const RakNet::BitStream* message, PacketPriority priority, PacketReliability reliability,
              char orderingChannel);

    /// Changes only this client's copy.
    void SetStaticServerData(const char* data, int length);
    RakNet::BitStream* GetStaticServerData();
    /// `UnassignedPlayerID` stands for this client too. Its block outlasts a connection, and is sent at the start of
    /// each.
    void SetStaticClientData(PlayerID id, const char* data, int length);
    /// Null for a stranger.
    RakNet::BitStream* GetStaticClientData(PlayerID id);
    /// The server passes it on to the other players.
    void SendStaticClientDataToServer();

    /// Null without a connection.
    RakNet::RakNetStatistics* GetStatistics();

private:
    RakClient() = default;

    std::optional<PlayerIndex> Admit(PlayerID sender) const override;
    void OnConnectionEvent(PlayerID remote, MessageId event) override;
    void OnNotice(PlayerID sender, const Notice& notice) override;
    void ForgetPlayers() override;

    void OnAnswer(const Notice& answer);
    void ForgetServer();
    StaticData* ClientData(PlayerID id);

    PlayerID serverId = UnassignedPlayerID; // set from the start of an attempt
    PlayerID ownId = UnassignedPlayerID;    // set once the server has accepted
    PlayerIndex ownIndex = kNoPlayerIndex;
    unsigned short requestedPort = 0;
    StaticData ownData;
    std::array<char, 16> dottedAddress{};
};

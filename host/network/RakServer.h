#pragma once

#include "host/network/NetworkPeer.h"

#include <memory>

/// A server. It seats its players, tells them of each other, and keeps a block of static data for itself and for each.
/// Times are in milliseconds.
class ZENTILENET_API RakServerInterface final : public NetworkPeer {
public:
    /// Null when memory runs out.
    static std::unique_ptr<RakServerInterface> Create();

    /// Seats up to `kMaxPlayers`. RakNet paces its threads itself, so the two arguments in the middle have no effect.
    bool Start(unsigned short allowedPlayers, unsigned unused, int threadSleepTimer, unsigned short port,
               const char* hostAddress);
    /// With no time to block, the players are not told and find out by their time-out.
    void Disconnect(unsigned blockDuration, unsigned char orderingChannel);
    bool IsServerActive() const;
    /// This machine's first address, and the port; unassigned while the server is not active.
    PlayerID GetInternalID() const;

    unsigned short GetAllowedPlayers() const;
    /// An active server cannot go beyond the number that it was started with. Nobody is sent away.
    void SetAllowedPlayers(unsigned short count);
    unsigned short GetConnectedPlayers() const;
    bool IsActivePlayerID(PlayerID id) const;
    /// -1 for a stranger.
    int GetIndexFromPlayerID(PlayerID id) const;
    /// Unassigned for an empty seat.
    PlayerID GetPlayerIDFromIndex(int index) const;
    /// For one player, or with `UnassignedPlayerID` for all, present and future.
    void SetTimeoutTime(unsigned time, PlayerID id);
    /// The player is gone at once. Everybody learns of it as of any other disconnection.
    void Kick(PlayerID id);

    /// Addresses are dotted, and may end in a "*".
    void AddToBanList(const char* address);
    void RemoveFromBanList(const char* address);
    void ClearBanList();
    bool IsBanned(const char* address);

    /// To the player `id`, or as a broadcast to all but that one.
    bool Send(const RakNet::BitStream* message, PacketPriority priority, PacketReliability reliability,
              char orderingChannel, PlayerID id, bool broadcast);

    /// A player gets the server's block on joining, and afterwards only when it is sent.
    void SetStaticServerData(const char* data, int length);
    RakNet::BitStream* GetStaticServerData();
    /// With `UnassignedPlayerID`, to all.
    void SendStaticServerDataToClient(PlayerID id);
    /// Changes only the server's copy.
    void SetStaticClientData(PlayerID id, const char* data, int length);
    /// Null for a stranger.
    RakNet::BitStream* GetStaticClientData(PlayerID id);
    /// Sends the server's copy of a player's block to `receiver`, or with `UnassignedPlayerID` to all.
    void ChangeStaticClientData(PlayerID changed, PlayerID receiver);

    /// Of one player's connection, or with `UnassignedPlayerID` of all. Null for a stranger or an inactive server.
    RakNet::RakNetStatistics* GetStatistics(PlayerID id);

private:
    RakServerInterface() = default;

    std::optional<PlayerIndex> Admit(PlayerID sender) const override;
    void OnConnectionEvent(PlayerID remote, MessageId event) override;
    void OnNotice(PlayerID sender, const Notice& notice) override;
    void ForgetPlayers() override;

    void Seat(PlayerID newcomer);
    void Unseat(PlayerID id, MessageId reason);
    void TellAllBut(PlayerID excepted, const Notice& notice);
    void TellOneOrAll(PlayerID receiver, const Notice& notice);

    std::vector<PlayerID> seats; // by player index; unassigned where empty
};

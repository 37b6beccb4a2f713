#pragma once

#include "host/Channel.h"
#include "host/network/PlayerID.h"

#ifdef Vor_RN_PlayerID_EXPORTS
#define PLAYERID_API __declspec(dllexport)
#else
#define PLAYERID_API __declspec(dllimport)
#endif

/// Holds the address and port of a player or a server. Its two settings are saved; the identifier is not.
class PLAYERID_API Vor_RN_PlayerID final : public Hx4_Channel {
public:
    static constexpr ChannelId kId{"RN_PlayerID", MakeGuid("989F93E0-EDA1-47BB-9134-4DF808ADE8F1")};

    Vor_RN_PlayerID();

    bool SaveChannel(Hx4FileSaver& saver) override;
    bool LoadChannel(Hx4FileLoader& loader, Hx4_ChannelGroup* group) override;

    PlayerID GetPlayerID() const { return playerId; }
    void SetPlayerID(PlayerID id);

    /// While on, the channel is a constant that stands for nobody.
    void SetUnassigned(int on);
    int IsUnassignedPlayerID() const;

    /// While on, the channel has the links "address" and "port", and writes to them.
    void SetDetailsOn(int on);
    int HasDetailsOn() const;

protected:
    void SetDetails();
    void CreateChildLinks();

private:
    PlayerID playerId = UnassignedPlayerID;
    int detailsOn = 0;
    int unassigned = 0;
};

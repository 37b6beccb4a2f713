/*
 * Gives connected players numbered seats and keeps each one informed about the others. Start fixes
 * the number of seats and opens the peer. A new connection goes to Seat and an ended one to
 * Unseat, and both change players and seats together, tell the other players and announce the
 * event for Deliver. The two tables must agree: a player's index is the position of its id in
 * seats. Messages and notices count only from senders that have a seat, and broadcasts go to those
 * alone.
 */
#include "host/network/RakServer.h"

#include "host/OutOfMemory.h"
#include "host/engine/network/Address.h"

#include <RakPeerInterface.h>

#include <algorithm>

namespace {

/// Connections that are being made or ended take a place in RakNet too.
constexpr unsigned kSpareConnections = 16;

} // namespace

std::unique_ptr<RakServerInterface> RakServerInterface::Create()
{
    std::unique_ptr<RakServerInterface> server;
    TryAllocating([&] { server.reset(new RakServerInterface); }); // NOLINT(bugprone-unhandled-exception-at-new)
    return server;
}

bool RakServerInterface::Start(unsigned short allowedPlayers, unsigned, int, unsigned short port,
                               const char* hostAddress)
{
    // Asking for more than kMaxPlayers is not an error; the number is cut down to it.
    const unsigned short seatCount = std::min(allowedPlayers, kMaxPlayers);
    // A running server is left as it is. The seats must exist before the peer opens, since Seat
    // looks for a free one among them.
    if (IsOpen() || seatCount == 0 || !TryAllocating([&] { seats.assign(seatCount, UnassignedPlayerID); }))
        return false;
    CallRakNet([&](RakNet::RakPeerInterface& rakNet) { rakNet.SetMaximumIncomingConnections(seatCount); });
    // With 32 seats, RakNet gets room for 48 connections, while its limit for incoming ones stays
    // at 32.
    return Open(seatCount + kSpareConnections, port, hostAddress);
}

void RakServerInterface::Disconnect(unsigned blockDuration, unsigned char orderingChannel)
{
    Close(blockDuration, orderingChannel);
}

void RakServerInterface::ForgetPlayers()
{
    NetworkPeer::ForgetPlayers();
    seats.clear();
}

bool RakServerInterface::IsServerActive() const
{
    return IsOpen();
}

PlayerID RakServerInterface::GetInternalID() const
{
    PlayerID id = UnassignedPlayerID;
    if (IsOpen())
        CallRakNet([&](const RakNet::RakPeerInterface& rakNet) { id = ToPlayerID(rakNet.GetInternalID()); });
    return id;
}

// ---- Players

unsigned short RakServerInterface::GetAllowedPlayers() const
{
    unsigned short count = 0;
    CallRakNet([&](const RakNet::RakPeerInterface& rakNet) {
        count = static_cast<unsigned short>(rakNet.GetMaximumIncomingConnections());
    });
    return count;
}

void RakServerInterface::SetAllowedPlayers(unsigned short count)
{
    // Seats are not added while the server runs: one started with 8 stays at 8 when asked for 20.
    // A lower number removes nobody, but Seat turns newcomers away until enough players have left.
    const unsigned short allowed = IsOpen() ? std::min(count, static_cast<unsigned short>(seats.size())) : count;
    CallRakNet([&](RakNet::RakPeerInterface& rakNet) { rakNet.SetMaximumIncomingConnections(allowed); });
}

unsigned short RakServerInterface::GetConnectedPlayers() const
{
    // A wrecked peer may still have entries in players until they are cleared, so it is asked
    // first.
    return IsWrecked() ? 0 : static_cast<unsigned short>(players.size());
}

bool RakServerInterface::IsActivePlayerID(PlayerID id) const
{
    return !IsWrecked() && players.contains(id);
}

int RakServerInterface::GetIndexFromPlayerID(PlayerID id) const
{
    return IndexOf(id);
}

PlayerID RakServerInterface::GetPlayerIDFromIndex(int index) const
{
    // A free seat gives the same answer as an index out of range.
    return index >= 0 && index < std::ssize(seats) && !IsWrecked() ? seats[index] : UnassignedPlayerID;
}

void RakServerInterface::SetTimeoutTime(unsigned time, PlayerID id)
{
    SetTimeout(time, id);
}

void RakServerInterface::Kick(PlayerID id)
{
    // Connections that have no seat are not touched.
    if (!IsActivePlayerID(id))
        return;
    // RakNet waits for the player to confirm, which an unwilling one never does.
    Unseat(id, MessageId::kDisconnectionNotification);
    // When RakNet reports the end later, Unseat finds no player under this id and does nothing, so
    // the departure is not announced twice.
    CallRakNet([&](RakNet::RakPeerInterface& rakNet) { rakNet.CloseConnection(ToAddress(id), true); });
}

std::optional<PlayerIndex> RakServerInterface::Admit(PlayerID sender) const
{
    const int index = IndexOf(sender);
    return index < 0 ? std::nullopt : std::optional(static_cast<PlayerIndex>(index));
}

void RakServerInterface::OnConnectionEvent(PlayerID remote, MessageId event)
{
    // The remaining events tell of failed attempts and change no seat.
    if (event == MessageId::kNewIncomingConnection)
        Seat(remote);
    else if (event == MessageId::kDisconnectionNotification || event == MessageId::kConnectionLost)
        Unseat(remote, event);
}

void RakServerInterface::Seat(PlayerID newcomer)
{
    // RakNet counts only finished connections, so several that are made at once can all pass its limit.
    const auto seat = std::ranges::find(seats, UnassignedPlayerID);
    // A seat can be free and still not be given: with 8 seats, a limit lowered to 4 and 4 players,
    // the next one is refused.
    if (seat == seats.end() || players.size() >= GetAllowedPlayers()) {
        // Sent before the connection is closed. The client forgets the server on reading it and
        // then ignores the disconnection that follows.
        Tell(newcomer, {MessageId::kNoFreeIncomingConnections});
        CallRakNet([&](RakNet::RakPeerInterface& rakNet) { rakNet.CloseConnection(ToAddress(newcomer), true); });
        return;
    }
    // The lowest free seat is taken, so indices are used again: if player 1 of 0, 1 and 2 leaves,
    // the next newcomer becomes 1.
    const auto index = static_cast<PlayerIndex>(seat - seats.begin());
    // Done before the seat is marked, so that running out of memory here leaves the seat free.
    players.emplace(newcomer, Player{index, {}});
    *seat = newcomer;

    // Has to be the first notice, because a client drops the others until it has been accepted.
    Tell(newcomer, {MessageId::kConnectionRequestAccepted, newcomer, index});
    if (!serverData.empty())
        SendStaticServerDataToClient(newcomer);
    for (const auto& [id, player] : players) {
        if (id == newcomer)
            continue;
        Tell(id, {MessageId::kRemoteNewIncomingConnection, newcomer, index});
        // Goes ahead of that player's static data, which the newcomer can store only for a player
        // it already lists.
        Tell(newcomer, {MessageId::kRemoteExistingConnection, id, player.index});
        if (!player.data.empty())
            ChangeStaticClientData(id, newcomer);
    }
    Announce(MessageId::kNewIncomingConnection, newcomer, index);
}

void RakServerInterface::Unseat(PlayerID id, MessageId reason)
{
    // The index is read before the erasure below, which would lose it. An id without a seat ends
    // here, so a second call for the same player is harmless.
    const auto index = Admit(id);
    if (!index)
        return;
    players.erase(id);
    seats[*index] = UnassignedPlayerID;
    const bool lost = reason == MessageId::kConnectionLost;
    // Players see a kick as an ordinary disconnection, because Kick passes that reason.
    TellAllBut(id, {lost ? MessageId::kRemoteConnectionLost : MessageId::kRemoteDisconnectionNotification, id, *index});
    Announce(reason, id, *index);
}

// ---- Bans

void RakServerInterface::AddToBanList(const char* address)
{
    CallRakNet([&](RakNet::RakPeerInterface& rakNet) { rakNet.AddToBanList(address); });
}

void RakServerInterface::RemoveFromBanList(const char* address)
{
    CallRakNet([&](RakNet::RakPeerInterface& rakNet) { rakNet.RemoveFromBanList(address); });
}

void RakServerInterface::ClearBanList()
{
    CallRakNet([](RakNet::RakPeerInterface& rakNet) { rakNet.ClearBanList(); });
}

bool RakServerInterface::IsBanned(const char* address)
{
    bool banned = false;
    // Also false if the call itself fails.
    return CallRakNet([&](RakNet::RakPeerInterface& rakNet) { banned = rakNet.IsBanned(address); }) && banned;
}

// ---- Sending

bool RakServerInterface::Send(const RakNet::BitStream* message, PacketPriority priority, PacketReliability reliability,
                              char orderingChannel, PlayerID id, bool broadcast)
{
    // In a broadcast, id names the player to leave out; otherwise it is the receiver.
    const Delivery delivery{priority, reliability, orderingChannel};
    if (!broadcast)
        return IsActivePlayerID(id) && SendTo(id, message, delivery);

    // RakNet's own broadcast would also reach those who have no seat.
    bool sentToAll = true;
    // A failure does not stop the loop, so the remaining players still get the message. With
    // nobody to send to, the result is true.
    for (const auto& [receiver, player] : players)
        if (receiver != id)
            sentToAll &= SendTo(receiver, message, delivery);
    return sentToAll;
}

void RakServerInterface::TellAllBut(PlayerID excepted, const Notice& notice)
{
    for (const auto& [receiver, player] : players)
        if (receiver != excepted)
            Tell(receiver, notice);
}

void RakServerInterface::TellOneOrAll(PlayerID receiver, const Notice& notice)
{
    // The unassigned id stands for all players. Another id that has no seat is ignored.
    if (receiver == UnassignedPlayerID)
        TellAllBut(UnassignedPlayerID, notice);
    else if (IsActivePlayerID(receiver))
        Tell(receiver, notice);
}

RakNet::RakNetStatistics* RakServerInterface::GetStatistics(PlayerID id)
{
    return id == UnassignedPlayerID || IsActivePlayerID(id) ? Statistics(id) : nullptr;
}

// ---- Static data

void RakServerInterface::SetStaticServerData(const char* data, int length)
{
    // Nothing is sent here. Newcomers get the block in Seat, but players who are already seated
    // need SendStaticServerDataToClient.
    Store(&serverData, data, length);
}

RakNet::BitStream* RakServerInterface::GetStaticServerData()
{
    return View(&serverData);
}

void RakServerInterface::SendStaticServerDataToClient(PlayerID id)
{
    TellOneOrAll(id, {.id = MessageId::kReceivedStaticData, .data = serverData});
}

void RakServerInterface::SetStaticClientData(PlayerID id, const char* data, int length)
{
    // For an unknown player this does nothing. The others learn of the change through
    // ChangeStaticClientData.
    Store(DataOf(id), data, length);
}

RakNet::BitStream* RakServerInterface::GetStaticClientData(PlayerID id)
{
    return View(DataOf(id));
}

void RakServerInterface::ChangeStaticClientData(PlayerID changed, PlayerID receiver)
{
    // With an unassigned receiver the changed player is told too, and its client then replaces its
    // own data with this block.
    if (const auto player = players.find(changed); player != players.end() && !IsWrecked())
        TellOneOrAll(receiver, {MessageId::kRemoteStaticData, changed, player->second.index, player->second.data});
}

// All that a player may tell is its own static data, whomever the notice names.
void RakServerInterface::OnNotice(PlayerID sender, const Notice& notice)
{
    // A block above the limit could not be passed on, as SendParts refuses it.
    if (notice.id != MessageId::kReceivedStaticData || notice.data.size() > kMaxMessageSize)
        return;
    // The entry exists, because Unwrap has just admitted this sender by finding it in players.
    Player& player = players.at(sender);
    player.data.assign(notice.data.begin(), notice.data.end());
    TellAllBut(sender, {MessageId::kRemoteStaticData, sender, player.index, player.data});
    // The announcement carries no data; handlers can read the stored block with
    // GetStaticClientData.
    Announce(MessageId::kReceivedStaticData, sender, player.index);
}

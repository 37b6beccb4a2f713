/*
 * Keeps a connection to one server, and what that server tells about itself and the other players.
 * Connect opens the peer and notes the server's address, and from then on Admit lets in that
 * sender alone. The connection counts as made once the server's acceptance arrives as a notice and
 * OnAnswer takes the client's own id and index from it. Later notices fill the table of players
 * and the static data, and are announced for Deliver to hand out. A failure or an end is announced
 * too, after which ForgetServer returns the client to its idle state.
 */
#include "host/network/RakClient.h"

#include "host/OutOfMemory.h"

#include <RakPeerInterface.h>

namespace {

/// RakNet has a parser for this too, but a long run of digits overflows it.
std::optional<std::uint32_t> Resolve(const char* host)
{
    addrinfo wanted{};
    // Asking for IPv4 alone is what makes the cast to sockaddr_in below valid.
    wanted.ai_family = AF_INET;
    wanted.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    if (!host || !*host || getaddrinfo(host, nullptr, &wanted, &found) != 0)
        return std::nullopt;
    // The first result is taken, in network byte order, and read before the list is freed.
    const std::uint32_t address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
    freeaddrinfo(found);
    return address;
}

} // namespace

std::unique_ptr<RakClient> RakClient::Create()
{
    std::unique_ptr<RakClient> client;
    TryAllocating([&] { client.reset(new RakClient); }); // NOLINT(bugprone-unhandled-exception-at-new)
    return client;
}

// True means that an attempt is under way or the connection already stands; the outcome comes
// later through Deliver. Looking up a host name can block the caller.
bool RakClient::Connect(const char* host, unsigned short serverPort, unsigned short clientPort, unsigned, int)
{
    const auto address = Resolve(host);
    if (!address)
        return false;
    const PlayerID server{*address, serverPort};
    // An idle client has this value in serverId, so such an address would pass the next test as if
    // it were already being connected to.
    if (server == UnassignedPlayerID)
        return false;
    // Asking again for the same server and port leaves the running attempt or connection alone, so
    // a repeated call does not restart it.
    if (server == serverId && clientPort == requestedPort)
        return true;

    // RakNet refuses to start a peer that is already running, so the old connection has to end
    // before Open.
    Disconnect(kFarewellTime, 0);
    if (!Open(1, clientPort, nullptr))
        return false;
    CallRakNet([&](RakNet::RakPeerInterface& rakNet) {
        // The address found above is passed, not the name, so that RakNet connects to the one that
        // serverId holds. If no attempt starts, serverId stays unassigned and the result is false.
        if (rakNet.Connect(DottedAddress(server).data(), serverPort, nullptr, 0) == RakNet::CONNECTION_ATTEMPT_STARTED)
            serverId = server;
    });
    requestedPort = clientPort;
    return serverId == server;
}

void RakClient::Disconnect(unsigned blockDuration, unsigned char orderingChannel)
{
    Close(blockDuration, orderingChannel);
}

void RakClient::ForgetPlayers()
{
    NetworkPeer::ForgetPlayers();
    ForgetServer();
}

void RakClient::ForgetServer()
{
    // ownData is kept, so that the next server gets it too. The announcements are also kept,
    // because OnConnectionEvent has just added the one that explains the end.
    serverId = ownId = UnassignedPlayerID;
    ownIndex = kNoPlayerIndex;
    players.clear();
    serverData.clear();
}

bool RakClient::IsConnected() const
{
    return IsOpen() && ownId != UnassignedPlayerID;
}

void RakClient::SetTimeoutTime(unsigned time)
{
    SetTimeout(time, UnassignedPlayerID);
}

PlayerID RakClient::GetServerID() const
{
    return IsConnected() ? serverId : UnassignedPlayerID;
}

PlayerID RakClient::GetPlayerID() const
{
    return ownId;
}

PlayerIndex RakClient::GetPlayerIndex() const
{
    return ownIndex;
}

int RakClient::GetPlayerIndexFromID(PlayerID id) const
{
    // The client itself is not in players, as the server does not list it there. An unknown id
    // gives -1.
    return IsConnected() && id == ownId ? ownIndex : IndexOf(id);
}

const char* RakClient::PlayerIDToDottedIP(PlayerID id)
{
    dottedAddress = DottedAddress(id);
    // Good until the next call, which overwrites the member.
    return dottedAddress.data();
}

bool RakClient::Send(const RakNet::BitStream* message, PacketPriority priority, PacketReliability reliability,
                     char orderingChannel)
{
    return IsConnected() && SendTo(serverId, message, {priority, reliability, orderingChannel});
}

RakNet::RakNetStatistics* RakClient::GetStatistics()
{
    return IsConnected() ? Statistics(serverId) : nullptr;
}

// ---- Static data

NetworkPeer::StaticData* RakClient::ClientData(PlayerID id)
{
    // Before the acceptance ownId is unassigned, so a project can already set its own data then.
    // OnAnswer sends it once the server accepts.
    return id == ownId || id == UnassignedPlayerID ? &ownData : DataOf(id);
}

void RakClient::SetStaticServerData(const char* data, int length)
{
    Store(&serverData, data, length);
}

RakNet::BitStream* RakClient::GetStaticServerData()
{
    return View(&serverData);
}

void RakClient::SetStaticClientData(PlayerID id, const char* data, int length)
{
    Store(ClientData(id), data, length);
}

RakNet::BitStream* RakClient::GetStaticClientData(PlayerID id)
{
    return View(ClientData(id));
}

void RakClient::SendStaticClientDataToServer()
{
    if (IsConnected())
        Tell(serverId, {.id = MessageId::kReceivedStaticData, .data = ownData});
}

// ---- Receiving

// Also before the acceptance, which a message that is not ordered can overtake.
std::optional<PlayerIndex> RakClient::Admit(PlayerID sender) const
{
    return sender == serverId ? std::optional(kNoPlayerIndex) : std::nullopt;
}

void RakClient::OnConnectionEvent(PlayerID remote, MessageId event)
{
    if (remote != serverId || event == MessageId::kNewIncomingConnection)
        return;
    const bool isEnd = event == MessageId::kDisconnectionNotification || event == MessageId::kConnectionLost;
    // An end before the acceptance is reported as a failed attempt. This must be worked out before
    // ForgetServer, which clears the ownId that IsConnected looks at.
    Announce(isEnd && !IsConnected() ? MessageId::kConnectionAttemptFailed : event, remote);
    ForgetServer();
}

void RakClient::OnAnswer(const Notice& answer)
{
    // A server without a free seat says so in a notice, since RakNet's own connection has been
    // made by then. It is treated like the same event from RakNet.
    if (answer.id == MessageId::kNoFreeIncomingConnections) {
        OnConnectionEvent(serverId, answer.id);
    } else if (answer.id == MessageId::kConnectionRequestAccepted && answer.subject != UnassignedPlayerID) {
        // Must be set before the static data is sent, which happens only if IsConnected holds.
        ownId = answer.subject;
        ownIndex = answer.index;
        if (!ownData.empty())
            SendStaticClientDataToServer();
        Announce(answer.id, serverId);
    }
}

void RakClient::OnNotice(PlayerID sender, const Notice& notice)
{
    // Until the acceptance, notices other than the two that OnAnswer knows are dropped.
    if (!IsConnected())
        return OnAnswer(notice);

    switch (notice.id) {
    case MessageId::kReceivedStaticData:
        serverData.assign(notice.data.begin(), notice.data.end());
        return Announce(notice.id, sender);
    case MessageId::kRemoteNewIncomingConnection:
    case MessageId::kRemoteExistingConnection:
        // Bounds what the server can make this client store.
        if (players.size() >= kMaxPlayers)
            return;
        // A player that is already listed starts again with empty static data.
        players[notice.subject] = {notice.index, {}};
        break;
    case MessageId::kRemoteDisconnectionNotification:
    case MessageId::kRemoteConnectionLost:
        players.erase(notice.subject);
        break;
    case MessageId::kRemoteStaticData:
        if (StaticData* block = ClientData(notice.subject))
            block->assign(notice.data.begin(), notice.data.end());
        break;
    default:
        return;
    }
    // The index comes from the notice, because a player that left is no longer in players by now.
    Announce(notice.id, notice.subject, notice.index);
}

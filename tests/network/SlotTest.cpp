// How a peer's RakNet gives out the places of remote systems, and what a place keeps once its connection has ended.

#include "tests/heap/GuardedHeap.h"
#include "tests/network/RawPeer.h"

#include <MessageIdentifiers.h>
#include <RakPeerInterface.h>

#include <chrono>
#include <memory>
#include <string>

namespace {

using Peer = std::unique_ptr<RakNet::RakPeerInterface, void (*)(RakNet::RakPeerInterface*)>;

/// A peer on a port of 127.0.0.1 that the system picks, which takes up to `seats` connections of others.
Peer Started(unsigned short seats)
{
    Peer peer(RakNet::RakPeerInterface::GetInstance(), RakNet::RakPeerInterface::DestroyInstance);
    RakNet::SocketDescriptor socket(0, "127.0.0.1");
    EXPECT_EQ(peer->Startup(seats, &socket, 1), RakNet::RAKNET_STARTED);
    peer->SetMaximumIncomingConnections(seats);
    return peer;
}

RakNet::SystemAddress AddressOf(RakNet::RakPeerInterface& peer)
{
    return {"127.0.0.1", peer.GetMyBoundAddress().GetPort()};
}

/// Neither connected nor on the way to or from that.
bool IsGone(RakNet::RakPeerInterface& peer, RakNet::SystemAddress remote)
{
    const RakNet::ConnectionState state = peer.GetConnectionState(remote);
    return state == RakNet::IS_NOT_CONNECTED || state == RakNet::IS_DISCONNECTED;
}

/// What the user hears of: from whom, in which place, and the first two bytes.
struct Heard {
    RakNet::SystemAddress from;
    unsigned place;
    unsigned char id, number;

    bool operator==(const Heard& other) const = default;
};

void PrintTo(const Heard& heard, std::ostream* out)
{
    *out << heard.from.ToString(true, ':') << " in " << heard.place << ": " << +heard.id << " " << +heard.number;
}

/// Takes all that waits for the user now.
std::vector<Heard> TakeAll(RakNet::RakPeerInterface& peer)
{
    std::vector<Heard> heard;
    while (RakNet::Packet* packet = peer.Receive()) {
        heard.push_back({packet->systemAddress, packet->systemAddress.systemIndex, packet->data[0],
                         static_cast<unsigned char>(packet->data[0] == ID_USER_PACKET_ENUM ? packet->data[1] : 0)});
        peer.DeallocatePacket(packet);
    }
    return heard;
}

/// Connects `client` to `server`, and waits until the client has heard that it was accepted, and the server has as
/// many messages waiting for its user as `waiting`.
void Connect(RakNet::RakPeerInterface& client, RakNet::RakPeerInterface& server, unsigned waiting)
{
    const RakNet::SystemAddress at = AddressOf(server);
    ASSERT_TRUE(WaitUntil([&] { return IsGone(client, at); }));
    ASSERT_EQ(client.Connect("127.0.0.1", at.GetPort(), nullptr, 0), RakNet::CONNECTION_ATTEMPT_STARTED);
    bool isAccepted = false;
    ASSERT_TRUE(WaitUntil([&] {
        for (const Heard& heard : TakeAll(client))
            isAccepted |= heard.id == ID_CONNECTION_REQUEST_ACCEPTED;
        return isAccepted && server.GetReceiveBufferSize() >= waiting;
    }));
}

void Say(RakNet::RakPeerInterface& peer, RakNet::SystemAddress to, unsigned char number)
{
    const unsigned char message[] = {ID_USER_PACKET_ENUM, number};
    peer.Send(reinterpret_cast<const char*>(message), sizeof(message), HIGH_PRIORITY, RELIABLE_ORDERED, 0, to, false);
}

std::vector<Heard> From(const std::vector<Heard>& all, RakNet::SystemAddress sender)
{
    std::vector<Heard> of;
    for (const Heard& heard : all)
        if (heard.from == sender)
            of.push_back(heard);
    return of;
}

// A connection ends while its last messages and the news of its end wait for the user in its place. A newcomer from
// elsewhere gets another place, and the ended one's next connection from the same port gets that one again, so that the
// user hears of it only after all that its last connection left. Had the newcomer taken the place that held those, the
// next connection would have had a place of its own, whose news came by turns with the leftovers of the last.
TEST(Slot, WhatAnEndedConnectionLeftComesFirstAndANewcomerGetsACleanPlace)
{
    const Peer server = Started(3), leaver = Started(1), newcomer = Started(1);
    const RakNet::SystemAddress serverAt = AddressOf(*server), leaverAt = AddressOf(*leaver);
    ASSERT_NO_FATAL_FAILURE(Connect(*leaver, *server, 1));
    for (unsigned char number = 0; number < 3; ++number)
        Say(*leaver, serverAt, number);
    leaver->CloseConnection(serverAt, true);
    ASSERT_TRUE(WaitUntil([&] { return server->GetReceiveBufferSize() >= 5 && IsGone(*server, leaverAt); }));
    ASSERT_NO_FATAL_FAILURE(Connect(*newcomer, *server, 6));
    ASSERT_NO_FATAL_FAILURE(Connect(*leaver, *server, 7));

    const std::vector<Heard> heard = TakeAll(*server);
    const std::vector<Heard> ofLeaver = From(heard, leaverAt), ofNewcomer = From(heard, AddressOf(*newcomer));
    ASSERT_EQ(ofLeaver.size(), 6u);
    ASSERT_EQ(ofNewcomer.size(), 1u);
    const unsigned first = ofLeaver.front().place;
    EXPECT_EQ(ofLeaver, (std::vector<Heard>{{leaverAt, first, ID_NEW_INCOMING_CONNECTION, 0},
                                            {leaverAt, first, ID_USER_PACKET_ENUM, 0},
                                            {leaverAt, first, ID_USER_PACKET_ENUM, 1},
                                            {leaverAt, first, ID_USER_PACKET_ENUM, 2},
                                            {leaverAt, first, ID_DISCONNECTION_NOTIFICATION, 0},
                                            {leaverAt, first, ID_NEW_INCOMING_CONNECTION, 0}}));
    EXPECT_EQ(ofNewcomer.front().id, ID_NEW_INCOMING_CONNECTION);
    EXPECT_NE(ofNewcomer.front().place, first);
}

// The array of a place's queue for the user, which a flood grew to as many entries as waited at once, is given back
// as the user takes the last of them: else each place that was ever flooded would keep one for the peer's life. The
// connection has ended and nothing else goes on meanwhile; the messages themselves come from RakNet's own allocator,
// which the counted heap does not see.
TEST(Slot, AQueueThatAFloodGrewGivesItsArrayBackOnceTaken)
{
    // Far more than a place's queue keeps, and far less than the connection's share of messages: a batch goes out only
    // once the last has been taken in, or lost, so that RakNet is never far behind, even on a busy machine.
    constexpr unsigned kFlood = 20'000;
    constexpr unsigned kPerDatagram = 350;
    constexpr int kBatch = 4; // datagrams
    constexpr auto kLostAfter = std::chrono::milliseconds(100);
    static_assert(kFlood > 8 * kMostIdleQueueEntries && 4 * kFlood < kMostMessagesForProject);
    Bytes datagram;
    for (unsigned message = 0; message < kPerDatagram; ++message)
        datagram = Concatenated({datagram, {UNRELIABLE, 0, 8, 200}});

    const Peer server = Started(2);
    {
        RawPeer flooder(AddressOf(*server).GetPort());
        ASSERT_TRUE(flooder.Knock());
        flooder.Join();
        unsigned takenIn = 0;
        auto sentAt = std::chrono::steady_clock::now() - kLostAfter;
        ASSERT_TRUE(WaitUntil([&] {
            const unsigned waiting = server->GetReceiveBufferSize();
            if (waiting >= 1 + kFlood)
                return true;
            if (waiting == takenIn && std::chrono::steady_clock::now() - sentAt < kLostAfter)
                return false;
            takenIn = waiting;
            sentAt = std::chrono::steady_clock::now();
            for (int sent = 0; sent < kBatch; ++sent)
                flooder.SendData(datagram);
            return false;
        }));
        const RakNet::SystemAddress flooderAt("127.0.0.1", flooder.Id().port);
        server->CloseConnection(flooderAt, false);
        ASSERT_TRUE(WaitUntil([&] { return IsGone(*server, flooderAt); }));
    }
    const auto waiting = static_cast<std::ptrdiff_t>(heap::LiveBytes());
    EXPECT_GE(TakeAll(*server).size(), 1 + kFlood);
    EXPECT_GE(waiting - static_cast<std::ptrdiff_t>(heap::LiveBytes()),
              static_cast<std::ptrdiff_t>(kFlood * sizeof(void*)));
}

// A peer that is connecting out to a host takes as many handshakes from the host's address as from any other, since
// its own attempts are no handshakes that others began with it.
TEST(Slot, OwnAttemptsToConnectToAnAddressDoNotCountAsItsHandshakes)
{
    // Room for our own attempts and for all who ask, so that only the count by address refuses one.
    const Peer peer = Started(static_cast<unsigned short>(2 + kMostHandshakesFromOneAddress + 2));
    const RakNet::SystemAddress peerAt = AddressOf(*peer);
    SilentHost hosts[2];
    for (SilentHost& host : hosts)
        ASSERT_EQ(peer->Connect("127.0.0.1", static_cast<unsigned short>(host.Port()), nullptr, 0),
                  RakNet::CONNECTION_ATTEMPT_STARTED);
    // Both hosts answer at every poll, whichever was asked first: `&`, not `&&`.
    ASSERT_TRUE(WaitUntil([&] { return hosts[0].Answer() & hosts[1].Answer(); }));

    std::vector<std::unique_ptr<RawPeer>> askers;
    std::vector<bool> given;
    for (unsigned asker = 0; asker <= kMostHandshakesFromOneAddress; ++asker) {
        RawPeer& raw = *askers.emplace_back(std::make_unique<RawPeer>(peerAt.GetPort()));
        given.push_back(raw.GiveBack(raw.Ask()));
    }
    std::vector<bool> expected(kMostHandshakesFromOneAddress, true);
    expected.push_back(false);
    EXPECT_EQ(given, expected);
    for (const SilentHost& host : hosts)
        EXPECT_EQ(
            peer->GetConnectionState(RakNet::SystemAddress("127.0.0.1", static_cast<unsigned short>(host.Port()))),
            RakNet::IS_CONNECTING);
}

// The tests' sockets on loopback addresses other than 127.0.0.1 name the address that their port stands for, and a
// closed one leaves its entry behind. Once RakNet binds that port, a peer there is taken for who it is, and not for the
// closed socket's host.
TEST(Slot, APortThatRakNetBindsStandsInForNobody)
{
    const Peer server = Started(2);
    int port = 0;
    {
        const RawPeer before(AddressOf(*server).GetPort(), kAnotherHost);
        port = before.Id().port;
    }
    const Peer client(RakNet::RakPeerInterface::GetInstance(), RakNet::RakPeerInterface::DestroyInstance);
    RakNet::SocketDescriptor socket(static_cast<unsigned short>(port), "127.0.0.1");
    // Another program may hold the port for a moment.
    ASSERT_TRUE(WaitUntil([&] { return client->Startup(1, &socket, 1) == RakNet::RAKNET_STARTED; }));
    ASSERT_NO_FATAL_FAILURE(Connect(*client, *server, 1));
    const std::vector<Heard> heard = TakeAll(*server);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(std::string(heard.front().from.ToString(true, ':')), std::string(AddressOf(*client).ToString(true, ':')));
}

} // namespace

// How RakNet's peers start, stop and are given up, as the mends in cmake/raknet/ make them: their threads, their
// sockets and ports, and what a peer keeps from one start to the next.

#include "host/network/NetworkLimits.h"
#include "host/network/RakClient.h"
#include "host/network/RakServer.h"
#include "tests/heap/GuardedHeap.h"
#include "tests/network/RawPeer.h"

#include <GetTime.h>
#include <MessageIdentifiers.h>
#include <RakNetSocket2.h>
#include <RakPeer.h>

#include <array>
#include <atomic>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
using RakNet::TestControls::HoldDatagramQueues;
using RakNet::TestControls::PeaksOfDatagramQueues;

/// A peer of RakNet itself, on loopback, which tells what its updating thread has done.
class BarePeer : public RakNet::RakPeer {
public:
    /// On a port that the system picks, or on `port`.
    bool Start(unsigned short port = 0, unsigned short connections = 2)
    {
        RakNet::SocketDescriptor socket(port, "127.0.0.1");
        SetMaximumIncomingConnections(connections);
        return Startup(connections, &socket, 1) == RakNet::RAKNET_STARTED;
    }
    int Port() { return GetMyBoundAddress().GetPort(); }
    bool IsUpdating() const { return isMainLoopThreadActive; }
    /// Returns once the updating thread has carried out the commands given before: it takes them in turn, and answers
    /// this one.
    void AwaitCommands()
    {
        DataStructures::List<RakNet::RakNetSocket2*> sockets;
        GetSockets(sockets);
    }
    /// Takes in what it has delivered, until a packet that starts with `id`.
    bool AwaitPacket(unsigned char id)
    {
        return WaitUntil([&] {
            bool found = false;
            for (RakNet::Packet* packet; !found && (packet = Receive()) != nullptr; DeallocatePacket(packet))
                found = packet->data[0] == id;
            return found;
        });
    }
};

/// Hands out whatever a peer delivers, and drops it.
void Drain(NetworkPeer& peer)
{
    peer.Deliver([](Packet&) {});
}

/// The hooks of the tested RakNet, each off again after the test.
class PeerLife : public testing::Test {
protected:
    ~PeerLife() override
    {
        hooks.widenedMoments = 0;
        hooks.loseWakingDatagrams = false;
        hooks.refuseSecureRandom = false;
        hooks.holdReceivingThreads = false;
        hooks.holdHandlingThreads = false;
        hooks.collideQueueShares = false;
        HoldDatagramQueues(false);
    }

    /// Runs `stop` on a thread of its own. True if it returned before waiting counted as a hang; if not, `endHang`
    /// lets it return.
    static bool StopsBy(const std::function<void()>& stop, const std::function<void()>& endHang)
    {
        std::atomic<bool> stopped = false;
        std::thread stopping([&] {
            stop();
            stopped = true;
        });
        const bool isBounded = WaitUntil([&] { return stopped.load(); });
        if (!isBounded)
            endHang();
        stopping.join();
        return isBounded;
    }

    /// Ports that servers which the test started on ports that the system picked have just given back: each is
    /// another. Nothing else on the machine is known to use them, and each test checks that its peers give them back.
    static std::vector<unsigned short> PortsJustHeld(std::size_t count)
    {
        std::vector<std::unique_ptr<RakServerInterface>> holders;
        std::vector<unsigned short> ports;
        while (ports.size() < count) {
            auto& holder = holders.emplace_back(RakServerInterface::Create());
            EXPECT_TRUE(holder->Start(2, 0, 0, 0, nullptr));
            ports.push_back(holder->GetInternalID().port);
            EXPECT_NE(ports.back(), 0);
        }
        for (const auto& holder : holders)
            holder->Disconnect(0, 0);
        for (const unsigned short port : ports)
            EXPECT_TRUE(WaitUntil([&] { return IsFreePort(port); })) << port;
        return ports;
    }

    /// Starts `server` on a port that the system picks, and gives it.
    static int StartedOnAnyPort(RakServerInterface& server)
    {
        if (!server.Start(2, 0, 0, 0, nullptr))
            return 0;
        return server.GetInternalID().port;
    }

    /// Whether a new server starts on `port` before waiting counts as a hang. Its start is the test that the port is
    /// free, so that nothing else can take the port between a probe and the start; and as another program may bind a
    /// port that is free for a moment, it tries again until then.
    static bool StartsOnceItIsFree(int port)
    {
        const auto next = RakServerInterface::Create();
        return WaitUntil([&] { return next->Start(2, 0, 0, static_cast<unsigned short>(port), nullptr); });
    }

    RakNet::TestHooks& hooks = RakNet::GetTestHooks();
};

// As if the peer's own address could not be reached: the receiving thread wakes by itself, ends and gives the port
// back.
TEST_F(PeerLife, StoppingNeedsNoDatagramToWakeTheReceivingThread)
{
    hooks.loseWakingDatagrams = true;
    const auto server = RakServerInterface::Create();
    const int port = StartedOnAnyPort(*server);
    ASSERT_NE(port, 0);
    EXPECT_TRUE(StopsBy([&] { server->Disconnect(0, 0); }, [&] { hooks.loseWakingDatagrams = false; }));
    EXPECT_TRUE(WaitUntil([&] { return IsFreePort(port); }));
}

// The thread holds the datagram that its own socket got when it was bound, or the one that wakes it. Once the stop
// has given up on it and the peer is gone, it frees the socket itself.
TEST_F(PeerLife, StoppingWaitsOnlySoLongForAReceivingThreadThatDoesNotRun)
{
    hooks.holdReceivingThreads = true;
    auto server = RakServerInterface::Create();
    const int port = StartedOnAnyPort(*server);
    ASSERT_NE(port, 0);
    // A thread that first ran once the stop had begun would end at once.
    ASSERT_TRUE(WaitUntil([&] { return hooks.receivingThreadsHeld > 0; }));
    const Clock::time_point start = Clock::now();
    EXPECT_TRUE(StopsBy([&] { server->Disconnect(0, 0); }, [&] { hooks.holdReceivingThreads = false; }));
    const Clock::duration stopping = Clock::now() - start;
    EXPECT_GE(stopping, std::chrono::milliseconds(kMostStoppingTime - 1)); // RakNet's clock counts whole milliseconds
    // A program that stops its peer waits for it: a few seconds at most, of which the rest is for a busy machine.
    EXPECT_LT(stopping, std::chrono::seconds(10));
    EXPECT_FALSE(IsFreePort(port)) << "the held thread still owns its socket";
    server.reset();
    hooks.holdReceivingThreads = false;
    EXPECT_TRUE(StartsOnceItIsFree(port));
}

// Without a secret that nobody can guess, anybody could make cookies for forged addresses.
TEST_F(PeerLife, APeerDoesNotStartWithoutSecureRandomNumbers)
{
    hooks.refuseSecureRandom = true;
    const auto server = RakServerInterface::Create();
    const auto client = RakClient::Create();
    EXPECT_FALSE(server->Start(2, 0, 0, 0, nullptr));
    constexpr unsigned short kNobody = 9; // never sent to: the client does not start
    EXPECT_FALSE(client->Connect("127.0.0.1", kNobody, 0, 0, 0));
    hooks.refuseSecureRandom = false;
    EXPECT_NE(StartedOnAnyPort(*server), 0);
}

struct Wreck {
    const char* name;
    /// Does to a new server what may run out of memory in RakNet, and gives how many allocations were refused.
    std::size_t (*act)(RakServerInterface& server, unsigned short port, std::size_t granted);
};

class WreckedPeer : public PeerLife, public testing::WithParamInterface<Wreck> {};

// RakNet may be left in any state by then, so the peer is never called or destroyed again. Its threads would keep
// taking joins and datagrams, on a port that nobody could use any more.
TEST_P(WreckedPeer, GivesUpItsPort)
{
    const unsigned short port16 = PortsJustHeld(1).front();
    const int port = port16;
    std::size_t granted = 0;
    for (;; ++granted) {
        const auto server = RakServerInterface::Create();
        if (GetParam().act(*server, port16, granted) == 0)
            break;
        ASSERT_TRUE(WaitUntil([&] { return IsFreePort(port); })) << granted;
    }
    EXPECT_GT(granted, 0u);
    EXPECT_TRUE(StartsOnceItIsFree(port));
}

const Wreck kWrecks[] = {
    {"WhileItStarts",
     [](RakServerInterface& server, unsigned short port, std::size_t granted) {
         const heap::Shortage shortage(granted);
         server.Start(2, 0, 0, port, nullptr);
         return shortage.Refused();
     }},
    {"WhileItRuns",
     [](RakServerInterface& server, unsigned short port, std::size_t granted) {
         server.Start(2, 0, 0, port, nullptr);
         const heap::Shortage shortage(granted);
         server.AddToBanList("10.0.0.1");
         return shortage.Refused();
     }},
    {"WhileItStops",
     [](RakServerInterface& server, unsigned short port, std::size_t granted) {
         server.Start(2, 0, 0, port, nullptr);
         const heap::Shortage shortage(granted);
         server.Disconnect(NetworkPeer::kFarewellTime, 0);
         return shortage.Refused();
     }},
};

INSTANTIATE_TEST_SUITE_P(Stopped, WreckedPeer, testing::ValuesIn(kWrecks),
                         [](const testing::TestParamInfo<Wreck>& row) { return row.param.name; });

// A server and a client are started, stopped, replaced and left to run in an order drawn at random, and some of it
// while the test's thread may not allocate, so that RakNet runs out of memory at many places. Meanwhile strangers
// begin handshakes with both, and each sends to the other while they are joined. The moments in which a starting or
// stopping peer's threads may meet are widened, so that what a busy machine does once in a while happens in most
// steps: the updating thread that seats a stranger after the stop has begun, and datagrams that come as soon as the
// receiving thread runs.
TEST_F(PeerLife, StartsStopsAndRestartsInAnyOrderWhileDatagramsArrive)
{
    constexpr int kSteps = 800;
    constexpr unsigned kMostGranted = 200;
    const std::vector<unsigned short> ports = PortsJustHeld(2);
    const unsigned short serverPort = ports[0], clientPort = ports[1];
    hooks.widenedMoments = 3;
    auto server = RakServerInterface::Create();
    auto client = RakClient::Create();
    RakNet::BitStream message;
    message.Write(static_cast<unsigned char>(1));
    const auto say = [&] {
        server->Send(&message, HIGH_PRIORITY, RELIABLE_ORDERED, 0, UnassignedPlayerID, true);
        client->Send(&message, HIGH_PRIORITY, RELIABLE_ORDERED, 0);
        Drain(*server);
        Drain(*client);
    };

    std::atomic<bool> done = false;
    std::thread strangers([&] {
        Pester atServer(serverPort), atClient(clientPort);
        while (!done) {
            atServer.Step();
            atClient.Step();
            Sleep(1);
        }
    });
    std::mt19937 draw(24);
    for (int step = 0; step < kSteps; ++step) {
        const unsigned action = draw() % 8, blockDuration = draw() % 2 * 20;
        std::optional<heap::Shortage> shortage;
        if (draw() % 3 == 0)
            shortage.emplace(draw() % kMostGranted);
        switch (action) {
        case 0:
            server->Start(8, 0, 0, serverPort, nullptr);
            break;
        case 1:
            server->Disconnect(blockDuration, 0);
            break;
        case 2:
            client->Connect("127.0.0.1", serverPort, clientPort, 0, 0);
            break;
        case 3:
            client->Disconnect(blockDuration, 0);
            break;
        case 4:
            server.reset();
            shortage.reset();
            server = RakServerInterface::Create();
            break;
        case 5:
            client.reset();
            shortage.reset();
            client = RakClient::Create();
            break;
        default:
            for (int round = 0; round < 5; ++round) {
                say();
                Sleep(2);
            }
        }
        shortage.reset();
        say();
    }
    done = true;
    strangers.join();

    // Whatever became of them, the ports are given back, and a new server and client join on them.
    server = RakServerInterface::Create();
    client = RakClient::Create();
    ASSERT_TRUE(WaitUntil([&] { return server->Start(8, 0, 0, serverPort, nullptr); }));
    ASSERT_TRUE(WaitUntil([&] { return client->Connect("127.0.0.1", serverPort, clientPort, 0, 0); }));
    EXPECT_TRUE(WaitUntil([&] {
        Drain(*server);
        Drain(*client);
        return client->IsConnected();
    }));
}

// Given up, a peer is never freed, so a receiving thread that is in its handler at that moment may finish with the
// datagram in hand. It closes the socket as it ends, and the port is free again.
TEST_F(PeerLife, AWreckGivesUpThePortOfAThreadThatWasInItsHandler)
{
    auto& wreck = *new BarePeer; // never destroyed, once abandoned
    ASSERT_TRUE(wreck.Start());
    const int port = wreck.Port();
    hooks.holdHandlingThreads = true;
    RawPeer sender(port);
    ASSERT_TRUE(WaitUntil([&] {
        sender.Send({ID_USER_PACKET_ENUM});
        return hooks.handlingThreadsHeld == 1;
    }));
    wreck.Abandon();
    // Once the updating thread has ended, the socket has been handed over, whichever came second.
    ASSERT_TRUE(WaitUntil([&] { return !wreck.IsUpdating(); }));
    EXPECT_FALSE(IsFreePort(port)) << "the held thread still owns its socket";
    hooks.holdHandlingThreads = false;
    EXPECT_TRUE(WaitUntil([&] { return IsFreePort(port); }));
}

// RakNet lets its user move a connected system to another address. The system's datagrams from there are its own, and
// count against its share of the queue, while the address that it left is a stranger's.
TEST_F(PeerLife, AConnectedSystemThatMovesIsKnownAtItsNewAddressOnly)
{
    const auto server = std::make_unique<BarePeer>();
    ASSERT_TRUE(server->Start());
    RawPeer joined(server->Port()), moved(server->Port());
    ASSERT_TRUE(joined.Knock());
    joined.Join();
    ASSERT_TRUE(server->AwaitPacket(ID_NEW_INCOMING_CONNECTION));
    const RakNet::RakNetGUID guid(joined.Id().port); // which a raw peer names itself by
    server->ChangeSystemAddress(guid, RakNet::SystemAddress("127.0.0.1", moved.Id().port));
    server->AwaitCommands();
    ASSERT_EQ(server->GetSystemAddressFromGuid(guid).GetPort(), moved.Id().port);

    HoldDatagramQueues(true);
    const auto queued = [](unsigned fromOneJoined, unsigned fromStrangers) {
        return WaitUntil([&] {
            const RakNet::TestControls::QueuePeaks peaks = PeaksOfDatagramQueues();
            return peaks.fromOneJoined >= fromOneJoined || peaks.fromStrangers >= fromStrangers;
        });
    };
    moved.Send({ID_USER_PACKET_ENUM});
    ASSERT_TRUE(queued(1, 1));
    EXPECT_EQ(PeaksOfDatagramQueues().fromOneJoined, 1u) << "the new address is the system's";
    joined.Send({ID_USER_PACKET_ENUM});
    ASSERT_TRUE(queued(2, 1));
    EXPECT_EQ(PeaksOfDatagramQueues().fromOneJoined, 1u) << "the old address is nobody's";
    EXPECT_EQ(PeaksOfDatagramQueues().fromStrangers, 1u);
}

// Systems whose searches start at one of two neighbouring places fill one run of the table, by turns. As some leave,
// each of the others that follow moves back into the gap, or stays where a search for it does not pass the gap.
TEST_F(PeerLife, ConnectedSystemsWhosePlacesCollideAreFoundAfterOthersLeave)
{
    hooks.collideQueueShares = true;
    const auto server = std::make_unique<BarePeer>();
    ASSERT_TRUE(server->Start(0, 6));
    std::array<std::vector<std::unique_ptr<RawPeer>>, 2> byParity;
    while (byParity[0].size() < 3 || byParity[1].size() < 3) {
        auto peer = std::make_unique<RawPeer>(server->Port());
        byParity[peer->Id().port & 1].push_back(std::move(peer));
    }
    std::vector<std::unique_ptr<RawPeer>> joined; // of an even port, of an odd one, and so on
    for (std::size_t turn = 0; turn < 3; ++turn)
        for (auto& ofParity : byParity)
            joined.push_back(std::move(ofParity[turn]));
    for (const auto& peer : joined) {
        ASSERT_TRUE(peer->Knock());
        peer->Join();
        ASSERT_TRUE(server->AwaitPacket(ID_NEW_INCOMING_CONNECTION));
    }
    // The first of the run, and one in its middle
    const std::set<std::size_t> leaving{0, 3};
    for (const std::size_t peer : leaving)
        server->CloseConnection(RakNet::RakNetGUID(joined[peer]->Id().port), false);
    server->AwaitCommands();

    for (std::size_t peer = 0; peer < joined.size(); ++peer) {
        HoldDatagramQueues(true);
        joined[peer]->Send({ID_USER_PACKET_ENUM});
        ASSERT_TRUE(WaitUntil([] {
            const RakNet::TestControls::QueuePeaks peaks = PeaksOfDatagramQueues();
            return peaks.fromOneJoined + peaks.fromStrangers > 0;
        }));
        // The datagrams of earlier senders may still wait, so that only this system's own count tells
        EXPECT_EQ(PeaksOfDatagramQueues().fromOneJoined, leaving.contains(peer) ? 0u : 1u) << peer;
        HoldDatagramQueues(false);
    }
}

// The secret of the cookies is drawn anew at each start, so that what a sender got from one run of a peer is of no use
// in the next.
TEST_F(PeerLife, ACookieFromBeforeARestartIsRefusedAfterIt)
{
    const auto server = std::make_unique<BarePeer>();
    ASSERT_TRUE(server->Start());
    const auto port = static_cast<unsigned short>(server->Port());
    RawPeer asker(port);
    const Bytes before = asker.Ask();
    ASSERT_FALSE(before.empty());
    server->Shutdown(0);
    ASSERT_TRUE(WaitUntil([&] { return server->Start(port); }));
    EXPECT_FALSE(asker.GiveBack(before));
    EXPECT_TRUE(asker.GiveBack(asker.Ask()));
}

// Each stop begins just after the receiving thread has handed on a datagram and gone back to waiting, so that it ends
// only as its wait does. The wait is short enough for a stop to be quick without the datagram that wakes it; a busy
// machine may make any one stop slow, but not all of them.
TEST_F(PeerLife, AReceivingThreadWithoutAWakingDatagramEndsWithinItsWakeInterval)
{
    hooks.loseWakingDatagrams = true;
    const auto server = RakServerInterface::Create();
    auto fastest = Clock::duration::max();
    for (int stop = 0; stop < 3; ++stop) {
        const int port = StartedOnAnyPort(*server);
        ASSERT_NE(port, 0);
        ASSERT_FALSE(RawPeer(port).Ask().empty());
        const Clock::time_point start = Clock::now();
        server->Disconnect(0, 0);
        fastest = std::min(fastest, Clock::now() - start);
    }
    EXPECT_LT(fastest, std::chrono::milliseconds(500));
}

} // namespace

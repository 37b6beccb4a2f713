// The faults that the mends in cmake/raknet/ guard against. Without the patches these tests hang, crash or fail.

#include "host/network/RakClient.h"
#include "host/network/RakServer.h"
#include "tests/heap/GuardedHeap.h"
#include "tests/network/RawPeer.h"

#include <GetTime.h>
#include <InternalPacket.h>
#include <MessageIdentifiers.h>
#include <RakNetSocket2.h>
#include <RakPeer.h>

#include <atomic>
#include <memory>
#include <optional>
#include <random>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
using RakNet::TestControls::HoldDatagramQueues;
using RakNet::TestControls::PeaksOfDatagramQueues;
using testing::Contains;
using testing::HasSubstr;
using testing::Not;

constexpr int kHigh = 1;
constexpr int kReliable = 2;
constexpr int kReliableOrdered = 3;
/// What a piece of one byte holds while it waits, with its record and the bookkeeping of both.
constexpr std::size_t kHeldByAByte = sizeof(RakNet::InternalPacket) + kBookkeepingBytes + 1;

Bytes Fragment(std::uint32_t count, int message, std::uint32_t index, const Bytes& content = {134}, int bits = 0)
{
    return Concatenated({{0x10},
                         BigEndian(bits != 0 ? bits : 8 * content.size(), 2),
                         BigEndian(count, 4),
                         BigEndian(message, 2),
                         BigEndian(index, 4),
                         content});
}

/// An ordered message of one byte on channel 0, the one that comes after `order` others there.
Bytes Ordered(int order)
{
    return {0x60, 0, 8, 0, 0, 0, static_cast<unsigned char>(order), 0, 0, 0, 200};
}

/// What follows the first byte of a sequenced message of one byte on channel 0, which waits until the ordered message
/// `order` - 1 has come.
Bytes SequencedHeader(int order)
{
    return {0, 8, 0, 0, 0, static_cast<unsigned char>(order), 0, 0, 0};
}

Bytes Sequenced(int order)
{
    return Concatenated({{0x20}, SequencedHeader(order), {200}});
}

/// One of the two fragments of a message that is sequenced as above.
Bytes SequencedFragment(int order, std::uint32_t index)
{
    return Concatenated({{0x30}, SequencedHeader(order), BigEndian(2, 4), BigEndian(0, 2), BigEndian(index, 4), {200}});
}

class HostileDatagram : public testing::Test {
protected:
    HostileDatagram() { EXPECT_TRUE(stranger.Knock()); }
    ~HostileDatagram() override { HoldDatagramQueues(false); }

    /// Its datagrams come behind the stranger's, so the server has dealt with those.
    bool StillServes() { return RawPeer(server.port).Knock(); }

    /// The server has dealt with all that the stranger sent, and has not ended their connection.
    bool HearsTheStranger()
    {
        stranger.Send({134, 101});
        return server.Await(1) == Texts{"CUSTOM_1 0"};
    }

    /// Sends `count` copies of `messages`, as many to a datagram as fit.
    void SendMany(std::size_t count, const Bytes& messages)
    {
        const std::size_t perDatagram = 1400 / messages.size();
        Bytes full;
        for (std::size_t copy = 0; copy < perDatagram; ++copy)
            full.insert(full.end(), messages.begin(), messages.end());
        for (std::size_t left = count; left > 0;) {
            // No more than the server holds for one sender before it has taken them in.
            for (int datagram = 0; datagram < 64 && left > 0; ++datagram) {
                const std::size_t copies = std::min(left, perDatagram);
                stranger.SendData(Bytes(full.begin(), full.begin() + static_cast<long>(copies * messages.size())));
                left -= copies;
            }
            ASSERT_TRUE(HearsTheStranger()) << left << " left";
        }
    }

    ServerNode server;
    RawPeer stranger{server.port};
};

TEST_F(HostileDatagram, ANakForEveryNumberDoesNotKeepTheServerLooping)
{
    stranger.SendDatagram({0xA0, 0, 1, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF});
    EXPECT_TRUE(StillServes());
}

// RakNet itself refuses an ACK that includes the very last number, but not one that stops just short of it.
TEST_F(HostileDatagram, AcksForAlmostEveryNumberDoNotKeepTheServerLooping)
{
    Bytes datagram{0xC0, 0, 200};
    for (int range = 0; range < 200; ++range)
        datagram = Concatenated({datagram, {0, 0, 0, 0, 0xFE, 0xFF, 0xFF}});
    for (int copy = 0; copy < 10; ++copy)
        stranger.SendDatagram(datagram);
    EXPECT_TRUE(StillServes());
}

TEST_F(HostileDatagram, AFragmentCountSizesNoLargeAllocation)
{
    heap::TakeLargestRequest();
    for (int message = 0; const std::uint32_t count : {1'000'000u, 0x7FFFFFFFu, 0xFFFFFFFFu})
        stranger.SendData(Fragment(count, message++, 0));
    EXPECT_TRUE(StillServes());
    EXPECT_LT(heap::TakeLargestRequest(), 1'000'000u);
}

TEST_F(HostileDatagram, ALaterFragmentCannotRaiseTheCountToWritePastTheTable)
{
    stranger.SendData(Concatenated({Fragment(2, 0, 0), Fragment(100, 0, 99)}));
    EXPECT_TRUE(StillServes());
}

TEST_F(HostileDatagram, UnfinishedMessagesCannotPileUp)
{
    Bytes fragments;
    for (int message = 0; message < 100; ++message)
        fragments = Concatenated({fragments, Fragment(kMostFragments, message, 0)});
    // Each that is opened takes two blocks, on RakNet's thread.
    const std::size_t blocks = heap::CountAllocationsOfAllThreads([&] {
        stranger.SendData(fragments);
        EXPECT_TRUE(StillServes());
    });
    EXPECT_LT(blocks, 150u);
}

// A refused fragment has been acknowledged, so its message would never be whole, and the rest would wait for it.
TEST_F(HostileDatagram, OnlyFragmentsOfWholeBytesAreJoinedAndAnyOtherEndsTheConnection)
{
    stranger.Join();
    server.Await(1);
    stranger.SendData(Concatenated({Fragment(2, 0, 0, {134}), Fragment(2, 0, 1, {101})}));
    EXPECT_EQ(server.Await(1), Texts{"CUSTOM_1 0"});
    stranger.SendData(Concatenated({Fragment(2, 1, 0, {134, 100, 0}, 17), Fragment(2, 1, 1, {0}, 1)}));
    EXPECT_EQ(server.Await(1), Texts{"CONNECTION_LOST 0"});
    EXPECT_TRUE(StillServes());
}

// A peer that never sends the message that the others wait for would fill the server's memory.
TEST_F(HostileDatagram, WhatWaitsForAMissingMessageEndsTheConnectionPastTheBound)
{
    stranger.Join();
    server.Await(1);
    ASSERT_NO_FATAL_FAILURE(SendMany(kMostWaitingBytes / kHeldByAByte - 1, Sequenced(1)));
    stranger.SendData(SequencedFragment(1, 0));
    EXPECT_TRUE(HearsTheStranger());
    stranger.SendData(Sequenced(1));
    EXPECT_EQ(server.Await(1), Texts{"CONNECTION_LOST 0"});
    EXPECT_TRUE(StillServes());
}

// Fragments count no longer once their message is whole, and messages no longer once the one they waited for came.
TEST_F(HostileDatagram, JoinedFragmentsAndMessagesThatGoOnWaitNoMore)
{
    stranger.Join();
    server.Await(1);
    ASSERT_NO_FATAL_FAILURE(SendMany(10'000, Concatenated({SequencedFragment(1, 0), SequencedFragment(1, 1)})));
    stranger.SendData(Ordered(0));
    ASSERT_NO_FATAL_FAILURE(SendMany(kMostWaitingBytes / kHeldByAByte, Sequenced(2)));
    stranger.SendData(SequencedFragment(2, 0));
    EXPECT_EQ(server.Await(1), Texts{"CONNECTION_LOST 0"});
}

// The server's RakNet takes in fewer of these than come. While it tried to take in all, it would acknowledge and send
// nothing to anybody, and the client would give up on it after five seconds; what came from others would wait behind
// the flood, which would pile up.
TEST_F(HostileDatagram, AFloodFromOnePeerNeitherSilencesTheServerNorHoldsUpTheOthers)
{
    ClientNode client;
    client.Join(server);
    stranger.Join();
    server.Await(1);
    client.Await(1);
    client.OnClient("Set Timeout Time", {5000});
    // The stranger acknowledges nothing, and may take long to send its flood on a busy machine: it is not to be lost.
    server.OnServer("Set Timeout Time", {0, static_cast<float>(2 * kPatience), &server.Id(stranger.Id())});
    Bytes messages; // which RakNet takes for itself, so that none waits for the project
    for (int message = 0; message < 350; ++message)
        messages = Concatenated({messages, {0, 0, 8, ID_DETECT_LOST_CONNECTIONS}});

    std::vector<Bytes> flood(20'000);
    for (Bytes& datagram : flood)
        datagram = stranger.Numbered(messages);

    client.OnClient("Send", {&client.PacketOf({1}), kHigh, kReliable});
    // RakNet's thread queues each datagram in a block of its own, and keeps the block for another once it has taken
    // that in.
    const std::size_t blocks = heap::CountAllocationsOfAllThreads([&] {
        for (const Bytes& datagram : flood)
            stranger.SendDatagram(datagram);
    });
    client.OnClient("Send", {&client.PacketOf({2}), kHigh, kReliable});
    EXPECT_EQ(server.Await(2), (Texts{"CUSTOM_1 0", "CUSTOM_2 0"}));
    EXPECT_TRUE(client.fired.empty());
    EXPECT_LT(blocks, kMostQueuedFromOneSender + 400u); // the datagrams that may wait, and what RakNet takes for others
}

// What waits from one joined sender beyond its share would hold up all the others.
TEST_F(HostileDatagram, AJoinedSenderQueuesItsShareOfDatagramsAndNoMore)
{
    stranger.Join();
    server.Await(1);
    HoldDatagramQueues(true);
    ASSERT_TRUE(Node::RunUntil([&] {
        for (int datagram = 0; datagram < 16; ++datagram)
            stranger.Send({200});
        return PeaksOfDatagramQueues().fromOneJoined >= kMostQueuedFromOneSender;
    }));
    // Once a datagram of another sender is queued behind them, the receiving thread has dealt with all of the
    // stranger's. A busy machine may drop any datagram, so the marker goes out again until one is queued.
    RawPeer marker(server.port, kAnotherHost);
    int extraRounds = 4;
    Node::RunUntil([&] {
        for (int datagram = 0; datagram < 16 && extraRounds > 0; ++datagram)
            stranger.Send({200});
        if (extraRounds-- <= 0)
            marker.Send({200});
        const RakNet::TestControls::QueuePeaks peaks = PeaksOfDatagramQueues();
        return peaks.fromStrangers > 0 || peaks.fromOneJoined > kMostQueuedFromOneSender;
    });
    EXPECT_EQ(PeaksOfDatagramQueues().fromOneJoined, kMostQueuedFromOneSender);
    HoldDatagramQueues(false);
    // Until the server has taken in the stranger's share, what it sends is dropped.
    EXPECT_TRUE(StillServes());
    EXPECT_TRUE(HearsTheStranger());
}

// ---- Senders that have not joined, while the server takes in nothing, one case a row

struct Crowd {
    const char* name;
    int hosts;
    int portsPerHost;
    /// The most of their datagrams that may wait at once.
    unsigned mostQueued;
};

class QueueFromStrangers : public HostileDatagram, public testing::WithParamInterface<Crowd> {};

// The receiving thread queues what comes as far as the shares let it, and each host here sends more than its own.
// What the server queued from strangers beyond their bound would push out the datagrams of those who have joined.
TEST_P(QueueFromStrangers, HoldsNoMoreThanTheirShares)
{
    stranger.Join();
    server.Await(1);
    const auto size = static_cast<std::size_t>(GetParam().hosts * GetParam().portsPerHost);
    SenderPool strangers(server.port, GetParam().hosts, size, size);
    const Bytes dropped{UNRELIABLE, 0, 8, 200}; // which the server drops once it takes it in
    const auto sendRound = [&] {
        for (std::size_t sender = 0; sender < strangers.Size(); ++sender)
            strangers.SendData(sender, dropped);
    };
    HoldDatagramQueues(true);
    ASSERT_TRUE(Node::RunUntil([&] {
        sendRound();
        return PeaksOfDatagramQueues().fromStrangers >= GetParam().mostQueued;
    }));
    // Once a datagram of the joined peer is queued behind theirs, the receiving thread has dealt with all of them. A
    // busy machine may drop any datagram, so the marker goes out again until one is queued.
    int extraRounds = 4;
    Node::RunUntil([&] {
        if (extraRounds-- > 0)
            sendRound();
        else
            stranger.Send({200});
        const RakNet::TestControls::QueuePeaks peaks = PeaksOfDatagramQueues();
        return peaks.fromOneJoined > 0 || peaks.fromStrangers > GetParam().mostQueued;
    });
    EXPECT_EQ(PeaksOfDatagramQueues().fromStrangers, GetParam().mostQueued);
    HoldDatagramQueues(false);
    EXPECT_TRUE(HearsTheStranger());
}

const Crowd kCrowds[] = {
    {"ManyAddresses", 64, 1, kMostQueuedFromStrangers},
    // If they were told apart by their ports, they would fill their whole part.
    {"ManyPortsOfAFewAddresses", 4, 16, 4 * kMostQueuedFromOneSender},
};

INSTANTIATE_TEST_SUITE_P(Hostile, QueueFromStrangers, testing::ValuesIn(kCrowds),
                         [](const testing::TestParamInfo<Crowd>& row) { return row.param.name; });

// ---- Cookies that are given back otherwise than as they were sent, one case a row

enum class Giver {
    kItself,
    kAnotherPortOfItsAddress,
    kItsPortOnAnotherAddress
};

struct CookieReturn {
    const char* name;
    Giver giver;
    /// Periods of the cookie's clock between the answer and the second request.
    int periodsLater;
    bool isTaken;
};

class Cookie : public testing::TestWithParam<CookieReturn> {
protected:
    ~Cookie() override { RakNet::TestControls::LeadCookieClock(0); }

    ServerNode server;
};

TEST_P(Cookie, IsTakenOnlyFromWhereItWasSentAndInTime)
{
    // The cookie clock is set to the start of a period, and then on by whole periods, so that it passes no other
    // boundary meanwhile.
    const RakNet::TimeMS toNextPeriod = kHandshakeCookiePeriod - RakNet::GetTimeMS() % kHandshakeCookiePeriod;
    RakNet::TestControls::LeadCookieClock(toNextPeriod);
    const Giver giver = GetParam().giver;
    std::optional<RawPeer> asker(std::in_place, server.port,
                                 giver == Giver::kItsPortOnAnotherAddress ? kAnotherHost : kLoopback);
    const Bytes answer = asker->Ask();
    RakNet::TestControls::LeadCookieClock(toNextPeriod + GetParam().periodsLater * kHandshakeCookiePeriod);

    std::optional<RawPeer> other;
    if (giver == Giver::kAnotherPortOfItsAddress) {
        other.emplace(server.port);
    } else if (giver == Giver::kItsPortOnAnotherAddress) {
        // Wine binds no port on one address while another socket holds it on another.
        const int port = asker->Id().port;
        asker.reset();
        other.emplace(server.port, kLoopback, port);
    }
    RawPeer& peer = other ? *other : *asker;
    ASSERT_EQ(peer.GiveBack(answer), GetParam().isTaken);
    if (GetParam().isTaken) {
        peer.Join();
        EXPECT_EQ(server.Await(1), Texts{"NEW_INCOMING_CONNECTION 0"});
    }
}

const CookieReturn kCookieReturns[] = {
    {"AtOnce", Giver::kItself, 0, true},
    {"InTheNextPeriod", Giver::kItself, 1, true},
    {"TwoPeriodsLater", Giver::kItself, 2, false},
    {"FromAnotherPortOfItsAddress", Giver::kAnotherPortOfItsAddress, 0, false},
    {"FromItsPortOnAnotherAddress", Giver::kItsPortOnAnotherAddress, 0, false},
};

INSTANTIATE_TEST_SUITE_P(Returned, Cookie, testing::ValuesIn(kCookieReturns),
                         [](const testing::TestParamInfo<CookieReturn>& row) { return row.param.name; });

// ---- What a sender that has not joined does beside an honest client, one case a row

class Attack;

/// The honest client and a newcomer.
constexpr int kFewPlayers = 2;

struct Hostility {
    const char* name;
    int allowedPlayers;
    /// Calls `Speak` once, where the honest client's message should fall.
    void (*act)(Attack& attack);
};

class Attack : public testing::TestWithParam<Hostility> {
public:
    // Senders on eight hosts, 4,096 in all. None is the honest client's, whose newcomer would have to wait for the
    // handshakes that they leave unfinished.
    static constexpr int kHosts = 8;
    static constexpr std::size_t kSenders = 4096;
    /// Of the flood's senders, those that the server reads: as many of each host as may begin a handshake at once.
    static constexpr int kKnockingPorts = kHosts * kMostHandshakesFromOneAddress;

    Attack() { client.Join(server); }
    ~Attack() override { Node::meanwhile = nullptr; }

    /// The honest client's next message, reliable and ordered.
    void Speak() { client.OnClient("Send", {&client.PacketOf({spoken++}), kHigh, kReliableOrdered}); }

    SenderPool& Senders()
    {
        return senders ? *senders : senders.emplace(server.port, kHosts, kSenders, kKnockingPorts, 2);
    }

    ServerNode server{GetParam().allowedPlayers};
    ClientNode client;

private:
    int spoken = 1;
    std::optional<SenderPool> senders;
};

TEST_P(Attack, NeitherCutsOffTheHonestClientNorKeepsANewcomerOut)
{
    Speak();
    ASSERT_EQ(server.Await(1), Texts{"CUSTOM_1 0"});
    ASSERT_NO_FATAL_FAILURE(GetParam().act(*this));
    Speak();
    EXPECT_EQ(server.Await(2), (Texts{"CUSTOM_2 0", "CUSTOM_3 0"}));

    ClientNode newcomer;
    const Clock::time_point asked = Clock::now();
    newcomer.Join(server);
    EXPECT_LT(Clock::now() - asked, std::chrono::seconds(1));
    EXPECT_EQ(client.AskClient("Is Connected?"), 1);
    EXPECT_THAT(client.fired, Not(Contains(HasSubstr("CONNECTION_LOST"))));
}

/// A request that no server asked for a cookie, each from another of the senders and naming another client.
void Forge(SenderPool& forgers, std::size_t& forged)
{
    constexpr std::uint64_t kFirstForgedClient = 0xF0'0000;
    forgers.Send(forged % forgers.Size(), UnbiddenRequest(kFirstForgedClient + forged));
    ++forged;
}

const Hostility kHostilities[] = {
    // RakNet would ban the whole address for the second, with every player there.
    {"TwoDatagramsFromAnotherPortOfThePlayersAddress", kFewPlayers,
     [](Attack& attack) {
         RawPeer stranger(attack.server.port);
         ASSERT_TRUE(stranger.Knock());
         stranger.Send({ID_USER_PACKET_ENUM}); // anything but a request to connect
         attack.Speak();
     }},
    // RakNet cannot use the request, and would ban the address for what comes after it.
    {"ARequestToConnectCutShort", kFewPlayers,
     [](Attack& attack) {
         RawPeer stranger(attack.server.port);
         ASSERT_TRUE(stranger.Knock());
         const Bytes request = stranger.ConnectionRequest();
         Bytes datagram = stranger.Numbered(Concatenated({{UNRELIABLE}, BigEndian(8 * request.size(), 2), request}));
         datagram.pop_back();
         stranger.SendDatagram(datagram);
         stranger.Confirm(); // as if it had been accepted
         attack.Speak();
     }},
    // RakNet would hold a place for each until it timed out, ten seconds later: the thousand that come in the second
    // before the newcomer asks, and one every round while it joins.
    {"AThousandForgedRequestsASecond", kFewPlayers,
     [](Attack& attack) {
         SenderPool& forgers = attack.Senders();
         std::size_t forged = 0;
         while (forged < 1000)
             Forge(forgers, forged);
         Node::meanwhile = [&forgers, forged]() mutable { Forge(forgers, forged); };
         attack.Speak();
     }},
    // RakNet would give each port a place of its own for ten seconds, and these would take all in a second. Now they
    // take as many as one address may, and go on while the newcomer joins.
    {"TwentyHandshakesASecondFromNewPortsOfOneHost", kFewPlayers,
     [](Attack& attack) {
         const auto hoarder = std::make_shared<HandshakeHoarder>(attack.server.port, kAnotherHost, 20);
         Node::RunUntil([&] {
             hoarder->Go();
             return hoarder->Begun() >= 30;
         });
         EXPECT_EQ(hoarder->PlacesGiven(), kMostHandshakesFromOneAddress);
         Node::meanwhile = [hoarder] { hoarder->Go(); };
         attack.Speak();
     }},
    // Every port sends, and those that have begun a handshake go on: the server reads what they send, which takes it
    // longer than sending. If it told strangers apart by their ports, they would fill its queue and keep the honest
    // client's datagrams out.
    {"AFloodFrom4096Ports", Attack::kKnockingPorts,
     [](Attack& attack) {
         SenderPool& flood = attack.Senders();
         Bytes messages; // which the server drops
         for (int message = 0; message < 350; ++message)
             messages = Concatenated({messages, {UNRELIABLE, 0, 8, 200}});
         ASSERT_TRUE(flood.Knock(Attack::kKnockingPorts, messages));
         constexpr int kRounds = 160;
         // RakNet queues each datagram in a block of its own, and keeps the block for another once it has taken
         // that in: so this counts how many waited at once, and the few blocks that RakNet takes for its places.
         const std::size_t blocks = heap::CountAllocationsOfAllThreads([&] {
             for (int round = 0; round < kRounds; ++round) {
                 if (round == kRounds / 2)
                     attack.Speak();
                 for (std::size_t sender = 0; sender < (round == 0 ? flood.Size() : Attack::kKnockingPorts); ++sender)
                     flood.SendData(sender, messages);
             }
         });
         // The hosts' shares and RakNet's own blocks are far less than the strangers' half of the queue, which
         // 32 ports with a share each would pass.
         EXPECT_LT(blocks, kMostQueuedFromStrangers);
     }},
};

INSTANTIATE_TEST_SUITE_P(Hostile, Attack, testing::ValuesIn(kHostilities),
                         [](const testing::TestParamInfo<Hostility>& row) { return row.param.name; });

// ---- Starting and stopping, and peers that ran out of memory inside RakNet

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
    EXPECT_TRUE(StopsBy([&] { server->Disconnect(0, 0); }, [&] { hooks.holdReceivingThreads = false; }));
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

} // namespace

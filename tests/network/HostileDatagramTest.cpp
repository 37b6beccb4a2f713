// The faults that the mends in cmake/raknet/ guard against. Without the patches these tests hang, crash or fail.

#include "host/network/RakServer.h"
#include "tests/heap/GuardedHeap.h"
#include "tests/network/RawPeer.h"

#include <GetTime.h>
#include <InternalPacket.h>
#include <MessageIdentifiers.h>
#include <RakNetSocket2.h>
#include <RakPeer.h>

#include <optional>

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
    ASSERT_TRUE(Node::RunUntil([&] {
        for (int datagram = 0; datagram < 16 && extraRounds > 0; ++datagram)
            stranger.Send({200});
        if (extraRounds-- <= 0)
            marker.Send({200});
        const RakNet::TestControls::QueuePeaks peaks = PeaksOfDatagramQueues();
        return peaks.fromStrangers > 0 || peaks.fromOneJoined > kMostQueuedFromOneSender;
    }));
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
    ASSERT_TRUE(Node::RunUntil([&] {
        if (extraRounds-- > 0)
            sendRound();
        else
            stranger.Send({200});
        const RakNet::TestControls::QueuePeaks peaks = PeaksOfDatagramQueues();
        return peaks.fromOneJoined > 0 || peaks.fromStrangers > GetParam().mostQueued;
    }));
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
         // A busy server may answer late, so this waits for its places as well as for the handshakes.
         ASSERT_TRUE(Node::RunUntil([&] {
             hoarder->Go();
             return hoarder->Begun() >= 30 && hoarder->PlacesGiven() >= kMostHandshakesFromOneAddress;
         }));
         EXPECT_EQ(hoarder->PlacesGiven(), kMostHandshakesFromOneAddress);
         Node::meanwhile = [hoarder] { hoarder->Go(); };
         attack.Speak();
     }},
    // Every port sends, and those that have begun a handshake go on: the server reads what they send, which takes it
    // longer than sending. If it told strangers apart by their ports, they would fill its queue and keep the honest
    // client's datagrams out; how much of the queue they may take is shown by `QueueFromStrangers`, with the server
    // held, since a server that keeps up with the flood queues little whatever its shares.
    {"AFloodFrom4096Ports", Attack::kKnockingPorts,
     [](Attack& attack) {
         SenderPool& flood = attack.Senders();
         Bytes messages; // which the server drops
         for (int message = 0; message < 350; ++message)
             messages = Concatenated({messages, {UNRELIABLE, 0, 8, 200}});
         ASSERT_TRUE(flood.Knock(Attack::kKnockingPorts, messages));
         constexpr int kRounds = 160;
         for (int round = 0; round < kRounds; ++round) {
             if (round == kRounds / 2)
                 attack.Speak();
             for (std::size_t sender = 0; sender < (round == 0 ? flood.Size() : Attack::kKnockingPorts); ++sender)
                 flood.SendData(sender, messages);
         }
     }},
};

INSTANTIATE_TEST_SUITE_P(Hostile, Attack, testing::ValuesIn(kHostilities),
                         [](const testing::TestParamInfo<Hostility>& row) { return row.param.name; });

} // namespace

// Joined peers that each take as much of a server as they may: of its memory, of what it keeps to send, or of its
// project's frames, some of them joining again whenever they are ended. The server runs at 30 frames a second while an
// honest client talks to it through the channels, and a newcomer joins meanwhile.

#include "demo/Waiting.h"
#include "host/network/ServerEngine.h"
#include "tests/network/RawPeer.h"

#include <InternalPacket.h>
#include <MessageIdentifiers.h>
#include <psapi.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <limits>
#include <numeric>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto kFrame = 33'333us;
constexpr int kHigh = 1;
constexpr int kReliableOrdered = 3;
/// What a waiting message of one byte holds, with its record and the bookkeeping of both.
constexpr std::size_t kHeldByAByte = sizeof(RakNet::InternalPacket) + kBookkeepingBytes + 1;

/// What the process may hold beyond the server's budget: the heap's own records, what RakNet is taking in meanwhile,
/// and the test's client.
constexpr std::size_t kMargin = kMostHeldBytes / 4;
/// Only against a hang: far above what the slowest case takes on a machine whose cores are shared several ways, where
/// its thousands of frames each come late.
constexpr auto kDeadline = 600s;
/// How long a flood takes in nothing before the paused project takes it as over.
constexpr auto kFloodsEnd = 10s;
/// How long another connection's backlog may delay the honest client's answers and the newcomer's seat: a second of
/// frames, counted in evaluations of the server, since a loaded machine stretches each frame but not what one
/// evaluation hands out.
constexpr int kMostEvaluationsOfDelay = 30;
/// How long peers that join again go on once all else has happened: longer than that delay, shorter than what the
/// project takes to work off a pause's backlog.
constexpr int kEvaluationsAfterAPause = 60;

/// The process's memory that no file backs.
std::size_t PrivateBytes()
{
    PROCESS_MEMORY_COUNTERS counters{};
    if (!K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters)))
        throw std::runtime_error("cannot read the memory of the process, error " + std::to_string(GetLastError()));
    return counters.PagefileUsage;
}

/// An unreliable message of the project's own kind `kind`, which fires CUSTOM_kind at the server.
Bytes Tiny(int kind)
{
    return {0x00, 0, 16, 134, static_cast<unsigned char>(100 + kind)};
}

/// Likewise, with the project's bytes padded to `size`.
Bytes Long(int kind, std::size_t size)
{
    Bytes message{0x00, static_cast<unsigned char>(8 * size >> 8), static_cast<unsigned char>(8 * size), 134,
                  static_cast<unsigned char>(100 + kind)};
    message.resize(3 + size);
    return message;
}

/// A sequenced message of one byte, which waits for the first ordered message of its channel. That never comes.
const Bytes kHoarded{0x20, 0, 8, 0, 0, 0, 1, 0, 0, 0, 200};
/// What a hoarder sends: as many of those as fit below the bound of one connection, where each counts with its record
/// and the bookkeeping of both.
constexpr std::size_t kHoard = kMostWaitingBytes / kHeldByAByte - 1;
/// What the budget counts of a whole hoard, which is each message with its record and their bookkeeping. More than half
/// of the budget, so that the budget holds only one.
constexpr std::uint64_t kHoardHeld = kHoard * kHeldByAByte;
constexpr int kHoarders = 6;
/// The budget ends a connection only while the connections hold more than it, the one that holds the most, so that all
/// whole hoards that it holds together are left, and no fewer.
constexpr int kHoardersLeft = static_cast<int>(kMostHeldBytes / kHoardHeld);
static_assert(kHoardersLeft == 1, "the budget holds one hoard");

/// `count` copies of `message`, as many to a datagram as fit.
std::vector<Bytes> Datagrams(const Bytes& message, std::size_t count)
{
    const std::size_t perDatagram = 1400 / message.size();
    std::vector<Bytes> datagrams((count + perDatagram - 1) / perDatagram);
    for (Bytes& datagram : datagrams)
        for (std::size_t copy = 0; copy < perDatagram && count > 0; ++copy, --count)
            datagram.insert(datagram.end(), message.begin(), message.end());
    return datagrams;
}

/// Answers each of the project's messages of kind 1 to its sender, reliably, as a chat server would, and keeps each
/// trigger with the player that it names.
class EchoServer : public ServerNode {
public:
    explicit EchoServer(int seats) : ServerNode(seats)
    {
        onTrigger = [this] {
            events.emplace_back(fired.back(), sender.GetPlayerID());
            if (fired.back().starts_with("CUSTOM_1 "))
                echo.CallChannel();
        };
    }

    std::vector<std::pair<std::string, PlayerID>> events;

private:
    CommandChannel& echo =
        ListCommand(kIdOf<Vor_RN_GenericServerCommand>, "Send", {0, &received, kHigh, &sender, 0, kReliableOrdered});
};

/// Sends one numbered message of kind 1 a frame, and keeps the numbers of the answers.
class HonestClient : public ClientNode {
public:
    HonestClient()
    {
        onTrigger = [this] {
            if (fired.back() == "CUSTOM_1") {
                read.CallChannel();
                answers.push_back(static_cast<int>(answer.GetFloat()));
                fired.pop_back();
            }
        };
    }

    /// `evaluation` is the server's count of them.
    void SendNext(int evaluation)
    {
        sentAt.push_back(evaluation);
        number.SetFloat(static_cast<float>(sent++));
        reset.CallChannel();
        write.CallChannel();
        send.CallChannel();
    }

    int sent = 0;
    std::vector<int> sentAt; // by number
    std::vector<int> answers;

private:
    Vor_RN_Packet& packet = Add<Vor_RN_Packet>();
    Vor_FloatChannel& number = Float();
    Vor_FloatChannel& answer = Float();
    CommandChannel& reset = Command<Vor_RN_PacketCommand>("reset packet content", {&packet});
    CommandChannel& write =
        ListCommand(kIdOf<Vor_RN_PacketCommand>, "write data into the packet", {&packet, 1, &number});
    CommandChannel& send = ListCommand(kIdOf<Vor_RN_GenericClientCommand>, "Send", {&packet, kHigh, kReliableOrdered});
    CommandChannel& read = ListCommand(kIdOf<Vor_RN_PacketCommand>, "read data from the packet", {&received, &answer});
};

struct Greedy {
    Greedy(int port, const Greedy* before, RakServerInterface& server)
        : peer(port), id(peer.Id()), previous(before), server(server)
    {
    }

    /// Bytes of its datagrams that the server's RakNet has taken in since it joined.
    std::int64_t BytesTakenIn() const
    {
        const RakNet::RakNetStatistics* statistics = server.GetStatistics(id);
        return statistics ? static_cast<std::int64_t>(statistics->runningTotal[RakNet::ACTUAL_BYTES_RECEIVED]) - joined
                          : 0;
    }

    RawPeer peer;
    PlayerID id;
    const Greedy* previous; // the one that joined before it, if any
    RakServerInterface& server;
    std::int64_t joined = 0;    // bytes that the server had taken in from it then
    std::int64_t bytesSent = 0; // since
    std::size_t sent = 0;       // messages, on this connection
    std::size_t heard = 0;      // of those that the server's project has handled
    std::uint64_t takenIn = 0;  // by the server's RakNet, as far as it has told
    Clock::time_point grewAt{}; // when that count last grew
    bool isLost = false;
    bool isDone = false;          // set for those that flood until they are told to stop
    Clock::time_point lastSign{}; // of life, from one that waits
};

/// When the server's project does something else, as while it loads a scene, so that a backlog builds up.
enum class Pause {
    kNever,
    /// Until RakNet has stopped taking in each peer's messages, as it does once it has ended the peer; for peers that
    /// join again, once more whenever all have joined again.
    kUntilEachIsEnded,
    /// Until half as many wait from each, or RakNet has stopped taking them in; again whenever the project has taken
    /// all but an eighth of that.
    kUntilHalfTheShare,
};

struct Case {
    const char* name;
    int peerCount;
    /// How many times the server ends one of them: exactly, or for those that join again, at least. Each of them
    /// holds more than `endedBy` allows then, or unless they join again, the bound that ends them is `endedBy`.
    int lostCount;
    HoldingBound endedBy;
    /// Sends the next datagrams of one peer, unless it waits for the server; false once it has sent all it means to.
    bool (*send)(Greedy& greedy);
    /// Once the peers have begun. Their messages hold `messageSize` bytes of the project's.
    Pause pause = Pause::kNever;
    std::size_t messageSize = 2;
    int seats = 16;
    /// Whether the peers join again whenever the server ends them, until it has ended them `lostCount` times, a
    /// newcomer has joined after the first pause, and the project has run `kEvaluationsAfterAPause` since.
    bool joinsAgain = false;
    /// The one that the server ends first, which holds the most then, if the case says.
    int lostFirst = -1;
    /// Whether the honest client's answers, and the newcomer's seat, come within `kMostEvaluationsOfDelay`.
    bool isInTime = false;
};

void PrintTo(const Case& tested, std::ostream* out)
{
    *out << tested.name;
}

// Leaves out the first ordered message and sends `hoard` messages that wait behind it, and then a marker that tells
// when the server has taken them all in. The datagrams of all hoarders that the server has not taken in yet fit into
// its socket together, however late it reads them: one that the socket dropped would be missing from a hoard. RakNet
// asks for a socket of 256 KB, which Linux grants up to twice its default limit of 208 KB: some 180 datagrams.
bool HoardUpTo(Greedy& greedy, std::size_t hoard)
{
    constexpr std::size_t kPerDatagram = 1400 / 11;
    constexpr std::int64_t kOnTheirWay = 120 / kHoarders * 1400; // bytes of one hoarder
    static const Bytes whole = Datagrams(kHoarded, kPerDatagram).front();
    if (greedy.sent >= hoard)
        return false;
    for (const std::int64_t takenIn = greedy.BytesTakenIn();
         greedy.sent < hoard && greedy.bytesSent - takenIn < kOnTheirWay;) {
        const std::size_t count = std::min(kPerDatagram, hoard - greedy.sent);
        const Bytes datagram = count == kPerDatagram ? whole : Datagrams(kHoarded, count).front();
        greedy.peer.SendData(datagram);
        greedy.sent += count;
        greedy.bytesSent += static_cast<std::int64_t>(datagram.size()) + 4; // and the datagram's header
    }
    if (greedy.sent >= hoard)
        greedy.peer.Send({134, 102});
    return true;
}

bool IsDoneHoarding(const Greedy& greedy, std::size_t hoard)
{
    return greedy.isLost || (greedy.sent >= hoard && greedy.heard > 0);
}

// Just under the bound of one connection, so that only the budget can end it.
bool Hoard(Greedy& greedy)
{
    return HoardUpTo(greedy, kHoard);
}

// Each hoards after the one before it has, five eighths of the budget: the second passes the budget at three eighths,
// holding less than the first.
bool HoardAfterTheOther(Greedy& greedy)
{
    constexpr std::size_t kFiveEighths = kMostHeldBytes / 8 * 5 / kHeldByAByte;
    static_assert(kFiveEighths * kHeldByAByte < kMostWaitingBytes, "below the bound of one connection");
    if (greedy.previous && !IsDoneHoarding(*greedy.previous, kFiveEighths)) {
        // A connection that is silent for longer than its time-out ends, as the first one may take that long.
        if (Clock::now() - greedy.lastSign > 1s) {
            greedy.peer.Send({ID_CONNECTED_PING, 0, 0, 0, 0, 0, 0, 0, 0});
            greedy.lastSign = Clock::now();
        }
        return true;
    }
    return HoardUpTo(greedy, kFiveEighths);
}

// Tiny messages that the project answers, sent no faster than it answers them, from a peer that acknowledges nothing.
bool AskWithoutAcknowledging(Greedy& greedy)
{
    constexpr std::size_t kQuestions = 10 * kMostUnacknowledgedBytes / kHeldByAByte;
    constexpr std::size_t kBatch = kMostMessagesPerEvaluation / 8;
    if (greedy.sent >= kQuestions)
        return false;
    if (greedy.sent - greedy.heard >= 2 * kBatch)
        return true;
    for (const Bytes& datagram : Datagrams(Tiny(1), kBatch))
        greedy.peer.SendData(datagram);
    greedy.sent += kBatch;
    return true;
}

// Tiny messages that the project only counts, as fast as they go, and at least until the server's RakNet has taken in
// more than the share: a busy machine drops most of them at its socket and in its queue.
bool Flood(Greedy& greedy)
{
    constexpr std::size_t kFlood = 16 * kMostMessagesForProject;
    if (greedy.isDone || greedy.isLost || (greedy.sent >= kFlood && greedy.takenIn > kMostMessagesForProject))
        return false;
    static const std::vector<Bytes> datagram = Datagrams(Tiny(0), 1400 / Tiny(0).size());
    greedy.peer.SendData(datagram.front());
    greedy.sent += 1400 / Tiny(0).size();
    return true;
}

// Messages of a kilobyte, as many as twice the bytes that the project keeps for one connection, and at least until more
// than those bytes, each with its record, wait for it in the server's RakNet: a busy machine drops some of them.
bool FloodWithLongMessages(Greedy& greedy)
{
    constexpr std::size_t kMessage = 1000, kFlood = 2 * kMostBytesForProject / kMessage;
    constexpr std::size_t kHeld = sizeof(RakNet::Packet) + kBookkeepingBytes + kMessage;
    static_assert(kFlood < kMostMessagesForProject, "the bytes are what ends them");
    const std::uint64_t waiting = greedy.takenIn > greedy.heard ? greedy.takenIn - greedy.heard : 0;
    if (greedy.isLost || (greedy.sent >= kFlood && waiting * kHeld > kMostBytesForProject))
        return false;
    static const Bytes datagram = Long(0, kMessage);
    greedy.peer.SendData(datagram);
    ++greedy.sent;
    return true;
}

using enum HoldingBound;
using enum Pause;
const Case kCases[] = {
    {"Hoarding", kHoarders, kHoarders - kHoardersLeft, kHeldBytes, Hoard},
    {"HoardersOfWhichTheFirstHoldsTheMost", 2, 1, kHeldBytes, HoardAfterTheOther, kNever, 2, 16, false, 0},
    {"AnswersThatAreNeverAcknowledged", 1, 1, kUnacknowledgedBytes, AskWithoutAcknowledging},
    {"AFloodOfTinyMessages", 4, 4, kMessagesForProject, Flood, kUntilEachIsEnded},
    {"AFloodOfLongMessages", 2, 2, kBytesForProject, FloodWithLongMessages, kUntilEachIsEnded, 1000},
    // The flooders' backlogs are what the honest client's answers and the newcomer wait behind.
    {"TwelveFloodersThatJoinAgain", 12, 0, kMessagesForProject, Flood, kUntilHalfTheShare, 2, 24, true, -1, true},
    // What each left behind when it was ended would add up to more than the budget.
    {"TwentyFloodersThatJoinAgain", 20, 40, kMessagesForProject, Flood, kUntilEachIsEnded, 2, 24, true},
};

class GreedyPeers : public testing::TestWithParam<Case> {
protected:
    GreedyPeers()
    {
        // What ends a greedy peer here is a bound of the server, never its silence: it acknowledges nothing, so it
        // would time out while it waits for a busy server. Set for every connection, those that begin later too.
        server.OnServer("Set Timeout Time", {0, static_cast<float>(2 * kDeadline / 1ms), &server.Id()});
        honest.Join(server);
        for (int count = 0; count < GetParam().peerCount; ++count) {
            Greedy& next = greedy.emplace_back(server.port, greedy.empty() ? nullptr : &greedy.back(), RakServer());
            EXPECT_TRUE(next.peer.Knock());
            next.peer.Join();
            EXPECT_EQ(server.Await(1).size(), 1u);
            next.joined = next.BytesTakenIn();
        }
        honest.Await(GetParam().peerCount); // they are told of each other
        server.events.clear();
    }

    RakServerInterface& RakServer() { return *static_cast<Vor_RN_ServerEngine&>(server.networkEngine).GetServer(0); }

    /// Counts the server's triggers for each greedy peer, and has those that join again begin it.
    void TakeTriggers()
    {
        server.fired.clear();
        for (const auto& [trigger, id] : std::exchange(server.events, {})) {
            const auto peer = std::ranges::find(greedy, id, &Greedy::id);
            if (peer == greedy.end())
                continue;
            if (trigger.starts_with("CONNECTION_LOST")) {
                peer->isLost = true;
                lost.push_back(static_cast<int>(peer - greedy.begin()));
            } else if (trigger.starts_with("CUSTOM_")) {
                ++peer->heard;
            }
        }
        if (GetParam().joinsAgain && std::ssize(lost) >= GetParam().lostCount && newcomerWait &&
            evaluations - newcomerSince >= kEvaluationsAfterAPause)
            for (Greedy& peer : greedy)
                peer.isDone = true;
    }

    /// Sends what the greedy peers send until the next frame is due; false once they have all sent everything.
    bool SendUntil(Clock::time_point frame)
    {
        bool isActive = true;
        while (isActive && Clock::now() < frame) {
            isActive = false;
            const std::size_t before = SentInAll();
            for (Greedy& peer : greedy) {
                if (!peer.isLost)
                    isActive |= GetParam().send(peer);
                else if (GetParam().joinsAgain && !peer.isDone) {
                    isActive = true;
                    if (peer.peer.JoinWithoutWaiting()) {
                        // RakNet counts anew for the new connection.
                        peer.isLost = false;
                        peer.sent = 0;
                        peer.heard = 0;
                        peer.takenIn = 0;
                        peer.grewAt = Clock::now();
                    }
                }
            }
            if (SentInAll() == before)
                Sleep(1);
        }
        std::this_thread::sleep_until(frame);
        return isActive;
    }

    /// Whether the server's project does something else now.
    bool IsPaused(Clock::time_point frame)
    {
        const Pause pause = GetParam().pause;
        if (pause == Pause::kNever || frame < start + 500ms)
            return false;
        // RakNet ends a connection that is past a share only in its next round, and its count of what it took in
        // stays as it was until the project hears of the end: so a pause that is to show the end lasts until nothing
        // more comes in. Ending it as the share is passed would let the project take what passed it first.
        const std::size_t enough =
            pause == Pause::kUntilEachIsEnded ? std::numeric_limits<std::size_t>::max() : kMostMessagesForProject / 2;
        bool isLoaded = true;
        bool isDrained = true;
        for (Greedy& peer : greedy) {
            // RakNet counts no more once it has ended the connection, while they keep coming.
            const RakNet::RakNetStatistics* statistics = RakServer().GetStatistics(peer.id);
            const std::uint64_t takenIn =
                statistics
                    ? statistics->runningTotal[RakNet::USER_MESSAGE_BYTES_RECEIVED_PROCESSED] / GetParam().messageSize
                    : 0;
            if (takenIn != peer.takenIn || peer.grewAt == Clock::time_point{})
                peer.grewAt = Clock::now();
            peer.takenIn = takenIn;
            const std::uint64_t waiting = takenIn > peer.heard ? takenIn - peer.heard : 0;
            // A busy machine may starve RakNet's threads, and this one, for seconds, after which frames come late and
            // in a rush: only ten seconds of nothing by the clock is the end of a flood.
            isLoaded &= !statistics || waiting > enough || Clock::now() - peer.grewAt >= kFloodsEnd;
            isDrained &= pause == Pause::kUntilEachIsEnded ? !peer.isLost : peer.isLost || waiting < enough / 4;
        }
        if (isPausing && isLoaded) {
            isPausing = false;
            ++pausesEnded;
        } else if (!isPausing && pausesEnded == 0) {
            isPausing = true;
        } else if (!isPausing && GetParam().joinsAgain && isDrained && !greedy.front().isDone) {
            isPausing = true;
        }
        return isPausing;
    }

    /// A newcomer begins to join once the first pause has ended, when the backlogs are at their longest; then counts
    /// the server's evaluations until it is told that it was accepted.
    void Newcomer()
    {
        if (!newcomer && pausesEnded > 0) {
            newcomer.emplace();
            newcomerSince = evaluations;
            newcomer->ConnectTo(server.port);
        }
        if (!newcomer || newcomerWait)
            return;
        newcomer->networkEngine.CallChannel();
        if (std::ranges::count(newcomer->fired, "CONNECTION_REQUEST_ACCEPTED") > 0)
            newcomerWait = evaluations - newcomerSince;
    }

    std::size_t SentInAll() const
    {
        std::size_t sent = 0;
        for (const Greedy& peer : greedy)
            sent += peer.sent;
        return sent;
    }

    EchoServer server{GetParam().seats};
    HonestClient honest;
    std::deque<Greedy> greedy;
    std::vector<int> lost; // which greedy peers the server ended, in turn
    int evaluations = 0;   // of the server
    bool isPausing = false;
    int pausesEnded = 0;
    std::optional<ClientNode> newcomer;
    int newcomerSince = 0;
    std::optional<int> newcomerWait; // in evaluations
    const Clock::time_point start = Clock::now();
};

TEST_P(GreedyPeers, NeitherFreezeNorExhaustTheServerNorDisturbAnHonestClient)
{
    const Case& tested = GetParam();
    const std::size_t before = PrivateBytes();
    std::size_t most = before;
    Clock::duration longest{};
    std::size_t mostHandedOut = 0; // by one evaluation
    int longestRoundTrip = 0;      // in evaluations
    Clock::duration longestRoundTripTime{};
    std::vector<Clock::time_point> sentAt;
    bool isActive = true;
    for (Clock::time_point frame = start; isActive || honest.answers.size() < static_cast<std::size_t>(honest.sent);
         frame += kFrame) {
        ASSERT_LT(Clock::now() - start, kDeadline)
            << honest.answers.size() << " of " << honest.sent << " answers, " << lost.size() << " ended, newcomer "
            << (newcomerWait ? "accepted"
                : newcomer   ? "waiting"
                             : "not begun");
        isActive = SendUntil(frame);
        const Clock::time_point evaluation = Clock::now();
        if (!IsPaused(frame)) {
            server.networkEngine.CallChannel();
            ++evaluations;
        }
        mostHandedOut = std::max(mostHandedOut, server.events.size());
        longest = std::max(longest, Clock::now() - evaluation);
        const std::size_t answered = honest.answers.size();
        honest.networkEngine.CallChannel();
        for (std::size_t answer = answered; answer < honest.answers.size(); ++answer) {
            const auto number = static_cast<std::size_t>(honest.answers[answer]);
            if (number >= sentAt.size())
                continue;
            longestRoundTrip = std::max(longestRoundTrip, evaluations - honest.sentAt[number]);
            longestRoundTripTime = std::max(longestRoundTripTime, Clock::now() - sentAt[number]);
        }
        TakeTriggers();
        if (tested.joinsAgain)
            Newcomer();
        most = std::max(most, PrivateBytes());
        ASSERT_LT(most - before, kMostHeldBytes + kMargin) << "after " << (Clock::now() - start) / 1ms << " ms";
        if (isActive) {
            sentAt.push_back(Clock::now());
            honest.SendNext(evaluations);
        }
    }

    // Each trigger comes of one message that RakNet handed out; a loss comes of one too. So no evaluation takes longer
    // than handing out that many, however much the flood piled up while the project did something else; how long
    // that is, a busy machine decides, so the time is only printed.
    EXPECT_LE(mostHandedOut, kMostMessagesPerEvaluation);
    if (tested.joinsAgain) {
        EXPECT_EQ(mostHandedOut, kMostMessagesPerEvaluation) << "the backlog is longer than one evaluation";
    }
    // The news of the last connections that a bound ended may still be on its way to the project.
    const auto endedByTheBounds = [this] {
        unsigned sum = 0;
        for (unsigned bound = 0; bound < kHoldingBounds; ++bound)
            sum += RakServer().ConnectionsEndedBy(static_cast<HoldingBound>(bound));
        return sum;
    };
    EXPECT_TRUE(WaitUntil([&] {
        server.networkEngine.CallChannel();
        TakeTriggers();
        return lost.size() >= endedByTheBounds();
    })) << lost.size()
        << " losses heard of " << endedByTheBounds();
    unsigned endedInAll = 0;
    for (unsigned bound = 0; bound < kHoldingBounds; ++bound) {
        const unsigned ended = RakServer().ConnectionsEndedBy(static_cast<HoldingBound>(bound));
        endedInAll += ended;
        if (!tested.joinsAgain) {
            EXPECT_EQ(ended, static_cast<HoldingBound>(bound) == tested.endedBy ? tested.lostCount : 0) << bound;
        }
    }
    EXPECT_EQ(endedInAll, lost.size());
    if (tested.joinsAgain) {
        EXPECT_GE(std::ssize(lost), tested.lostCount);
        if (tested.lostCount > 0) {
            EXPECT_GT(RakServer().ConnectionsEndedBy(tested.endedBy), 0u);
        }
        EXPECT_TRUE(newcomerWait);
    } else {
        EXPECT_EQ(std::ssize(lost), tested.lostCount);
    }
    if (tested.isInTime) {
        EXPECT_LE(longestRoundTrip, kMostEvaluationsOfDelay);
        EXPECT_LE(newcomerWait.value_or(kMostEvaluationsOfDelay + 1), kMostEvaluationsOfDelay);
    }
    if (tested.lostFirst >= 0 && !lost.empty()) {
        EXPECT_EQ(lost.front(), tested.lostFirst);
    }
    EXPECT_EQ(honest.AskClient("Is Connected?"), 1);
    EXPECT_THAT(honest.fired, testing::Not(testing::Contains("CONNECTION_LOST")));
    std::vector<int> expected(honest.sent);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(honest.answers, expected);
    if (!newcomer) {
        newcomer.emplace();
        newcomer->Join(server);
    }
    std::printf("%s: %.0f MB at most, evaluations of %.1f ms at most, %zu ended, round trips of %d evaluations and "
                "%.0f ms at most, newcomer accepted after %d evaluations, %.1f s\n",
                tested.name, static_cast<double>(most - before) / 1e6,
                std::chrono::duration<double, std::milli>(longest).count(), lost.size(), longestRoundTrip,
                std::chrono::duration<double, std::milli>(longestRoundTripTime).count(), newcomerWait.value_or(-1),
                std::chrono::duration<double>(Clock::now() - start).count());
}

INSTANTIATE_TEST_SUITE_P(Cases, GreedyPeers, testing::ValuesIn(kCases),
                         [](const auto& tested) { return std::string(tested.param.name); });

} // namespace

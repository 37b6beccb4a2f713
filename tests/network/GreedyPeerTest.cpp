// Joined peers that each take as much of a server as they may: of its memory, of what it keeps to send, or of its
// project's frames. The server runs at 30 frames a second while an honest client talks to it through the channels.

#include "host/network/ServerEngine.h"
#include "tests/network/RawPeer.h"

#include <InternalPacket.h>
#include <psapi.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <numeric>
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
/// An evaluation hands out at most `kMostMessagesPerEvaluation`. That took up to 15 ms on x86, and 140 ms beside twice
/// as many busy processes as cores while other work ran too. The flood piles up more than 128 times as many while the
/// project does something else.
constexpr auto kLongestEvaluation = 250ms;
/// Only against a hang: the slowest case takes a fraction of it on a busy machine.
constexpr auto kDeadline = 120s;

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

/// A sequenced message of one byte, which waits for the first ordered message of its channel. That never comes.
const Bytes kHoarded{0x20, 0, 8, 0, 0, 0, 1, 0, 0, 0, 200};
/// What a hoarder sends: as many of those as fit below the bound of one connection, where each counts with its record
/// and the bookkeeping of both.
constexpr std::size_t kHoard = kMostWaitingBytes / kHeldByAByte - 1;
/// What the budget counts of a whole hoard, which is each message with its record. More than half of the budget, so
/// that the budget holds only one.
constexpr std::uint64_t kHoardHeld = kHoard * (sizeof(RakNet::InternalPacket) + 1);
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

/// Answers each of the project's messages of kind 1 to its sender, reliably, as a chat server would.
class EchoServer : public ServerNode {
public:
    EchoServer() : ServerNode(16)
    {
        onTrigger = [this] {
            if (fired.back().starts_with("CUSTOM_1 "))
                echo.CallChannel();
        };
    }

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

    void SendNext()
    {
        number.SetFloat(static_cast<float>(sent++));
        reset.CallChannel();
        write.CallChannel();
        send.CallChannel();
    }

    int sent = 0;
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
    Greedy(int port, RakServerInterface& server) : peer(port), server(server) {}

    /// Bytes of its datagrams that the server's RakNet has taken in since it joined.
    std::int64_t BytesTakenIn() const
    {
        const RakNet::RakNetStatistics* statistics = server.GetStatistics(peer.Id());
        return statistics ? static_cast<std::int64_t>(statistics->runningTotal[RakNet::ACTUAL_BYTES_RECEIVED]) - joined
                          : 0;
    }

    RawPeer peer;
    RakServerInterface& server;
    std::int64_t joined = 0;    // bytes that the server had taken in from it then
    std::int64_t bytesSent = 0; // since
    std::size_t sent = 0;       // messages
    std::size_t heard = 0;      // of those that the server's project has handled
    std::uint64_t takenIn = 0;  // by the server's RakNet, as far as it has told
    int unchangedFrames = 0;    // since that count last grew
    bool isLost = false;
};

struct Case {
    const char* name;
    int peerCount;
    /// How many of them the server ends.
    int lostCount;
    /// Sends the next datagrams of one peer, unless it waits for the server; false once it has sent all it means to.
    bool (*send)(Greedy& greedy);
    /// Whether the server's project does something else once the peers have begun, as while it loads a scene, until
    /// RakNet has taken in more of each one's messages than it keeps for the project from one connection, or has
    /// stopped taking them in.
    bool pauses = false;
};

void PrintTo(const Case& tested, std::ostream* out)
{
    *out << tested.name;
}

// Each leaves out the first ordered message and sends what waits behind it, up to just under the bound of one
// connection, so that only the budget can end it. The datagrams of all hoarders that the server has not taken in yet
// fit into its socket together, however late it reads them: one that the socket dropped would be missing from a hoard.
// RakNet asks for a socket of 256 KB, which Linux grants up to twice its default limit of 208 KB: some 180 datagrams.
bool Hoard(Greedy& greedy)
{
    constexpr std::size_t kPerDatagram = 1400 / 11;
    constexpr std::int64_t kOnTheirWay = 120 / kHoarders * 1400; // bytes of one hoarder
    static const Bytes whole = Datagrams(kHoarded, kPerDatagram).front();
    if (greedy.sent >= kHoard)
        return false;
    for (const std::int64_t takenIn = greedy.BytesTakenIn();
         greedy.sent < kHoard && greedy.bytesSent - takenIn < kOnTheirWay;) {
        const std::size_t count = std::min(kPerDatagram, kHoard - greedy.sent);
        const Bytes datagram = count == kPerDatagram ? whole : Datagrams(kHoarded, count).front();
        greedy.peer.SendData(datagram);
        greedy.sent += count;
        greedy.bytesSent += static_cast<std::int64_t>(datagram.size()) + 4; // and the datagram's header
    }
    return true;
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

// Tiny messages that the project only counts, as fast as they go.
bool Flood(Greedy& greedy)
{
    constexpr std::size_t kFlood = 16 * kMostMessagesForProject;
    if (greedy.sent >= kFlood)
        return false;
    static const std::vector<Bytes> datagram = Datagrams(Tiny(0), 1400 / Tiny(0).size());
    greedy.peer.SendData(datagram.front());
    greedy.sent += 1400 / Tiny(0).size();
    return true;
}

const Case kCases[] = {
    {"Hoarding", kHoarders, kHoarders - kHoardersLeft, Hoard},
    {"AnswersThatAreNeverAcknowledged", 1, 1, AskWithoutAcknowledging},
    {"AFloodOfTinyMessages", 4, 4, Flood, true},
};

class GreedyPeers : public testing::TestWithParam<Case> {
protected:
    GreedyPeers()
    {
        honest.Join(server);
        for (int count = 0; count < GetParam().peerCount; ++count) {
            Greedy& next = greedy.emplace_back(server.port, RakServer());
            EXPECT_TRUE(next.peer.Knock());
            next.peer.Join();
            const Texts joined = server.Await(1);
            EXPECT_EQ(joined.size(), 1u);
            players.push_back(joined.empty() ? "" : PlayerOf(joined[0]));
            next.joined = next.BytesTakenIn();
            // What ends one here is a bound of the server, never its silence: it acknowledges nothing, so it would
            // time out while it waits for a busy server.
            server.OnServer("Set Timeout Time",
                            {0, static_cast<float>(2 * kDeadline / 1ms), &server.Id(next.peer.Id())});
        }
        honest.Await(GetParam().peerCount); // they are told of each other
    }

    /// " 3" for "CUSTOM_1 3".
    static std::string PlayerOf(const std::string& trigger)
    {
        const std::size_t space = trigger.rfind(' ');
        return space == std::string::npos ? "" : trigger.substr(space);
    }

    /// Counts the server's triggers for each greedy peer.
    void TakeTriggers()
    {
        for (const std::string& trigger : std::exchange(server.fired, {})) {
            const auto player = std::ranges::find(players, PlayerOf(trigger));
            if (player == players.end())
                continue;
            Greedy& peer = greedy[player - players.begin()];
            if (trigger.starts_with("CONNECTION_LOST"))
                peer.isLost = true;
            else if (trigger.starts_with("CUSTOM_"))
                ++peer.heard;
        }
    }

    /// Sends what the greedy peers send until the next frame is due; false once they have all sent everything.
    bool SendUntil(Clock::time_point frame)
    {
        bool isActive = true;
        while (isActive && Clock::now() < frame) {
            isActive = false;
            const std::size_t before = SentInAll();
            for (Greedy& peer : greedy)
                isActive |= !peer.isLost && GetParam().send(peer);
            if (SentInAll() == before)
                Sleep(1);
        }
        std::this_thread::sleep_until(frame);
        return isActive;
    }

    /// Whether the server's project does something else now.
    bool IsPaused(Clock::time_point frame)
    {
        if (!GetParam().pauses || frame < start + 500ms)
            return false;
        return std::ranges::any_of(greedy, [&](Greedy& peer) {
            // Their messages hold two bytes each. RakNet counts no more once it has ended the connection, while they
            // keep coming.
            const RakNet::RakNetStatistics* statistics = RakServer().GetStatistics(peer.peer.Id());
            const std::uint64_t takenIn =
                statistics ? statistics->runningTotal[RakNet::USER_MESSAGE_BYTES_RECEIVED_PROCESSED] / 2 : 0;
            peer.unchangedFrames = takenIn == peer.takenIn ? peer.unchangedFrames + 1 : 0;
            peer.takenIn = takenIn;
            return peer.unchangedFrames < 10 && peer.takenIn - peer.heard <= kMostMessagesForProject;
        });
    }

    RakServerInterface& RakServer() { return *static_cast<Vor_RN_ServerEngine&>(server.networkEngine).GetServer(0); }

    std::size_t SentInAll() const
    {
        std::size_t sent = 0;
        for (const Greedy& peer : greedy)
            sent += peer.sent;
        return sent;
    }

    EchoServer server;
    HonestClient honest;
    std::deque<Greedy> greedy;
    std::vector<std::string> players; // of the greedy peers, as the server's triggers end
    const Clock::time_point start = Clock::now();
};

TEST_P(GreedyPeers, NeitherFreezeNorExhaustTheServerNorDisturbAnHonestClient)
{
    const std::size_t before = PrivateBytes();
    std::size_t most = before;
    Clock::duration longest{};
    bool isActive = true;
    for (Clock::time_point frame = start; isActive || honest.answers.size() < static_cast<std::size_t>(honest.sent);
         frame += kFrame) {
        ASSERT_LT(Clock::now() - start, kDeadline) << honest.answers.size() << " of " << honest.sent << " answers";
        isActive = SendUntil(frame);
        const Clock::time_point evaluation = Clock::now();
        if (!IsPaused(frame))
            server.networkEngine.CallChannel();
        longest = std::max(longest, Clock::now() - evaluation);
        ASSERT_LT(longest, kLongestEvaluation) << "after " << (Clock::now() - start) / 1ms << " ms";
        honest.networkEngine.CallChannel();
        TakeTriggers();
        most = std::max(most, PrivateBytes());
        ASSERT_LT(most - before, kMostHeldBytes + kMargin) << "after " << (Clock::now() - start) / 1ms << " ms";
        if (isActive)
            honest.SendNext();
    }

    EXPECT_EQ(std::ranges::count(greedy, true, &Greedy::isLost), GetParam().lostCount);
    EXPECT_EQ(honest.AskClient("Is Connected?"), 1);
    std::vector<int> expected(honest.sent);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(honest.answers, expected);
    ClientNode newcomer;
    newcomer.Join(server);
    std::printf("%s: %.0f MB at most, evaluations of %.1f ms at most, %.1f s\n", GetParam().name,
                static_cast<double>(most - before) / 1e6, std::chrono::duration<double, std::milli>(longest).count(),
                std::chrono::duration<double>(Clock::now() - start).count());
}

INSTANTIATE_TEST_SUITE_P(Cases, GreedyPeers, testing::ValuesIn(kCases),
                         [](const auto& tested) { return std::string(tested.param.name); });

} // namespace

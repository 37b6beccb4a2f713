// Seeded runs of nonsense. The guarded heap ends the program at a read past the end of a message.

#include "host/network/ClientEngine.h"
#include "tests/heap/GuardedHeap.h"
#include "tests/network/RawPeer.h"

#include <RakPeerInterface.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <random>

namespace {

class Fuzz : public testing::Test {
protected:
    static constexpr unsigned kLongest = 128;

    unsigned Below(unsigned limit) { return random() % limit; }

    /// Noise and counts of every size, behind one of `starts`, and cut off anywhere. It ends at a guard page.
    std::span<unsigned char> Nonsense(const std::vector<Bytes>& starts)
    {
        unsigned char bytes[kLongest + 4];
        const Bytes& start = starts[Below(static_cast<unsigned>(starts.size()))];
        for (auto* next = std::ranges::copy(start, bytes).out; next < bytes + kLongest; next += 4) {
            const auto count = static_cast<std::int32_t>(random()) >> (Below(2) ? 27 : Below(32));
            const std::uint32_t words[] = {static_cast<std::uint32_t>(random()), static_cast<std::uint32_t>(count),
                                           std::bit_cast<std::uint32_t>(static_cast<float>(count))};
            std::memcpy(next, &words[Below(3)], 4);
        }
        const auto message = std::span(buffer).last(Below(2) ? Below(12) : Below(kLongest + 1));
        std::copy_n(bytes, message.size(), message.begin());
        return message;
    }

    /// Nonsense that mostly starts as a notice or as a project's message does.
    void SendNonsense(RakNet::RakPeerInterface& peer)
    {
        std::vector<Bytes> starts{{134}, {134, 26}, {135}, {136}};
        for (unsigned char id = 28; id <= 33; ++id)
            starts.insert(starts.end(), {{135, id}, {135, id, 1, 0, 0, 0, 1, 0}});
        for (int round = 0; round < 2000; ++round)
            if (const auto message = Nonsense(starts); !message.empty())
                Broadcast(peer, message);
        Broadcast(peer, Bytes{134, 103, 'e', 'n', 'd'});
    }

    static void Broadcast(RakNet::RakPeerInterface& peer, std::span<const unsigned char> message)
    {
        peer.Send(reinterpret_cast<const char*>(message.data()), static_cast<int>(message.size()), HIGH_PRIORITY,
                  RELIABLE_ORDERED, 0, RakNet::UNASSIGNED_SYSTEM_ADDRESS, true);
    }

    static bool GetsToTheEnd(Node& node)
    {
        return Node::RunUntil([&] {
            node.fired.clear();
            return BytesIn(node.received.bitStream) == Bytes{103, 'e', 'n', 'd'};
        });
    }

    std::mt19937 random{7};
    Bytes buffer = Bytes(kLongest);
};

TEST_F(Fuzz, HandlersAndReadersWithstandAHundredThousandMessagesAndBlocks)
{
    NetworkScene scene;
    RakClient& client = *scene.Add<Vor_RN_ClientEngine>().rakClient;
    auto& packet = scene.Add<Vor_RN_Packet>();
    auto& text = scene.Text("");
    auto* value = &scene.Float();
    const auto reader = [&](const LinkValues& links) {
        return &scene.ListCommand(kIdOf<Vor_RN_PacketCommand>, "read data from the packet", links);
    };
    CommandChannel* readNumbers =
        reader({&packet, value, D3DXVECTOR3(0, 0, 0), &scene.Add<Vor_RN_TimeStamp>(), kIdentityMatrix, value});
    CommandChannel* readTexts = reader({&packet, &text, value, &text});
    CommandChannel& decode =
        scene.ListCommand(kIdOf<Vor_RN_GenericClientCommand>, "Static Server Data [get]", {&text, value, &text, &text});

    auto& generic = static_cast<PacketHandler&>(scene.Add(kIdOf<Vor_RN_GenericPacketHandler>));
    auto& custom = static_cast<PacketHandler&>(scene.Add(kIdOf<Vor_RN_CustomPacketHandler>));
    scene.Wire(generic, {&scene.Id(), 0, &packet, 0});
    for (int position = 4; position < 22; ++position)
        scene.Connect(generic, position, readNumbers);
    scene.Wire(custom, {&scene.Id(), 0, &packet, 0, readNumbers});
    scene.Connect(custom, 4, readTexts);

    const std::vector<Bytes> starts{{}, {}, {18}, {26}, {26, 1, 2, 3, 4, 100}, {100}, {100}, {101}}, noStart{{}};
    int textsRead = 0, textsDecoded = 0;
    const auto takeText = [&text] {
        const bool came = text.GetString() && *text.GetString();
        text.SetString(nullptr);
        return came;
    };
    heap::TakeLargestRequest();
    for (int round = 0; round < 100'000; ++round) {
        const auto bytes = Nonsense(starts);
        const auto length = static_cast<std::uint32_t>(bytes.size());
        Packet message{0, {kLoopback, 1}, length, 8 * length, bytes.data()};
        generic.HandlePacket(nullptr, &client, &message);
        custom.HandlePacket(nullptr, &client, &message);
        ASSERT_LE(packet.bitStream.GetReadOffset(), packet.bitStream.GetNumberOfBitsUsed()) << round;
        textsRead += takeText();

        const auto block = Nonsense(noStart);
        client.SetStaticServerData(reinterpret_cast<const char*>(block.data()), static_cast<int>(block.size()));
        decode.CallChannel();
        textsDecoded += takeText();
    }
    EXPECT_LE(heap::TakeLargestRequest(), 8 * kLongest);
    EXPECT_GT(textsRead, 100);
    EXPECT_GT(textsDecoded, 100);
    std::remove(kTraceFile);
}

TEST_F(Fuzz, AServerAndAClientWithstandNonsenseFromTheOtherEnd)
{
    const std::unique_ptr<RakNet::RakPeerInterface, void (*)(RakNet::RakPeerInterface*)> rogue(
        RakNet::RakPeerInterface::GetInstance(), RakNet::RakPeerInterface::DestroyInstance);
    RakNet::SocketDescriptor socket(0, "127.0.0.1");
    ASSERT_EQ(rogue->Startup(2, &socket, 1), RakNet::RAKNET_STARTED);
    const int port = rogue->GetMyBoundAddress().GetPort();
    rogue->SetMaximumIncomingConnections(1);

    ServerNode server;
    ClientNode client;
    rogue->Connect("127.0.0.1", static_cast<unsigned short>(server.port), nullptr, 0);
    client.ConnectTo(port);
    ASSERT_TRUE(Node::RunUntil([&] { return rogue->NumberOfConnections() == 2; }));
    Broadcast(*rogue, Bytes{135, 16, 127, 0, 0, 1, 9, 0, 0, 0});
    ASSERT_EQ(client.Await(1), Texts{"CONNECTION_REQUEST_ACCEPTED"});

    SendNonsense(*rogue);
    EXPECT_TRUE(GetsToTheEnd(server));
    EXPECT_TRUE(GetsToTheEnd(client));
    EXPECT_EQ(server.AskServer("Get Connected Players", {0}), 1);
}

} // namespace

#include "host/network/ClientEngine.h"
#include "tests/network/NetworkTest.h"
#include "tests/support/LinkSummary.h"

namespace {

constexpr PlayerID kSender{0x0200000A, 61000};

class Handlers : public testing::Test, public ClientNode {
protected:
    /// The triggers that both handlers fire. The message is freed afterwards.
    Texts Handle(Bytes message)
    {
        const auto length = static_cast<std::uint32_t>(message.size());
        Packet packet{3, kSender, length, 8 * length, message.data()};
        for (const int entry : {0, 1})
            Handler(entry).HandlePacket(nullptr, nullptr, &packet);
        return std::exchange(fired, {});
    }

    PacketHandler& Handler(int entry)
    {
        return static_cast<PacketHandler&>(*networkEngine.GetChildFromLinkPosition(0, entry));
    }

    static Bytes Stamped(std::uint32_t time, unsigned char identifier)
    {
        Bytes message{26, 0, 0, 0, 0, identifier};
        std::memcpy(&message[1], &time, sizeof(time));
        return message;
    }
};

TEST_F(Handlers, DeclareTheirOutputsAndTriggers)
{
    const std::string outputs = "out RN_PlayerID [out] ID; out Value [out] index; out RN_Packet [out] packet data; "
                                "out Value [out] time difference [ms]; ";
    EXPECT_THAT(SummarizeLinks(Handler(0)), testing::StartsWith(outputs + "out /0 TRIGGER_CONNECTION_REQUEST_ACC"));
    EXPECT_EQ(SummarizeLinks(Handler(1)), outputs + "out list of supported types CUSTOM_TRIGGER");
}

TEST_F(Handlers, EachIdentifierFiresItsTriggerOrNone)
{
    const std::map<int, std::string> triggers{{16, "CONNECTION_REQUEST_ACCEPTED"},
                                              {17, "CONNECTION_ATTEMPT_FAILED"},
                                              {18, "NEW_INCOMING_CONNECTION"},
                                              {19, "NO_FREE_INCOMING_CONNECTIONS"},
                                              {20, "DISCONNECTION_NOTIFICATION"},
                                              {21, "CONNECTION_LOST"},
                                              {22, "RSA_PUBLIC_KEY_MISMATCH"},
                                              {23, "CONNECTION_BANNED"},
                                              {24, "INVALID_PASSWORD"},
                                              {25, "MODIFIED_PACKET"},
                                              {27, "PONG"},
                                              {28, "RECEIVED_STATIC_DATA"},
                                              {29, "REMOTE_DISCONNECTION_NOTIFICATION"},
                                              {30, "REMOTE_CONNECTION_LOST"},
                                              {31, "REMOTE_NEW_INCOMING_CONNECTION"},
                                              {32, "REMOTE_EXISTING_CONNECTION"},
                                              {33, "REMOTE_STATIC_DATA"},
                                              {100, "CUSTOM_0"},
                                              {101, "CUSTOM_1"},
                                              {102, "CUSTOM_2"},
                                              {103, "CUSTOM_3"}};
    for (int id = 0; id < 256; ++id) {
        const Bytes message{static_cast<unsigned char>(id)};
        EXPECT_EQ(Handle(message), triggers.contains(id) ? Texts{triggers.at(id) + " 3"} : Texts{}) << id;
        EXPECT_EQ(BytesIn(received.bitStream), message);
        EXPECT_EQ(received.bitStream.GetReadOffset(), 8u);
    }
    EXPECT_EQ(sender.GetPlayerID(), kSender);
    EXPECT_EQ(age.GetFloat(), kUnwritten);
}

TEST_F(Handlers, AStampFiresItsOwnTriggerFirstAndGivesTheAge)
{
    auto& clock = Add<Vor_RN_TimeStamp>();
    Node::RunUntil([&] { return clock.GetTime() > 250; });
    const std::uint32_t now = clock.GetTime();
    EXPECT_EQ(Handle(Stamped(now - 250, 18)), (Texts{"TIMESTAMP 3", "NEW_INCOMING_CONNECTION 3"}));
    EXPECT_GE(age.GetFloat(), 250);
    EXPECT_LE(age.GetFloat(), static_cast<float>(250 + clock.GetTime() - now));
    EXPECT_EQ(received.bitStream.GetReadOffset(), 48u);

    EXPECT_EQ(Handle(Stamped(now + 100'000, 101)), (Texts{"TIMESTAMP 3", "CUSTOM_1 3"}));
    EXPECT_EQ(age.GetFloat(), 0);
    EXPECT_EQ(Handle(Stamped(now, 26)), (Texts{"TIMESTAMP 3", "TIMESTAMP 3"}));
}

TEST_F(Handlers, AMessageWithoutAnIdentifierFiresNothing)
{
    Handle({100, 5});
    EXPECT_EQ(Handle({}), Texts{});
    EXPECT_EQ(BytesIn(received.bitStream), (Bytes{100, 5}));
    EXPECT_EQ(Handle({26, 0, 0, 0, 0}), Texts{});
    EXPECT_EQ(age.GetFloat(), kUnwritten);
}

TEST_F(Handlers, ThePacketCanBeReadOnAfterItsMessageIsFreed)
{
    auto &first = Float(), &second = Float();
    onTrigger = [&] { OnPacket("read data from the packet", {&received, &first}); };
    Handle({100, 0, 0, 0x80, 0x3F, 0, 0, 0, 0x40});
    OnPacket("write data into the packet", {&received, 9});
    OnPacket("read data from the packet", {&received, &second});
    EXPECT_EQ(first.GetFloat(), 1);
    EXPECT_EQ(second.GetFloat(), 2);
    EXPECT_EQ(received.bitStream.GetNumberOfBytesUsed(), 9u);
}

TEST_F(Handlers, NeedNoneOfTheirOutputs)
{
    for (const int entry : {0, 1})
        for (int position = 0; position < 4; ++position)
            Project::Disconnect(Handler(entry), position);
    EXPECT_EQ(Handle(Stamped(0, 102)), (Texts{"TIMESTAMP 0", "CUSTOM_2 0"}));
}

} // namespace

// What the server and client commands do without a connection.

#include "host/network/ClientEngine.h"
#include "host/network/ServerEngine.h"
#include "network/command/PeerLinks.h"
#include "tests/heap/GuardedHeap.h"
#include "tests/network/NetworkTest.h"
#include "tests/network/RawPeer.h"
#include "tests/support/LinkSummary.h"

#include <cmath>

namespace {

// The lowest byte of the address is the first number of the dotted text: 0xC0 is written as 192,
// and the highest byte, 0x05, comes last.
constexpr PlayerID kSomebody{0x0500A8C0, 60000};

class NetworkCommands : public SceneTest<NetworkScene> {
protected:
    // Gives the RakNet client inside the new engine, so a test can look past the commands at what
    // they did.
    RakClient& AddClient() { return *Add<Vor_RN_ClientEngine>().rakClient; }

    // Adds the engine and then a server within it, which gets index 0.
    void AddServer()
    {
        Add<Vor_RN_ServerEngine>();
        OnServer("Add Server");
    }
};

TEST_F(NetworkCommands, EveryChannelTellsTheEngineWhatItIsAndNeeds)
{
    const GUID value = Vor_FloatChannel::kId.guid, packet = MakeGuid("94656E59-621A-4279-AE7C-C8D66C4EE640");
    const GUID generic = MakeGuid("8E33CCFA-7310-438C-B5E3-65F3EE8987B5");
    const GUID packetCommand = MakeGuid("5EEF3143-2008-434A-A290-B26675AF0645");
    const GUID playerId = MakeGuid("989F93E0-EDA1-47BB-9134-4DF808ADE8F1");
    const GUID stamp = MakeGuid("1C2D6E6D-4EF5-4FAA-97C0-BE0BFAEC8024");
    // The base is the type whose links a channel fits: the custom handler counts as a generic one,
    // and the three commands count as values. The needs are compared in order, so a rearranged
    // list fails too.
    const struct {
        ChannelId id;
        GUID base;
        std::vector<GUID> needs;
    } types[] = {
        {{"RN_Packet", packet}, packet, {}},
        {{"RN_PlayerID", playerId}, playerId, {}},
        {{"RN_TimeStamp", stamp}, stamp, {}},
        {{"RN_PacketHandlerGeneric", generic}, generic, {packet}},
        {{"RN_PacketHandlerCustom", MakeGuid("E29F1A95-D459-479C-8C64-DEC43E304752")}, generic, {packet}},
        {{"RN_PacketCommand", packetCommand}, value, {packet, packetCommand}},
        {{"RN_ServerCommand", MakeGuid("4909668F-7C83-43BB-8008-A26A3463CCD6")},
         value,
         {MakeGuid("52EE08FB-5DF5-47B0-AF19-DA82C0B9CE3D")}},
        {{"RN_ClientCommand", MakeGuid("C004DC28-014C-435C-A085-5D44892DE873")},
         value,
         {MakeGuid("A9D23034-44BE-4F27-9816-9D5C9A8E2A1C")}},
    };
    for (const auto& [id, base, needs] : types) {
        Hx4_Channel& channel = Add(id);
        EXPECT_STREQ(channel.GetChannelName(), id.name);
        EXPECT_TRUE(channel.GetChannelType().baseTypeGuid == base) << id.name;
        EXPECT_EQ(channel.GetChannelType().category, 11) << id.name;
        EXPECT_TRUE(Project::DependenciesOf(channel) == needs) << id.name;
    }
}

TEST_F(NetworkCommands, EveryModeCopesWithEmptyLinksAndLeavesItsValueAlone)
{
    // Both engines exist so that the commands do not stop for want of one before they reach their
    // links.
    AddServer();
    AddClient();
    const std::pair<ChannelId, unsigned> commands[] = {{kIdOf<Vor_RN_PacketCommand>, 4},
                                                       {kIdOf<Vor_RN_GenericServerCommand>, 35},
                                                       {kIdOf<Vor_RN_GenericClientCommand>, 23}};
    for (const auto& [type, modeCount] : commands) {
        auto& command = static_cast<CommandChannel&>(Add(type));
        ASSERT_EQ(command.CCI_GetModes(), modeCount);
        // Modes are numbered from 1, so the count itself is the last valid mode.
        for (unsigned mode = 1; mode <= modeCount; ++mode) {
            ASSERT_EQ(command.CCI_SetMode(command.GetModeDesc(mode)), 0);
            // A value set beforehand shows whether the call writes one.
            command.SetFloat(5);
            command.CallChannel();
            // With an index connected, the second call can get past the choice of a server and
            // reach the remaining links, which are still empty.
            if (SummarizeLinks(command).starts_with("Value server index")) {
                Connect(command, 0, 0);
                command.CallChannel();
            }
            EXPECT_EQ(command.GetFloat(), 5) << command.GetChannelName();
        }
    }
}

TEST_F(NetworkCommands, TheClientCommandKeepsFittingConnectionsThroughAChangeOfModeAndAReload)
{
    // Both modes take an identifier on the first link, so that connection can stay. The second
    // link changes from a value to a text, which the float 4 does not fit.
    CommandChannel& command = Command<Vor_RN_GenericClientCommand>("Is PlayerID UNASSIGNED", {&Id(), 4});
    command.CCI_SetMode("PlayerID To Dotted IP");
    Reload();
    const auto* loaded = FindChannel<Vor_RN_GenericClientCommand>(&GetProject());
    // The channel was not given a name, so it goes by the name of its current mode.
    EXPECT_STREQ(loaded->GetChannelName(), "RN_CC_PlayerIDToDottedIP");
    EXPECT_NE(loaded->GetChild(0), nullptr);
    EXPECT_EQ(loaded->GetChild(1), nullptr);
    EXPECT_EQ(Project::LinksOf(*loaded)[0].createFlag, 0);
}

TEST_F(NetworkCommands, IdentifierModesNeedAnEngineOnlyOnTheClient)
{
    // The second identifier shares the address and differs in its port, which is enough to make
    // them unequal. The third starts out unassigned.
    auto &somebody = Id(kSomebody), &otherPort = Id({kSomebody.binaryAddress, 1}), &copy = Id();
    // No engine exists yet: the client leaves the answer unwritten, while the server compares
    // without one.
    EXPECT_EQ(AskClient("Is PlayerID UNASSIGNED", {&copy}), kUnwritten);
    EXPECT_EQ(AskServer("Is PlayerID UNASSIGNED", {&copy}), 1);
    EXPECT_EQ(AskServer("Is PlayerID UNASSIGNED", {&somebody}), 0);
    // A missing identifier gives -1, which keeps it apart from the answers yes and no.
    EXPECT_EQ(AskServer("Is PlayerID UNASSIGNED", {NoLink{}}), -1);
    OnServer("Set PlayerID", {&somebody, &copy});
    EXPECT_EQ(AskServer("Is PlayerID The Same As", {&somebody, &copy}), 1);
    EXPECT_EQ(AskServer("Is PlayerID The Same As", {&somebody, &otherPort}), 0);
    EXPECT_EQ(AskServer("Is PlayerID The Same As", {&somebody, NoLink{}}), -1);

    AddClient();
    OnClient("Set PlayerID", {&otherPort, &copy});
    EXPECT_EQ(AskClient("Is PlayerID The Same As", {&otherPort, &copy}), 1);
    EXPECT_EQ(AskClient("Is PlayerID UNASSIGNED", {&copy}), 0);
    EXPECT_EQ(AskClient("Is PlayerID The Same As Own ID", {NoLink{}}), -1);
}

TEST_F(NetworkCommands, OnlyTheServerWritesAnAddressWithItsPort)
{
    auto& text = Text("none");
    auto& engine = Add<Vor_RN_ServerEngine>();
    // An engine that is not ready must leave the text as it is.
    engine.isReady = 0;
    OnServer("PlayerID To Dotted IP", {&Id(kSomebody), &text});
    EXPECT_STREQ(text.GetString(), "none");
    engine.isReady = 1;
    OnServer("PlayerID To Dotted IP", {&Id(kSomebody), &text});
    EXPECT_STREQ(text.GetString(), "192.168.0.5:60000");
    AddClient();
    OnClient("PlayerID To Dotted IP", {&Id(kSomebody), &text});
    EXPECT_STREQ(text.GetString(), "192.168.0.5");
}

TEST_F(NetworkCommands, ServersAreNumberedInOrderAndMoveUp)
{
    // There is no engine yet, so no server is added and no index given.
    EXPECT_EQ(AskServer("Add Server"), kUnwritten);
    AddServer();
    EXPECT_EQ(AskServer("Add Server"), 1);
    // The index 1.9 is cut to 1. The number of players keeps its low 16 bits, so 65543 becomes 7.
    OnServer("Set Allowed Players", {1.9f, 65536 + 7});
    // Two servers exist, so 2 is the first index past the end. NaN and 1e20 have no integer value
    // to convert to and must be caught before the conversion.
    for (const float index : {-1.0f, 2.0f, NAN, 1e20f})
        EXPECT_EQ(AskServer("Get Allowed Players", {index}), kUnwritten) << index;

    OnServer("Remove Server", {0});
    EXPECT_EQ(AskServer("Get Number Of Servers"), 1);
    // Server 1 has moved up to index 0 and kept its 7 players. The index -0.5 is cut towards zero
    // and still finds it, unlike -1 above.
    EXPECT_EQ(AskServer("Get Allowed Players", {-0.5f}), 7);
}

TEST_F(NetworkCommands, StartChecksItsInputsAndLeavesAnActiveServerAlone)
{
    AddServer();
    int port = 0;
    // The lambda reports whether the start worked, and the port it was given is kept for the
    // checks that follow.
    ASSERT_TRUE(OnAFreePort([&](int chosen) {
        port = chosen;
        return AskServer("Start", {0, 8, 0, chosen}) == 1;
    }));
    // Starting a running server gives no answer at all, which differs from the 0 of a failed
    // start.
    EXPECT_EQ(AskServer("Start", {0, 8, 0, port}), kUnwritten);
    auto& id = Id();
    OnServer("Get Internal ServerID", {0, &id});
    EXPECT_EQ(id.GetPlayerID().port, port);
    OnServer("Set Allowed Players", {0, 9});
    // The running server stays at the 8 players it was started with.
    EXPECT_EQ(AskServer("Get Allowed Players", {0}), 8);

    // A second server is needed because the first one holds the port. It also serves for the bad
    // inputs below, where it must stay stopped.
    OnServer("Add Server");
    EXPECT_EQ(AskServer("Start", {1, 8, 0, port}), 0) << "the port is taken";
    OnServer("Disconnect", {0, 0});
    // A receiving thread that the stop gave up on frees the socket as it ends.
    EXPECT_TRUE(WaitUntil([&] { return IsFreePort(port); })) << "the stopped server keeps its port";
    // On the port that is free again, where a wrong start would succeed.
    for (const LinkValues& bad : std::vector<LinkValues>{{1, 0.5f, 10, port},
                                                         {1, 8, -1, port},
                                                         {1, 8, 10, 0.5f},
                                                         {1, 8, 10, NAN},
                                                         {1, 8, NoLink{}, port},
                                                         {1, 65536, 10, port}})
        EXPECT_EQ(AskServer("Start", bad), 0);
    // Half a player and port 0.5 are both cut to 0, and 65536 leaves 0 in its low 16 bits. A
    // negative or missing thread sleep is refused too, while the first server started with a sleep
    // of 0.
    EXPECT_EQ(AskServer("Is Server Active?", {1}), 0);
    ASSERT_TRUE(OnAFreePort([&](int chosen) { return AskServer("Start", {1, 65535, 0, chosen}) == 1; }));
    // The largest number that fits in 16 bits is accepted but limited to 4096.
    EXPECT_EQ(AskServer("Get Allowed Players", {1}), 4096);
}

// RakNet is not safe against a lack of memory, so a server whose RakNet ran out of it is left alone for good.
TEST_F(NetworkCommands, AServerThatRunsOutOfMemoryWhileItStopsIsStillRemoved)
{
    AddServer();
    ASSERT_TRUE(OnAFreePort([&](int port) { return AskServer("Start", {0, 8, 0, port}) == 1; }));
    // Made before the shortage begins, because creating and wiring a command needs memory itself.
    CommandChannel& remove = Command<Vor_RN_GenericServerCommand>("Remove Server", {0});
    {
        const heap::Shortage shortage;
        remove.CallChannel();
        // Without a refused request the test would prove nothing about running out of memory.
        EXPECT_GT(shortage.Refused(), 0u) << "the server stopped without asking for memory";
    }
    // The count must drop even though stopping the server went wrong.
    EXPECT_EQ(AskServer("Get Number Of Servers"), 0);
}

TEST_F(NetworkCommands, ABanThatRunsOutOfMemoryEitherHoldsOrStopsTheServerForGood)
{
    auto& engine = Add<Vor_RN_ServerEngine>();
    bool held = false;
    for (std::size_t granted = 0; !held; ++granted) {
        // A server that ran out of memory is not used again, so each pass adds a new one. None is
        // removed, so its index equals the number of the pass.
        const float server = static_cast<float>(granted);
        OnServer("Add Server");
        CommandChannel& ban = Command<Vor_RN_GenericServerCommand>("Add To Ban List", {server, "10.0.0.1"});
        std::size_t refused = 0;
        {
            const heap::Shortage shortage(granted);
            ban.CallChannel();
            // Read inside the scope, since the count goes away with the shortage.
            refused = shortage.Refused();
        }
        // This second ban has all the memory it needs. If the first one was lost, the second must
        // fail as well, which shows that the server is stopped and not merely short of one entry.
        OnServer("Add To Ban List", {server, "10.0.0.2"});
        held = AskServer("Is Banned?", {server, "10.0.0.1"}) == 1;
        if (!held) {
            EXPECT_GT(refused, 0u) << granted;
            EXPECT_EQ(AskServer("Is Banned?", {server, "10.0.0.2"}), 0) << granted;
            // A server that lost a ban must not start again, or it would let in a player who was
            // meant to be kept out.
            EXPECT_FALSE(engine.GetServer(static_cast<unsigned>(granted))->Start(8, 0, 0, 0, nullptr)) << granted;
        }
    }
}

TEST_F(NetworkCommands, ConnectNeedsAHostAPortAndAThreadSleep)
{
    AddClient();
    // The peer holds a port but does not answer, so an attempt to connect stays pending.
    const RawPeer deaf(0);
    const int port = deaf.Id().port;
    for (const LinkValues& bad : std::vector<LinkValues>{{NoLink{}, port, 0, 10},
                                                         {&Text(nullptr), port, 0, 10},
                                                         {"", port, 0, 10},
                                                         {"127.0.0.1", NoLink{}, 0, 10},
                                                         {"127.0.0.1", port, 0, NoLink{}}})
        EXPECT_EQ(AskClient("Connect", bad), 0);
    // The third input may be missing. A thread sleep of -1 is accepted here, whereas the server
    // refuses it; only a missing one stops the client.
    EXPECT_EQ(AskClient("Connect", {"localhost", port, NoLink{}, -1}), 1);
    // The answer 1 above means that the attempt has begun, not that there is a connection, and
    // without one the player index reads 65535.
    EXPECT_EQ(AskClient("Is Connected?"), 0);
    EXPECT_EQ(AskClient("Get Player Index [own]"), 65535);
}

// Nothing on the wire shows a priority.
TEST_F(NetworkCommands, APriorityIsLimitedToHighMediumAndLow)
{
    // The number is cut and then held between 1 and 3: 0.2 becomes 0 and is raised to 1, 2.9
    // becomes 2, and 7 is lowered to 3. Infinity ends at the upper limit and NaN at the lower one.
    for (const auto& [asked, priority] : {std::pair{0.2f, 1}, {2.9f, 2}, {7.0f, 3}, {INFINITY, 3}, {NAN, 1}}) {
        CommandChannel& send = Command<Vor_RN_GenericClientCommand>("Send", {NoLink{}, asked});
        ChildLinkAccess access(&send);
        PeerLinks in(send, access);
        // The priority is on the second link, and the links are read in order, so the first has to
        // be passed over.
        in.Skip();
        EXPECT_EQ(in.Priority(), priority) << asked;
    }
}

TEST_F(NetworkCommands, PingsAndBansAreSwitchedAndRead)
{
    AddServer();
    AddClient();
    // Start and stop run in this order so that the second pass has something to switch off.
    for (const auto& [mode, status] : {std::pair{"Occasional Ping [start]", 1}, {"Occasional Ping [stop]", 0}}) {
        OnServer(mode, {0});
        OnClient(mode);
        EXPECT_EQ(AskServer("Occasional Ping [get status]", {0}), status);
        EXPECT_EQ(AskClient("Occasional Ping [get status]"), status);
    }

    OnServer("Add To Ban List", {0, "10.0.0.*"});
    OnServer("Add To Ban List", {0, "10.1.1.1"});
    OnServer("Remove From Ban List", {0, "10.1.1.1"});
    // The star stands for any last number, so an address that was never entered by itself is
    // banned.
    EXPECT_EQ(AskServer("Is Banned?", {0, "10.0.0.9"}), 1);
    EXPECT_EQ(AskServer("Is Banned?", {0, "10.1.1.1"}), 0);
    // Without a text there is nothing to look up, and the answer stays unwritten rather than 0.
    EXPECT_EQ(AskServer("Is Banned?", {0, &Text(nullptr)}), kUnwritten);
    OnServer("Clear Ban List", {0});
    EXPECT_EQ(AskServer("Is Banned?", {0, "10.0.0.9"}), 0);
}

TEST_F(NetworkCommands, StaticDataHoldsOnlyFloatsAndTexts)
{
    RakClient& client = AddClient();
    // Sets the list through the command and then reads the block directly from the client, without
    // the command that decodes it.
    const auto built = [&](const LinkValues& list) {
        OnClient("Static Server Data [set]", list);
        return BytesIn(*client.GetStaticServerData());
    };
    // The float 2.5 takes 4 bytes, lowest first. The text follows as a 4-byte length of 3, which
    // counts the terminator, and its 3 bytes. The vector is left out, so -1 comes next and the
    // block has 15 bytes.
    const Bytes block{0, 0, 0x20, 0x40, 3, 0, 0, 0, 0x61, 0x62, 0, 0, 0, 0x80, 0xBF};
    EXPECT_EQ(built({2.5f, "ab", D3DXVECTOR3(1, 2, 3), -1}), block);
    // A list without a float or a text keeps the block from the call before.
    EXPECT_EQ(built({D3DXVECTOR3(1, 2, 3), kIdentityMatrix}), block) << "nothing to set";
    // A null text is written as a length of 0 with nothing behind it, which makes 4 zero bytes.
    EXPECT_EQ(built({&Text(nullptr)}), Bytes(4));
}

TEST_F(NetworkCommands, DecodingStaticDataSurvivesWhatIsMissing)
{
    RakClient& client = AddClient();
    // A text is a 4-byte length and its characters, followed here by the float 2. A length of 0,
    // or one above 1,000,000, leaves the text alone, yet its 4 bytes are used up and the float
    // behind them is still read. The last block is too short even for a length, so the text is
    // kept and the value becomes 0.
    const struct {
        Bytes block;
        const char* text;
        float value;
    } cases[] = {
        {{}, "kept", kUnwritten},
        {{2, 0, 0, 0, 'a', 'b', 0, 0, 0, 0x40}, "ab", 2},
        {{0, 0, 0, 0, 0, 0, 0, 0x40}, "kept", 2},
        {{0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0x40}, "kept", 2},
        {{0x41, 0x42, 0x0F, 0, 0, 0, 0, 0x40}, "kept", 2}, // 1,000,001
        {{0x40, 0x42, 0x0F, 0, 0, 0, 0, 0x40}, "", 2},     // 1,000,000, which are not there
        {{1, 0}, "kept", 0},
    };
    for (const auto& [block, expectedText, expectedValue] : cases) {
        // The client keeps its block from one case to the next, so the case without data has to
        // come first.
        if (!block.empty())
            client.SetStaticServerData(reinterpret_cast<const char*>(block.data()), static_cast<int>(block.size()));
        auto& text = Text("kept");
        // The matrix is not part of the format and must be passed over without using up bytes, or
        // the value would be wrong.
        EXPECT_EQ(AskClient("Static Server Data [get]", {&text, kIdentityMatrix}), expectedValue);
        EXPECT_STREQ(text.GetString(), expectedText);
    }
}

} // namespace

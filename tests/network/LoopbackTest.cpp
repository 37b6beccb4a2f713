// Whole projects that talk to each other over UDP on loopback.

#include "host/network/ServerEngine.h"
#include "tests/network/RawPeer.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

using testing::HasSubstr;

// The numbers go into the commands' priority and reliability links as they are. RakNet counts
// priorities downwards, so 1 is more urgent than 3.
constexpr int kHigh = 1;
constexpr int kLow = 3;
constexpr int kReliableOrdered = 3;

// Member order matters: the server is built before the clients and destroyed after them. It allows
// two players, the default of ServerNode, so anna and bert together fill it.
class Loopback : public testing::Test {
protected:
    // The packet is made in the client's own project. Its first value gets 100 added and becomes
    // the identifier byte, so {1, 2.5f} leaves as 101 and fires CUSTOM_1 at the server.
    void SendToServer(ClientNode& client, const LinkValues& values)
    {
        client.OnClient("Send", {&client.PacketOf(values), kHigh, kReliableOrdered});
    }

    // With a broadcast of 0 the packet goes to `destination` alone. With any other value it goes
    // to everybody except `destination`. The leading 0 is the server's index.
    void SendFromServer(PlayerID destination, float broadcast, const LinkValues& values)
    {
        server.OnServer("Send",
                        {0, &server.PacketOf(values), kHigh, &server.Id(destination), broadcast, kReliableOrdered});
    }

    // Anna gets seat 0 and bert seat 1, which the expected texts rely on. Bert's joining also
    // fires a trigger at anna; it is taken here, so that a test's first Await on her counts only
    // what the test causes.
    void JoinBoth()
    {
        anna.Join(server);
        bert.Join(server);
        anna.Await(1);
    }

    ServerNode server;
    ClientNode anna, bert;
};

TEST_F(Loopback, ClientsJoinLearnOfEachOtherAndLeave)
{
    // A project may well evaluate "Connect" in every frame until it is connected.
    ASSERT_TRUE(Node::RunUntil([&] { return anna.ConnectTo(server.port) == kUnwritten; }));
    EXPECT_EQ(anna.Await(1), Texts{"CONNECTION_REQUEST_ACCEPTED"});
    EXPECT_EQ(server.Await(1), Texts{"NEW_INCOMING_CONNECTION 0"});
    // The engine has filled `sender` by the time a trigger runs, and it keeps that value until the
    // next packet, so it can be read after Await.
    EXPECT_EQ(server.sender.GetPlayerID(), anna.OwnId());

    int bertsPort = 0;
    // Bert binds a port that the test chose, so his id is known beforehand and can be compared
    // with what the others report about him.
    ASSERT_TRUE(OnAFreePort([&](int port) {
        bertsPort = port;
        return bert.AskClient("Connect", {"127.0.0.1", server.port, port, 10}) == 1;
    }));
    const PlayerID bertsId{kLoopback, static_cast<std::uint16_t>(bertsPort)};
    EXPECT_EQ(bert.Await(2), (Texts{"CONNECTION_REQUEST_ACCEPTED", "REMOTE_EXISTING_CONNECTION 0"}));
    EXPECT_EQ(anna.Await(1), Texts{"REMOTE_NEW_INCOMING_CONNECTION 1"});
    EXPECT_EQ(anna.sender.GetPlayerID(), bertsId);
    EXPECT_EQ(server.Await(1), Texts{"NEW_INCOMING_CONNECTION 1"});

    auto& serverId = bert.Id();
    bert.OnClient("Get ServerID", {&serverId});
    EXPECT_EQ(serverId.GetPlayerID(), (PlayerID{kLoopback, static_cast<std::uint16_t>(server.port)}));
    EXPECT_EQ(bert.AskClient("Get Player Index [own]"), 1);
    EXPECT_EQ(bert.AskClient("Get Player Index [from ID]", {&bert.Id(bertsId)}), 1);
    EXPECT_EQ(bert.AskClient("Is PlayerID The Same As Own ID", {&bert.Id(bertsId)}), 1);
    EXPECT_EQ(anna.AskClient("Get Player Index [from ID]", {&anna.Id(bertsId)}), 1);
    auto& seated = server.Id();
    server.OnServer("Get PlayerID From Index", {0, 1, &seated});
    EXPECT_EQ(seated.GetPlayerID(), bertsId);
    EXPECT_EQ(server.AskServer("Get Index From PlayerID", {0, &seated}), 1);
    EXPECT_EQ(server.AskServer("Is Active PlayerID?", {0, &seated}), 1);
    EXPECT_EQ(server.AskServer("Get Connected Players", {0}), 2);

    // Taken while she is still connected, because the lookups below ask for her id after she has
    // left.
    const PlayerID annasId = anna.OwnId();
    anna.OnClient("Disconnect", {2000});
    // The client counts as disconnected as soon as the command returns, before any engine is
    // evaluated again.
    EXPECT_EQ(anna.AskClient("Is Connected?"), 0);
    EXPECT_EQ(server.Await(1), Texts{"DISCONNECTION_NOTIFICATION 0"});
    EXPECT_EQ(bert.Await(1), Texts{"REMOTE_DISCONNECTION_NOTIFICATION 0"});
    EXPECT_EQ(bert.AskClient("Get Player Index [from ID]", {&bert.Id(annasId)}), -1);
    EXPECT_EQ(server.AskServer("Get Index From PlayerID", {0, &server.Id(annasId)}), -1);

    // Bert still sits at 1, so Join waits for two triggers here: the acceptance and the report
    // that he exists.
    anna.Join(server);
    EXPECT_EQ(anna.AskClient("Get Player Index [own]"), 0) << "the lowest free seat";
    server.OnServer("Disconnect", {0, 2000});
    EXPECT_EQ(anna.Await(1), Texts{"DISCONNECTION_NOTIFICATION"});
}

TEST_F(Loopback, AStampedPacketArrivesAndIsReadBack)
{
    anna.Join(server);
    // Sixteen different values, so that a transposed or shifted matrix cannot compare equal.
    const D3DXMATRIX sent(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    auto& value = server.Float();
    auto& vector = server.Vector({0, 0, 0});
    auto& matrix = server.Matrix(kIdentityMatrix);
    auto& text = server.Text("");
    // Behind the four triggers that a node has.
    server.Connect(*server.networkEngine.GetChildFromLinkPosition(0, 1), 4,
                   &server.ListCommand(kIdOf<Vor_RN_PacketCommand>, "read data from the packet",
                                       {&server.received, &value, &vector, &matrix, &text}));

    // The stamp comes first, so the 4 behind it is the identifier: 4 + 100 = 104. That evaluates
    // the reading command instead of one of the four recording triggers, which is why only
    // TIMESTAMP shows up below.
    SendToServer(anna, {&anna.Add<Vor_RN_TimeStamp>(), 4, 2.5f, D3DXVECTOR3(1, 2, 3), sent, "ahoy"});
    EXPECT_EQ(server.Await(1), Texts{"TIMESTAMP 0"});
    // The first value read is the 2.5, not the 4: when the handler evaluates its child, the
    // packet's read position is already behind the stamp and the identifier.
    EXPECT_EQ(value.GetFloat(), 2.5f);
    EXPECT_THAT(vector.GetVector(), IsNear(1, 2, 3));
    EXPECT_TRUE(matrix.GetMatrix() == sent);
    EXPECT_STREQ(text.GetString(), "ahoy");
    EXPECT_NE(server.age.GetFloat(), kUnwritten);
}

TEST_F(Loopback, AStampArrivesInTheReceiversClock)
{
    // The lead is far larger than the tolerance of 2000 below, so a stamp that was not converted
    // at all would fail the test.
    constexpr int kLead = 1'000'000, kAge = 5000;
    RawPeer ahead(server.port);
    ahead.Knock();
    ahead.Join(kLead);
    server.Await(1);

    const std::uint32_t now = server.Add<Vor_RN_TimeStamp>().GetTime();
    // On the wire a 134 precedes the project's own bytes. Then come the 26 that marks a stamp,
    // four bytes for the stamp, which start at index 2, and the identifier 100.
    Bytes message{134, 26, 0, 0, 0, 0, 100};
    const std::uint32_t theirStamp = now + kLead + kAge;
    std::memcpy(&message[2], &theirStamp, sizeof(theirStamp));
    ahead.Send(message);
    ASSERT_EQ(server.Await(2), (Texts{"TIMESTAMP 0", "CUSTOM_0 0"}));
    std::int32_t ourStamp = 0;
    // The received packet no longer has the leading 134, so the stamp starts at byte 1 here. Their
    // now + 1,005,000 should have become about now + 5000. The difference is taken unsigned and
    // then read as signed, so a clock that wraps does no harm.
    std::memcpy(&ourStamp, server.received.bitStream.GetData() + 1, sizeof(ourStamp));
    EXPECT_NEAR(static_cast<std::int32_t>(ourStamp - now), kAge, 2000);
}

TEST_F(Loopback, ABroadcastReachesAllButItsDestinationAndAReceivedPacketCanBePassedOn)
{
    JoinBoth();
    SendToServer(anna, {1, 2.5f});
    ASSERT_EQ(server.Await(1), Texts{"CUSTOM_1 0"});
    // Any broadcast value but 0 counts as yes, even -0.5. The destination is the original sender,
    // so anna does not get her own packet back.
    server.OnServer("Send", {0, &server.received, kHigh, &server.sender, -0.5f, kReliableOrdered});
    SendFromServer(anna.OwnId(), 0, {2});
    // Nobody is addressed and nothing is broadcast, so this must reach no one. If it did, CUSTOM_0
    // would stand among the texts awaited below.
    SendFromServer(UnassignedPlayerID, 0, {0});
    ASSERT_EQ(bert.Await(1), Texts{"CUSTOM_1"});
    EXPECT_EQ(BytesIn(bert.received.bitStream), (Bytes{101, 0, 0, 0x20, 0x40}));

    // A broadcast that names no destination leaves nobody out. It is also the last packet sent, so
    // anything that reached a client wrongly would be listed before it.
    SendFromServer(UnassignedPlayerID, 1, {3});
    EXPECT_EQ(anna.Await(2), (Texts{"CUSTOM_2", "CUSTOM_3"}));
    EXPECT_EQ(bert.Await(1), Texts{"CUSTOM_3"});
}

TEST_F(Loopback, TheWireCarriesThePacketsBytesWithTheReliabilityLimited)
{
    RawPeer listener(server.port);
    listener.Knock();
    listener.Join();
    server.Await(1);

    // The reliability is cut to a whole number and held within 0 to 4: 1.9 gives 1, 7 gives 4, and
    // both -2 and NaN give 0.
    const std::pair<float, int> cases[] = {{-2.0f, 0}, {1.9f, 1}, {2.0f, 2}, {7.0f, 4}, {NAN, 0}};
    for (unsigned char id = 100; const auto& [asked, reliability] : cases) {
        // The value id - 100 turns back into the byte `id`. Each case has its own, from 100 to
        // 104, so a late message of one case cannot pass for the next. `sender` still names the
        // listener, from the connection taken above.
        server.OnServer("Send", {0, &server.PacketOf({id - 100, 2.5f}), 7, &server.sender, 0, asked});
        const RawPeer::Message message = listener.Await({134, id});
        EXPECT_EQ(message.bytes, (Bytes{134, id++, 0, 0, 0x20, 0x40}));
        EXPECT_EQ(message.reliability, reliability) << asked;
    }
}

TEST_F(Loopback, AProjectsMessageWithASystemIdentifierChangesNoState)
{
    anna.Join(server);
    // -80 + 100 gives identifier 20, which fires the trigger of a disconnection although nobody
    // has left.
    SendToServer(anna, {-80});
    SendToServer(anna, {35}); // 135, which is also the first byte of a notice
    // The packets are ordered, so whatever the two before it fire must come ahead of this
    // CUSTOM_0. The 135 fires nothing.
    SendToServer(anna, {0});
    EXPECT_EQ(server.Await(2), (Texts{"DISCONNECTION_NOTIFICATION 0", "CUSTOM_0 0"}));
    EXPECT_EQ(server.AskServer("Get Connected Players", {0}), 1);
}

// Sent at high priority, the second passes the first on the way, and waits for it at the server.
TEST_F(Loopback, PacketsArriveInTheirOrderWhenOneOfTheLargestSizeOvertakesAnother)
{
    anna.Join(server);
    // An identifier byte, a count of four bytes and a terminator surround the text, so the larger
    // packet ends up 4 bytes short of the limit.
    const std::string some(kMaxMessageSize / 4, 's'), most(kMaxMessageSize - 10, 'm');
    anna.OnClient("Send", {&anna.PacketOf({0, some.c_str()}), kLow, kReliableOrdered});
    anna.OnClient("Send", {&anna.PacketOf({1, most.c_str()}), kHigh, kReliableOrdered});
    EXPECT_EQ(server.Await(2), (Texts{"CUSTOM_0 0", "CUSTOM_1 0"}));
}

TEST_F(Loopback, StaticDataReachesEverybodyOnJoiningAndWhenSent)
{
    const std::string chart(900'000, 'c'); // hundreds of fragments
    server.OnServer("Static Server Data [set]", {0, chart.c_str(), 1});
    // Set under the unassigned id, because anna has no id of her own before she connects. The
    // value is sent as part of joining, so it must be set before ConnectTo.
    anna.OnClient("Static Client Data [set]", {&anna.Id(), 10});
    anna.ConnectTo(server.port);
    EXPECT_EQ(anna.Await(2), (Texts{"CONNECTION_REQUEST_ACCEPTED", "RECEIVED_STATIC_DATA"}));
    auto& text = anna.Text("");
    EXPECT_EQ(anna.AskClient("Static Server Data [get]", {&text}), 1);
    EXPECT_TRUE(text.GetString() == chart);
    EXPECT_EQ(server.Await(2), (Texts{"NEW_INCOMING_CONNECTION 0", "RECEIVED_STATIC_DATA 0"}));
    const PlayerID annasId = anna.OwnId();
    EXPECT_EQ(server.AskServer("Static Client Data [get]", {0, &server.Id(annasId)}), 10);

    // Setting alone sends nothing. Anna keeps the old value until the server sends it to her
    // further down, while bert, who joins next, gets the new one at once.
    server.OnServer("Static Server Data [set]", {0, 2});
    EXPECT_EQ(server.AskServer("Static Server Data [get]", {0}), 2);
    bert.ConnectTo(server.port);
    EXPECT_EQ(bert.Await(4), (Texts{"CONNECTION_REQUEST_ACCEPTED", "RECEIVED_STATIC_DATA",
                                    "REMOTE_EXISTING_CONNECTION 0", "REMOTE_STATIC_DATA 0"}));
    // `sender` is still anna, from the last trigger that bert fired.
    EXPECT_EQ(bert.AskClient("Static Client Data [get]", {&bert.sender}), 10);

    anna.OnClient("Static Client Data [set]", {&anna.Id(annasId), 11});
    // A changed value reaches the others only with this command; the server then passes it on to
    // bert.
    anna.OnClient("Static Client Data [send to server]");
    EXPECT_EQ(bert.Await(1), Texts{"REMOTE_STATIC_DATA 0"});
    EXPECT_EQ(bert.AskClient("Static Client Data [get]", {&bert.sender}), 11);

    server.OnServer("Static Client Data [set]", {0, &server.Id(annasId), 12});
    // Sends what the server now holds for anna to everybody, anna included, which is how a server
    // overrides a client's own value.
    server.OnServer("Static Client Data [change]", {0, &server.Id(annasId), &server.Id()});
    server.OnServer("Static Server Data [send to client]", {0, &server.Id(annasId)});
    // The first of the three is left over from bert's joining: engines of all nodes run during any
    // node's Await, and the triggers pile up until they are taken.
    EXPECT_EQ(anna.Await(3),
              (Texts{"REMOTE_NEW_INCOMING_CONNECTION 1", "REMOTE_STATIC_DATA 0", "RECEIVED_STATIC_DATA"}));
    EXPECT_EQ(anna.AskClient("Static Client Data [get]", {&anna.Id()}), 12);
    EXPECT_EQ(anna.AskClient("Static Server Data [get]"), 2);
}

TEST_F(Loopback, OnlyAServerWithPlayersMarksAStrangersStaticDataAsMissing)
{
    auto& text = server.Text("");
    // With nobody connected the command writes nothing, so the answer keeps its initial 777. Once
    // anna is in, the same question gives -1 and a marker text.
    EXPECT_EQ(server.AskServer("Static Client Data [get]", {0, &server.Id(), &text}), kUnwritten);
    anna.Join(server);
    EXPECT_EQ(server.AskServer("Static Client Data [get]", {0, &server.Id(), &text}), -1);
    EXPECT_STREQ(text.GetString(), "FAKEDATA");
    // A client writes nothing for an id that it does not know, unlike the server above.
    EXPECT_EQ(anna.AskClient("Static Client Data [get]", {&anna.Id({1, 1})}), kUnwritten);
}

TEST_F(Loopback, AKickedClientIsToldAndIsNotHeardAnyMore)
{
    JoinBoth();
    // Sent before the kick but not yet taken in by the server's engine. It must be dropped, so no
    // "CUSTOM_0 1" may appear at the end.
    SendToServer(bert, {0});
    // Kicking the unassigned id must do nothing; the count of 1 below shows that bert alone was
    // removed.
    server.OnServer("Kick", {0, &server.Id()});
    server.OnServer("Kick", {0, &server.Id(bert.OwnId())});
    EXPECT_EQ(server.AskServer("Get Connected Players", {0}), 1);
    EXPECT_EQ(bert.Await(1), Texts{"DISCONNECTION_NOTIFICATION"});
    EXPECT_EQ(bert.AskClient("Is Connected?"), 0);
    EXPECT_EQ(anna.Await(1), Texts{"REMOTE_DISCONNECTION_NOTIFICATION 1"});
    SendToServer(anna, {1});
    // The server's own project is told about the player that it kicked. Anna's message then proves
    // that the engine went on past that point.
    EXPECT_EQ(server.Await(2), (Texts{"DISCONNECTION_NOTIFICATION 1", "CUSTOM_1 0"}));
}

TEST_F(Loopback, ABannedAndASurplusClientAreToldWhy)
{
    server.OnServer("Add To Ban List", {0, "127.0.0.1"});
    anna.ConnectTo(server.port);
    EXPECT_EQ(anna.Await(1), Texts{"CONNECTION_BANNED"});
    server.OnServer("Clear Ban List", {0});
    anna.Join(server);

    server.OnServer("Set Allowed Players", {0, 1});
    bert.ConnectTo(server.port);
    EXPECT_EQ(bert.Await(1), Texts{"NO_FREE_INCOMING_CONNECTIONS"});
    // A refused client fires no trigger in the server's project. Join had emptied the list, so
    // anything here would come from bert's attempt.
    EXPECT_EQ(server.fired, Texts{});
}

TEST_F(Loopback, ClientsThatKnockTogetherCannotPassTheLimit)
{
    server.OnServer("Set Allowed Players", {0, 1});
    RawPeer first(server.port), second(server.port);
    // Both get through the first step while the only seat is still free, so the limit has to be
    // checked again when they ask to be seated.
    ASSERT_TRUE(first.Knock() && second.Knock());
    first.Join();
    second.Join();
    EXPECT_FALSE(second.Await({135, 19}).bytes.empty());
    // Would fire CUSTOM_0 if the refused peer were heard.
    second.Send({134, 100});
    first.Send({134, 101});
    EXPECT_EQ(server.Await(2), (Texts{"NEW_INCOMING_CONNECTION 0", "CUSTOM_1 0"}));
}

// The server has as many handshakes of one address under way at once as it lets the address have; the last player's
// client asks again.
TEST_F(Loopback, MorePlayersBehindOneAddressThanMayBeJoiningAtOnceAllJoin)
{
    constexpr int kPlayers = kMostHandshakesFromOneAddress + 1;
    ServerNode crowded(kPlayers);
    std::array<ClientNode, kPlayers> players;
    for (ClientNode& player : players)
        player.ConnectTo(crowded.port);
    // Looks through what each player has fired instead of using Await, as the number of reports
    // about other players differs with the order of joining.
    EXPECT_TRUE(Node::RunUntil([&] {
        return std::ranges::all_of(players, [](const ClientNode& player) {
            return std::ranges::find(player.fired, "CONNECTION_REQUEST_ACCEPTED") != player.fired.end();
        });
    }));
    EXPECT_EQ(crowded.AskServer("Get Connected Players", {0}), kPlayers);
}

TEST_F(Loopback, SilenceEndsAConnectionAfterItsTimeOut)
{
    // Without the short time-outs, nothing would end before a wait counts as a hang.
    constexpr float kLongerThanPatience = 2 * kPatience;
    server.OnServer("Set Timeout Time", {0, kLongerThanPatience, &server.Id()});
    for (ClientNode* client : {&anna, &bert})
        client->OnClient("Set Timeout Time", {kLongerThanPatience});
    JoinBoth();
    // Only bert's time-out is shortened, after joining, as the command needs his id. Anna must
    // stay connected to hear of his loss.
    server.OnServer("Set Timeout Time", {0, 500, &server.Id(bert.OwnId())});
    // With a duration of 0 he leaves without a farewell, so the server notices only by his silence
    // and reports a loss instead of a disconnection.
    bert.OnClient("Disconnect", {0});
    EXPECT_EQ(server.Await(1), Texts{"CONNECTION_LOST 1"});
    EXPECT_EQ(anna.Await(1), Texts{"REMOTE_CONNECTION_LOST 1"});

    anna.OnClient("Set Timeout Time", {500});
    server.OnServer("Disconnect", {0, 0});
    EXPECT_EQ(anna.Await(1), Texts{"CONNECTION_LOST"});
}

TEST_F(Loopback, AnAttemptThatNobodyAnswersFails)
{
    // Holds its port for the whole attempt without replying, so that no other program can answer
    // there.
    const RawPeer deaf(0);
    anna.ConnectTo(deaf.Id().port);
    EXPECT_EQ(anna.Await(1), Texts{"CONNECTION_ATTEMPT_FAILED"});
}

TEST_F(Loopback, StatisticsAreRakNetsText)
{
    auto &own = server.Text("none"), &ofClient = server.Text("none"), &atClient = anna.Text("none");
    // Anna's id is asked for in each call, as the one she has before connecting need not be the
    // one she joins with.
    const auto ask = [&] {
        server.OnServer("Get Statistics [own]", {0, &own});
        server.OnServer("Get Statistics [client]", {0, &server.Id({kLoopback, anna.OwnId().port}), &ofClient});
        anna.OnClient("Get Statistics", {&atClient});
    };
    ask();
    // A server gives its own figures even without players, whereas the two texts about a
    // connection stay untouched until there is one.
    EXPECT_THAT(own.GetString(), HasSubstr("Total bytes sent                     0\n"));
    EXPECT_STREQ(ofClient.GetString(), "none");
    EXPECT_STREQ(atClient.GetString(), "none");

    anna.Join(server);
    ask();
    for (auto* text : {&own, &ofClient, &atClient})
        EXPECT_THAT(text->GetString(), HasSubstr("Messages in send buffer, by priority"));
}

TEST_F(Loopback, ATriggerMayEvaluateItsEngineAndRemoveItsServer)
{
    auto& serverIndex = server.Float(kUnwritten);
    // The engine writes here which of its servers a packet came from. Anna joins the added one, so
    // 1 is expected.
    server.Connect(server.networkEngine, 1, &serverIndex);
    int port = 0;
    server.OnServer("Add Server");
    ASSERT_TRUE(OnAFreePort([&](int chosen) {
        port = chosen;
        return server.AskServer("Start", {1, 2, 0, chosen}) == 1;
    }));
    anna.ConnectTo(port);
    anna.Await(1);
    server.fired.clear();
    EXPECT_EQ(serverIndex.GetFloat(), 1);

    // Runs inside the engine's own evaluation: it evaluates the engine again and then removes the
    // server whose packet is being handled.
    server.onTrigger = [&] {
        server.networkEngine.CallChannel();
        server.OnServer("Remove Server", {1});
    };
    SendToServer(anna, {-73}); // for the generic handler, so that the custom one reads it after the server is gone
    // Must not fire CUSTOM_0, neither through the nested evaluation nor after the removal. Only
    // the first message, with identifier -73 + 100 = 27, is reported as PONG.
    SendToServer(anna, {0});
    EXPECT_EQ(anna.Await(1), Texts{"DISCONNECTION_NOTIFICATION"});
    EXPECT_EQ(server.fired, Texts{"PONG 0"});
}

} // namespace

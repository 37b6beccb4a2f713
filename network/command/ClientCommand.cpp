/*
 * Lets a project drive its network client through a table of modes, each of which names its links
 * and the function that works on them. CallChannel looks up the client engine and hands its client
 * to the current mode, along with a cursor over the command's links. Plain modes are made by Call
 * from a member of the client and the reads for its arguments; those with conditions have a
 * function of their own. Each read moves the cursor on, so a function must take its links in the
 * order in which MakeModes lists them.
 */
#include "network/command/ClientCommand.h"

#include "framework/Plugin.h"
#include "host/ChannelHost.h"
#include "host/network/ClientEngine.h"
#include "network/command/DataList.h"
#include "network/command/PeerLinks.h"
#include "network/command/StaticDataBlob.h"
#include "network/packet/PacketChannel.h"

namespace {

/// Calls one operation of the client with what `reads` take from the links, and writes its result.
template <auto operation, auto... reads>
constexpr auto Call = CallWithLinks<RakClient, operation, reads...>;

/// These modes have no use for the client, but like the others they do nothing without it.
template <void (*action)(PeerLinks&)>
void IgnoringClient(PeerLinks& in, RakClient&)
{
    action(in);
}

void Connect(PeerLinks& in, RakClient& client)
{
    // All four reads come before the test, so that the cursor stands on the result link when it is
    // written: the host is link 0, the ports are 1 and 2, the sleep time is 3 and the result is 4.
    const char* host = in.Text();
    const auto serverPort = in.Word();
    const auto clientPort = in.Word();
    const auto threadSleep = in.Float();
    // With a connection in place nothing is written, and "executed ok" keeps its old value.
    // Otherwise a missing host, server port or sleep time gives false without an attempt, whereas
    // a missing client port becomes 0, which takes any.
    if (!client.IsConnected())
        in.WriteResult(host && serverPort && threadSleep &&
                       client.Connect(host, *serverPort, clientPort.value_or(0), 0, ToInt(*threadSleep).value_or(0)));
}

void Disconnect(PeerLinks& in, RakClient& client)
{
    // A missing duration does nothing. It is not taken as 0, which would end the connection
    // without telling the server.
    if (const auto blockDuration = in.Milliseconds(); blockDuration && client.IsConnected())
        client.Disconnect(*blockDuration, 0);
}

void Send(PeerLinks& in, RakClient& client)
{
    if (!client.IsConnected())
        return;
    // Read one by one, because C++ leaves open in which order the arguments of a call are
    // evaluated, and each read moves the cursor. An empty packet counts as a missing one.
    const auto* message = in.Message();
    const auto priority = in.Priority();
    const auto reliability = in.Reliability();
    if (message && priority && reliability)
        client.Send(message, *priority, *reliability, 0);
}

void SetStaticServerData(PeerLinks& in, RakClient& client)
{
    // The list is link 0 here, as no player comes before it. An empty block is not stored, so this
    // mode cannot clear what the client holds.
    if (const StaticDataBlob block = BuildStaticData(in.command, 0); !block.empty())
        client.SetStaticServerData(block.data(), static_cast<int>(block.size()));
}

void GetStaticServerData(PeerLinks& in, RakClient& client)
{
    // The stream is valid only until the next call to the client, so it is decoded at once.
    if (RakNet::BitStream* block = client.GetStaticServerData())
        DecodeStaticData(*block, in.command, 0);
}

void SetStaticClientData(PeerLinks& in, RakClient& client)
{
    // The list is found by its position, 1, and not by the cursor, which still stands on the
    // player at link 0. A missing player changes nothing, unlike UnassignedPlayerID, which stands
    // for this client.
    const StaticDataBlob block = BuildStaticData(in.command, 1);
    if (const auto id = in.Player(); id && !block.empty())
        client.SetStaticClientData(*id, block.data(), static_cast<int>(block.size()));
}

void GetStaticClientData(PeerLinks& in, RakClient& client)
{
    const auto id = in.Player();
    // A missing player and a stranger both end in null, and the channels of the list then keep
    // their values.
    if (RakNet::BitStream* block = id ? client.GetStaticClientData(*id) : nullptr)
        DecodeStaticData(*block, in.command, 1);
}

void IsPlayerIDTheSameAsOwnID(PeerLinks& in, RakClient& client)
{
    // Without a connection the own identifier is unassigned, so comparing it with an unassigned
    // one gives 1.
    in.WriteWhetherSame(in.Player(), client.GetPlayerID());
}

// The order of the entries counts, since CCI_CreateChildLinks finds them by record number. Whoever
// moves a "data" link must also change the position that its function passes to BuildStaticData or
// DecodeStaticData.
std::vector<Vor_RN_GenericClientCommand::Mode> MakeModes()
{
    using namespace links;
    const Links player = PlayerLink("playerID");
    const Links playerIndex = Out(Float("player index"));
    const Links result = Out(Float("result"));

    // clang-format off
    return {
        {"Connect", "Connect",
            {Text("host"), Float("server port"), Float("client port"), Float("thread sleep [ms]"),
             Out(Float("executed ok"))}, Connect},
        {"Disconnect",     "Disconnect",       Float("block duration [ms]"), Disconnect},
        {"IsConnected",    "Is Connected?",    Out(Float("is connected")),   Call<&RakClient::IsConnected>},
        {"SetTimeOutTime", "Set Timeout Time", Float("time [ms]"),
            Call<&RakClient::SetTimeoutTime, &PeerLinks::Milliseconds>},

        {"StartOccasionalPing", "Occasional Ping [start]", {}, Call<&RakClient::StartOccasionalPing>},
        {"StopOccasionalPing",  "Occasional Ping [stop]",  {}, Call<&RakClient::StopOccasionalPing>},
        {"GetOccasionalPing",   "Occasional Ping [get status]", Out(Float("status")),
            Call<&RakClient::GetOccasionalPing>},

        {"GetServerID",    "Get ServerID",           Out(PlayerLink("serverID")), Call<&RakClient::GetServerID>},
        {"GetPlayerID",    "Get PlayerID [own]",     Out(player),                 Call<&RakClient::GetPlayerID>},
        {"GetPlayerIndex", "Get Player Index [own]", playerIndex,                 Call<&RakClient::GetPlayerIndex>},
        {"GetPlayerIndexFromID", "Get Player Index [from ID]", {player, playerIndex},
            Call<&RakClient::GetPlayerIndexFromID, &PeerLinks::Player>},
        {"PlayerIDToDottedIP", "PlayerID To Dotted IP", {player, Out(Text("IP"))},
            Call<&RakClient::PlayerIDToDottedIP, &PeerLinks::Player>},

        {"Send", "Send", {Channel<Vor_RN_Packet>("packet"), Float("priority"), Float("reliability")}, Send},

        {"SetStaticServerData", "Static Server Data [set]", DataList(),           SetStaticServerData},
        {"GetStaticServerData", "Static Server Data [get]", DataList(),           GetStaticServerData},
        {"SetStaticClientData", "Static Client Data [set]", {player, DataList()}, SetStaticClientData},
        {"GetStaticClientData", "Static Client Data [get]", {player, DataList()}, GetStaticClientData},
        {"SendStaticClientDataToServer", "Static Client Data [send to server]", {},
            Call<&RakClient::SendStaticClientDataToServer>},

        {"GetStatistics", "Get Statistics", Out(Text("statistics")), Call<&RakClient::GetStatistics>},

        {"IsPlayerIDTheSameAs", "Is PlayerID The Same As", {player, PlayerLink("playerID to compare to"), result},
            IgnoringClient<IsPlayerIDTheSameAs>},
        {"IsPlayerIDTheSameAsOwnID", "Is PlayerID The Same As Own ID", {player, result}, IsPlayerIDTheSameAsOwnID},
        {"IsPlayerIDUNASSIGNED", "Is PlayerID UNASSIGNED", {player, result}, IgnoringClient<IsPlayerIDUnassigned>},
        {"SetPlayerID", "Set PlayerID", {PlayerLink("source playerID"), Out(PlayerLink("target playerID"))},
            IgnoringClient<SetPlayerID>},
    };
    // clang-format on
}

} // namespace

std::span<const Vor_RN_GenericClientCommand::Mode> Vor_RN_GenericClientCommand::Modes()
{
    // Built on the first call and not changed afterwards, so the returned span stays valid.
    static const std::vector<Mode> modes = MakeModes();
    return modes;
}

Vor_RN_GenericClientCommand::Vor_RN_GenericClientCommand() : CommandChannelInterface("RN_CC_") {}

void Vor_RN_GenericClientCommand::CallChannel()
{
    // Looked up on each evaluation, so no pointer to an engine is kept. The dereference of
    // rakClient below relies on a ready engine having a client.
    const auto* engine = FindChannel<Vor_RN_ClientEngine>(host);
    if (!engine || !engine->isReady)
        return;
    // Declared before the cursor that uses it, and therefore destroyed after it.
    ChildLinkAccess access(this);
    PeerLinks in(*this, access);
    RunMode(in, *engine->rakClient);
}

void Vor_RN_GenericClientCommand::DoDependencyInit(Hx4_List* dependencies)
{
    // No link leads to the engine, since CallChannel finds it by its type, so the dependency has
    // to be named here.
    AddChannelGuidDepend(kIdOf<Vor_RN_ClientEngine>.guid, dependencies);
}

void Vor_RN_GenericClientCommand::CCI_CreateChildLinks()
{
    InterceptExistingChildLinks();
    SetChildCreationCount(0);
    // Records count from 1, and 0 means that no mode is chosen: it gets no links, and would index
    // in front of the table. Record 1 is entry 0, "Connect", with five links.
    if (CurrentRecord() != 0)
        DeclareLinks(Modes()[CurrentRecord() - 1].links, 0);
}

DEFINE_COMMAND_PLUGIN(Vor_RN_GenericClientCommand, .category = 11)

/*
 * Runs one mode of a table against a RakNet server that belongs to the project's server engine.
 * CallChannel puts a cursor on the command's child links and hands it to RunMode. WithEngine then
 * looks up the engine, SelectServer takes the server index from the next link, and WithServer
 * chains the two, so a mode's own function starts only once its server is known. Plain operations
 * are template arguments of Call, while those that need checks or another argument order have a
 * function here. Reads move the cursor forward, so their order has to match the order of links in
 * MakeModes.
 */
#include "network/command/ServerCommand.h"

#include "framework/Format.h"
#include "framework/Plugin.h"
#include "host/ChannelHost.h"
#include "host/network/ServerEngine.h"
#include "network/command/DataList.h"
#include "network/command/PeerLinks.h"
#include "network/command/StaticDataBlob.h"
#include "network/packet/PacketChannel.h"

namespace {

using ServerEngine = Vor_RN_ServerEngine;
using Server = RakServerInterface;

// ---- Modes that need the engine

template <void (*action)(PeerLinks&, ServerEngine&)>
void WithEngine(PeerLinks& in)
{
    // An engine that is absent or not ready ends the mode before a link is read or written, so
    // result links keep their old values.
    if (auto* engine = FindChannel<ServerEngine>(in.command.host); engine && engine->isReady)
        action(in, *engine);
}

// Takes the next link as an index, with serverCount as the bound for ToIndex. An empty link gives
// no index, and the callers then do nothing.
std::optional<unsigned> ReadServerIndex(PeerLinks& in, const ServerEngine& engine)
{
    const auto index = in.Float();
    return index ? ToIndex(*index, engine.serverCount) : std::nullopt;
}

// AddNewServer reports success as 0. The count is read after the call, so it includes the new
// server: if it is now 3, the result is index 2. A failure writes -1.
void AddServer(PeerLinks& in, ServerEngine& engine)
{
    in.Write(engine.AddNewServer() == 0 ? static_cast<float>(engine.serverCount - 1) : -1.0f);
}

// Uses WithEngine and not WithServer because the engine removes by index, so the server itself is
// not needed.
void RemoveServer(PeerLinks& in, ServerEngine& engine)
{
    if (const auto index = ReadServerIndex(in, engine))
        engine.RemoveServer(*index);
}

void GetServers(PeerLinks& in, ServerEngine& engine)
{
    in.WriteResult(engine.serverCount);
}

// The server index is the last link of this mode and is not read. WithEngine is therefore enough,
// though the conversion still needs an engine that is ready.
void PlayerIDToDottedIP(PeerLinks& in, ServerEngine&)
{
    if (const auto id = in.Player())
        in.Write(FormatToBuffer("%s:%u", DottedAddress(*id).data(), id->port));
}

// ---- Modes that need the server which link 0 selects

template <void (*action)(PeerLinks&, Server&)>
void SelectServer(PeerLinks& in, ServerEngine& engine)
{
    // This read uses up link 0, so the first read of the action gets link 1.
    const auto index = ReadServerIndex(in, engine);
    // The engine is asked only for an index that passed the check, and a null server ends the mode
    // as well.
    if (Server* server = index ? engine.GetServer(*index) : nullptr)
        action(in, *server);
}

// WithServer<Kick>, for example, is WithEngine<SelectServer<Kick>>: a function that takes only the
// cursor, which is the form that the mode table stores.
template <void (*action)(PeerLinks&, Server&)>
constexpr auto WithServer = WithEngine<SelectServer<action>>;

/// Calls one operation of the server with what `reads` take from the next links, and writes its result.
template <auto operation, auto... reads>
constexpr auto Call = WithServer<CallWithLinks<Server, operation, reads...>>;

// Unlike most modes, this one still writes a result when an argument is missing, because each
// default fails the check below: 0 players, a sleep of -1 or port 0 gives "executed ok" the value
// 0.
void Start(PeerLinks& in, Server& server)
{
    // A running server is left as it is, and the result link is not written.
    if (server.IsServerActive())
        return;
    // The three reads stand before the condition because && stops at the first failure. Inside it,
    // a bad player count would leave the cursor too early and the result would go to the wrong
    // link.
    const float players = in.Float().value_or(0.0f);
    const float threadSleep = in.Float().value_or(-1.0f);
    const float port = in.Float().value_or(0.0f);
    // Start is called only if all three values pass. A thread sleep that does not convert to an
    // int becomes 0.
    in.WriteResult(players >= 1.0f && threadSleep >= 0.0f && port >= 1.0f &&
                   server.Start(LowBits<std::uint16_t>(players), 0, ToInt(threadSleep).value_or(0),
                                LowBits<std::uint16_t>(port), nullptr));
}

void Disconnect(PeerLinks& in, Server& server)
{
    if (const auto blockDuration = in.Milliseconds())
        server.Disconnect(*blockDuration, 0);
}

// An identifier that is linked but unassigned names nobody, so it is treated like an empty link.
void Kick(PeerLinks& in, Server& server)
{
    if (const auto id = in.Player(); id && *id != UnassignedPlayerID)
        server.Kick(*id);
}

// Needs its own function because the number has to become an int first. One that does not convert
// is passed on as -1, and the server decides which identifier that gives.
void GetPlayerIDFromIndex(PeerLinks& in, Server& server)
{
    if (const auto index = in.Float())
        in.WriteResult(server.GetPlayerIDFromIndex(ToInt(*index).value_or(-1)));
}

// Call would pass the arguments in the order of the links. Here the links have the reliability
// last, while the server wants it before the destination.
void Send(PeerLinks& in, Server& server)
{
    if (!server.IsServerActive())
        return;
    // All five links are read before one is tested, so that a missing argument does not shift the
    // later reads.
    const auto* message = in.Message();
    const auto priority = in.Priority();
    const auto destination = in.Player();
    const auto broadcast = in.Float();
    const auto reliability = in.Reliability();
    // The test is for presence, not for value: a broadcast of 0 counts as given and means false. A
    // destination is required for a broadcast too.
    if (message && priority && destination && broadcast && reliability)
        server.Send(message, *priority, *reliability, 0, *destination, *broadcast != 0.0f);
}

// The unassigned identifier asks for the server's own figures. The mode for a single client passes
// the linked player through Call instead.
void GetOwnStatistics(PeerLinks& in, Server& server)
{
    in.WriteResult(server.GetStatistics(UnassignedPlayerID));
}

// Null and empty differ: without a block the list gets the marker values, while an empty block
// leaves it unchanged.
void DecodeOrMarkMissing(RakNet::BitStream* block, const Hx4_Channel& command, int position)
{
    if (block)
        DecodeStaticData(*block, command, position);
    else
        MarkStaticDataMissing(command, position);
}

void SetStaticServerData(PeerLinks& in, Server& server)
{
    // The list is found by its position among the links, not by the cursor; 1 is the link behind
    // the server index. A list without values sends nothing, so data set earlier stays.
    if (const StaticDataBlob block = BuildStaticData(in.command, 1); !block.empty())
        server.SetStaticServerData(block.data(), static_cast<int>(block.size()));
}

void GetStaticServerData(PeerLinks& in, Server& server)
{
    DecodeOrMarkMissing(server.GetStaticServerData(), in.command, 1);
}

void SetStaticClientData(PeerLinks& in, Server& server)
{
    // The list sits behind the player, hence position 2. Building it first does not disturb the
    // cursor, which still reads the player from link 1.
    const StaticDataBlob block = BuildStaticData(in.command, 2);
    if (const auto id = in.Player(); id && !block.empty())
        server.SetStaticClientData(*id, block.data(), static_cast<int>(block.size()));
}

void GetStaticClientData(PeerLinks& in, Server& server)
{
    // Without a player, an active server or a connected player, the list is not even marked as
    // missing. The marker values appear only if the server is asked and returns null.
    if (const auto id = in.Player(); id && server.IsServerActive() && server.GetConnectedPlayers() >= 1)
        DecodeOrMarkMissing(server.GetStaticClientData(*id), in.command, 2);
}

// Each entry pairs a list of links with the function that reads them, and the two must change
// together. In SetTimeoutTime, SelectServer takes link 0, Milliseconds link 1 and kPlayer link 2.
// A result goes to the link behind the last argument, and the data list modes rely on fixed
// positions 1 and 2.
std::vector<Vor_RN_GenericServerCommand::Mode> MakeModes()
{
    using namespace links;
    constexpr auto kPlayer = &PeerLinks::Player;
    constexpr auto kText = &PeerLinks::Text;

    // Shared by several entries. They are const, so Out(allowedPlayers) in one entry cannot turn
    // the input of another into an output.
    const Links server = Float("server index");
    const Links player = PlayerLink("playerID");
    const Links address = Text("IP address");
    const Links allowedPlayers = Float("allowed players");
    const Links isActive = Out(Float("is active? [0|1]"));
    const Links statistics = Out(Text("statistics"));
    const Links result = Out(Float("result"));

    // Stored projects have a server index, which is not used, behind the links of the four identifier modes. They
    // also have the player of a client's static data as an output, though it is read.
    // clang-format off
    return {
        {"Start", "Start",
            {server, allowedPlayers, Float("thread sleep [miliseconds]"), Float("port"), Out(Float("executed ok"))},
            WithServer<Start>},
        {"Disconnect", "Disconnect", {server, Float("block duration [miliseconds]")}, WithServer<Disconnect>},
        {"IsServerActive?", "Is Server Active?", {server, isActive}, Call<&Server::IsServerActive>},

        {"GetAllowedPlayers", "Get Allowed Players", {server, Out(allowedPlayers)}, Call<&Server::GetAllowedPlayers>},
        {"SetAllowedPlayers", "Set Allowed Players", {server, allowedPlayers},
            Call<&Server::SetAllowedPlayers, &PeerLinks::Word>},
        {"IsActivePlayerID?", "Is Active PlayerID?", {server, player, isActive},
            Call<&Server::IsActivePlayerID, kPlayer>},
        {"GetConnectedPlayers", "Get Connected Players", {server, Out(Float("connected players"))},
            Call<&Server::GetConnectedPlayers>},
        {"SetTimeoutTime", "Set Timeout Time", {server, Float("time [miliseconds]"), player},
            Call<&Server::SetTimeoutTime, &PeerLinks::Milliseconds, kPlayer>},
        {"Kick", "Kick", {server, player}, WithServer<Kick>},

        {"StartOccasionalPing", "Occasional Ping [start]",      server,             Call<&Server::StartOccasionalPing>},
        {"StopOccasionalPing",  "Occasional Ping [stop]",       server,             Call<&Server::StopOccasionalPing>},
        {"GetOccasionalPing",   "Occasional Ping [get status]", {server, isActive}, Call<&Server::GetOccasionalPing>},

        {"AddToBanList",      "Add To Ban List",      {server, address}, Call<&Server::AddToBanList, kText>},
        {"RemoveFromBanList", "Remove From Ban List", {server, address}, Call<&Server::RemoveFromBanList, kText>},
        {"ClearBanList",      "Clear Ban List",       server,            Call<&Server::ClearBanList>},
        {"IsBanned?", "Is Banned?", {server, address, Out(Float("is banned? [0|1]"))}, Call<&Server::IsBanned, kText>},

        {"GetIndexFromPlayerID", "Get Index From PlayerID", {server, player, Out(Float("player index"))},
            Call<&Server::GetIndexFromPlayerID, kPlayer>},
        {"GetPlayerIDFromIndex", "Get PlayerID From Index", {server, Float("player index"), Out(player)},
            WithServer<GetPlayerIDFromIndex>},
        {"PlayerIDToDottedIP", "PlayerID To Dotted IP", {player, Out(address), server}, WithEngine<PlayerIDToDottedIP>},

        {"Send", "Send",
            {server, Channel<Vor_RN_Packet>("packet"), Float("priority"), PlayerLink("destination playerID"),
             Float("broadcast"), Float("reliability")}, WithServer<Send>},

        {"GetServers",   "Get Number Of Servers", Out(Float("number of servers")),  WithEngine<GetServers>},
        {"AddServer",    "Add Server",            Out(Float("added server index")), WithEngine<AddServer>},
        {"RemoveServer", "Remove Server",         server,                           WithEngine<RemoveServer>},

        {"SetStaticServerData", "Static Server Data [set]", {server, DataList()}, WithServer<SetStaticServerData>},
        {"GetStaticServerData", "Static Server Data [get]", {server, DataList()}, WithServer<GetStaticServerData>},
        {"SendStaticServerDataToClient", "Static Server Data [send to client]", {server, player},
            Call<&Server::SendStaticServerDataToClient, kPlayer>},
        {"SetStaticClientData", "Static Client Data [set]", {server, Out(player), DataList()},
            WithServer<SetStaticClientData>},
        {"GetStaticClientData", "Static Client Data [get]", {server, Out(player), DataList()},
            WithServer<GetStaticClientData>},
        {"ChangeStaticClientData", "Static Client Data [change]",
            {server, PlayerLink("playerID with changed data"), PlayerLink("playerID to send data to")},
            Call<&Server::ChangeStaticClientData, kPlayer, kPlayer>},

        {"GetInternalID", "Get Internal ServerID", {server, Out(PlayerLink("internal server playerID"))},
            Call<&Server::GetInternalID>},
        {"GetStatistics", "Get Statistics [own]", {server, statistics}, WithServer<GetOwnStatistics>},
        {"GetStatisticsClient", "Get Statistics [client]", {server, player, statistics},
            Call<&Server::GetStatistics, kPlayer>},

        {"IsPlayerIDTheSameAs", "Is PlayerID The Same As",
            {player, PlayerLink("playerID to compare to"), result, server}, IsPlayerIDTheSameAs},
        {"IsPlayerIDUNASSIGNED", "Is PlayerID UNASSIGNED", {player, result, server}, IsPlayerIDUnassigned},
        {"SetPlayerID", "Set PlayerID", {PlayerLink("source playerID"), Out(PlayerLink("target playerID")), server},
            SetPlayerID},
    };
    // clang-format on
}

} // namespace

std::span<const Vor_RN_GenericServerCommand::Mode> Vor_RN_GenericServerCommand::Modes()
{
    // Built at the first call and kept until the program ends, so the returned span stays valid.
    static const std::vector<Mode> modes = MakeModes();
    return modes;
}

Vor_RN_GenericServerCommand::Vor_RN_GenericServerCommand() : CommandChannelInterface("RN_SC_") {}

void Vor_RN_GenericServerCommand::CallChannel()
{
    // The cursor works through this access object, which is declared first and so outlives it.
    // Both are new for each call, so reading starts again at the first link.
    ChildLinkAccess access(this);
    PeerLinks in(*this, access);
    RunMode(in);
}

// Registers the engine type that WithEngine looks for when a mode runs.
void Vor_RN_GenericServerCommand::DoDependencyInit(Hx4_List* dependencies)
{
    AddChannelGuidDepend(kIdOf<ServerEngine>.guid, dependencies);
}

DEFINE_COMMAND_PLUGIN(Vor_RN_GenericServerCommand, .category = 11)

#pragma once

#include "demo/Ports.h"
#include "demo/Waiting.h"
#include "network/command/ClientCommand.h"
#include "network/command/PacketCommand.h"
#include "network/command/ServerCommand.h"
#include "network/handler/CustomHandler.h"
#include "network/packet/PacketChannel.h"
#include "network/playerid/PlayerIdChannel.h"
#include "network/timestamp/TimeStampChannel.h"
#include "tests/support/SceneTest.h"

#include <functional>
#include <string>
#include <vector>

using Bytes = std::vector<unsigned char>;
using LinkValues = std::vector<LinkValue>;
using Texts = std::vector<std::string>;

inline constexpr const char* kTraceFile = "RNCSE_PACKET_pcDebugLogFile.txt";
inline constexpr std::uint32_t kLoopback = 0x0100007F;
/// The second host on loopback.
inline constexpr std::uint32_t kAnotherHost = 0x0200007F;
/// What an output link holds until something is written to it.
inline constexpr float kUnwritten = 777.0f;

Bytes BytesIn(const RakNet::BitStream& stream);
void PrintTo(PlayerID id, std::ostream* out);

class NetworkScene : public Scene {
public:
    NetworkScene();

    /// A channel that runs `action` when it is evaluated.
    Hx4_Channel& Trigger(std::function<void()> action);
    Vor_RN_PlayerID& Id(PlayerID id = UnassignedPlayerID);

    /// Those of `links` that are more than the mode has go into its last link, the list.
    CommandChannel& ListCommand(const ChannelId& type, const char* mode, const LinkValues& links);
    void OnPacket(const char* mode, const LinkValues& links);
    void OnServer(const char* mode, const LinkValues& links = {});
    void OnClient(const char* mode, const LinkValues& links = {});
    /// Runs the mode with an output behind `links`, and gives what that holds afterwards.
    float AskServer(const char* mode, LinkValues links = {});
    float AskClient(const char* mode, LinkValues links = {});

    Vor_RN_Packet& PacketOf(const LinkValues& values);
};

/// A project with a network engine, both handlers, and a trigger for each system message and for four of its own.
class Node : public NetworkScene {
public:
    explicit Node(const ChannelId& engineType);
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    ~Node();

    /// Evaluates the engines of all nodes until `done`, or until waiting counts as a hang, and runs `meanwhile` between
    /// rounds.
    static bool RunUntil(const std::function<bool()>& done);
    static inline std::function<void()> meanwhile;
    /// Runs until `count` triggers have fired, and takes them as "NEW_INCOMING_CONNECTION 0" or "CUSTOM_1 0": each
    /// with the player index, unless that is 65535.
    Texts Await(std::size_t count);

    Hx4_Channel& networkEngine;
    Vor_RN_PlayerID& sender = Id();
    Vor_FloatChannel& senderIndex = Float();
    Vor_RN_Packet& received = Add<Vor_RN_Packet>();
    Vor_FloatChannel& age = Float(kUnwritten);
    Texts fired;
    std::function<void()> onTrigger;
};

class ServerNode : public Node {
public:
    explicit ServerNode(int allowedPlayers = 2);

    /// Which the system picked as the server bound its socket.
    int port = 0;
};

class ClientNode : public Node {
public:
    ClientNode();

    float ConnectTo(int port);
    /// Connects, and takes the triggers of that on both sides.
    void Join(ServerNode& server);
    PlayerID OwnId();
};

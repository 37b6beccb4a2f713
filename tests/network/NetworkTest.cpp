/*
 * Builds small projects out of channels and drives several of them together in one thread.
 * Commands are made by mode name, linked to values and evaluated once; the Ask functions add an
 * output link and return what it holds. A Node wires an engine to both handlers, whose triggers
 * append texts to its `fired` list. Nodes enter a shared list when they are built, so that waiting
 * for one of them evaluates the engines of all, without which the other side would not answer.
 */
#include "tests/network/NetworkTest.h"

#include "framework/Plugin.h"
#include "host/network/ClientEngine.h"
#include "host/network/ServerEngine.h"
#include "tests/network/RawPeer.h"

namespace {

struct Probe final : Hx4_Channel {
    static constexpr ChannelId kId{"Probe", MakeGuid("7E57AB1E-0000-4000-8000-000000000007")};

    void CallChannel() override { action(); }

    std::function<void()> action;
};

// Pointers that own nothing: a Node adds itself at the end of its constructor and removes itself
// in its destructor. Tests must not build or destroy nodes while RunUntil walks the list.
std::vector<Node*> allNodes;

} // namespace

// The test program is a plug-in too, so that a trigger can lead into a test.
DEFINE_PLUGIN(Probe, .category = 0)

Bytes BytesIn(const RakNet::BitStream& stream)
{
    return {stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed()};
}

void PrintTo(PlayerID id, std::ostream* out)
{
    *out << DottedAddress(id).data() << ':' << id.port;
}

NetworkScene::NetworkScene()
{
    char program[MAX_PATH];
    // A null module gives the path of the running program, which is then loaded like any plug-in.
    // This has to happen before Trigger can add a Probe.
    GetModuleFileNameA(nullptr, program, MAX_PATH);
    Require(GetEngine().GetRegistry().LoadPlugin(program));
}

Hx4_Channel& NetworkScene::Trigger(std::function<void()> action)
{
    auto& probe = Add<Probe>();
    probe.action = std::move(action);
    return probe;
}

Vor_RN_PlayerID& NetworkScene::Id(PlayerID id)
{
    // Makes a new channel on each call, so the result can serve as an input or as an empty place
    // for a command to write an id into.
    auto& channel = Add<Vor_RN_PlayerID>();
    channel.SetPlayerID(id);
    return channel;
}

CommandChannel& NetworkScene::ListCommand(const ChannelId& type, const char* mode, const LinkValues& links)
{
    CommandChannel& command = Command(type, mode);
    const int last = static_cast<int>(Project::LinksOf(command).size()) - 1;
    // With three links and five values the positions are 0, 1, 2, 2, 2: the surplus gathers in the
    // last link, in order.
    for (int position = 0; const LinkValue& link : links)
        Connect(command, std::min(position++, last), link);
    return command;
}

void NetworkScene::OnPacket(const char* mode, const LinkValues& links)
{
    ListCommand(kIdOf<Vor_RN_PacketCommand>, mode, links).CallChannel();
}

void NetworkScene::OnServer(const char* mode, const LinkValues& links)
{
    ListCommand(kIdOf<Vor_RN_GenericServerCommand>, mode, links).CallChannel();
}

void NetworkScene::OnClient(const char* mode, const LinkValues& links)
{
    ListCommand(kIdOf<Vor_RN_GenericClientCommand>, mode, links).CallChannel();
}

float NetworkScene::AskServer(const char* mode, LinkValues links)
{
    auto& answer = Float(kUnwritten);
    // The output takes the link right behind the given ones, so callers must fill every input
    // before it, with NoLink where one is to stay empty.
    links.emplace_back(&answer);
    OnServer(mode, links);
    return answer.GetFloat();
}

float NetworkScene::AskClient(const char* mode, LinkValues links)
{
    auto& answer = Float(kUnwritten);
    links.emplace_back(&answer);
    OnClient(mode, links);
    return answer.GetFloat();
}

Vor_RN_Packet& NetworkScene::PacketOf(const LinkValues& values)
{
    auto& packet = Add<Vor_RN_Packet>();
    LinkValues links{&packet};
    links.insert(links.end(), values.begin(), values.end());
    OnPacket("write data into the packet", links);
    return packet;
}

Node::Node(const ChannelId& engineType) : networkEngine(Add(engineType))
{
    // The index is read when the trigger runs, not when it is made. The text is stored before
    // `onTrigger` is called, so it is kept even if that changes the project.
    const auto record = [this](const std::string& name) {
        return &Trigger([this, name] {
            const auto index = static_cast<int>(senderIndex.GetFloat());
            fired.push_back(index == kNoPlayerIndex ? name : name + " " + std::to_string(index));
            if (onTrigger)
                onTrigger();
        });
    };
    Hx4_Channel& generic = Add(kIdOf<Vor_RN_GenericPacketHandler>);
    Hx4_Channel& custom = Add(kIdOf<Vor_RN_CustomPacketHandler>);
    const auto links = Project::LinksOf(generic);
    // The first four links of a handler are the outputs wired below; the triggers start at 4. The
    // size of "TRIGGER" counts its terminator, 8 in all, so the word and one separating character
    // are cut from the label.
    for (int position = 4; position < std::ssize(links); ++position)
        Connect(generic, position, record(links[position].label + std::size("TRIGGER")));
    for (const char* name : {"CUSTOM_0", "CUSTOM_1", "CUSTOM_2", "CUSTOM_3"})
        Connect(custom, 4, record(name));
    for (Hx4_Channel* handler : {&generic, &custom}) {
        Wire(*handler, {&sender, &senderIndex, &received, &age});
        Connect(networkEngine, 0, handler);
    }
    allNodes.push_back(this);
}

Node::~Node()
{
    std::erase(allNodes, this);
}

bool Node::RunUntil(const std::function<bool()>& done)
{
    // Each check of `done` follows a full round, so even a condition that already holds costs one
    // evaluation of every engine.
    return WaitUntil([&] {
        for (Node* node : allNodes)
            node->networkEngine.CallChannel();
        if (meanwhile)
            meanwhile();
        return done();
    });
}

Texts Node::Await(std::size_t count)
{
    // One round may fire more than `count`, and a hang leaves fewer. Both are returned as they
    // are, so the caller's comparison shows them.
    RunUntil([&] { return fired.size() >= count; });
    return std::exchange(fired, {});
}

ServerNode::ServerNode(int allowedPlayers) : Node(kIdOf<Vor_RN_ServerEngine>)
{
    OnServer("Add Server");
    // On port 0, which the command's "Start" refuses, so that the system picks one as it binds the socket.
    RakServerInterface* server = static_cast<Vor_RN_ServerEngine&>(networkEngine).GetServer(0);
    EXPECT_TRUE(server && server->Start(static_cast<unsigned short>(allowedPlayers), 0, 10, 0, nullptr));
    auto& own = Id();
    OnServer("Get Internal ServerID", {0, &own});
    port = own.GetPlayerID().port;
    EXPECT_NE(port, 0);
}

ClientNode::ClientNode() : Node(kIdOf<Vor_RN_ClientEngine>) {}

float ClientNode::ConnectTo(int port)
{
    // The third link is the client's own port, left open here. NoLink keeps the 10 in the fourth
    // place and the answer in the fifth.
    return AskClient("Connect", {"127.0.0.1", port, NoLink{}, 10});
}

void ClientNode::Join(ServerNode& server)
{
    // Asked before connecting, because the newcomer gets one report for each player already there:
    // with one present, two triggers are awaited.
    const auto others = static_cast<std::size_t>(server.AskServer("Get Connected Players", {0}));
    ConnectTo(server.port);
    EXPECT_THAT(Await(1 + others), testing::Contains("CONNECTION_REQUEST_ACCEPTED"));
    server.fired.clear();
}

PlayerID ClientNode::OwnId()
{
    auto& id = Id();
    OnClient("Get PlayerID [own]", {&id});
    return id.GetPlayerID();
}

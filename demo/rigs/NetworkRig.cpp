/*
 * Wires a server and a client into one scene and passes a numbered matrix between them. `Send`
 * raises the serial number and runs the `send` list; running `receive` evaluates both engines,
 * whose handlers then store what has come in. Waiting is a matter of running `receive` until a
 * float channel, set by such a handler, has the expected value.
 */
#include "demo/rigs/NetworkRig.h"

#include "debugwriter/command/WriterCommand.h"
#include "demo/Ports.h"
#include "host/network/ClientEngine.h"
#include "host/network/ServerEngine.h"
#include "network/command/ClientCommand.h"
#include "network/command/PacketCommand.h"
#include "network/command/ServerCommand.h"
#include "network/handler/CustomHandler.h"
#include "network/packet/PacketChannel.h"
#include "network/playerid/PlayerIdChannel.h"
#include "network/timestamp/TimeStampChannel.h"

namespace {

using Server = Vor_RN_GenericServerCommand;
using Client = Vor_RN_GenericClientCommand;
using Packets = Vor_RN_PacketCommand;

// Links of the handlers.
constexpr int kFirstCustomTrigger = 4, kConnectionAccepted = 4, kNewConnection = 6;

} // namespace

NetworkRig::NetworkRig(Scene& scene, Vor_MatrixChannel& sent, Vor_MatrixChannel& received)
    : port(scene.Float()), delay(scene.Float()), serialSent(scene.Float()), serialReceived(scene.Float()),
      connected(scene.Float())
{
    // The server comes first because starting it settles `port`, which the client's "Connect"
    // command takes.
    receive += WireServer(scene, sent);
    receive += WireClient(scene, received);
}

Hx4_Channel& NetworkRig::WireServer(Scene& scene, Vor_MatrixChannel& sent)
{
    Hx4_Channel& engine = scene.Add(kIdOf<Vor_RN_ServerEngine>);
    Hx4_Channel& events = scene.Add(kIdOf<Vor_RN_GenericPacketHandler>);
    scene.Connect(engine, 0, &events);
    scene.Connect(events, kNewConnection,
                  &scene.Command<Vor_DebugMessageWriterCommand>("[MW] Add QuickLog Message [system]",
                                                                {"server: a player has joined"}));

    Vor_FloatChannel &server = scene.Float(), &started = scene.Float();
    scene.Once<Server>("Add Server", {&server});
    CommandChannel& start = scene.Command<Server>("Start", {&server, /*players*/ 4, /*sleep*/ 0, &port, &started});
    // The port is set before each start, as the command takes it through its channel. The command
    // is kept rather than run by `Once`, so that it can be called again with another port;
    // `started` tells whether it worked.
    OnAFreePort([&](int picked) {
        port.SetFloat(static_cast<float>(picked));
        start.CallChannel();
        return started.GetFloat() != 0;
    });

    // The first float is the message's number. A broadcast leaves out its destination, which here is nobody.
    Hx4_Channel& packet = scene.Add(kIdOf<Vor_RN_Packet>);
    // Comes before the write, so that a packet does not also carry what the last one held.
    send += scene.Command<Packets>("reset packet content", {&packet});
    send += scene.Command<Packets>("write data into the packet",
                                   {&packet, &scene.Add(kIdOf<Vor_RN_TimeStamp>), 0, &serialSent, &sent});
    send += scene.Command<Server>("Send", {&server, &packet, /*high priority*/ 1, &scene.Add(kIdOf<Vor_RN_PlayerID>),
                                           /*broadcast*/ 1, /*reliable and ordered*/ 3});
    return engine;
}

Hx4_Channel& NetworkRig::WireClient(Scene& scene, Vor_MatrixChannel& received)
{
    Hx4_Channel& engine = scene.Add(kIdOf<Vor_RN_ClientEngine>);
    Hx4_Channel& events = scene.Add(kIdOf<Vor_RN_GenericPacketHandler>);
    // `connected` is asked for only when this event fires, so `Joined` reads a stored answer and
    // does not query the client itself.
    scene.Connect(events, kConnectionAccepted, &scene.Command<Client>("Is Connected?", {&connected}));

    Hx4_Channel& messages = scene.Add(kIdOf<Vor_RN_CustomPacketHandler>);
    Hx4_Channel& packet = scene.Add(kIdOf<Vor_RN_Packet>);
    // These fill links 0 to 3, which leaves link 4 for the first trigger.
    scene.Wire(messages, {NoLink{}, NoLink{}, &packet, &delay});
    // The serial number and the matrix must be read in the order in which the server writes them.
    // A change to one list needs the same change in the other.
    scene.Connect(messages, kFirstCustomTrigger,
                  &scene.Command<Packets>("read data from the packet", {&packet, &serialReceived, &received}));

    scene.Wire(engine, {&events, &messages});
    // Comes after the handlers are wired, so that the engine has them when the answer arrives. The
    // client has not joined yet when this returns; that takes further runs of `receive`.
    scene.Once<Client>("Connect", {"127.0.0.1", &port, /*any port of its own*/ 0, /*sleep*/ 0});
    return engine;
}

bool NetworkRig::AwaitJoining(unsigned long long patience) const
{
    return Await(connected, 1, patience);
}

int NetworkRig::Send()
{
    // Raised before the packet is written, so that the packet carries the new number. `Arrived` is
    // then false until the client has read this very packet.
    serialSent.SetFloat(serialSent.GetFloat() + 1);
    send.Run();
    return static_cast<int>(serialSent.GetFloat());
}

bool NetworkRig::AwaitArrival(unsigned long long patience) const
{
    return Await(serialReceived, serialSent.GetFloat(), patience);
}

bool NetworkRig::Await(Vor_FloatChannel& value, float expected, unsigned long long patience) const
{
    // The engines run at least once even if `patience` is 0, since `WaitUntil` polls a last time
    // after its deadline. Comparing floats for equality works here because small whole numbers are
    // exact in them.
    return WaitUntil(
        [&] {
            receive.Run();
            return value.GetFloat() == expected;
        },
        patience);
}

/*
 * Sends 5,000 small numbered messages from a client to a server on the same machine, once through
 * the plug-in's channels and once with RakNet directly. Both lines connect in their constructors,
 * so the timed Transfer calls contain just sending and receiving. Messages are ordered, so a
 * transfer is complete as soon as the last number has arrived.
 */
#include "bench/Benchmark.h"
#include "demo/Scene.h"
#include "demo/Waiting.h"
#include "host/network/ClientEngine.h"
#include "host/network/ServerEngine.h"
#include "network/command/ClientCommand.h"
#include "network/command/PacketCommand.h"
#include "network/command/ServerCommand.h"
#include "network/handler/CustomHandler.h"
#include "network/packet/PacketChannel.h"
#include "network/playerid/PlayerIdChannel.h"

#include <MessageIdentifiers.h>
#include <RakPeerInterface.h>

#include <cstring>
#include <memory>
#include <stdexcept>

namespace {

// Enough that a transfer spans several of the 10 ms for which RakNet's threads sleep.
constexpr int kMessages = 5000;

// Turns a wait that ends without success into an exception, which ends the benchmark instead of
// yielding a false timing.
void PollUntil(const std::function<bool()>& poll)
{
    if (!WaitUntil(poll))
        throw std::runtime_error("the network benchmark's messages did not arrive");
}

/// A client that sends numbered messages to its server, with RakNet alone.
class DirectLine {
public:
    DirectLine()
    {
        // Port 0 lets the system choose a free port for each peer, so the server has to start
        // before its port can be read for the client.
        RakNet::SocketDescriptor socket(0, "127.0.0.1");
        server->Startup(1, &socket, 1);
        server->SetMaximumIncomingConnections(1);
        client->Startup(1, &socket, 1);
        client->Connect("127.0.0.1", server->GetInternalID().GetPort(), nullptr, 0);
        PollUntil([&] { return server->NumberOfConnections() == 1; });
    }

    void Transfer()
    {
        const RakNet::SystemAddress receiver = client->GetSystemAddressFromIndex(0);
        for (int number = 1; number <= kMessages; ++number) {
            // One byte for the message's kind and four for the number, 5 bytes in all.
            char message[1 + sizeof(number)] = {static_cast<char>(ID_USER_PACKET_ENUM)};
            std::memcpy(message + 1, &number, sizeof(number));
            client->Send(message, sizeof(message), HIGH_PRIORITY, RELIABLE_ORDERED, 0, receiver, false);
        }
        // Kept outside the lambda, since the messages may arrive over several polls.
        int number = 0;
        PollUntil([&] {
            // Freeing the packet in the loop's last clause covers RakNet's own notices too, which
            // the test below passes over.
            for (RakNet::Packet* packet; (packet = server->Receive()); server->DeallocatePacket(packet))
                if (packet->data[0] == ID_USER_PACKET_ENUM)
                    std::memcpy(&number, packet->data + 1, sizeof(number));
            return number == kMessages;
        });
    }

private:
    struct Destroy {
        void operator()(RakNet::RakPeerInterface* peer) const { RakNet::RakPeerInterface::DestroyInstance(peer); }
    };
    using Peer = std::unique_ptr<RakNet::RakPeerInterface, Destroy>;

    Peer server{RakNet::RakPeerInterface::GetInstance()};
    Peer client{RakNet::RakPeerInterface::GetInstance()};
};

/// The same through channels: reset, write and send; then handle and read.
class ChannelLine : Scene {
public:
    ChannelLine()
    {
        auto& incoming = Add<Vor_RN_Packet>();
        auto& sender = Add<Vor_RN_PlayerID>();
        Hx4_Channel& handler = Add(kIdOf<Vor_RN_CustomPacketHandler>);
        Wire(handler, {&sender, 0, &incoming, 0,
                       &Command<Vor_RN_PacketCommand>("read data from the packet", {&incoming, &received})});
        Wire(serverEngine, {&handler});
        Connect(write, 1, &sent);

        // The low 16 bits of the port are 0, which takes a free one.
        Command<Vor_RN_GenericServerCommand>("Add Server").CallChannel();
        Command<Vor_RN_GenericServerCommand>("Start", {0, 1, 0, 0x10000}).CallChannel();
        // The server has to be started by now; its ID supplies the port for the client's
        // connection.
        Command<Vor_RN_GenericServerCommand>("Get Internal ServerID", {0, &sender}).CallChannel();
        Command<Vor_RN_GenericClientCommand>("Connect", {"127.0.0.1", sender.GetPlayerID().port, 0, 0}).CallChannel();
        // Both engines are called in every poll, because each end has to handle its part of the
        // connection.
        PollUntil([&] {
            serverEngine.CallChannel();
            clientEngine.CallChannel();
            return clientEngine.rakClient->IsConnected();
        });
    }

    void Transfer()
    {
        for (int number = 1; number <= kMessages; ++number) {
            // Floats hold whole numbers up to 16,777,216 exactly, so the comparison with kMessages
            // below is exact.
            sent.SetFloat(static_cast<float>(number));
            reset.CallChannel();
            write.CallChannel();
            send.CallChannel();
        }
        // The previous transfer left 5,000 here, which would end the wait before anything had
        // arrived.
        received.SetFloat(0);
        PollUntil([&] {
            serverEngine.CallChannel();
            return received.GetFloat() == kMessages;
        });
    }

private:
    Vor_RN_ServerEngine& serverEngine = Add<Vor_RN_ServerEngine>();
    Vor_RN_ClientEngine& clientEngine = Add<Vor_RN_ClientEngine>();
    Vor_FloatChannel& sent = Float();
    Vor_FloatChannel& received = Float();
    // Declared before the three commands, because their links point to it.
    Vor_RN_Packet& outgoing = Add<Vor_RN_Packet>();
    CommandChannel& reset = Command<Vor_RN_PacketCommand>("reset packet content", {&outgoing});
    CommandChannel& write = Command<Vor_RN_PacketCommand>("write data into the packet", {&outgoing, 0});
    CommandChannel& send = Command<Vor_RN_GenericClientCommand>("Send", {&outgoing, 1, 3});
};

const Benchmark kSmallMessages("network: small reliable messages against RakNet alone", 2.0, [] {
    ChannelLine channels;
    DirectLine direct;
    return Compare([&] { channels.Transfer(); }, [&] { direct.Transfer(); });
});

} // namespace

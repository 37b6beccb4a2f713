// What we give RakNet to carry is one of
//
//     | kProjectMessage | the project's bytes |
//     | kLayerNotice | MessageId | address (4) | port (2) | player index (2) | static data |
//
// A project's message may start with any byte. It reaches the handlers as it is, and never changes a peer's state.

#include "host/network/NetworkPeer.h"

#include "host/OutOfMemory.h"
#include "host/engine/network/Address.h"

#include <GetTime.h>
#include <MessageIdentifiers.h>
#include <RakPeer.h>
#include <RakPeerInterface.h>

#include <algorithm>
#include <cstring>

namespace {

// RakNet keeps the ids below ID_USER_PACKET_ENUM for its own messages, so neither of these first
// bytes can match a case of ToConnectionEvent.
constexpr unsigned char kProjectMessage = ID_USER_PACKET_ENUM;
constexpr unsigned char kLayerNotice = ID_USER_PACKET_ENUM + 1;

// Copied byte for byte to and from the wire, in the machine's own byte order, so both ends must
// agree on this layout. Packing keeps padding from between the fields.
struct [[gnu::packed]] NoticeHeader {
    unsigned char kind;
    MessageId id;
    std::uint32_t address;
    std::uint16_t port;
    PlayerIndex index;
};

/// RakNet makes these itself, and lets no remote peer send one.
std::optional<MessageId> ToConnectionEvent(unsigned char rakNetId)
{
    switch (rakNetId) {
    case ID_NEW_INCOMING_CONNECTION:
        return MessageId::kNewIncomingConnection;
    case ID_DISCONNECTION_NOTIFICATION:
        return MessageId::kDisconnectionNotification;
    case ID_CONNECTION_LOST:
        return MessageId::kConnectionLost;
    case ID_NO_FREE_INCOMING_CONNECTIONS:
        return MessageId::kNoFreeIncomingConnections;
    case ID_CONNECTION_BANNED:
        return MessageId::kConnectionBanned;
    case ID_INVALID_PASSWORD:
        return MessageId::kInvalidPassword;
    // These four reasons reach the project as one failed attempt.
    case ID_CONNECTION_ATTEMPT_FAILED:
    case ID_ALREADY_CONNECTED:
    case ID_IP_RECENTLY_CONNECTED:
    case ID_INCOMPATIBLE_PROTOCOL_VERSION:
        return MessageId::kConnectionAttemptFailed;
    default:
        return std::nullopt;
    }
}

} // namespace

NetworkPeer::NetworkPeer() : peer(RakNet::RakPeerInterface::GetInstance()) {}

NetworkPeer::~NetworkPeer()
{
    // Shutting down first gives RakNet up to kFarewellTime to say goodbye before the instance is
    // destroyed. The ForgetPlayers that Close reaches from here is this class's own, as the
    // derived part is already gone.
    Close(kFarewellTime, 0);
    CallRakNet([](RakNet::RakPeerInterface& rakNet) { RakNet::RakPeerInterface::DestroyInstance(&rakNet); });
}

// Turns between two sources: first the announcements, then one message from RakNet. Unwrap may
// announce something while it takes in a message, and the next round hands that out before it
// receives again. So a lost connection that came in before a project's message is also reported
// before it.
void NetworkPeer::Deliver(const std::function<void(Packet&)>& handle)
{
    const auto hand = [&handle](PlayerID id, PlayerIndex index, std::span<unsigned char> bytes) {
        const auto length = static_cast<std::uint32_t>(bytes.size());
        // The last length is in bits: 16,000,000 bytes give 128,000,000, which still fits in 32
        // bits.
        Packet packet{index, id, length, 8 * length, bytes.data()};
        handle(packet);
    };

    // What arrives meanwhile waits for the next call, and so does what lies beyond the bound, so that no sender can
    // keep a frame from ending.
    unsigned left = 0;
    CallRakNet([&](RakNet::RakPeerInterface& rakNet) {
        // With 5,000 messages waiting, 4,096 are taken now and 904 stay. If the call fails, left
        // remains 0 and nothing is received.
        left = std::min(rakNet.GetReceiveBufferSize(), kMostMessagesPerEvaluation);
    });
    // The bytes are copied because a trigger may close the peer, which frees all that RakNet has handed out. Any call
    // here may wreck the peer, after which it hands out nothing more.
    Message message;
    // Messages that Unwrap keeps to itself count too. At 0 the round still hands out the
    // announcements before it breaks off, so those of the last message need not wait, and left
    // cannot wrap below zero.
    for (;; --left) {
        while (!isWrecked && !announcements.empty()) {
            // Copied and taken off the list before the call, because a handler may close the peer
            // and so clear the list.
            const Notice next = announcements.front();
            announcements.erase(announcements.begin());
            auto id = static_cast<unsigned char>(next.id);
            hand(next.subject, next.index, {&id, 1});
        }

        RakNet::Packet* received = nullptr;
        if (left == 0 || !CallRakNet([&](RakNet::RakPeerInterface& rakNet) { received = rakNet.Receive(); }) ||
            !received)
            break;
        bool isForProject = false;
        // If memory runs out while the bytes are copied, isForProject stays false: the message is
        // dropped, but its packet still goes back to RakNet below.
        TryAllocating([&] { isForProject = Unwrap(*received, message); });
        if (!CallRakNet([&](RakNet::RakPeerInterface& rakNet) { rakNet.DeallocatePacket(received); }))
            break;
        if (isForProject)
            hand(message.playerId, message.playerIndex, message.bytes);
    }
    // Wreck leaves the lists alone, since a failing call can come from inside a loop over players,
    // as in a server's broadcast. Here that loop is over and they can be cleared.
    if (isWrecked)
        ForgetPlayers();
}

// True means that message now holds something for the handlers. Connection events and notices are
// dealt with here, through the derived class, and give false.
bool NetworkPeer::Unwrap(const RakNet::Packet& received, Message& message)
{
    const Bytes bytes(received.data, received.length);
    const PlayerID sender = ToPlayerID(received.systemAddress);
    if (bytes.empty())
        return false;
    if (const auto event = ToConnectionEvent(bytes[0])) {
        OnConnectionEvent(sender, *event);
        return false;
    }
    // Asked before the content is looked at, so that neither a notice nor a project's message
    // counts from a sender that the derived class does not know.
    const auto senderIndex = Admit(sender);
    if (!senderIndex)
        return false;

    if (NoticeHeader header; bytes[0] == kLayerNotice && bytes.size() >= sizeof(header)) {
        std::memcpy(&header, bytes.data(), sizeof(header));
        // The data is a view into RakNet's packet, which Deliver gives back soon after, so
        // OnNotice must copy what it keeps.
        OnNotice(sender, {header.id, {header.address, header.port}, header.index, bytes.subspan(sizeof(header))});
    }
    // Notices end here as well, including one too short to hold its header.
    if (bytes[0] != kProjectMessage)
        return false;

    message.playerId = sender;
    message.playerIndex = *senderIndex;
    message.bytes.assign(bytes.begin() + 1, bytes.end());
    // A time stamp is in the sender's clock and is moved to ours: with a differential of 500, a
    // stamp of 10,500 becomes 10,000. A negative differential works too, as unsigned subtraction
    // wraps around.
    if (message.bytes.size() >= kTimeStampSize && MessageId{message.bytes[0]} == MessageId::kTimeStamp) {
        std::uint32_t time = 0;
        std::memcpy(&time, &message.bytes[1], sizeof(time));
        CallRakNet([&](RakNet::RakPeerInterface& rakNet) {
            time -= static_cast<std::uint32_t>(rakNet.GetClockDifferential(received.systemAddress));
        });
        std::memcpy(&message.bytes[1], &time, sizeof(time));
    }
    return true;
}

void NetworkPeer::StartOccasionalPing()
{
    occasionalPing = true;
    CallRakNet([](RakNet::RakPeerInterface& rakNet) { rakNet.SetOccasionalPing(true); });
}

void NetworkPeer::StopOccasionalPing()
{
    occasionalPing = false;
    CallRakNet([](RakNet::RakPeerInterface& rakNet) { rakNet.SetOccasionalPing(false); });
}

unsigned NetworkPeer::ConnectionsEndedBy(HoldingBound bound)
{
    unsigned count = 0;
    CallRakNet([&](RakNet::RakPeerInterface& rakNet) {
        // GetInstance makes a RakPeer, and the counter is asked of that class, hence the cast.
        count = static_cast<RakNet::RakPeer&>(rakNet).GetConnectionsEndedBy(bound);
    });
    return count;
}

bool NetworkPeer::Open(unsigned connections, unsigned short port, const char* hostAddress)
{
    // The descriptor holds the name in an array of fixed size, and the final zero needs a place
    // too, hence >= and not >.
    if (hostAddress && std::strlen(hostAddress) >= sizeof(RakNet::SocketDescriptor::hostAddress))
        return false;
    RakNet::SocketDescriptor socket(port, hostAddress);
    bool started = false;
    // Both must hold: the call went through, and RakNet reported that it started.
    return CallRakNet([&](RakNet::RakPeerInterface& rakNet) {
               started = rakNet.Startup(connections, &socket, 1) == RakNet::RAKNET_STARTED;
           }) &&
           started;
}

void NetworkPeer::Wreck()
{
    // From here on IndexOf and DataOf answer as if nobody were there, although players may still
    // be filled.
    isWrecked = true;
    peer->Abandon();
}

void NetworkPeer::Close(unsigned blockDuration, unsigned char orderingChannel)
{
    if (IsOpen())
        CallRakNet([&](RakNet::RakPeerInterface& rakNet) { rakNet.Shutdown(blockDuration, orderingChannel); });
    // Also when the peer is not open, so that a wrecked one loses its leftover players.
    ForgetPlayers();
}

void NetworkPeer::ForgetPlayers()
{
    players.clear();
    announcements.clear();
}

bool NetworkPeer::IsOpen() const
{
    bool isActive = false;
    return CallRakNet([&](const RakNet::RakPeerInterface& rakNet) { isActive = rakNet.IsActive(); }) && isActive;
}

bool NetworkPeer::SendTo(PlayerID receiver, const RakNet::BitStream* message, Delivery delivery)
{
    // Whole bytes travel: a message of 12 bits is sent as 2 bytes, and its receiver sees 16 bits.
    return message && message->GetNumberOfBitsUsed() > 0 &&
           SendParts(receiver, {&kProjectMessage, 1}, {message->GetData(), message->GetNumberOfBytesUsed()}, delivery);
}

void NetworkPeer::Tell(PlayerID receiver, const Notice& notice)
{
    const NoticeHeader header{kLayerNotice, notice.id, notice.subject.binaryAddress, notice.subject.port, notice.index};
    // On the ordering channel that the commands use, so that a notice keeps its place among their ordered messages.
    SendParts(receiver, {reinterpret_cast<const unsigned char*>(&header), sizeof(header)}, notice.data,
              {HIGH_PRIORITY, RELIABLE_ORDERED, 0});
}

bool NetworkPeer::SendParts(PlayerID receiver, Bytes header, Bytes body, Delivery delivery)
{
    // The bound also keeps the conversion of the size to int below from overflowing.
    if (body.size() > kMaxMessageSize)
        return false;
    const char* parts[] = {reinterpret_cast<const char*>(header.data()), reinterpret_cast<const char*>(body.data())};
    const int lengths[] = {static_cast<int>(header.size()), static_cast<int>(body.size())};
    bool queued = false;
    return CallRakNet([&](RakNet::RakPeerInterface& rakNet) {
               // RakNet joins both parts into one message, which puts the header in front without
               // a copy of the body here. A result of 0 means that nothing was queued; any other
               // says nothing about arrival.
               queued = rakNet.SendList(parts, lengths, 2, delivery.priority, delivery.reliability,
                                        delivery.orderingChannel, ToAddress(receiver), false) != 0;
           }) &&
           queued;
}

void NetworkPeer::Announce(MessageId id, PlayerID subject, PlayerIndex index)
{
    // Only stored, for Deliver to hand out later. Callers can thus announce in the middle of a
    // change without a handler seeing it half done.
    TryAllocating([&] { announcements.push_back({id, subject, index}); });
}

void NetworkPeer::SetTimeout(unsigned milliseconds, PlayerID remote)
{
    CallRakNet([&](RakNet::RakPeerInterface& rakNet) { rakNet.SetTimeoutTime(milliseconds, ToAddress(remote)); });
}

RakNet::RakNetStatistics* NetworkPeer::Statistics(PlayerID remote)
{
    // The sum over no connections leaves the record untouched.
    statistics = {};
    statistics.connectionStartTime = RakNet::GetTimeUS();
    RakNet::RakNetStatistics* found = nullptr;
    if (IsOpen())
        CallRakNet(
            [&](RakNet::RakPeerInterface& rakNet) { found = rakNet.GetStatistics(ToAddress(remote), &statistics); });
    // Points to the member that the next call overwrites, or is null if the peer is closed.
    return found;
}

int NetworkPeer::IndexOf(PlayerID id) const
{
    const auto player = players.find(id);
    return player == players.end() || isWrecked ? -1 : player->second.index;
}

NetworkPeer::StaticData* NetworkPeer::DataOf(PlayerID id)
{
    const auto player = players.find(id);
    return player == players.end() || isWrecked ? nullptr : &player->second.data;
}

void NetworkPeer::Store(StaticData* block, const char* data, int length)
{
    // A null block, as DataOf gives for an unknown player, makes this do nothing. Length 0 empties
    // the block, while a negative one leaves it as it was.
    if (block && data && length >= 0 && static_cast<std::size_t>(length) <= kMaxMessageSize)
        TryAllocating([&] { block->assign(data, data + length); });
}

RakNet::BitStream* NetworkPeer::View(StaticData* block)
{
    // The stream reads the block in place, without a copy. It is good until the next View, or
    // until the block changes or goes away with its player.
    return block ? &view.emplace(block->data(), static_cast<unsigned>(block->size()), false) : nullptr;
}

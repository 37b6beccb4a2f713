/*
 * Spreads a received packet over four output links and then evaluates the trigger that belongs to
 * its identifier. HandlePacket calls UpdateGenericChildLinks, which fills the links and returns
 * the identifier; TriggerOf turns that into a number, and Fire calls the child channel behind it.
 * The links are filled first, so whatever a trigger starts can already read the sender and the
 * content. The order of declaration in the constructor, the order of writing and kFirstTrigger
 * depend on each other.
 */
#include "network/handler/GenericHandler.h"

#include "framework/LinkCursor.h"
#include "framework/Plugin.h"
#include "network/packet/PacketChannel.h"
#include "network/playerid/PlayerIdChannel.h"

#include <GetTime.h>

#include <cstring>

namespace {

/// In the order of `MessageId`.
constexpr const char* kTriggerNames[] = {
    "TRIGGER_CONNECTION_REQUEST_ACCEPTED",
    "TRIGGER_CONNECTION_ATTEMPT_FAILED",
    "TRIGGER_NEW_INCOMING_CONNECTION",
    "TRIGGER_NO_FREE_INCOMING_CONNECTIONS",
    "TRIGGER_DISCONNECTION_NOTIFICATION",
    "TRIGGER_CONNECTION_LOST",
    "TRIGGER_RSA_PUBLIC_KEY_MISMATCH",
    "TRIGGER_CONNECTION_BANNED",
    "TRIGGER_INVALID_PASSWORD",
    "TRIGGER_MODIFIED_PACKET",
    "TRIGGER_TIMESTAMP",
    "TRIGGER_PONG",
    "TRIGGER_RECEIVED_STATIC_DATA",
    "TRIGGER_REMOTE_DISCONNECTION_NOTIFICATION",
    "TRIGGER_REMOTE_CONNECTION_LOST",
    "TRIGGER_REMOTE_NEW_INCOMING_CONNECTION",
    "TRIGGER_REMOTE_EXISTING_CONNECTION",
    "TRIGGER_REMOTE_STATIC_DATA",
};

constexpr ChannelId kTriggerType{"/0", kSupportedTypes.guid}; // a link that takes a channel of any type
constexpr unsigned char kNoIdentifier = 0;

// The first system message gives 0. Lower identifiers, including kNoIdentifier, give a negative
// number, which Fire rejects.
constexpr int TriggerOf(MessageId id)
{
    return static_cast<int>(id) - static_cast<int>(MessageId::kConnectionRequestAccepted);
}

// Stops the build if a name is added or dropped without its identifier. It compares only the
// count, not the order.
static_assert(TriggerOf(MessageId::kRemoteStaticData) + 1 == std::ssize(kTriggerNames));

/// Milliseconds since the stamp at the start of `message`; 0 for one that lies ahead.
float AgeOf(std::span<const unsigned char> message)
{
    // The stamp starts at offset 1 and may be unaligned, hence the copy. The caller has to make
    // sure that the message is long enough.
    std::uint32_t stamp = 0;
    std::memcpy(&stamp, &message[1], sizeof(stamp));
    const std::uint32_t now = RakNet::GetTimeMS();
    return now < stamp ? 0.0f : static_cast<float>(now - stamp);
}

} // namespace

Vor_RN_GenericPacketHandler::Vor_RN_GenericPacketHandler()
{
    SetChannelName(kId.name);
    SetChildCreationCount(0);
    unsigned index = CreateGenericChildLinks();
    ChildCreation cc{.childType = {}, .isInput = 0};
    for (const char* label : kTriggerNames)
        DeclareChildLink(*this, kTriggerType, index, &cc, label, 1, 0, 0);
}

Vor_RN_GenericPacketHandler::~Vor_RN_GenericPacketHandler() = default;

void Vor_RN_GenericPacketHandler::DoDependencyInit(Hx4_List* dependencies)
{
    AddChannelGuidDepend(kIdOf<Vor_RN_Packet>.guid, dependencies);
}

// Not through `Links`, which allocates: the custom handler's DLL calls this, and could not catch what it throws.
unsigned Vor_RN_GenericPacketHandler::CreateGenericChildLinks()
{
    // These four links must agree with kFirstTrigger and with the order in which
    // UpdateGenericChildLinks writes them.
    unsigned index = 0;
    ChildCreation cc{.childType = {}, .isInput = 0};
    DeclareChildLink(*this, kIdOf<Vor_RN_PlayerID>, index, &cc, "[out] ID", 1, 0, 0);
    DeclareChildLink(*this, kIdOf<Vor_FloatChannel>, index, &cc, "[out] index", 1, 0, 0);
    DeclareChildLink(*this, kIdOf<Vor_RN_Packet>, index, &cc, "[out] packet data", 1, 0, 0);
    DeclareChildLink(*this, kIdOf<Vor_FloatChannel>, index, &cc, "[out] time difference [ms]", 1, 0, 0);
    return index;
}

unsigned char Vor_RN_GenericPacketHandler::UpdateGenericChildLinks(Packet* packet, int fireTimeStampTrigger)
{
    if (!packet)
        return kNoIdentifier;
    ChildLinkAccess access(this);
    LinkCursor out(access);
    if (auto* sender = out.Channel<Vor_RN_PlayerID>())
        sender->SetPlayerID(packet->playerId);
    out.Write(static_cast<float>(packet->playerIndex));
    // The sender and the index are already written at this point, even for a packet without
    // content.
    if (!packet->data || packet->length == 0)
        return kNoIdentifier;

    const std::span<const unsigned char> message(packet->data, packet->length);
    const bool isStamped = MessageId{message[0]} == MessageId::kTimeStamp;
    // In a stamped message the real identifier follows the stamp, so the header is one byte longer
    // than the stamp. Otherwise it is the single identifier byte.
    const std::size_t headerSize = isStamped ? kTimeStampSize + 1 : 1;
    if (auto* content = out.Channel<Vor_RN_Packet>()) {
        if (!content->SetDataCopy(message))
            return kNoIdentifier;
        // The offset is in bits. It puts a project's first read behind the header, and the minimum
        // keeps it inside a stamped message that was cut short.
        content->bitStream.SetReadOffset(static_cast<unsigned>(8 * std::min(headerSize, message.size())));
    }
    // Comes after the copy, so that a message cut short still reaches the packet link. It also
    // protects AgeOf and the final index below.
    if (message.size() < headerSize)
        return kNoIdentifier;

    // Only stamped messages write the time difference; for others the link keeps its earlier
    // value.
    if (isStamped) {
        out.Write(AgeOf(message));
        if (fireTimeStampTrigger)
            Fire(TriggerOf(MessageId::kTimeStamp));
    }
    return message[headerSize - 1];
}

void Vor_RN_GenericPacketHandler::HandlePacket(RakServerInterface*, RakClient*, Packet* packet)
{
    // A stamped message can evaluate two triggers: first the one for the stamp, during the update,
    // then the one for the identifier behind it.
    const int trigger = TriggerOf(MessageId{UpdateGenericChildLinks(packet, 1)});
    if (trigger < std::ssize(kTriggerNames))
        Fire(trigger);
}

// Number 2 is child 6, since the triggers start at 4.
void Vor_RN_GenericPacketHandler::Fire(int number)
{
    if (Hx4_Channel* trigger = number >= 0 ? GetChild(kFirstTrigger + number) : nullptr)
        trigger->CallChannel();
}

DEFINE_PLUGIN(Vor_RN_GenericPacketHandler, .category = 11)

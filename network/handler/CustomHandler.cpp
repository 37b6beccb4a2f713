/*
 * Handles a project's own messages: it fills the inherited output links and evaluates the entry
 * whose number is the message's distance from the first custom identifier.
 */
#include "network/handler/CustomHandler.h"

#include "framework/Links.h"
#include "framework/Plugin.h"

Vor_RN_CustomPacketHandler::Vor_RN_CustomPacketHandler()
{
    SetChannelName(kId.name);
    SetChildCreationCount(0);
    unsigned index = CreateGenericChildLinks();
    ChildCreation cc{.childType = {}, .isInput = 0};
    DeclareChildLink(*this, kSupportedTypes, index, &cc, "CUSTOM_TRIGGER", 1, 0, 1);
}

void Vor_RN_CustomPacketHandler::HandlePacket(RakServerInterface*, RakClient*, Packet* packet)
{
    // Identifier 102 gives number 2. System messages and the identifier 0 give negative numbers,
    // which Fire ignores.
    Fire(UpdateGenericChildLinks(packet, 0) - kFirstCustomMessageId);
}

DEFINE_PLUGIN(Vor_RN_CustomPacketHandler, .category = 11, .baseType = kIdOf<Vor_RN_GenericPacketHandler>.guid)

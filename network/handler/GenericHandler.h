#pragma once

#include "host/network/PacketHandler.h"

#ifdef Vor_RN_GenericPacketHandler_EXPORTS
#define GENERICHANDLER_API __declspec(dllexport)
#else
#define GENERICHANDLER_API __declspec(dllimport)
#endif

/// Writes each received message to its four output links, and evaluates the trigger of a system message.
class GENERICHANDLER_API Vor_RN_GenericPacketHandler : public PacketHandler {
public:
    Vor_RN_GenericPacketHandler();
    ~Vor_RN_GenericPacketHandler() override;

    void DoDependencyInit(Hx4_List* dependencies) override;
    void HandlePacket(RakServerInterface* server, RakClient* client, Packet* packet) override;

protected:
    /// The triggers follow the output links.
    static constexpr int kFirstTrigger = 4;

    /// Declares the output links, and returns the next free index.
    unsigned CreateGenericChildLinks();
    /// Fills the output links, and returns the message's identifier. That is 0, which has no trigger, for a message
    /// that is too short to have one. The packet link gets a copy, so a project can still read or send it later.
    unsigned char UpdateGenericChildLinks(Packet* packet, int fireTimeStampTrigger);
    /// Evaluates the `number`-th trigger, if one is linked.
    void Fire(int number);
};

#pragma once

#include "network/handler/GenericHandler.h"

#ifdef Vor_RN_CustomPacketHandler_EXPORTS
#define CUSTOMHANDLER_API __declspec(dllexport)
#else
#define CUSTOMHANDLER_API __declspec(dllimport)
#endif

/// Has the same output links, but triggers for a project's own messages: identifier 100 evaluates the first of its
/// list, 101 the second, and so on.
class CUSTOMHANDLER_API Vor_RN_CustomPacketHandler final : public Vor_RN_GenericPacketHandler {
public:
    static constexpr ChannelId kId{"RN_PacketHandlerCustom", MakeGuid("E29F1A95-D459-479C-8C64-DEC43E304752")};

    Vor_RN_CustomPacketHandler();

    void HandlePacket(RakServerInterface* server, RakClient* client, Packet* packet) override;
};

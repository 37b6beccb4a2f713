#pragma once

#include "host/Channel.h"
#include "host/network/Packet.h"

class RakClient;
class RakServerInterface;

/// A packet handler, as the network engines see it.
class PacketHandler : public Hx4_Channel {
public:
    static constexpr ChannelId kId{"RN_PacketHandlerGeneric", MakeGuid("8E33CCFA-7310-438C-B5E3-65F3EE8987B5")};

    /// Gets the server or the client that received `packet`, and null for the other. The message is freed afterwards.
    virtual void HandlePacket(RakServerInterface* server, RakClient* client, Packet* packet) = 0;
};

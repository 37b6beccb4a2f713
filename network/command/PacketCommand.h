#pragma once

#include "framework/ChannelExtension.h"
#include "framework/CommandChannelInterface.h"

#ifdef Vor_RN_PacketCommand_EXPORTS
#define PACKETCOMMAND_API __declspec(dllexport)
#else
#define PACKETCOMMAND_API __declspec(dllimport)
#endif

class Vor_RN_Packet;

/// Moves values between a list of channels and the packet on its link 0. It reports no result.
class PACKETCOMMAND_API Vor_RN_PacketCommand final : public CommandChannelInterface<Vor_RN_PacketCommand>,
                                                     public ChannelExtension<Vor_RN_PacketCommand> {
public:
    static constexpr ChannelId kId{"RN_PacketCommand", MakeGuid("5EEF3143-2008-434A-A290-B26675AF0645")};

    using Mode = CommandMode<Vor_RN_PacketCommand&, Vor_RN_Packet&>;
    static std::span<const Mode> Modes();

    Vor_RN_PacketCommand();

    void CallChannel() override;
    void DoDependencyInit(Hx4_List* dependencies) override;
};

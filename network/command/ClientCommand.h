#pragma once

#include "framework/CommandChannelInterface.h"

#ifdef Vor_RN_GenericClientCommand_EXPORTS
#define CLIENTCOMMAND_API __declspec(dllexport)
#else
#define CLIENTCOMMAND_API __declspec(dllimport)
#endif

class PeerLinks;
class RakClient;

/// Drives the client of the project's client engine. Results go to links; a mode that lacks something does nothing.
class CLIENTCOMMAND_API Vor_RN_GenericClientCommand final
    : public CommandChannelInterface<Vor_RN_GenericClientCommand> {
public:
    static constexpr ChannelId kId{"RN_ClientCommand", MakeGuid("C004DC28-014C-435C-A085-5D44892DE873")};

    using Mode = CommandMode<PeerLinks&, RakClient&>;
    static std::span<const Mode> Modes();

    Vor_RN_GenericClientCommand();

    void CallChannel() override;
    void DoDependencyInit(Hx4_List* dependencies) override;
    /// Unlike in other commands, a change of mode keeps every connection that fits the new link in its place.
    void CCI_CreateChildLinks() override;
};

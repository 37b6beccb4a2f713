#pragma once

#include "framework/CommandChannelInterface.h"

#ifdef Vor_RN_GenericServerCommand_EXPORTS
#define SERVERCOMMAND_API __declspec(dllexport)
#else
#define SERVERCOMMAND_API __declspec(dllimport)
#endif

class PeerLinks;

/// Drives the servers of the project's server engine. Results go to links; a mode that lacks something does nothing.
class SERVERCOMMAND_API Vor_RN_GenericServerCommand final
    : public CommandChannelInterface<Vor_RN_GenericServerCommand> {
public:
    static constexpr ChannelId kId{"RN_ServerCommand", MakeGuid("4909668F-7C83-43BB-8008-A26A3463CCD6")};

    using Mode = CommandMode<PeerLinks&>;
    static std::span<const Mode> Modes();

    Vor_RN_GenericServerCommand();

    void CallChannel() override;
    void DoDependencyInit(Hx4_List* dependencies) override;
};

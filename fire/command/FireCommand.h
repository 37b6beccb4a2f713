#pragma once

#include "framework/ChannelExtension.h"
#include "framework/CommandChannelInterface.h"

#ifdef Vor_FP_Command_EXPORTS
#define FIRECOMMAND_API __declspec(dllexport)
#else
#define FIRECOMMAND_API __declspec(dllimport)
#endif

/// The value of a fire command, in the modes that report one. Some pass on the code of what they call instead.
enum eFPMCRESULT : int {
    FPMC_DONE = 0,
    FPMC_REFUSED = 4, // a manager is missing or not ready, or the device or the heap said no
    FPMC_MISSINGLINK = 5,
    FPMC_OUTOFRANGE = 6,
};

struct FireInputs;

/// Drives the project's fire manager and the models on its links. Every mode needs a fire manager, and a particle
/// manager that is initialised and restored.
class FIRECOMMAND_API Vor_FP_ManagerCommand final : public CommandChannelInterface<Vor_FP_ManagerCommand>,
                                                    public ChannelExtension<Vor_FP_ManagerCommand> {
public:
    static constexpr ChannelId kId{"quon_FHP_Command", MakeGuid("74CE908E-302F-4B5B-BB4B-000794B0CB24")};

    using Mode = CommandMode<FireInputs>;
    static std::span<const Mode> Modes();

    Vor_FP_ManagerCommand();

    void CallChannel() override;
    void DoDependencyInit(Hx4_List* dependencies) override;
};

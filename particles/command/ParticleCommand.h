#pragma once

#include "framework/ChannelExtension.h"
#include "framework/CommandChannelInterface.h"
#include "framework/LinkCursor.h"
#include "particles/manager/PointEmitter.h"

#ifdef Vor_ParticleManagerCommand_EXPORTS
#define PARTICLECOMMAND_API __declspec(dllexport)
#else
#define PARTICLECOMMAND_API __declspec(dllimport)
#endif

/// The value of a particle command, in the modes that report one. Some pass on the manager's eEPMRESULT instead.
enum ePMCRESULT : int {
    PMC_DONE = 0,
    PMC_REFUSED = 4, // there is no manager, or it or the device said no
    PMC_MISSINGLINK = 5,
    PMC_OUTOFRANGE = 6,
};

/// Drives the project's particle manager. An evaluation that has to initialise or restore it does only that.
class PARTICLECOMMAND_API Vor_ParticleManagerCommand final : public CommandChannelInterface<Vor_ParticleManagerCommand>,
                                                             public ChannelExtension<Vor_ParticleManagerCommand> {
public:
    static constexpr ChannelId kId{"quon_ParticleManagerCommand", MakeGuid("BC7575AA-9655-49FB-A67C-D0842BE99718")};

    /// What the two exchange operations give when the manager is not asked at all.
    enum ExchangeRefusal {
        kNegativeIndex = -1,
        kNoManager = -2,
        kNotAnExchangeMode = -3,
        kNoMatrix = -4
    };

    /// What a mode works with.
    struct Inputs : LinkCursor {
        void Finish(int result) { command.SetFloat(static_cast<float>(result)); }

        Vor_ParticleManagerCommand& command;
        Vor_ParticleManager& manager;
    };
    using Mode = CommandMode<Inputs>;
    static std::span<const Mode> Modes();

    Vor_ParticleManagerCommand();

    void CallChannel() override;
    void DoDependencyInit(Hx4_List* dependencies) override;

    // Other channels carry emitters between managers with these, on a command in one of the two exchange modes.
    int Ext_GetEmitterParams(int index, POINTEMITTERPARAMS& out);
    int Ext_AddEmitterFromParams(const POINTEMITTERPARAMS& params);

    // Each takes the links of the mode that adds particles, or an emitter, of that type.
    int CallEmitParticles(Vor_ParticleManager* manager, unsigned type);
    void CallAddEmitter(Vor_ParticleManager* manager, ePARTICLETYPE type, eEMITTERTYPE emitterType);

private:
    template <class Operation>
    int Exchange(Operation operation);
};

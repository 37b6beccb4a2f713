/*
 * Runs the particle commands on the project's manager, and lets other channels read and add
 * emitters through a command. CallChannel finds the manager, has it prepared and only then runs
 * the current mode with a new link cursor. Both exchange operations go through Exchange, which
 * takes the kind of emitter from the current mode.
 */
#include "particles/command/ParticleCommand.h"

#include "framework/Plugin.h"
#include "particles/manager/ParticleManager.h"

Vor_ParticleManagerCommand::Vor_ParticleManagerCommand() : CommandChannelInterface("PMC_"), ChannelExtension(this) {}

void Vor_ParticleManagerCommand::CallChannel()
{
    auto* manager = FindChannel<Vor_ParticleManager>(host);
    if (!manager)
        SetFloat(PMC_REFUSED);
    else if (manager->Prepare())
        RunMode(Inputs{LinkCursor(*this), *this, *manager});
}

void Vor_ParticleManagerCommand::DoDependencyInit(Hx4_List* dependencies)
{
    AddChannelGuidDepend(Vor_ParticleManager::kId.guid, dependencies);
    AddChannelGuidDepend(Vor_FloatChannel::kId.guid, dependencies);
}

// Gives a negative ExchangeRefusal if `operation` was not called, otherwise what `operation`
// returned. Only the dynamic mode needs the matrix link.
template <class Operation>
int Vor_ParticleManagerCommand::Exchange(Operation operation)
{
    auto* manager = FindChannel<Vor_ParticleManager>(host);
    if (!manager)
        return kNoManager;
    if (IsCurrMode("EmitterDataExchange"))
        return operation(*manager, ET_STATIC, nullptr);
    if (!IsCurrMode("EmitterDataExchangeDynamic"))
        return kNotAnExchangeMode;
    const auto* matrix = LinkCursor(*this).Channel<Vor_MatrixChannel>();
    return matrix ? operation(*manager, ET_DYNAMIC, matrix->GetMatrixPointer()) : kNoMatrix;
}

int Vor_ParticleManagerCommand::Ext_GetEmitterParams(int index, POINTEMITTERPARAMS& out)
{
    // Tested before the manager is looked up, so a negative index gives -1 even in a project
    // without one.
    if (index < 0)
        return kNegativeIndex;
    return Exchange([&](Vor_ParticleManager& manager, eEMITTERTYPE type, const D3DXMATRIX* matrix) {
        return manager.Ext_GetEmitterParams(type, index, out, matrix);
    });
}

int Vor_ParticleManagerCommand::Ext_AddEmitterFromParams(const POINTEMITTERPARAMS& params)
{
    return Exchange([&](Vor_ParticleManager& manager, eEMITTERTYPE type, const D3DXMATRIX* matrix) {
        return manager.Ext_AddEmitterFromParams(type, params, matrix);
    });
}

DEFINE_COMMAND_PLUGIN(Vor_ParticleManagerCommand, .category = 9)

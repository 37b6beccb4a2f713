/*
 * Runs a mode of the fire command. CallChannel finds the fire and particle managers on the host,
 * makes sure that the particle manager is usable, and hands both to RunMode together with a cursor
 * over the command's links. Modes joins the rows of the six groups into one table.
 */
#include "fire/command/FireModes.h"
#include "framework/Plugin.h"

Vor_FP_ManagerCommand::Vor_FP_ManagerCommand() : CommandChannelInterface("FHPC_"), ChannelExtension(this) {}

std::span<const Vor_FP_ManagerCommand::Mode> Vor_FP_ManagerCommand::Modes()
{
    static const ModeRows modes = [] {
        ModeRows all;
        // The groups stand in the order of the table, which is built on the first call and then
        // kept.
        for (const auto group : {RoomModes, ViewModes, ModelModes, VisualModes, ChangeModes, SphereModes})
            std::ranges::move(group(), std::back_inserter(all));
        return all;
    }();
    return modes;
}

void Vor_FP_ManagerCommand::CallChannel()
{
    const auto refuse = [this](const char* line) {
        SetFloat(FPMC_REFUSED);
        Report(line);
    };
    auto* manager = FindChannel<Vor_FP_Manager>(host);
    if (!manager)
        return refuse("FPMC.NoFirePropagationMagnager");
    auto* particles = FindChannel<Vor_ParticleManager>(host);
    if (!particles)
        return refuse("FPMC.NoParticlePanager");
    if (!particles->IsInitialized() || !particles->IsRestored())
        return refuse("FPMC.ParticlePanagerNotInitialized");

    // A false result gets the same value as a missing manager, but no report line from here.
    if (!RunMode(FireInputs{LinkCursor(*this), *this, *manager, *particles}))
        SetFloat(FPMC_REFUSED);
}

void Vor_FP_ManagerCommand::DoDependencyInit(Hx4_List* dependencies)
{
    AddChannelGuidDepend(Vor_FP_Manager::kId.guid, dependencies);
    AddChannelGuidDepend(Vor_FP_FireDataModel::kId.guid, dependencies);
    AddChannelGuidDepend(Vor_ParticleManager::kId.guid, dependencies);
    AddChannelGuidDepend(Vor_FloatChannel::kId.guid, dependencies);
}

DEFINE_COMMAND_PLUGIN(Vor_FP_ManagerCommand, .category = 1)

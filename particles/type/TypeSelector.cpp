/*
 * Offers the particle types as the modes of a command and keeps the chosen one both as an enum and
 * as the command's float value. Choosing a mode and loading a file both end in SetParticleType,
 * which sets the two together. Only the enum is saved under the class's own tag.
 */
#include "particles/type/TypeSelector.h"

#include "framework/Plugin.h"
#include "host/SavedBlocks.h"

namespace {

constexpr const char* kTypeTag = "PTYP";

} // namespace

std::span<const CommandMode<>> Vor_ParticleType::Modes()
{
    static const auto modes = [] {
        std::array<CommandMode<>, kParticleTypeCount> rows;
        for (const ePARTICLETYPE type : kParticleTypes)
            rows[type].name = rows[type].description = kParticleNames[type];
        return rows;
    }();
    return modes;
}

Vor_ParticleType::Vor_ParticleType() : CommandChannelInterface("TYPE_")
{
    SetFloat(-1.0f);
}

// The type lies between the two engine blocks that every command saves.
// NOLINTBEGIN(bugprone-parent-virtual-call)
bool Vor_ParticleType::SaveChannel(Hx4FileSaver& saver)
{
    if (!Hx4_Channel::SaveChannel(saver))
        return false;
    SaveValue(saver, kTypeTag, particleType);
    return CommandChannel::SaveChannel(saver);
}

bool Vor_ParticleType::LoadChannel(Hx4FileLoader& loader, Hx4_ChannelGroup* group)
{
    if (!Hx4_Channel::LoadChannel(loader, group))
        return false;
    LoadValue(loader, kTypeTag, particleType);
    if (!IsValid(particleType))
        particleType = PT_NONE;
    if (!CommandChannel::LoadChannel(loader, group))
        return false;
    // Comes after both engine blocks, so that the value follows the checked type whatever they
    // loaded.
    SetParticleType(particleType);
    return true;
}
// NOLINTEND(bugprone-parent-virtual-call)

void Vor_ParticleType::SetParticleType(ePARTICLETYPE type)
{
    particleType = type;
    SetFloat(static_cast<float>(type));
}

void Vor_ParticleType::OnModeChosen()
{
    // Records count from 1: record 1 is the first type.
    SetParticleType(kParticleTypes[CurrentRecord() - 1]);
}

DEFINE_COMMAND_PLUGIN(Vor_ParticleType, .category = 9)

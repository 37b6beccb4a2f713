#pragma once

#include "framework/CommandChannelInterface.h"
#include "particles/ParticleTypes.h"

#ifdef Vor_ParticleType_EXPORTS
#define PARTICLETYPE_API __declspec(dllexport)
#else
#define PARTICLETYPE_API __declspec(dllimport)
#endif

/// Names a particle type for the particle command. Its modes are the types, and its value is the type's number.
class PARTICLETYPE_API Vor_ParticleType final : public CommandChannelInterface<Vor_ParticleType> {
public:
    static constexpr ChannelId kId{"quon_ParticleType", MakeGuid("0950174F-2EE9-4A92-A039-E33A9CFAE14A")};

    static std::span<const CommandMode<>> Modes();

    Vor_ParticleType();

    void CallChannel() override {}
    bool SaveChannel(Hx4FileSaver& saver) override;
    bool LoadChannel(Hx4FileLoader& loader, Hx4_ChannelGroup* group) override;

    ePARTICLETYPE GetParticleType() const { return particleType; }
    void SetParticleType(ePARTICLETYPE type);

private:
    void OnModeChosen() override;

    ePARTICLETYPE particleType = PT_NONE;
};

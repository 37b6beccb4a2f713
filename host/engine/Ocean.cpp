#include "host/Ocean.h"

#include "host/ValueChannels.h"
#include "host/engine/DeclareInput.h"
#include "host/engine/EnginePlugin.h"

#include <cmath>

namespace {

struct Wave {
    float share;     // of the wave height; they add up to a half
    float kx, kz;    // radians per unit
    float frequency; // radians per second, as on deep water with metres for units
};

constexpr Wave kWaves[] = {{0.28f, 0.05f, 0.15f, 1.25f}, {0.15f, -0.21f, 0.26f, 1.81f}, {0.07f, 0.62f, 0.33f, 2.62f}};

struct {
    float level = 0.0f, waveHeight = 0.0f, time = 0.0f;
    const Hx4_Channel* setBy = nullptr;
} sea;

/// Within 0.06 of the sine, at a fraction of its cost: a parabola for each half wave.
float Swell(float phase)
{
    const float turns = phase / (2.0f * D3DX_PI);
    const float x = 2.0f * (turns - std::floor(turns)) - 1.0f;
    return 4.0f * x * (std::abs(x) - 1.0f);
}

} // namespace

float COceanStateData::GetHeight(float x, float z)
{
    float height = sea.level;
    if (sea.waveHeight != 0.0f)
        for (const Wave& wave : kWaves)
            height += sea.waveHeight * wave.share * Swell(wave.kx * x + wave.kz * z - wave.frequency * sea.time);
    return height;
}

Vor_OceanStateCommand::Vor_OceanStateCommand()
{
    SetChannelName(kId.name);
    for (int position = 0; const char* label : {"sea level", "wave height", "time"})
        DeclareInput(*this, position++, Vor_FloatChannel::kId, label);
}

Vor_OceanStateCommand::~Vor_OceanStateCommand()
{
    if (sea.setBy == this)
        sea = {};
}

void Vor_OceanStateCommand::CallChannel()
{
    const auto read = [this](int position) {
        auto* link = static_cast<Vor_FloatChannel*>(GetChild(position));
        return link ? link->GetFloat() : 0.0f;
    };
    sea = {read(0), read(1), read(2), this};
}

DEFINE_ENGINE_PLUGIN(Vor_OceanStateCommand)

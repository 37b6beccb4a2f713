// The sample particle effect, and the program that packs it. Run it in this folder: pack_effect OUTPUT

#include "demo/effect/EffectFile.h"
#include "demo/effect/Shader.h"

#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr const char* kTexture = "g_Texture";

constexpr Parameter kParameters[] = {
    {"g_mCam", kMatrixByRows}, // the camera's right, up, forward and position
    {"g_mViewProjection", kMatrixByColumns},
    {"g_mWorld", kMatrixByColumns},
    {"g_fCurrStamp", kFloat},
    {"g_fNearPlane", kFloat}, // unused, like the next: a ring is drawn in one stage only, so it must be drawn whole
    {"g_fFarPlane", kFloat},
    {"g_bDynamicFDM", kBool},
    {"g_fFDMRecentMatricesTimer", kFloat},
    {.name = "g_amFDMRecentMatrices", .type = kMatrixByColumns, .elements = 50},
    {.name = "g_vTint", .type = kVector, .initial = 1.0f}, // multiplies every colour and alpha
};

// How much of the background stays behind a particle.
constexpr D3DBLEND kGlows = D3DBLEND_ONE;
constexpr D3DBLEND kCovers = D3DBLEND_INVSRCALPHA;

struct Technique {
    const char* name;
    const char* vertexShader;
    D3DBLEND background;
    const char* growth = "0"; // see Simple.vsh
};

constexpr Technique kTechniques[] = {
    {"RenderFire", "Normal.vsh", kGlows},
    {"RenderWater", "Normal.vsh", kCovers},
    {"RenderSmoke", "Normal.vsh", kCovers},
    {"RenderSplash", "Normal.vsh", kCovers},
    {"RenderRain", "Rain.vsh", kCovers},
    {"RenderFoam", "Normal.vsh", kCovers},
    {"RenderSimpleRAINSPLASH", "Simple.vsh", kCovers, "1.0"},
    {"RenderSimpleFIREFLAME", "Simple.vsh", kGlows, "-0.6"},
    {"RenderSimpleLOCALSMOKE", "Simple.vsh", kCovers, "0.8"},
};

/// Includes the defaults that we rely on, since the host may have left anything.
std::vector<Setting> SettingsOf(const Technique& technique)
{
    return {
        {State::ZEnable, D3DZB_TRUE},
        {State::ZFunc, D3DCMP_LESSEQUAL},
        {State::ZWriteEnable, FALSE},
        {State::StencilEnable, FALSE},
        {State::CullMode, D3DCULL_NONE},
        {State::FillMode, D3DFILL_SOLID},
        {State::FogEnable, FALSE},
        {State::AlphaTestEnable, FALSE},
        {State::AlphaBlendEnable, TRUE},
        {State::BlendOp, D3DBLENDOP_ADD},
        {State::SrcBlend, D3DBLEND_SRCALPHA},
        {State::DestBlend, technique.background},
        {State::ColorWriteEnable, D3DCOLORWRITEENABLE_RED | D3DCOLORWRITEENABLE_GREEN | D3DCOLORWRITEENABLE_BLUE},
        {State::Wrap0, 0},
        {State::AddressU, D3DTADDRESS_CLAMP},
        {State::AddressV, D3DTADDRESS_CLAMP},
        {State::MagFilter, D3DTEXF_LINEAR},
        {State::MinFilter, D3DTEXF_LINEAR},
        {State::MipFilter, D3DTEXF_LINEAR},
    };
}

Words PackEffect()
{
    EffectFile effect;
    effect.AddTextureParameter(kTexture);
    for (const Parameter& parameter : kParameters)
        effect.AddParameter(parameter);

    const Words pixelShader = AssembleShader("Sprite.psh");
    for (const Technique& technique : kTechniques) {
        const Words vertexShader = AssembleShader(technique.vertexShader, kParameters, {{"GROWTH", technique.growth}});
        effect.AddTechnique(technique.name, {vertexShader, pixelShader, kTexture, SettingsOf(technique)});
    }
    return effect.Pack();
}

void Save(const Words& words, const char* path)
{
    std::ofstream file(path, std::ios::binary);
    file.write(static_cast<const char*>(words.Bytes()), words.ByteCount());
    if (!file.flush())
        throw std::runtime_error(std::string("cannot write ") + path);
}

} // namespace

int main(int argc, char** argv)
{
    try {
        if (argc != 2)
            throw std::runtime_error("usage: pack_effect OUTPUT");
        Save(PackEffect(), argv[1]);
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}

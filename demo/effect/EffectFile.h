#pragma once

#include "demo/effect/Parameter.h"
#include "demo/effect/Words.h"

#include <span>

/// What a pass can set, by its number in a compiled effect. Texture and sampler states are those of stage 0.
enum class State : DWORD {
    ZEnable = 0,
    FillMode = 1,
    ZWriteEnable = 3,
    AlphaTestEnable = 4,
    SrcBlend = 6,
    DestBlend = 7,
    CullMode = 8,
    ZFunc = 9,
    AlphaBlendEnable = 13,
    FogEnable = 14,
    StencilEnable = 22,
    Wrap0 = 31,
    ColorWriteEnable = 73,
    BlendOp = 75,
    VertexShader = 146,
    PixelShader = 147,
    Texture = 164,
    AddressU = 165,
    AddressV = 166,
    MagFilter = 169,
    MinFilter = 170,
    MipFilter = 171,
};

struct Setting {
    State state;
    DWORD value;
};

struct Pass {
    Words vertexShader;
    Words pixelShader;
    const char* texture; // the name of a texture parameter
    std::span<const Setting> settings;
};

/// Builds a compiled effect, as `D3DXCreateEffect` reads it. Each technique has one pass.
class EffectFile {
public:
    EffectFile();

    void AddParameter(const Parameter& parameter);
    void AddTextureParameter(const char* name);
    void AddTechnique(const char* name, const Pass& pass);

    Words Pack() const;

private:
    struct Section {
        DWORD count = 0;
        Words words;
    };

    DWORD AddObjectType(D3DXPARAMETER_TYPE type, DWORD name);
    /// Adds a state whose value is an object, and starts the resource that holds it; the caller adds the contents.
    void AddObjectState(DWORD stateNumber, State state, D3DXPARAMETER_TYPE type, DWORD usage);

    Words pool; // names, types and values, which the sections refer to by offset
    Section parameters, techniques, objects, resources;
    DWORD nextObjectId = 1;
};

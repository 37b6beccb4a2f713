/*
 * Turns particles into textured quads and sends them to the device through one vertex buffer and
 * one index buffer that all types share. `OnRestore` creates the vertex declaration and both
 * buffers, and `OnDeviceLost` drops them. Between the two, `RenderSQ` draws one depth stage of a
 * type from the lists that the sort left behind, and `ParticlesStreamSQ` draws quads that are
 * already built. Both go through `LoadStream` in batches, because the buffer holds only
 * `kStreamQuads` quads.
 */
#include "debugwriter/Report.h"
#include "particles/manager/Effect.h"
#include "particles/manager/NormalParticles.h"
#include "particles/manager/Quads.h"

namespace {

// The colour element reads four floats from `alpha` on, so the shader gets the alpha first and the
// colour after it. Offsets come from the struct, but a change to a member's type must be matched
// here.
constexpr D3DVERTEXELEMENT9 kVertexLayout[] = {
    VertexElement(offsetof(PARTICLEVERTEX, position), D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION),
    VertexElement(offsetof(PARTICLEVERTEX, alpha), D3DDECLTYPE_FLOAT4, D3DDECLUSAGE_COLOR),
    VertexElement(offsetof(PARTICLEVERTEX, texture), D3DDECLTYPE_FLOAT2, D3DDECLUSAGE_TEXCOORD, 0),
    VertexElement(offsetof(PARTICLEVERTEX, spin), D3DDECLTYPE_FLOAT2, D3DDECLUSAGE_TEXCOORD, 1),
    VertexElement(offsetof(PARTICLEVERTEX, cornerAngle), D3DDECLTYPE_FLOAT2, D3DDECLUSAGE_TEXCOORD, 2),
    D3DDECL_END()};

// Negative, so `FAILED` holds for it as for any other error.
constexpr HRESULT kIndexLockFailed = -2;

SharedDeclaration declaration(kVertexLayout);

// Rain uses the same fields for other things: its velocity is spread over `spin` and `radius`, and
// its texture pair carries two type parameters. For the other types the radius is 0.3 of the
// current size, so a size of 10 gives 3.
PARTICLEVERTEX VertexOf(ePARTICLETYPE type, const NORMALPARTICLE& p)
{
    PARTICLEVERTEX vertex{.position = p.position, .alpha = p.currentAlpha, .colour = p.currentColour};
    if (type == PT_RAIN) {
        vertex.texture = {p.typeParam1, p.typeParam0};
        vertex.spin = {p.velocity.x, p.velocity.y};
        vertex.radius = p.velocity.z;
    } else {
        vertex.spin = {p.timeAlive, p.rotationSpeed};
        vertex.radius = p.currentSize * 0.3f;
    }
    return vertex;
}

} // namespace

EPM_NormalParticles::~EPM_NormalParticles()
{
    declaration.Release();
}

void EPM_NormalParticles::BindVertexDeclaration(IDirect3DDevice9* device)
{
    declaration.Bind(device);
}

/// Lets `write` fill the first `quads` quads of the stream, and gets the device ready to draw them.
template <class Write>
HRESULT EPM_NormalParticles::LoadStream(IDirect3DDevice9* device, unsigned quads, Write write)
{
    // Writing starts at quad 0 each time, so a batch must be drawn before the next one is loaded.
    // Each later step runs only if the one before it succeeded, and the first error is what the
    // caller gets.
    HRESULT result = WriteLocked<CSQV>(*streamVertices.Get(), 0, quads, write);
    if (SUCCEEDED(result))
        result = device->SetIndices(streamIndices.Get());
    if (SUCCEEDED(result))
        result = device->SetStreamSource(0, streamVertices.Get(), 0, sizeof(PARTICLEVERTEX));
    return result;
}

int EPM_NormalParticles::RenderSQ(IDirect3DDevice9* device, ePARTICLETYPE type, IDirect3DTexture9* texture,
                                  const char* technique, unsigned stage, unsigned screen)
{
    if (!device || !technique || !IsValid(type))
        return EPM_INVALIDINPUT;
    const SORTDATA& sort = particlesData[type].sort;
    ID3DXEffect* effect = EPM_Effect::AtEffect();
    // An empty stage gives the same result as a missing effect or stream, so `EPM_UNAVAILABLE` may
    // just mean that there was nothing to draw.
    if (!streamRestored || !effect || screen >= kScreens || stage > sort.lastStage || sort.counts[stage] == 0)
        return EPM_UNAVAILABLE;
    const ScopedTechnique shading(*effect, technique, texture, "[technique:%s][SET-FAILED]");
    if (!shading)
        return EPM_UNAVAILABLE;

    // These are pointers into the particle slots, taken by the last sort. They hold only as long
    // as the slots have not moved since.
    const std::span particles = sort.InStage(stage);
    for (unsigned first = 0; first < particles.size(); first += kStreamQuads) {
        // The last batch takes what is left. If the stream holds n quads, 2n + 1 particles make
        // two full batches and one of a single quad.
        const unsigned count = std::min(sort.counts[stage] - first, kStreamQuads);
        const HRESULT loaded = LoadStream(device, count, [&](CSQV* quads) {
            for (const NORMALPARTICLE* particle : particles.subspan(first, count))
                SpreadOverCorners(*quads++, VertexOf(type, *particle));
        });
        if (FAILED(loaded) || !shading.ForEachPass([&] { DrawQuads(device, 0, count); }))
            return EPM_UNAVAILABLE;
    }
    return EPM_OK;
}

// Begins no technique of its own, so the caller must have the shading set up. If a batch fails,
// the ones before it have already been drawn.
HRESULT EPM_NormalParticles::ParticlesStreamSQ(IDirect3DDevice9* device, const CSQV* quads, unsigned count)
{
    if (!device || !streamVertices || !quads || count == 0)
        return E_FAIL;
    for (unsigned first = 0; first < count; first += kStreamQuads) {
        const unsigned batch = std::min(count - first, kStreamQuads);
        HRESULT result = LoadStream(device, batch, [&](CSQV* stream) { std::copy_n(quads + first, batch, stream); });
        if (SUCCEEDED(result))
            result = DrawQuads(device, 0, batch);
        if (FAILED(result))
            return result;
    }
    return S_OK;
}

HRESULT EPM_NormalParticles::CreateStreamBuffers(IDirect3DDevice9* device)
{
    if (!device)
        return E_FAIL;
    HRESULT result = device->CreateVertexBuffer(kStreamQuads * sizeof(CSQV), D3DUSAGE_DYNAMIC, 0, D3DPOOL_SYSTEMMEM,
                                                streamVertices.ReleaseAndGetAddressOf(), nullptr);
    if (SUCCEEDED(result))
        result = CreateQuadIndices(device, kStreamQuads, streamIndices);
    if (SUCCEEDED(result) && FAILED(FillQuadIndices(*streamIndices.Get(), kStreamQuads)))
        result = kIndexLockFailed;
    // `ParticlesStreamSQ` tests the vertex buffer and `RenderSQ` tests the flag, so clearing both
    // stops either from drawing.
    if (FAILED(result)) { // half a stream must not be drawn from
        streamVertices.Reset();
        streamRestored = 0;
    }
    return result;
}

HRESULT EPM_NormalParticles::OnRestore(IDirect3DDevice9* device)
{
    Report("EPM_NormalParticles::OnRestore()...");
    if (const HRESULT result = declaration.Recreate(device); FAILED(result))
        return result;
    if (const HRESULT result = CreateStreamBuffers(device); FAILED(result))
        return result;
    // Set only once the declaration and both buffers exist, as `RenderSQ` relies on this flag
    // alone for them.
    streamRestored = 1;
    Report("EPM_NormalParticles::OnRestore().OK");
    return S_OK;
}

void EPM_NormalParticles::OnDeviceLost()
{
    Report("EPM_NormalParticles::OnDeviceLost()");
    declaration.Release();
    streamIndices.Reset();
    streamVertices.Reset();
    streamRestored = 0;
}

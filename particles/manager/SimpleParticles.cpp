/*
 * Feeds, times and draws the rings of simple particles, one ring per type. New particles go into a
 * ring's memory, reach its vertex buffer through `Ext_UpdateGPUBuffer`, and are drawn by
 * `RenderSPB`, which also accepts a ring from elsewhere. The vertex declaration and the clock are
 * shared by the whole process, while the rings belong to each manager. Drawing needs a ring that
 * has been restored on the device.
 */
#include "particles/manager/SimpleParticles.h"

#include "debugwriter/Report.h"
#include "particles/Random.h"
#include "particles/manager/Effect.h"
#include "particles/manager/Quads.h"
#include "particles/manager/Result.h"

#include <algorithm>

namespace {

constexpr D3DVERTEXELEMENT9 kVertexLayout[] = {
    VertexElement(offsetof(SIMPLEPARTICLE, position), D3DDECLTYPE_FLOAT4, D3DDECLUSAGE_POSITION),
    VertexElement(offsetof(SIMPLEPARTICLE, velocity), D3DDECLTYPE_FLOAT4, D3DDECLUSAGE_NORMAL),
    VertexElement(offsetof(SIMPLEPARTICLE, acceleration), D3DDECLTYPE_FLOAT4, D3DDECLUSAGE_COLOR, 1),
    VertexElement(offsetof(SIMPLEPARTICLE, colour), D3DDECLTYPE_FLOAT4, D3DDECLUSAGE_COLOR),
    VertexElement(offsetof(SIMPLEPARTICLE, rotationSpeed), D3DDECLTYPE_FLOAT2, D3DDECLUSAGE_TEXCOORD),
    D3DDECL_END()};

SharedDeclaration declaration(kVertexLayout);
float currentStamp = 0.0f;

/// Random, from -1 to 1.
float SignedUnit()
{
    return RandFloat(-1.0f, 1.0f);
}

// The spread is a percentage of the value: 10 with 20 percent gives 8 to 12.
float Vary(float value, float percent)
{
    return value + value * SignedUnit() * 0.01f * percent;
}

// Here the spread is absolute, and each axis gets its own random number.
D3DXVECTOR3 Vary(D3DXVECTOR3 value, const D3DXVECTOR3& spread)
{
    value.x += spread.x * SignedUnit();
    value.y += spread.y * SignedUnit();
    value.z += spread.z * SignedUnit();
    return value;
}

// Draws every slot of the ring, whatever the age of its particle. With batches of 1000, a ring of
// 2500 would take draws of 1000, 1000 and 500. A failed batch is reported and the rest are still
// drawn.
void DrawRing(IDirect3DDevice9* device, unsigned size)
{
    constexpr unsigned kBatch = CSimpleParticlesBuffer::kQuadsPerDraw;
    for (unsigned first = 0; first < size; first += kBatch)
        if (FAILED(DrawQuads(device, first, std::min(size - first, kBatch))))
            ReportThisFrame("[DRAWPRIMITIVE-FAILED]");
}

} // namespace

// Other managers may still need the declaration; `Bind` creates it again for them at their next
// draw.
EPM_SimpleParticles::~EPM_SimpleParticles()
{
    declaration.Release();
}

// Stops at the first ring that fails; the rings before it keep their new buffers.
int EPM_SimpleParticles::CreateDefaultBuffers(unsigned n)
{
    for (CSimpleParticlesBuffer& ring : rings)
        if (const int result = ring.CreateParticlesDataBuffer(n))
            return result;
    return EPM_OK;
}

void EPM_SimpleParticles::AddParticle(SIMPLEPARTICLE& particle, eSIMPLEPARTICLETYPE type)
{
    if (IsValid(type))
        rings[type].AddParticle(particle);
}

void EPM_SimpleParticles::Ext_EmitParticles(eSIMPLEPARTICLETYPE type, unsigned count, const D3DXVECTOR3& position,
                                            const D3DXVECTOR3& positionSpread, const D3DXVECTOR3& velocity,
                                            const D3DXVECTOR3& velocitySpread, const D3DXVECTOR3& acceleration,
                                            const D3DXVECTOR3& accelerationSpread, float size, float sizeSpreadPercent,
                                            float life, float lifeSpreadPercent, const D3DXVECTOR3& colour,
                                            const D3DXVECTOR3& colourSpread, float alpha, float alphaSpreadPercent,
                                            float rotationSpeed, float rotationSpeedSpreadPercent)
{
    for (unsigned i = 0; i < count; ++i) {
        SIMPLEPARTICLE particle;
        particle.acceleration = Vary(acceleration, accelerationSpread);
        particle.lifeTime = Vary(life, lifeSpreadPercent);
        particle.position = Vary(position, positionSpread);
        particle.velocity = Vary(velocity, velocitySpread);
        particle.size = Vary(size, sizeSpreadPercent);
        particle.colour = Vary(colour, colourSpread);
        particle.alpha = Vary(alpha, alphaSpreadPercent);
        // A percentage of 0 would leave every particle without spin, so the spread is taken as a
        // speed here. Speed 0 with spread 3 gives -3 to 3; speed 2 with spread 50 gives 1 to 3.
        particle.rotationSpeed = rotationSpeed == 0.0f ? SignedUnit() * rotationSpeedSpreadPercent
                                                       : Vary(rotationSpeed, rotationSpeedSpreadPercent);
        AddParticle(particle, type);
    }
}

HRESULT EPM_SimpleParticles::Ext_UpdateGPUBuffer(IDirect3DDevice9* device, eSIMPLEPARTICLETYPE type)
{
    return IsValid(type) ? rings[type].UpdateGPUBuffer(device) : HRESULT{EPM_INVALIDINPUT};
}

int EPM_SimpleParticles::RenderSPB(IDirect3DDevice9* device, CSimpleParticlesBuffer* ring, IDirect3DTexture9* texture,
                                   const char* technique)
{
    if (!device || !ring || !technique)
        return EPM_INVALIDINPUT;
    ID3DXEffect* effect = EPM_Effect::AtEffect();
    // A ring without its device buffers is refused here, before its null buffers could be bound.
    if (!ring->IsRestored() || !effect)
        return EPM_UNAVAILABLE;

    device->SetIndices(ring->AtGPUIB());
    device->SetStreamSource(0, ring->AtGPUVB(), 0, sizeof(SIMPLEPARTICLE));
    declaration.Bind(device);
    const ScopedTechnique shading(*effect, technique, texture, " [technique:%s][SET-TECHNIQUE-FAILED]");
    // `DrawRing` only reports failed draws, so they do not change the result.
    return shading && shading.ForEachPass([&] { DrawRing(device, ring->GetSize()); }) ? EPM_OK : EPM_UNAVAILABLE;
}

int EPM_SimpleParticles::RenderSPB(IDirect3DDevice9* device, CSimpleParticlesBuffer* ring, IDirect3DTexture9* texture,
                                   const char* technique, const D3DXMATRIX&, float, float)
{
    return RenderSPB(device, ring, texture, technique);
}

// Particles keep the birth stamp they were given, so moving the clock changes the age of all that
// exist.
void EPM_SimpleParticles::SetCurrStamp(float stamp)
{
    currentStamp = stamp;
}

// Every call advances the one shared clock, so it should be called once per frame, not once per
// manager.
void EPM_SimpleParticles::UpdateCurrStamp(float dt)
{
    currentStamp += dt;
}

float EPM_SimpleParticles::GetCurrStamp()
{
    return currentStamp;
}

// Stops at the first failure. Rings that were not reached stay as they were, and `RenderSPB`
// refuses those that are not restored.
HRESULT EPM_SimpleParticles::OnRestore(IDirect3DDevice9* device)
{
    Report("EPM_SimpleParticles::OnRestore()...");
    if (const HRESULT result = declaration.Recreate(device); FAILED(result))
        return result;
    for (CSimpleParticlesBuffer& ring : rings)
        if (const HRESULT result = ring.OnRestore(device); FAILED(result))
            return result;
    Report("EPM_SimpleParticles::OnRestore().OK");
    return S_OK;
}

// Direct3D 9 cannot reset a device while buffers in the default pool exist, so this must run
// before the reset. The particles in memory survive it.
void EPM_SimpleParticles::OnDeviceLost()
{
    Report("EPM_SimpleParticles::OnDeviceLost()");
    declaration.Release();
    for (CSimpleParticlesBuffer& ring : rings)
        ring.OnDeviceLost();
}

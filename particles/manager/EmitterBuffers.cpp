#include "debugwriter/writer/DebugRenderer.h"
#include "particles/manager/ParticleManager.h"

namespace {

constexpr unsigned kInitialSlots = 500;
constexpr int kBadResize = -1;

float DummyRadius(const POINTEMITTERPARAMS& emitter)
{
    const bool swells = emitter.particleType == PT_SMOKE || emitter.particleType == PT_SPLASH;
    return (Length(emitter.spread) + 0.2f * emitter.size) * (swells ? 0.5f / emitter.life : 1.0f);
}

} // namespace

int Vor_ParticleManager::CreateDefaultBuffers()
{
    const int result = Ext_EmittersResizeBuffer(ET_STATIC, kInitialSlots);
    return result != EPM_OK ? result : Ext_EmittersResizeBuffer(ET_DYNAMIC, kInitialSlots);
}

void Vor_ParticleManager::Ext_EmittersAddNew(eEMITTERTYPE type, const ADDEMITTER_INPUT& request)
{
    if (!IsValid(type))
        return;
    if (initialized)
        AddEmitter(type, PointEmitter(type, request, this));
    else
        Init();
}

int Vor_ParticleManager::Ext_AddEmitterFromParams(eEMITTERTYPE type, const POINTEMITTERPARAMS& params,
                                                  const D3DXMATRIX* matrix)
{
    if (!IsValid(type))
        return kNoSuchEmitterType;
    if (!initialized)
        Init();
    PointEmitter emitter(params, this);
    emitter.params.matrix = matrix;
    return AddEmitter(type, emitter);
}

int Vor_ParticleManager::AddEmitter(eEMITTERTYPE type, const PointEmitter& emitter)
{
    auto& [emitters, buffer] = emittersData[type];
    if (emitters.TryAdd(emitter) || !buffer.autoResize)
        return kEmitterAdded;
    if (!buffer.CanGrow())
        return kEmittersFull;
    if (Ext_EmittersResizeBuffer(type, buffer.GrownSize()) != EPM_OK)
        return kEmittersCannotGrow;
    buffer.countdown = buffer.interval;
    return emitters.TryAdd(emitter) ? kEmitterAdded : kNoRoomAfterGrowing;
}

int Vor_ParticleManager::Ext_GetEmitterParams(eEMITTERTYPE type, int index, POINTEMITTERPARAMS& out,
                                              const D3DXMATRIX* matrix) const
{
    if (index < 0)
        return kNegativeIndex;
    if (!IsValid(type))
        return kNoSuchEmitterType;
    const std::span emitters = emittersData[type].emitters.Slots();
    if (index >= std::ssize(emitters))
        return kBeyondLastEmitter;
    if (!emitters[index].IsAlive())
        return kEmitterDead;
    if (emitters[index].params.matrix != matrix)
        return kOtherMatrix;
    out = emitters[index].params;
    return kEmitterCopied;
}

void Vor_ParticleManager::Ext_EmittersUpdateStatic(float dt)
{
    unsigned alive = 0;
    for (PointEmitter& emitter : emittersData[ET_STATIC].emitters.EditSlots()) {
        if (emitter.IsAlive()) {
            ++alive;
            emitter.Update(dt, nullptr);
        }
    }
    emittersData[ET_STATIC].buffer.RecordAlive(alive);
}

void Vor_ParticleManager::Ext_EmittersUpdateDynamic(float dt, const D3DXMATRIX* matrix)
{
    for (PointEmitter& emitter : emittersData[ET_DYNAMIC].emitters.EditSlots())
        if (emitter.params.matrix == matrix)
            emitter.Update(dt, matrix);
}

template <class Predicate>
void Vor_ParticleManager::FadeOutEmitters(eEMITTERTYPE type, float fadeOutFactor, Predicate matches)
{
    if (!IsValid(type))
        return;
    for (PointEmitter& emitter : emittersData[type].emitters.EditSlots())
        if (emitter.IsAlive() && matches(emitter.params))
            emitter.StartFadeOut(fadeOutFactor);
}

void Vor_ParticleManager::Ext_EmittersRemoveByID(eEMITTERTYPE type, int id, float fadeOutFactor)
{
    FadeOutEmitters(type, fadeOutFactor,
                    [id](const POINTEMITTERPARAMS& emitter) { return id == kEveryEmitter || emitter.customId == id; });
}

void Vor_ParticleManager::Ext_EmittersRemoveBySphere(eEMITTERTYPE type, D3DXVECTOR3 centre, float radius,
                                                     float fadeOutFactor)
{
    FadeOutEmitters(type, fadeOutFactor,
                    [&](const POINTEMITTERPARAMS& emitter) { return Length(emitter.position - centre) < radius; });
}

int Vor_ParticleManager::Ext_EmittersResizeBuffer(eEMITTERTYPE type, unsigned n)
{
    if (n == 0 || !IsValid(type))
        return kBadResize;
    EMITTERSDATA& data = emittersData[type];
    if (!TryAllocating([&] { data.emitters.Resize(n); }))
        return EPM_OUTOFMEMORY;
    data.buffer.size = n;
    return EPM_OK;
}

void Vor_ParticleManager::Ext_EmittersSetDBMP(eEMITTERTYPE type, unsigned max, unsigned min, unsigned grow,
                                              unsigned shrink, float interval)
{
    if (IsValid(type))
        emittersData[type].buffer.Set(max, min, grow, shrink, interval);
}

void Vor_ParticleManager::Ext_EmittersGetDBMP(eEMITTERTYPE type, int& max, int& min, int& grow, int& shrink,
                                              float& interval, int& size, int& maxDetected) const
{
    if (IsValid(type))
        emittersData[type].buffer.Get(max, min, grow, shrink, interval, size, maxDetected);
}

void Vor_ParticleManager::Ext_EmittersDummiesRender(ePARTICLETYPE type)
{
    if (!IsValid(type) || !device)
        return;
    CDebugPrimitivesContainer* container = CDebugRenderer::Instance().AtContainer(0, 1);
    if (!container)
        return;
    const DebugColor colour(AtPatriclesData(type)->dummyColour, 1.0f);
    for (const EMITTERSDATA& data : emittersData)
        for (const PointEmitter& emitter : data.emitters.Slots())
            if (emitter.IsAlive() && emitter.params.particleType == type)
                container->AddSphere(emitter.params.position, DummyRadius(emitter.params), colour, kIdentityMatrix);
}

void Vor_ParticleManager::Ext_EmittersDummiesSetColor(const D3DXVECTOR3 colours[6], const bool restoreDefault[6])
{
    for (const ePARTICLETYPE type : kParticleTypes) {
        if (restoreDefault[type])
            AtPatriclesData(type)->dummyColour = kDefaultDummyColours[type];
        else if (colours[type].x >= 0.0f)
            AtPatriclesData(type)->dummyColour = colours[type];
    }
}

#include "particles/manager/NormalParticles.h"

#include "debugwriter/Report.h"
#include "framework/Format.h"
#include "host/OutOfMemory.h"
#include "particles/Random.h"

namespace {

constexpr unsigned kInitialSlots = 500;

int Fail(const char* line, int result)
{
    ReportFailure(line);
    return result;
}

bool Renew(std::unique_ptr<EnvelopeSampler>& sampler)
{
    return TryAllocating([&] { sampler = std::make_unique<EnvelopeSampler>(); });
}

/// Resolves the shorthands of a water request.
void CompleteWater(ADDPARTICLE_INPUT& water)
{
    if (water.typeParam2 > 0.0f)
        water.lifeTime = 0.0f;
    else if (water.typeParam2 < 0.0f)
        water.lifeTime = -water.typeParam2;

    if (water.typeParam0 <= 0.0f) {
        water.typeParam0 = water.size;
        water.size = 0.0f;
    }
}

NORMALPARTICLE Newborn(const ADDPARTICLE_INPUT& request)
{
    return {.position = request.position,
            .velocity = request.velocity,
            .size = request.size,
            .inverseLife = request.lifeTime > 0.0f ? 1.0f / request.lifeTime : 0.0f,
            .rotation = request.rotation,
            .rotationSpeed = request.rotationSpeed,
            .colour = request.colour,
            .typeParam0 = request.typeParam0,
            .typeParam1 = request.typeParam1,
            .typeParam2 = request.typeParam2,
            .opacity = std::min(request.opacity, 1.0f),
            .collides = request.collides,
            .currentSize = request.type == PT_WATER ? request.size : 0.0f,
            .previousPosition = request.position,
            .waterUnits = request.waterUnits};
}

/// Buffers that were created together should not all shrink in the same frame.
void RestartCountdown(BufferManagement& buffer)
{
    buffer.countdown = buffer.interval + buffer.interval * RandFloat(-0.1f, 0.1f);
}

} // namespace

int EPM_NormalParticles::Init()
{
    Report("EPM_NormalParticles::Init()...");
    for (const ePARTICLETYPE type : kParticleTypes) {
        PARTICLESDATA& data = particlesData[type];
        if (const int result = ParticlesResizeBuffer(type, kInitialSlots))
            return Fail("EPM_NormalParticles::Init().ParticlesResizeBufferFailed", result);
        data.dummyColour = kDefaultDummyColours[type];
        if (!Renew(data.EnvBehaviorAlpha))
            return Fail("EPM_NormalParticles::Init().OutOfMemory.EnvBehaviorAlpha", EPM_OUTOFMEMORY);
        if (!Renew(data.EnvBehaviorSize))
            return Fail("EPM_NormalParticles::Init().OutOfMemory.EnvBehaviorSize", EPM_OUTOFMEMORY);
    }
    Report("EPM_NormalParticles::Init().BuffersResized");
    Report("EPM_NormalParticles::Init().EnvelopeSamplersCreated");
    initialized = 1;
    Report("EPM_NormalParticles::Init().OK");
    return EPM_OK;
}

void EPM_NormalParticles::ReleaseBuffers()
{
    for (PARTICLESDATA& data : particlesData) {
        data.particles.Release();
        data.EnvBehaviorAlpha.reset();
        data.EnvBehaviorSize.reset();
        data.sort = {};
    }
    initialized = 0;
}

int EPM_NormalParticles::AddParticle(ADDPARTICLE_INPUT& request)
{
    if (!initialized && Init() != EPM_OK)
        return EPM_UNAVAILABLE;
    const ePARTICLETYPE type = request.type;
    if (!IsValid(type))
        return EPM_INVALIDINPUT;
    if (!LivesUntilHit(type) && !(request.lifeTime > 0.0f && request.size > 0.0f))
        return EPM_INVALIDINPUT;
    if (type == PT_WATER)
        CompleteWater(request);

    PARTICLESDATA& data = particlesData[type];
    const NORMALPARTICLE particle = Newborn(request);
    if (data.particles.TryAdd(particle) || !data.buffer.autoResize)
        return EPM_OK;
    if (const int result = Grow(type, "EPM_NormalParticles::AddParticle().ParticlesResizeBufferFailed"))
        return result;
    data.buffer.countdown = RandomSpread(data.buffer.interval, 0.2f * data.buffer.interval);
    data.particles.TryAdd(particle);
    return EPM_OK;
}

int EPM_NormalParticles::WaterIntoSplash(unsigned index)
{
    return IntoSplash(PT_WATER, index, "EPM_NormalParticles::WaterIntoSplash().ParticlesResizeBufferFailed");
}

int EPM_NormalParticles::RainIntoSplash(unsigned index)
{
    return IntoSplash(PT_RAIN, index, "EPM_NormalParticles::RainIntoSplash().ParticlesResizeBufferFailed");
}

int EPM_NormalParticles::IntoSplash(ePARTICLETYPE type, unsigned index, const char* failure)
{
    const std::span sources = particlesData[type].particles.EditSlots();
    if (index >= sources.size())
        return EPM_INVALIDINPUT;

    PARTICLESDATA& splashes = particlesData[PT_SPLASH];
    if (!splashes.particles.TryAdd(sources[index])) {
        if (!splashes.buffer.autoResize)
            return EPM_OK;
        if (const int result = Grow(PT_SPLASH, failure))
            return result;
        splashes.particles.TryAdd(sources[index]);
        RestartCountdown(splashes.buffer);
    }
    sources[index].Kill();
    return EPM_OK;
}

int EPM_NormalParticles::Grow(ePARTICLETYPE type, const char* failure)
{
    const BufferManagement& buffer = particlesData[type].buffer;
    if (!buffer.CanGrow())
        return EPM_UNAVAILABLE;
    const int result = ParticlesResizeBuffer(type, buffer.GrownSize());
    return result == EPM_OK ? result : Fail(failure, result);
}

int EPM_NormalParticles::TestShrinking(ePARTICLETYPE type, float dt)
{
    PARTICLESDATA& data = particlesData[type];
    BufferManagement& buffer = data.buffer;
    buffer.countdown -= dt;
    if (buffer.countdown >= 0.0f)
        return EPM_OK;

    Report(FormatToBuffer("EPM_NP::BufferResizeTest.%s", kParticleNames[type]));
    if (buffer.size != buffer.min && buffer.maxDetected <= buffer.ShrunkSize()) {
        if (const int result = ParticlesResizeBuffer(type, buffer.ShrunkSize()))
            return Fail("EPM_NormalParticles::Ext_ParticlesUpdate().ParticlesResizeBufferFailed", result);
        data.particles.ResetHint();
    }
    buffer.maxDetected = 0;
    RestartCountdown(buffer);
    return EPM_OK;
}

int EPM_NormalParticles::ParticlesResizeBuffer(ePARTICLETYPE type, unsigned n)
{
    Report("EPM:NP::ParticlesResizeBuffer()...");
    if (!IsValid(type))
        return Fail(FormatToBuffer("EPM:NP::ParticlesResizeBuffer().InvalidType[%d]", type), EPM_INVALIDINPUT);
    if (n == 0)
        return Fail(FormatToBuffer("EPM:NP:NPalParticles::ParticlesResizeBuffer().InvalidNewSize[%d]", n),
                    EPM_INVALIDINPUT);
    PARTICLESDATA& data = particlesData[type];
    Report(FormatToBuffer("EPM::NP::ParticlesResizeBuffer().%s.[%d->%d]", kParticleNames[type], data.buffer.size, n));
    if (data.buffer.size == 0)
        return EPM_UNAVAILABLE;

    SORTDATA sort{.lastStage = data.sort.lastStage, .lists = {}};
    unsigned copied = 0;
    const bool allocated = TryAllocating([&] {
        for (auto& list : sort.lists)
            list = std::make_unique_for_overwrite<const NORMALPARTICLE*[]>(n);
        copied = data.particles.Resize(n); // last, so that a failure leaves everything as it was
    });
    if (!allocated)
        return Fail("EPM:NP::ParticlesResizeBuffer().OutOfMemory", EPM_OUTOFMEMORY);

    data.sort = std::move(sort);
    data.buffer.size = n;
    Report(FormatToBuffer("EPM:NP::ParticlesResizeBuffer().Copied[%d]", copied));
    Report("EPM:NP::ParticlesResizeBuffer().OK");
    return EPM_OK;
}

void EPM_NormalParticles::Ext_ParticlesKill(unsigned type)
{
    for (NORMALPARTICLE& particle : particlesData[type].particles.EditSlots())
        particle.Kill();
}

void EPM_NormalParticles::Ext_ParticlesSetDBMP(ePARTICLETYPE type, unsigned max, unsigned min, unsigned grow,
                                               unsigned shrink, float interval)
{
    particlesData[type].buffer.Set(max, min, grow, shrink, interval);
}

void EPM_NormalParticles::Ext_ParticlesGetDBMP(ePARTICLETYPE type, int& max, int& min, int& grow, int& shrink,
                                               float& interval, int& size, int& maxDetected, int& alive) const
{
    const BufferManagement& buffer = particlesData[type].buffer;
    buffer.Get(max, min, grow, shrink, interval, size, maxDetected);
    alive = static_cast<int>(buffer.alive);
}

int EPM_NormalParticles::Ext_EnvelopeSamplerCreate(EnvelopeSampler* sampler, float min, float max, float step)
{
    return sampler->Create(min, max, step);
}

int EPM_NormalParticles::Ext_EnvelopeSamplerSetSample(EnvelopeSampler* sampler, unsigned i, float value)
{
    return sampler->SetSample(i, value);
}

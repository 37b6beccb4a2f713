/*
 * Takes the manager through its states. `Init` builds the buffers and then restores the device
 * objects, a lost device clears only `restored`, and `ReleaseBuffers` clears only `initialized`.
 * `Prepare` reads both flags and makes up for whichever is missing, so it can be called again and
 * again until it returns true.
 */
#include "particles/manager/ParticleManager.h"

#include "debugwriter/Report.h"
#include "framework/Plugin.h"

namespace {

constexpr unsigned kInitialRingSize = 2000;

} // namespace

Vor_ParticleManager::Vor_ParticleManager()
{
    SetChannelName(kId.name);
}

Vor_ParticleManager::~Vor_ParticleManager() = default;

void Vor_ParticleManager::CallChannel()
{
    if (auto* first = FindChannel<Vor_ParticleManager>(host); first && first != this)
        first->Prepare();
}

void Vor_ParticleManager::DoDependencyInit(Hx4_List* dependencies)
{
    AddChannelGuidDepend(kId.guid, dependencies);
}

void Vor_ParticleManager::InvalidateDeviceObjects()
{
    Report("Vor_ParticleManager::InvalidateDeviceObjects()");
    EPM_NormalParticles::OnDeviceLost();
    EPM_SimpleParticles::OnDeviceLost();
    EPM_Effect::OnDeviceLost();
    restored = 0;
}

int Vor_ParticleManager::Init()
{
    ReleaseBuffers();
    // The chain stops at the first step that fails. Restoring comes last, so a missing device
    // fails the whole initialisation, and the next `Prepare` begins again with released buffers.
    initialized = EPM_NormalParticles::Init() == EPM_OK &&
                  EPM_SimpleParticles::CreateDefaultBuffers(kInitialRingSize) == EPM_OK &&
                  CreateDefaultBuffers() == EPM_OK && RestoreObjects() == EPM_OK;
    return initialized ? EPM_OK : EPM_UNAVAILABLE;
}

int Vor_ParticleManager::RestoreObjects()
{
    Report("Vor_ParticleManager::RestoreObjects()...");
    // Cleared before the attempt, so that an early return below leaves the manager unrestored.
    restored = 0;
    deviceChannel = FindChannel<DeviceChannel>(host);
    device = deviceChannel ? deviceChannel->GetDevice() : nullptr;
    if (!device)
        return EPM_NODEVICE;
    if (FAILED(EPM_NormalParticles::OnRestore(device)) || FAILED(EPM_SimpleParticles::OnRestore(device)) ||
        FAILED(EPM_Effect::OnRestore(device)))
        return EPM_UNAVAILABLE;
    restored = 1;
    Report("Vor_ParticleManager::RestoreObjects().OK");
    return EPM_OK;
}

bool Vor_ParticleManager::Prepare()
{
    // Read before the step below, so a call that initialises or restores returns false even if it
    // succeeds.
    const bool ready = initialized && restored;
    if (!initialized)
        Init();
    else if (!restored)
        RestoreObjects();
    return ready;
}

void Vor_ParticleManager::ReleaseBuffers()
{
    EPM_NormalParticles::ReleaseBuffers();
    for (EMITTERSDATA& data : emittersData)
        data.emitters.Release();
    initialized = 0;
}

void Vor_ParticleManager::Deinitialize()
{
    initialized = restored = 0;
    deviceChannel = nullptr;
    device = nullptr;
}

DEFINE_PLUGIN(Vor_ParticleManager, .category = 9)

/*
 * Two fixtures put a particle manager into a test project, the second adding a window device and
 * helpers that run command channels. Tests spawn through the manager, step it, and then read its
 * slots or a command's float result. A small fire model answers the manager's trigger calls and
 * stays registered for as long as it lives.
 */
#pragma once

#include "demo/Shapes.h"
#include "host/engine/MeshCollisionObject.h"
#include "particles/command/ParticleCommand.h"
#include "particles/manager/ParticleManager.h"
#include "particles/type/TypeSelector.h"
#include "tests/support/Draws.h"
#include "tests/support/Frame.h"
#include "tests/support/LinkSummary.h"
#include "tests/support/QuickLog.h"
#include "tests/support/SceneTest.h"
#include "tests/support/TextFile.h"

/// A project with a particle manager that has its buffers, but no device.
class ParticleTest : public SceneTest<> {
protected:
    using V = D3DXVECTOR3;

    ParticleTest()
    {
        // The qualified name runs just this base's part, which works without a device; the device
        // fixture calls the manager's own Init afterwards.
        manager.EPM_NormalParticles::Init();
        TakeQuickLog();
        TakeErrorLog();
    }

    PARTICLESDATA& Data(ePARTICLETYPE type) { return *manager.AtPatriclesData(type); }
    NORMALPARTICLE& Slot(ePARTICLETYPE type, unsigned i = 0) { return Data(type).particles.EditSlots()[i]; }
    int Spawn(ADDPARTICLE_INPUT request) { return manager.AddParticle(request); }

    /// Their x counts up from 0, to tell them apart.
    void Fill(ePARTICLETYPE type, unsigned count)
    {
        // ASSERT leaves this helper but not the test that called it, so after a failed spawn the
        // test goes on with fewer particles.
        for (unsigned i = 0; i < count; ++i)
            ASSERT_EQ(Spawn({.type = type, .position = {static_cast<float>(i), 0, 0}, .size = 1, .lifeTime = 100}), 0);
    }

    std::vector<NORMALPARTICLE> Living(ePARTICLETYPE type)
    {
        std::vector<NORMALPARTICLE> living;
        std::ranges::copy_if(Data(type).particles.Slots(), std::back_inserter(living), &NORMALPARTICLE::IsAlive);
        return living;
    }

    /// Updates one type, with collisions.
    int Update(ePARTICLETYPE type, float dt, const V& force = kZeroVector)
    {
        // Indexed by type, so a type's value must be below 6; the other five stay 0 and are left
        // out of the update.
        int chosen[6] = {};
        chosen[type] = 1;
        return manager.Ext_ParticlesUpdate(dt, force, chosen, chosen);
    }

    /// A wide slab whose top is at that height.
    MeshCollisionObject& Floor(float top = 0)
    {
        auto& floor = Add<MeshCollisionObject>();
        floor.SetMesh(MakeBox({-100, top - 100, -100}, {100, top, 100}));
        return floor;
    }

    Vor_ParticleManager& manager = Add<Vor_ParticleManager>();
};

/// The same with a 640 x 480 device, and the manager ready for commands.
class ParticleDeviceTest : public ParticleTest {
protected:
    ParticleDeviceTest()
    {
        // The device members below are initialised before this body runs, so the window is already
        // open here.
        manager.Init();
        // The stamp is static: without this a test would start at the time an earlier one had
        // reached.
        EPM_SimpleParticles::SetCurrStamp(0);
        TakeQuickLog();
    }

    CommandChannel& Make(const std::string& mode, const std::vector<LinkValue>& values = {})
    {
        return Command<Vor_ParticleManagerCommand>(mode.c_str(), values);
    }

    static constexpr float kUnchanged = -77;

    /// Evaluates a new command, and returns its result.
    float Run(const std::string& mode, const std::vector<LinkValue>& values = {})
    {
        CommandChannel& command = Make(mode, values);
        // A command that writes no result leaves -77 behind, which a test can tell from a code
        // such as 0 or 4.
        command.SetFloat(kUnchanged);
        command.CallChannel();
        return command.GetFloat();
    }

    Hx4_Channel* Type(const char* name) { return &Command<Vor_ParticleType>(name); }

    WindowDevice& deviceChannel = OpenDevice(640, 480);
    IDirect3DDevice9* device = deviceChannel.GetDevice();
};

/// As much of a fire data model as the particle manager sees.
struct StubFire : TriggerTarget {
    StubFire(Vor_ParticleManager& registry, Vor_DX8_CollisionObject& shape, const D3DXVECTOR3& origin, int dynamic = 0)
        : manager(registry), registration(manager.RegisterFDM(this, &shape, dynamic))
    {
        D3DXMatrixTranslation(&matrix, origin.x, origin.y, origin.z);
        recent.fill(matrix);
    }

    // The registry keeps this address and is shared between managers, so the entry has to go
    // before the object does.
    ~StubFire() override { manager.UnregisterFDM(this); }

    // The code decides what data points to: 0 delivers a hit, and the others are questions
    // answered through the pointer.
    void CE_ExecuteTrigger(unsigned code, void* data) override
    {
        switch (code) {
        case 0:
            return hits.push_back(*static_cast<WATERHIT*>(data));
        case 1:
        case 2:
            *static_cast<CSimpleParticlesBuffer**>(data) = code == 1 ? &flames : &smoke;
            break;
        case 3:
            *static_cast<D3DXMATRIX*>(data) = matrix;
            break;
        case 4:
            // Writes 50 matrices, so the asker must bring room for that many.
            std::ranges::copy(recent, static_cast<D3DXMATRIX*>(data));
            break;
        default:
            *static_cast<float*>(data) = 0.025f;
        }
    }

    Vor_ParticleManager& manager;
    int registration;
    D3DXMATRIX matrix;
    std::array<D3DXMATRIX, 50> recent;
    CSimpleParticlesBuffer flames, smoke;
    std::vector<WATERHIT> hits;
};

#pragma once

#include "demo/Shapes.h"
#include "gridcommand/GridCommand.h"
#include "gridmodel/GridModel.h"
#include "host/Ocean.h"
#include "host/engine/MeshCollisionObject.h"
#include "particles/manager/ParticleManager.h"
#include "tests/support/Draws.h"
#include "tests/support/FixedRand.h"
#include "tests/support/LinkSummary.h"
#include "tests/support/QuickLog.h"
#include "tests/support/SceneTest.h"

/// A vessel at the origin that heads along z, on a flat sea at height 0. A frame is an eighth of a second.
class VesselTest : public SceneTest<> {
protected:
    using V = D3DXVECTOR3;
    using Model = Vor_ObjectSurfaceGridModel;
    using Particles = std::vector<NORMALPARTICLE>;

    static constexpr const char* kLibrary = "Vor_ObjectSurfaceGridModel.dll";
    static constexpr float kUnchanged = -77;

    VesselTest()
    {
        manager.EPM_NormalParticles::Init();
        Wire(ocean, {&seaLevel});
        Launch();
    }

    /// Replaces the model by a new one.
    void Launch()
    {
        if (model)
            GetProject().Destroy(*model);
        model = &Add<Model>();
        pose.SetMatrix(kIdentityMatrix);
        seaLevel.SetFloat(0);
        SetThrust(0, 0);
        velocity = kZeroVector;
        Wire(*model, {&frameTime, &pose, &thrust1, &thrust2});
    }

    /// A new model of that vessel, whose thrusts follow their links at once.
    void Launch(const char* code)
    {
        Launch();
        Run("Set Object GUID", {code, 0, 0});
    }

    void SetThrust(float first, float second)
    {
        thrust1.SetFloat(first);
        thrust2.SetFloat(second);
    }

    CommandChannel& Make(const char* mode, std::vector<LinkValue> values = {})
    {
        values.insert(values.begin(), model);
        return Command<Vor_ObjectSurfaceGridModelCommand>(mode, values);
    }

    /// Evaluates a new command on the model, and returns its result.
    float Run(const char* mode, const std::vector<LinkValue>& values = {})
    {
        CommandChannel& command = Make(mode, values);
        command.SetFloat(kUnchanged);
        command.CallChannel();
        return command.GetFloat();
    }

    /// Adds a grid of one point, at which water climbs straight up.
    Model::GRIDVERTEX& AddPoint(const V& position, const V& normal = {0, 0, 1})
    {
        Run("Add Vertex To Temp", {position, normal});
        Run("Add Grid From Temp", {kIdentityMatrix, 0, 0, 0, 0, 0});
        Model::GRIDVERTEX& point = model->AtGridData(model->GetGrids() - 1)->current.at(0);
        point.upGradient = {0, 1, 0};
        return point;
    }

    /// Each frame starts without particles.
    void Sail(int frames = 1)
    {
        while (frames-- > 0) {
            for (const ePARTICLETYPE type : kParticleTypes) {
                manager.Ext_ParticlesKill(type);
                manager.AtPatriclesData(type)->particles.ResetHint();
            }
            D3DXMATRIX moved = pose.GetMatrix();
            for (int axis = 0; axis < 3; ++axis)
                moved(3, axis) += velocity[axis] * 0.125f;
            pose.SetMatrix(moved);
            ocean.CallChannel();
            model->CallChannel();
        }
    }

    /// Sails until the suspension is over and the velocity is known.
    void GetUnderWay(float speed)
    {
        velocity = {0, 0, speed};
        Sail(52);
    }

    /// The last frame's particles in their order, with positions relative to the vessel.
    Particles Made(ePARTICLETYPE type)
    {
        Particles made;
        for (NORMALPARTICLE particle : manager.AtPatriclesData(type)->particles.Slots()) {
            particle.position -= Row(pose.GetMatrix(), 3);
            if (particle.IsAlive())
                made.push_back(particle);
        }
        return made;
    }

    /// Those of the next frame that makes any, within two seconds.
    Particles Await(ePARTICLETYPE type)
    {
        for (int frame = 0; frame < 16; ++frame)
            if (Sail(); !Made(type).empty())
                break;
        return Made(type);
    }

    Model::PARAMS& Params() { return *model->AtParams(); }

    Vor_ParticleManager& manager = Add<Vor_ParticleManager>();
    Vor_OceanStateCommand& ocean = Add<Vor_OceanStateCommand>();
    Vor_FloatChannel &frameTime = Float(0.125f), &seaLevel = Float(), &thrust1 = Float(), &thrust2 = Float();
    Vor_MatrixChannel& pose = Matrix(kIdentityMatrix);
    Model* model = nullptr;
    V velocity;
};

/// What a recipe decides about a particle.
struct Look {
    float size, startSize;
    D3DXVECTOR3 position, velocity;
    float life, opacity;
};

inline void ExpectLook(const NORMALPARTICLE& particle, const Look& expected)
{
    const auto numbers = [](const Look& l) {
        return std::array{l.size,       l.startSize,  l.position.x, l.position.y, l.position.z,
                          l.velocity.x, l.velocity.y, l.velocity.z, l.life,       l.opacity};
    };
    const NORMALPARTICLE& p = particle;
    EXPECT_THAT(numbers({p.size, p.typeParam1, p.position, p.velocity, 1 / p.inverseLife, p.opacity}),
                testing::Pointwise(testing::FloatNear(2e-4f), numbers(expected)));
    EXPECT_EQ(p.collides, 0);
}

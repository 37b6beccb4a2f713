/*
 * Measures how the cost of fire models grows with their size, by doing the same work on a block of
 * 16,000 spheres and on one of 2,000. Each benchmark builds its own Yard, which holds the rigs and
 * both blocks, and then deletes, overlaps, extinguishes or steps them. Cost in proportion to the
 * spheres gives a ratio near 8 and quadratic cost one near 64, so the limit of 16 leaves room for
 * noise but not for the latter.
 */
#include "bench/Benchmark.h"
#include "demo/Shapes.h"
#include "demo/rigs/FireRig.h"
#include "fire/manager/FireManager.h"
#include "fire/model/FireDataModel.h"

#include <chrono>
#include <stdexcept>

namespace {

constexpr float kFrame = 0.25f; // seconds

/// A wooden block of 10 x 10 x 20 spheres times `scale` along each edge, with a vertex in every sphere.
class Block {
public:
    Block(FireRig& fire, int scale, float shift = 0.0f)
        : fire(fire), built(fire.AddObject(MakeSheets(scale), Turned(shift * 20.0f * static_cast<float>(scale)), 0.5f))
    {
        // The benchmarks' names and limits rest on these counts: 2,000 spheres at scale 1, and
        // 2,000 * 8 = 16,000 at scale 2.
        if (model.GetSpheres() != 2000u * scale * scale * scale)
            throw std::runtime_error("the block has " + std::to_string(model.GetSpheres()) + " spheres");
    }

    void Set(eHEATSPHERESTATE state)
    {
        const float fuel = 100.0f, temperature = state == HSS_ONFIRE ? 900.0f : 20.0f;
        model.Ext_ModelSetState(&state, &fuel, &temperature, nullptr);
    }

    void Step(float dt = kFrame) { model.Ext_ModelUpdate(dt, fire.manager.AtRoomParams(0), nullptr); }

private:
    /// One sheet through each layer of spheres, so that they fill the block.
    static TriangleMesh MakeSheets(int scale)
    {
        const int side = 10 * scale, layers = 20 * scale;
        TriangleMesh mesh;
        for (int z = 0; z < layers; ++z)
            for (int y = 0; y < side; ++y)
                for (int x = 0; x < side; ++x)
                    mesh.positions.emplace_back(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
        for (int z = 0; z < layers; ++z) {
            // The sheet's four corners, of which two triangles are made. At scale 1, layer 1
            // starts at vertex 100, so a, b, c and d are 100, 109, 199 and 190.
            const std::uint32_t a = z * side * side, b = a + side - 1, d = a + side * (side - 1), c = d + side - 1;
            mesh.faces.insert(mesh.faces.end(), {{a, b, c}, {a, c, d}});
        }
        return mesh;
    }

    /// Askew to the world's axes, and moved along its own length.
    static D3DXMATRIX Turned(float along)
    {
        D3DXMATRIX turn;
        return At({0.3f, 0.3f, along}) * *D3DXMatrixRotationYawPitchRoll(&turn, 0.7f, 0.5f, 0.3f);
    }

    FireRig& fire;
    Burnable built;

public:
    // Declared after `built`, because members are initialised in order of declaration and this one
    // refers into it.
    Vor_FP_FireDataModel& model = built.model;
};

// The order of the members matters: the fire rig takes the particle rig, and the blocks take the
// fire rig.
struct Yard : Scene {
    WindowDevice& device = OpenDevice(64, 64);
    ParticleRig particles{*this};
    FireRig fire{*this, particles};
    Block large{fire, 2}, small{fire, 1};

    template <class Work>
    Costs CompareBlocks(Work work)
    {
        return Compare([&] { work(large); }, [&] { work(small); });
    }
};

/// A deletion cannot be repeated for long, so this takes the best of a few single ones.
double SecondsToDelete(Vor_FP_FireDataModel& model)
{
    const auto start = std::chrono::steady_clock::now();
    model.Ext_ModelChangesAddChangeToApply({.type = FDMC_SPHDELETE, .sphereIndex = 100.0f});
    model.Ext_ModelChangesApply(1);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

const Benchmark kDeleting("fire: deleting one of 16,000 spheres against 2,000", 16.0, [] {
    Yard yard;
    Costs best{1e9, 1e9};
    // The rounds share one yard, so each deletion meets the models as the earlier rounds left
    // them.
    for (int round = 0; round < 31; ++round)
        best = {std::min(best.measured, SecondsToDelete(yard.large.model)),
                std::min(best.reference, SecondsToDelete(yard.small.model))};
    return best;
});

const Benchmark kInteracting("fire: two models that overlap by half, likewise", 16.0, [] {
    Yard yard;
    // A shift of 0.5 moves the large block by 20 of its 40 layers and the small one by 10 of its
    // 20.
    Block large(yard.fire, 2, 0.5f), small(yard.fire, 1, 0.5f);
    large.Set(HSS_ONFIRE);
    small.Set(HSS_ONFIRE);
    return Compare([&] { yard.large.model.Ext_ModelInteract(&large.model, 0.001f); },
                   [&] { yard.small.model.Ext_ModelInteract(&small.model, 0.001f); });
});

const Benchmark kGoingOut("fire: all of a model catches fire and goes out, likewise", 16.0, [] {
    return Yard().CompareBlocks([](Block& block) {
        block.Set(HSS_ONFIRE);
        block.Set(HSS_NEUTRAL);
        // However many steps the fire takes to go out, they all count towards the run's cost.
        while (block.model.AtParams()->burningCount > 0)
            block.Step();
    });
});

const Benchmark kStepping("fire: one step of a burning model, likewise", 16.0, [] {
    return Yard().CompareBlocks([](Block& block) {
        // Lighting the block again in each run resets fuel and temperature, so later runs do not
        // step a model that has burnt down.
        block.Set(HSS_ONFIRE);
        block.Step(0.02f);
    });
});

} // namespace

/*
 * Times how a vessel's grid points are sampled against the ocean. A Sea sets the waves once, and
 * each Tug then builds its grid and sails a little further with every timed call. One benchmark
 * compares the cost per point at two grid sizes, the other holds the whole call against a loop
 * that only looks up heights.
 */
#include "bench/Benchmark.h"
#include "demo/Scene.h"
#include "gridmodel/GridModel.h"
#include "host/Ocean.h"
#include "particles/manager/ParticleManager.h"

#include <stdexcept>

namespace {

/// A tug under way over waves, with one grid whose points all stay above its band.
struct Tug {
    Tug(Scene& scene, int points) : model(scene.Add<Vor_ObjectSurfaceGridModel>()), pose(scene.Matrix(kIdentityMatrix))
    {
        scene.Wire(model, {0.2f, &pose, 0, 0});
        model.SetObjectGUID("60TB", 1, 1);
        for (int i = 0; i < points; ++i)
            model.Ext_AddVertexToTemp({RandomCoordinate(), 5, RandomCoordinate()}, {0, 0, 1}, 0);
        model.Ext_AddGridFromTemp(kIdentityMatrix, 0, 0, 0, 0, 0, 0);
        // Sailing 40 frames first lets the check below tell whether heights are really computed; a
        // grid that is skipped would look very fast.
        for (int frame = 0; frame < 40; ++frame)
            Sail();
        if (Points().back().heightAboveWater < 1)
            throw std::runtime_error("the tug's grid is not being sampled");
    }

    static float RandomCoordinate() { return Vor_ObjectSurfaceGridModel::RandFloat(-20, 20); }

    void Sail()
    {
        // Moves the tug along z by 0.01, so that no two calls see the same pose.
        matrix._43 += 0.01f;
        pose.SetMatrix(matrix);
        model.CallChannel();
    }

    const std::vector<Vor_ObjectSurfaceGridModel::GRIDVERTEX>& Points() { return model.AtGridData(0)->current; }

    Vor_ObjectSurfaceGridModel& model;
    Vor_MatrixChannel& pose;
    D3DXMATRIX matrix = kIdentityMatrix;
};

struct Sea : Scene {
    Sea()
    {
        Add<Vor_ParticleManager>();
        auto& ocean = Add<Vor_OceanStateCommand>();
        Wire(ocean, {0, 1.5f, 7});
        ocean.CallChannel();
    }
};

const Benchmark kScaling("vessel: a sampled point among 10,000 against among 500", 1.5, [] {
    Sea sea;
    Tug large(sea, 10000), small(sea, 500);
    const Costs costs = Compare([&] { large.Sail(); }, [&] { small.Sail(); });
    // Costs per call become costs per point. Any fixed cost of a call weighs 20 times as much on a
    // point of the small grid.
    return Costs{costs.measured / 10000, costs.reference / 500};
});

const Benchmark kSampling("vessel: sampling 10,000 points against a bare loop", 2.0, [] {
    Sea sea;
    Tug tug(sea, 10000);
    // Copied before the timing, so the bare loop reads tightly packed positions.
    std::vector<D3DXVECTOR3> positions;
    for (const auto& point : tug.Points())
        positions.push_back(point.position);
    return Compare([&] { tug.Sail(); },
                   [&] {
                       for (const D3DXVECTOR3& position : positions) {
                           const D3DXVECTOR3 world = TransformPoint(position, tug.matrix);
                           COceanStateData::GetHeight(world.x, world.z);
                       }
                   });
});

} // namespace

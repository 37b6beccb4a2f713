/*
 * Wires one boat's model into a scene and computes the pose in which a boat floats. The
 * constructor links the model to its channels, names the boat by its plan's code and adds three
 * grids that cast points on to the hull. Afloat reads the ocean's heights, so the ocean has to be
 * evaluated for the frame before it is called.
 */
#include "demo/rigs/VesselRig.h"

#include "demo/Shapes.h"
#include "gridcommand/GridCommand.h"
#include "gridmodel/GridModel.h"
#include "host/Ocean.h"
#include "host/engine/MeshCollisionObject.h"

namespace {

using Grid = Vor_ObjectSurfaceGridModelCommand;
using V = D3DXVECTOR3;

const V kUp(0, 1, 0);

} // namespace

BoatPlan BoatPlan::Tug()
{
    return {"60TB", Moved(MakeHull(29, 10, 6.5f), {0, -2.5f, 0}), 29, 10, -2.2f, 0.6f};
}

BoatPlan BoatPlan::Powerboat()
{
    return {"60PB", Moved(MakeHull(13, 3.4f, 1.8f), {0, 0.3f, 0}), 13, 3.4f, -0.1f, 0.3f};
}

VesselRig::VesselRig(Scene& scene, const BoatPlan& plan, Vor_FloatChannel& frameTime)
    : pose(scene.Matrix(kIdentityMatrix)), thrust(scene.Float(1.0f)),
      model(scene.Add(kIdOf<Vor_ObjectSurfaceGridModel>))
{
    scene.Wire(model, {&frameTime, &pose, &thrust, &thrust});
    scene.Once<Grid>("Set Object GUID", {&model, plan.code});

    // Points are cast on to the hull through a window that looks along its own z axis: at the bow, and at each side.
    auto& hull = scene.Add<MeshCollisionObject>();
    hull.SetMesh(plan.hull);
    const auto addGrid = [&](const V& view, float width, float spacing) {
        // One boat length back from the middle of the waterline, against the view. For the tug's
        // bow that is (0, -2.2, 29), looking towards -z.
        const V centre = plan.waterline * kUp - plan.length * view;
        scene.Once<Grid>("Add Grid", {&model, &hull, MatrixFromRows(Cross(kUp, view), kUp, view, centre), plan.length,
                                      width, /*height*/ 7 * plan.spacing, spacing, plan.spacing, /*seconds*/ 0.06f});
    };
    addGrid({0, 0, -1}, plan.beam, plan.spacing);
    addGrid({1, 0, 0}, plan.length, plan.length / 8);
    addGrid({-1, 0, 0}, plan.length, plan.length / 8);
}

D3DXMATRIX Afloat(const BoatPlan& plan, const V& place, const V& heading)
{
    const auto surface = [&](const V& offset) {
        const V point = place + offset;
        return V(point.x, COceanStateData::GetHeight(point.x, point.z), point.z);
    };
    // Only the course is taken from the heading, as the water sets the pitch. A vertical heading
    // would leave nothing to normalise.
    const V level = Normalized({heading.x, 0, heading.z});
    const V along = 0.4f * plan.length * level, across = plan.beam * Cross(kUp, level);
    const V bow = surface(along), stern = surface(-along);

    const V forward = Normalized(bow - stern);
    const V up = Normalized(Cross(forward, surface(across) - surface(-across)));
    // The centre counts twice: with the water at 1 under bow and stern and at 0 amidships, the
    // boat rides at 0.5.
    const V middle = (bow + stern + 2.0f * surface(kZeroVector)) / 4.0f;
    // Shifts the origin so that the waterline, and not the frame's zero, lies on the water. The
    // tug's origin comes to 2.2 above it.
    return MatrixFromRows(Cross(up, forward), up, forward, middle - plan.waterline * up);
}

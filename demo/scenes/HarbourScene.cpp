/*
 * Sets a tug and a powerboat side by side in rain. Both courses are plain functions of time; in
 * each frame Animate turns them into floating poses and moves the camera and the rain along with
 * the tug. The boat models are in the update list, which runs after Animate, so their spray starts
 * from the new poses.
 */
#include "demo/rigs/VesselRig.h"
#include "demo/scenes/Boats.h"
#include "demo/scenes/DemoScene.h"
#include "particles/command/ParticleCommand.h"
#include "particles/type/TypeSelector.h"

namespace {

using V = D3DXVECTOR3;

/// A tug holds its course through the rain, while a powerboat weaves along beside it.
class HarbourScene final : public DemoScene {
public:
    HarbourScene(int width, int height) : DemoScene(width, height, "harbour: spray, wash, funnel smoke and rain")
    {
        AddSea(1.3f);
        particles.force.SetVector({-4, -9.81f, -2});
        update += tug.model;
        update += powerboat.model;
        // clang-format off
        update += Command<Vor_ParticleManagerCommand>("particles :: emit :: rain", {
            30, &cloud, V(35, 1, 35), V(-3, -22, 0), V(1, 2, 1),
            1.3f, 30, 0.04f, 20,            // length and width, each with its spread
            0.3f, 0, V(0.85f, 0.9f, 0.95f)  // opacity; it does not collide; colour
        });
        // clang-format on
        Once<Vor_ParticleManagerCommand>("particles :: kill plane level :: set",
                                         {&Command<Vor_ParticleType>("rain"), -1});
        // Comes after all the wiring, whose messages it is to scroll away, and before the lines
        // that should stay.
        ClearLog();
        Say("tug 60TB: full ahead");
        Say("powerboat 60PB: full ahead");
    }

private:
    static V TugAt(float time) { return {0, 0, 7 * time}; }

    // An ellipse around a point that travels with the tug, one round in about 19 seconds. The boat
    // stays 18 to 24 to the tug's side, and between 30 behind and 18 ahead of it. At time 0 it is
    // about 18.1 to the side and level with it.
    static V PowerboatAt(float time)
    {
        const float turn = 0.33f * time - 3.4f;
        return TugAt(time) + V(21 + 3 * std::cos(turn), 0, 24 * std::sin(turn) - 6);
    }

    void Animate(float time) override
    {
        tug.pose.SetMatrix(Afloat(tugPlan, TugAt(time), {0, 0, 1}));
        // Heads for where it will be a second later, so that the bow follows the curve.
        powerboat.pose.SetMatrix(Afloat(powerboatPlan, PowerboatAt(time), PowerboatAt(time + 1) - PowerboatAt(time)));
        Look(TugAt(time) + V(44, 9, 36), TugAt(time) + V(5, 3.5f, -1));
        // Rain is emitted only around this point, about half way between tug and camera. Left in
        // place, it would be 210 behind after 30 seconds.
        cloud.SetVector(TugAt(time) + V(22, 28, 20));
    }

    void DrawSolids(Scenery& scenery) override
    {
        scenery.DrawSea();
        DrawTug(scenery, tug.pose.GetMatrix());
        DrawPowerboat(scenery, powerboat.pose.GetMatrix());
    }

    // The plans are declared before the rigs, because members are initialised in this order and
    // the rigs read them.
    const BoatPlan tugPlan = BoatPlan::Tug(), powerboatPlan = BoatPlan::Powerboat();
    VesselRig tug{*this, tugPlan, particles.frameTime};
    VesselRig powerboat{*this, powerboatPlan, particles.frameTime};
    Vor_VectorChannel& cloud = Vector(kZeroVector);
};

} // namespace

std::unique_ptr<DemoScene> MakeHarbourScene(int width, int height)
{
    return std::make_unique<HarbourScene>(width, height);
}

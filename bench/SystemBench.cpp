#include "bench/Benchmark.h"
#include "demo/Shapes.h"
#include "demo/rigs/FireRig.h"
#include "demo/rigs/VesselRig.h"
#include "fire/command/FireCommand.h"
#include "fire/model/FireDataModel.h"
#include "host/Ocean.h"
#include "tests/support/MethodHook.h"

#include <deque>

namespace {

constexpr float kFrame = 1.0f / 60.0f; // seconds

/// Tugs and powerboats under way on waves, and beams that burn for ever, all in view.
class Fleet : public Scene {
public:
    Fleet(int vessels, int fires)
    {
        Wire(ocean, {0, 1.3f, &clock});
        particles.frameTime.SetFloat(kFrame);
        particles.camera.SetMatrix(At({0, 10, -100}));
        for (int i = 0; i < vessels; ++i)
            boats.emplace_back(*this, plans[i % 2], particles.frameTime);
        for (int i = 0; i < fires; ++i) {
            const Burnable beam =
                fire.AddObject(MakeBox({0, 0, 0}, {8, 1, 1}), At({0, 0, 20.0f * static_cast<float>(i)}), 0.25f);
            Once<Vor_FP_ManagerCommand>("fire data model :: model :: set state [whole model]",
                                        {&beam.model, /*on fire*/ 1, /*no fuel to use up*/ 0, /*degrees*/ 900});
        }
        while (clock.GetFloat() < 10)
            PlayFrame();
    }

    /// Everything from the ocean to the draw calls. The cost swings with the waves, so this
    /// plays a second's worth.
    double SecondsPerFrame()
    {
        constexpr int kFrames = 60;
        return Measure([this] {
                   for (int frame = 0; frame < kFrames; ++frame)
                       PlayFrame();
               }) /
               kFrames;
    }

private:
    void PlayFrame()
    {
        const float time = clock.GetFloat() + kFrame;
        clock.SetFloat(time);
        ocean.CallChannel();
        for (int i = 0; VesselRig & boat : boats) {
            // Round in circles, which keeps them in view.
            const float turn = 0.15f * time + static_cast<float>(i), radius = i % 2 ? 90.0f : 45.0f;
            const D3DXVECTOR3 outwards(std::cos(turn), 0, std::sin(turn));
            boat.pose.SetMatrix(
                Afloat(plans[i++ % 2], radius * outwards + D3DXVECTOR3(0, 0, 50), {-outwards.z, 0, outwards.x}));
            boat.model.CallChannel();
        }
        fire.update.Run();
        particles.update.Run();
        device->BeginScene();
        particles.render.CallChannel();
        device->EndScene();
    }

    IDirect3DDevice9* device = OpenDevice(64, 64).GetDevice();
    const MethodHook<&IDirect3DDevice9::DrawIndexedPrimitive> undrawn{device, [](auto...) { return S_OK; }};
    Vor_FloatChannel& clock = Float();
    Hx4_Channel& ocean = Add(kIdOf<Vor_OceanStateCommand>);
    ParticleRig particles{*this};
    FireRig fire{*this, particles};
    const BoatPlan plans[2] = {BoatPlan::Tug(), BoatPlan::Powerboat()};
    std::deque<VesselRig> boats;
};

// One after the other, because all projects share the effect and the registry of fires.
const Benchmark kScaling("system: a frame of 20 vessels, 10 fires against 2 and 1", 12.0, [] {
    const double large = Fleet(20, 10).SecondsPerFrame();
    return Costs{large, Fleet(2, 1).SecondsPerFrame()};
});

} // namespace

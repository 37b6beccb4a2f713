/*
 * Times the particle manager on full buffers of long-lived splashes. Updating and sorting are held
 * against a plain loop over as much memory, which relates their cost to that of merely touching
 * the data. The refusal benchmark compares two buffer sizes instead.
 */
#include "bench/Benchmark.h"
#include "particles/Random.h"
#include "particles/manager/ParticleManager.h"

#include <stdexcept>

namespace {

constexpr unsigned kParticles = 30000;

/// A full buffer of splashes that outlive any benchmark, scattered 110 units deep.
struct Splashes {
    explicit Splashes(unsigned count)
    {
        system.Init();
        system.Ext_ParticlesSetDBMP(PT_SPLASH, count, count, 500, 500, 1e9f);
        system.ParticlesResizeBuffer(PT_SPLASH, count);
        PARTICLESDATA& data = *system.AtPatriclesData(PT_SPLASH);
        data.globalForceRatioXZ = data.globalForceRatioY = 1.0f;
        // The fixed seed gives rand() the same sequence for each buffer.
        std::srand(1);
        for (unsigned i = 0; i < count; ++i) {
            request.position = RandomSpread(D3DXVECTOR3(0, 0, 55), D3DXVECTOR3(50, 5, 55));
            system.AddParticle(request);
        }
    }

    // Called after the timing: dead particles could make the work cheaper and the ratio
    // meaningless.
    void RequireAllAlive()
    {
        if (!std::ranges::all_of(system.AtPatriclesData(PT_SPLASH)->particles.Slots(), &NORMALPARTICLE::IsAlive))
            throw std::runtime_error("particles died during the benchmark");
    }

    EPM_NormalParticles system;
    ADDPARTICLE_INPUT request{.type = PT_SPLASH,
                              .velocity = {1, 2, 3},
                              .size = 1,
                              .lifeTime = 1e6f,
                              .typeParam0 = 1,
                              .typeParam1 = 0.2f,
                              .typeParam2 = 0.5f,
                              .opacity = 1};
};

/// What it costs just to touch as many particles: the compiler vectorises this loop.
Costs AgainstOnePass(Splashes& splashes, const std::function<void()>& work)
{
    // As many bytes as the particles take. If a particle had 100 bytes, this would be 750,000
    // floats.
    std::vector<float> floats(kParticles * sizeof(NORMALPARTICLE) / sizeof(float));
    const Costs costs = Compare(work, [&] {
        for (float& value : floats)
            value += 0.25f;
    });
    splashes.RequireAllAlive();
    return costs;
}

const Benchmark kUpdate("particles: updating 30,000 against one pass", 2.5, [] {
    Splashes splashes(kParticles);
    return AgainstOnePass(splashes, [&] { splashes.system.ParticlesUpdate(PT_SPLASH, 0.016f, {1, -9.8f, 1}, 0); });
});

const Benchmark kSort("particles: sorting them into 11 stages against one pass", 3.0, [] {
    Splashes splashes(kParticles);
    const int flags[] = {0, 0, 0, 1, 0, 0};
    return AgainstOnePass(splashes, [&] {
        // Sorting the fire models is part of each run, so its time counts as well.
        EPM_FireDataModels::SortFDMs(0, kIdentityMatrix, 500, 100, 10);
        splashes.system.Ext_ParticlesSort(0, kIdentityMatrix, 500, flags);
    });
});

// The constructor has filled every slot, so another request must be refused. A search through all
// slots would give a ratio near 100, while a cost independent of the size gives one near 1.
const Benchmark kRefusal("particles: a refusal at 50,000 slots against 500", 2.0, [] {
    Splashes large(50000), small(500);
    const auto refuse = [](Splashes& full) {
        if (full.system.AddParticle(full.request) != EPM_UNAVAILABLE)
            throw std::runtime_error("a full buffer took a particle");
    };
    return Compare([&] { refuse(large); }, [&] { refuse(small); });
});

} // namespace

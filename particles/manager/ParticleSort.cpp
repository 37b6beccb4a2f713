#include "particles/manager/NormalParticles.h"

#include <bit>
#include <limits>
#include <xmmintrin.h>

namespace {

/// Compares a distance with all stages at once. Particles are scattered, so a search would mispredict at every one.
class StageFinder {
public:
    explicit StageFinder(const StageTable& table)
    {
        starts.fill(std::numeric_limits<float>::infinity());
        for (unsigned stage = 0; stage <= table.lastStage; ++stage)
            starts[stage] = table.stages[stage].nearDistance;
    }

    /// The last stage that starts before `distance`, or `fallback` if none does.
    unsigned Find(float distance, unsigned fallback) const
    {
        const auto begun = [&](int first) {
            return _mm_movemask_ps(_mm_cmplt_ps(_mm_loadu_ps(&starts[first]), _mm_set1_ps(distance))) << first;
        };
        const auto stages = static_cast<unsigned>(begun(0) | begun(4) | begun(8));
        return stages != 0 ? std::bit_width(stages) - 1 : fallback;
    }

private:
    static_assert(kMaxStages <= 12);
    std::array<float, 12> starts;
};

} // namespace

void EPM_NormalParticles::Ext_ParticlesSort(unsigned screen, const D3DXMATRIX& camera, float farDistance,
                                            const int flags[6])
{
    if (screen >= kScreens || farDistance < 0.0f)
        return;
    lastSortParams[screen] = {camera, farDistance};

    StageTable& table = DepthStages();
    const CameraPlane plane(camera);
    const StageFinder finder(table);
    unsigned stage = 0; // a particle right on the camera's plane joins the one before it
    for (const ePARTICLETYPE type : kParticleTypes) {
        if (!flags[type])
            continue;
        SORTDATA& sort = particlesData[type].sort;
        sort.lastStage = table.lastStage;
        // Where each list goes on. A count and a list for each particle would both be read from the stack on x86,
        // whose eight registers are all taken, and the sort would take half as long again.
        std::array<const NORMALPARTICLE**, kMaxStages> ends;
        for (unsigned s = 0; s < kMaxStages; ++s)
            ends[s] = sort.lists[s].get();

        for (const NORMALPARTICLE& particle : particlesData[type].particles.Slots()) {
            if (!particle.IsAlive())
                continue;
            const float distance = plane.DistanceTo(particle.position);
            if (distance >= 0.0f && distance <= farDistance) {
                stage = finder.Find(distance, stage);
                *ends[stage]++ = &particle;
            }
        }
        for (unsigned s = 0; s < kMaxStages; ++s)
            sort.counts[s] = static_cast<unsigned>(ends[s] - sort.lists[s].get());
        for (unsigned s = 0; s <= table.lastStage; ++s)
            table.stages[s].particleCount += static_cast<int>(sort.counts[s]);
    }
}

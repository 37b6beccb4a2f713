/*
 * Queues edits of a model's spheres, applies them in order and logs them so that they can be
 * replayed. Most edits write straight into their sphere, but a deletion only notes the index.
 * After the whole queue the noted spheres leave the array in one pass, the neighbour lists are
 * looked up again by grid key, and the vertices are assigned anew. The lookup has to follow the
 * erasure, which shifts spheres and leaves neighbour pointers stale.
 */
#include "fire/model/FireDataModel.h"
#include "framework/Conversion.h"
#include "host/OutOfMemory.h"

#include <tuple>

namespace {

enum RebuildResult {
    kRebuilt = 0,
    kNothingToDo = -1,
    kNoneWouldRemain = -3
};

bool ComesBefore(const CHeatSphere& sphere, const D3DXVECTOR3& key)
{
    const D3DXVECTOR3& own = sphere.params.gridKey;
    return std::tie(own.z, own.y, own.x) < std::tie(key.z, key.y, key.x);
}

} // namespace

bool Vor_FP_FireDataModel::Ext_ModelChangesAddChangeToApply(const FDMCHANGE& change)
{
    return TryAllocating([&] { params.changesToApply.push_back(change); });
}

bool Vor_FP_FireDataModel::Ext_ModelChangesAddAppliedChange(const FDMCHANGE& change)
{
    return TryAllocating([&] { params.appliedChanges.push_back(change); });
}

unsigned Vor_FP_FireDataModel::Ext_GetAppliedChanges() const
{
    return static_cast<unsigned>(params.appliedChanges.size());
}

FDMCHANGE* Vor_FP_FireDataModel::Ext_AtAppliedChange(unsigned i)
{
    return &params.appliedChanges[i];
}

bool Vor_FP_FireDataModel::Ext_ModelChangesApply(int clear)
{
    bool complete = true;
    std::vector<unsigned> deleted;
    // A change is logged before it is applied, even if it names no sphere. After the first failure
    // the && chain skips the rest of the queue, but deletions noted so far are still carried out.
    for (const FDMCHANGE& change : params.changesToApply)
        complete = complete && Ext_ModelChangesAddAppliedChange(change) && Apply(change, deleted);

    if (!deleted.empty()) {
        OptimizeModel(deleted);
        RelinkNeighbors();
        complete = AssignObjectDataVertices() != kNoMemoryForVertices && complete;
    }
    if (clear)
        params.changesToApply.clear();
    return complete;
}

bool Vor_FP_FireDataModel::Apply(const FDMCHANGE& change, std::vector<unsigned>& deleted)
{
    const auto index = ToIndex(change.sphereIndex, spheres.size());
    if (!index)
        return true;
    HEATSPHEREPARAMS& sphere = *AtSphereParams(*index);

    switch (change.type) {
    case FDMC_SPHDELETE:
        return TryAllocating([&] { deleted.push_back(*index); });
    case FDMC_SPHMOVE:
        // The grid key stays as it was, so the array keeps its order and key lookups still find a
        // moved sphere.
        sphere.position += change.vector;
        break;
    case FDMC_SPHLINK:
        // A value whose whole part is the sphere's own index links the sphere to itself, as it always has.
        if (const auto other = ToIndex(change.value, spheres.size()); other && change.value != change.sphereIndex)
            return spheres[*index].LinkNeighbor(AtSphereParams(*other)) && spheres[*other].LinkNeighbor(&sphere);
        break;
    case FDMC_SPHSETRADIUS:
        sphere.radius = change.value;
        break;
    case FDMC_SPHSETFVS:
        sphere.flameScale = change.vector;
        break;
    case FDMC_SPHSETLSVS:
        sphere.localSmokeScale = change.vector;
        break;
    case FDMC_SPHSETSVS:
        sphere.smokeScale = change.vector;
        break;
    case FDMC_SPHSETSVENABLED:
        sphere.smokeEnabled = ToInt(change.value).value_or(0);
        break;
    default:
        break;
    }
    return true;
}

/// Closes the array up in place, so it cannot run out of memory. Until `RelinkNeighbors` has run, only the neighbours'
/// keys are right.
int Vor_FP_FireDataModel::OptimizeModel(std::vector<unsigned>& deleted)
{
    // Sorting serves the binary search below. Dropping duplicates makes the size a count of
    // spheres: noting one sphere twice in a model of two still leaves one to remain.
    std::ranges::sort(deleted);
    deleted.erase(std::unique(deleted.begin(), deleted.end()), deleted.end());
    if (deleted.empty())
        return kNothingToDo;
    if (deleted.size() >= spheres.size())
        return kNoneWouldRemain;

    // Spheres carry their old indices while they shift, so the test stays right until
    // `IndexSpheres` renumbers them.
    std::erase_if(spheres,
                  [&](const CHeatSphere& sphere) { return std::ranges::binary_search(deleted, sphere.params.index); });
    IndexSpheres();
    return kRebuilt;
}

/// No two spheres share a key, so a list can only get shorter.
int Vor_FP_FireDataModel::RelinkNeighbors()
{
    if (spheres.empty())
        return kNothingToDo;
    for (CHeatSphere& sphere : spheres) {
        HEATSPHEREPARAMS& s = sphere.params;
        // The list is packed in place: the count drops to zero first, and writing never overtakes
        // reading. If the second of three neighbours is gone, the third moves to slot 1 and the
        // count ends at 2.
        for (const D3DXVECTOR3 key : std::span(s.neighbourKeys.get(), std::exchange(s.neighbourCount, 0))) {
            const auto found = std::lower_bound(spheres.begin(), spheres.end(), key, ComesBefore);
            if (found != spheres.end() && found->params.gridKey == key) {
                s.neighbours[s.neighbourCount] = &found->params;
                s.neighbourKeys[s.neighbourCount++] = key;
            }
        }
    }
    return kRebuilt;
}

/*
 * Ties the vertices of the drawn object to the fire model's spheres and colours them by the
 * spheres' state. `AssignObjectDataVertices` gives each vertex to its nearest sphere, and
 * `Ext_ModelUpdateObjectData` later paints each sphere's vertices in one colour. The assignment
 * has to come first, because painting reads the vertex lists that it stores in the spheres.
 */
#include "debugwriter/writer/Color.h"
#include "fire/model/FireDataModel.h"
#include "host/OutOfMemory.h"

#include <numeric>

namespace {

constexpr float kFarthestVertex = 1.0e8f; // squared distance; the first sphere adopts what lies farther out

/// An object's vertices, sorted by the sphere that is nearest to each and otherwise in their own order.
class VertexShares {
public:
    VertexShares(Vor_DX8_ObjectDataChannel& object, const SphereTree& tree, std::size_t sphereCount)
        : start(sphereCount + 1), indices(object.GetVertexCount()), positions(indices.size())
    {
        struct Vertex {
            D3DXVECTOR3 position;
            unsigned sphere;
        };
        std::vector<Vertex> vertices(indices.size());
        for (unsigned i = 0; i < vertices.size(); ++i) {
            const D3DXVECTOR3 position = object.GetVertexPosition(i);
            vertices[i] = {position, tree.Nearest(position, kFarthestVertex)};
            // At this stage `start` holds the number of vertices per sphere.
            ++start[vertices[i].sphere];
        }
        // Each share is filled from its end, which leaves `start` at its beginning.
        std::partial_sum(start.begin(), start.end(), start.begin());
        // Going backwards keeps the vertices of a share in rising order. If three vertices belong
        // to spheres 1, 0 and 1, the counts {1, 2, 0} sum to {1, 3, 3}; filling leaves `start` at
        // {0, 1, 3} and `indices` at {1, 0, 2}.
        for (std::size_t i = vertices.size(); i-- > 0;) {
            const std::size_t place = --start[vertices[i].sphere];
            indices[place] = static_cast<int>(i);
            positions[place] = vertices[i].position;
        }
    }

    bool GiveTo(CHeatSphere& sphere) const
    {
        // The extra entry at the end of `start` lets the last sphere find its end like the others.
        // An empty share has a count of 0.
        const std::size_t first = start[sphere.params.index], count = start[sphere.params.index + 1] - first;
        return sphere.AssignVertices(std::span(indices).subspan(first, count),
                                     std::span(positions).subspan(first, count));
    }

private:
    std::vector<std::size_t> start; // by sphere index, and one more
    std::vector<int> indices;
    std::vector<D3DXVECTOR3> positions;
};

} // namespace

int Vor_FP_FireDataModel::AssignObjectDataVertices()
{
    // Done before any check, so that no early return leaves a sphere with vertices from a former
    // object.
    for (CHeatSphere& sphere : spheres)
        sphere.params.vertexCount = 0;
    if (!params.objectData)
        return kNoObjectData;
    if (spheres.empty())
        return kNoSpheres;
    if (params.objectData->GetVertexCount() == 0)
        return kNoVertices;

    // Contact with another model may have left the tree in world space, while this search uses the
    // model's frame.
    tree.Fit(spheres);
    bool given = false;
    TryAllocating([&] {
        const VertexShares shares(*params.objectData, tree, spheres.size());
        // Stops at the first sphere that cannot store its share; those before it keep theirs.
        given = std::ranges::all_of(spheres, [&](CHeatSphere& sphere) { return shares.GiveTo(sphere); });
    });
    if (!given)
        return kNoMemoryForVertices;
    return kDone;
}

int Vor_FP_FireDataModel::Ext_ModelUpdateObjectData()
{
    Vor_DX8_ObjectDataChannel* object = params.objectData;
    if (!object)
        return kNoObjectData;
    if (spheres.empty())
        return kNoSpheres;

    bool painted = false;
    for (const CHeatSphere& sphere : spheres) {
        const HEATSPHEREPARAMS& s = sphere.params;
        // The components are fuel left, fuel used and soak: a full, dry sphere gives {1, 0, 0},
        // one with a quarter of its fuel and half soaked {0.25, 0.75, 0.5}.
        const DWORD colour = ColorVectorToARGB({s.fuelPhase, 1.0f - s.fuelPhase, s.soakPhase}, 1.0f);
        for (const int vertex : std::span(s.vertexIndices.get(), s.vertexCount))
            object->SetVertexColor(colour, vertex);
        painted = painted || s.vertexCount > 0;
    }
    // The colours are handed over once, after all spheres have painted, and not at all if no
    // sphere has a vertex.
    if (painted) {
        object->StageColors();
        object->CommitColors();
    }
    return kDone;
}

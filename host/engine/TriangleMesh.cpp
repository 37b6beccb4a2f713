/*
 * Checks a mesh and stores it as two tagged blocks, positions and faces, both of which must be
 * present to load it.
 */
#include "host/engine/TriangleMesh.h"

#include "host/SavedBlocks.h"
#include "host/VectorMath.h"

#include <algorithm>

namespace {

constexpr const char* kPositionsTag = "VERT";
constexpr const char* kFacesTag = "FACE";

} // namespace

bool TriangleMesh::IsValid() const
{
    // The largest of the three indices decides: with four positions, {0, 2, 3} passes and {0, 2,
    // 4} does not.
    const auto isWhole = [this](const Face& face) { return std::ranges::max(face) < positions.size(); };
    return std::ranges::all_of(positions, IsFinite) && std::ranges::all_of(faces, isWhole);
}

void TriangleMesh::Save(Hx4FileSaver& saver) const
{
    SaveArray(saver, kPositionsTag, positions);
    SaveArray(saver, kFacesTag, faces);
}

std::optional<TriangleMesh> TriangleMesh::Load(Hx4FileLoader& loader)
{
    auto savedPositions = LoadArray<std::vector<D3DXVECTOR3>>(loader, kPositionsTag);
    auto savedFaces = LoadArray<std::vector<Face>>(loader, kFacesTag);
    if (!savedPositions || !savedFaces)
        return std::nullopt;
    // Indices are not checked here, so call IsValid before following them.
    return TriangleMesh{std::move(*savedPositions), std::move(*savedFaces)};
}

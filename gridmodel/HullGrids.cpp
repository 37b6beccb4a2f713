/*
 * Builds the grids of hull points that the model samples against the water. Ext_AddGrid casts rays
 * at a hull in one call; Ext_AddGridFromTemp takes the points that earlier calls of
 * Ext_AddVertexToTemp collected. Both end in AddGrid, which appends the grid with two copies of
 * its points. A grid's place in the vector is the index that the sampling goes by, so the order of
 * adding and removing counts.
 */
#include "debugwriter/Report.h"
#include "framework/Conversion.h"
#include "gridmodel/GridModel.h"
#include "host/OutOfMemory.h"

#include <algorithm>
#include <climits>

namespace {

using GRIDDATA = VesselState::GRIDDATA;
using GRIDVERTEX = VesselState::GRIDVERTEX;

// What `bytesUsed` counts, the same on every architecture.
constexpr unsigned kBytesPerGrid = 112, kBytesPerPoint = 176;
// The most points whose bytesUsed fits in 32 bits: 112 + 176 * 24403222 = 4294967184, and one more
// would wrap.
constexpr unsigned kMostPoints = (UINT_MAX - kBytesPerGrid) / kBytesPerPoint;

// Infinity and NaN fail too. Zero passes, so a caller that divides has to rule it out.
bool AreLengths(std::initializer_list<float> values)
{
    return std::ranges::all_of(values, [](float value) { return std::isfinite(value) && value >= 0.0f; });
}

// updateInterval stays 0, which makes a grid due at every evaluation unless it is set later.
GRIDDATA Described(const D3DXMATRIX& projection, float dist, float sizeU, float sizeV, float resU, float resV,
                   int flatten)
{
    return {.projectionMatrix = projection,
            .dist = dist,
            .sizeU = sizeU,
            .sizeV = sizeV,
            .resU = resU,
            .resV = resV,
            .flattenX = flatten};
}

/// Water climbs along a surface that overhangs it, and leaves any other straight out.
GRIDVERTEX HullPoint(const D3DXVECTOR3& position, const D3DXVECTOR3& normal, bool flatten)
{
    GRIDVERTEX point(position, Normalized(normal));
    point.upGradient = point.normal;
    if (point.normal.y < 0.0f) {
        // Has to come before the products below, so that the climb too is worked out without x.
        if (flatten)
            point.normal = Normalized({0.0f, point.normal.y, point.normal.z});
        // For the normal (0, -0.6, 0.8), level is (-0.8, 0, 0) and the climb (0, 0.8, 0.6): at
        // right angles to the normal, and upwards.
        const D3DXVECTOR3 level = Cross(point.normal, {0.0f, 1.0f, 0.0f});
        point.upGradient = Normalized(Cross(level, point.normal));
    }
    return point;
}

/// Row by row from the top, each from left to right.
std::vector<GRIDVERTEX> CastLattice(Vor_DX8_CollisionObject& hull, const GRIDDATA& grid, unsigned columns,
                                    unsigned rows)
{
    const D3DXMATRIX& frame = grid.projectionMatrix;
    const D3DXVECTOR3 across = Row(frame, 0) * grid.resU, down = Row(frame, 1) * -grid.resV;
    const D3DXVECTOR3 ray = Row(frame, 2) * (2.0f * grid.dist);
    // Twenty columns 0.5 apart span 19 steps, or 9.5, so the first starts 4.75 to the side of the
    // origin.
    const D3DXVECTOR3 corner =
        Row(frame, 3) - 0.5f * (across * static_cast<float>(columns - 1) + down * static_cast<float>(rows - 1));

    std::vector<GRIDVERTEX> points;
    for (unsigned row = 0; row < rows; ++row) {
        for (unsigned column = 0; column < columns; ++column) {
            const D3DXVECTOR3 start = corner + across * static_cast<float>(column) + down * static_cast<float>(row);
            D3DXVECTOR3 hit = kZeroVector, normal = kZeroVector;
            // A miss leaves no gap, so a point's index does not tell its row and column.
            if (hull.TestSegment(start, ray, &hit, &normal, 1) != Vor_DX8_CollisionObject::kNoHit)
                points.push_back(HullPoint(hit, normal, grid.flattenX != 0));
        }
    }
    return points;
}

} // namespace

int Vor_ObjectSurfaceGridModel::Ext_AddGrid(Vor_DX8_CollisionObject* hull, const D3DXMATRIX& projection, float dist,
                                            float sizeU, float sizeV, float resU, float resV, float updateInterval,
                                            int flatten)
{
    if (!hull)
        return kNoHull;
    if (!AreLengths({sizeU, sizeV, resU, resV}) || resU == 0.0f || resV == 0.0f)
        return kBadLattice;
    const auto columns = ToCount(sizeU / resU), rows = ToCount(sizeV / resV);
    // Rows of 0 have to be out before the next test divides by them. A count without a value
    // passes here and is refused there.
    if (columns == 0u || rows == 0u)
        return kNoPoints;
    // Divides because the product could wrap: 65536 x 65536 is 0 in 32 bits, while 65536 against
    // 24403222 / 65536 = 372 is refused.
    if (!columns || !rows || *columns > kMostPoints / *rows)
        return kTooLarge;

    GRIDDATA grid = Described(projection, dist, sizeU, sizeV, resU, resV, flatten);
    grid.updateInterval = updateInterval;
    grid.downward = projection._22 < 0.0f;
    std::vector<GRIDVERTEX> points;
    if (!TryAllocating([&] { points = CastLattice(*hull, grid, *columns, *rows); }))
        return kTooLarge;
    return AddGrid(std::move(grid), points);
}

int Vor_ObjectSurfaceGridModel::Ext_AddVertexToTemp(const D3DXVECTOR3& position, const D3DXVECTOR3& normal,
                                                    int clearFirst)
{
    if (clearFirst)
        tempVertices.clear();
    // The point goes in as given: the normal keeps its length and upGradient stays zero, unlike in
    // HullPoint.
    return TryAllocating([&] { tempVertices.emplace_back(position, normal); }) ? kDone : kTooLarge;
}

int Vor_ObjectSurfaceGridModel::Ext_AddGridFromTemp(const D3DXMATRIX& projection, float dist, float sizeU, float sizeV,
                                                    float resU, float resV, int flatten)
{
    if (!AreLengths({sizeU, sizeV, resU, resV}))
        return kBadLattice;
    const int result = AddGrid(Described(projection, dist, sizeU, sizeV, resU, resV, flatten), tempVertices);
    // A refusal keeps the points, so the call can be repeated.
    if (result == kDone)
        tempVertices.clear();
    return result;
}

int Vor_ObjectSurfaceGridModel::AddGrid(GRIDDATA grid, const std::vector<GRIDVERTEX>& points)
{
    if (points.empty())
        return kNoPoints;
    grid.vertexCount = static_cast<unsigned>(points.size());
    grid.bytesUsed = kBytesPerGrid + kBytesPerPoint * grid.vertexCount;
    const bool added = TryAllocating([&] {
        // SampleGrid fills previous in step with current, so both need the same length.
        grid.current = grid.previous = points;
        grids.push_back(std::move(grid));
    });
    return added ? kDone : kTooLarge;
}

void Vor_ObjectSurfaceGridModel::Ext_RemoveGrid(unsigned index)
{
    if (index >= GetGrids())
        return;
    Report("OSGM::GridRelease...");
    grids[index].ReleaseGrid();
    Report("OSGM::GridRemoveFromArray...");
    grids.erase(grids.begin() + index);
}

unsigned Vor_ObjectSurfaceGridModel::GetTotalVertices() const
{
    unsigned total = 0;
    for (const GRIDDATA& grid : grids)
        total += grid.vertexCount;
    return total;
}

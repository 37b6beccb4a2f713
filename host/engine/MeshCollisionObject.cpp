/*
 * Tests segments and spheres against a triangle mesh placed in the world by a linked matrix. It
 * keeps a transformed copy of the vertices with their bounding box. Both tests first call
 * FollowLink, which rebuilds that copy if the matrix has changed, then reject by box, and only
 * then go through the faces. A new mesh arrives through ReserveVertices and OnMeshChanged, which
 * keep the copy as long as the mesh's vertex list.
 */
#include "host/engine/MeshCollisionObject.h"

#include "host/engine/DeclareInput.h"

#include <algorithm>
#include <optional>

namespace {

constexpr int kMatrixLink = 0;

/// (p x q) . r, in double precision. Swapping `p` and `q` gives exactly the opposite value.
double TripleProduct(const D3DXVECTOR3& p, const D3DXVECTOR3& q, const D3DXVECTOR3& r)
{
    // A double holds the product of two floats exactly, so swapping the vectors merely flips the
    // sign of the rounded difference.
    const auto minor = [](double a, double b, double c, double d) { return a * b - c * d; };
    return r.x * minor(p.y, q.z, p.z, q.y) + r.y * minor(p.z, q.x, p.x, q.z) + r.z * minor(p.x, q.y, p.y, q.x);
}

float SquaredDistanceToEdge(const D3DXVECTOR3& point, const D3DXVECTOR3& from, const D3DXVECTOR3& to)
{
    const D3DXVECTOR3 edge = to - from;
    const float along = Dot(point - from, edge);
    // An edge without length gives along = 0, which skips the division and measures to its start.
    // For an edge of length 4 and a foot 1 along it, the share is 4 / 16 = 0.25.
    const float share = along > 0.0f ? std::min(along / Dot(edge, edge), 1.0f) : 0.0f;
    return SquaredDistance(point, from + edge * share);
}

struct Triangle {
    Triangle(std::span<const D3DXVECTOR3> positions, const TriangleMesh::Face& face)
        : a(positions[face[0]]), b(positions[face[1]]), c(positions[face[2]]), normal(Cross(b - a, c - a))
    {
    }

    /// Whether the point's foot on the plane lies within the edges. Never, for a triangle without area.
    bool Covers(const D3DXVECTOR3& point) const
    {
        const auto within = [&](const D3DXVECTOR3& from, const D3DXVECTOR3& to) {
            return Dot(Cross(to - from, point - from), normal) > 0.0f;
        };
        return within(a, b) && within(b, c) && within(c, a);
    }

    /// The fraction of the displacement at which a segment passes through.
    std::optional<float> Intersect(const D3DXVECTOR3& start, const D3DXVECTOR3& displacement) const
    {
        // The line passes each edge on one side. Two faces that share an edge agree on which, so no line slips
        // between them.
        const D3DXVECTOR3 p = a - start, q = b - start, r = c - start;
        const double u = TripleProduct(p, q, displacement);
        const double v = TripleProduct(q, r, displacement);
        const double w = TripleProduct(r, p, displacement);
        // Mixed signs mean that the line passes outside. All positive and all negative both count,
        // so a face is hit from either side, and a zero lets a line through an edge hit.
        if (std::min({u, v, w}) < 0.0 && std::max({u, v, w}) > 0.0)
            return std::nullopt;
        // The sum is the face normal dotted with the displacement, and the numerator is the normal
        // dotted with the way to the plane. A plane 2 units ahead on a displacement of 8 gives
        // 0.25. NaN and infinity both fail the range check below.
        const double fraction = TripleProduct(p, q, r) / (u + v + w); // NaN for a line in the plane
        if (fraction >= 0.0 && fraction <= 1.0)
            return static_cast<float>(fraction);
        return std::nullopt;
    }

    float SquaredDistanceTo(const D3DXVECTOR3& point) const
    {
        if (Covers(point)) {
            // The height is scaled by the normal's length, which the division takes out again. For
            // legs of 3 and 4 the normal is 12 long; a point 2 above gives 24, and 576 / 144 = 4.
            // Covers is false for a zero normal, so the divisor is not zero.
            const float height = Dot(point - a, normal);
            return height * height / Dot(normal, normal);
        }
        return std::min({SquaredDistanceToEdge(point, a, b), SquaredDistanceToEdge(point, b, c),
                         SquaredDistanceToEdge(point, c, a)});
    }

    D3DXVECTOR3 a, b, c;
    D3DXVECTOR3 normal; // as long as twice the area
};

} // namespace

MeshCollisionObject::Box MeshCollisionObject::Box::Around(std::span<const D3DXVECTOR3> points)
{
    if (points.empty())
        return {};
    Box box{points.front(), points.front()};
    for (const D3DXVECTOR3& point : points) {
        D3DXVec3Minimize(&box.min, &box.min, &point);
        D3DXVec3Maximize(&box.max, &box.max, &point);
    }
    return box;
}

bool MeshCollisionObject::Box::Overlaps(const Box& other) const
{
    // Touching counts as overlap; otherwise a flat mesh, whose box has no thickness, could be
    // missed.
    return min.x <= other.max.x && min.y <= other.max.y && min.z <= other.max.z && //
           max.x >= other.min.x && max.y >= other.min.y && max.z >= other.min.z;
}

MeshCollisionObject::MeshCollisionObject()
{
    DeclareInput(*this, kMatrixLink, Vor_MatrixChannel::kId, "world matrix");
}

float MeshCollisionObject::TestSegment(const D3DXVECTOR3& start, const D3DXVECTOR3& displacement, D3DXVECTOR3* hitPoint,
                                       D3DXVECTOR3* hitNormal, int)
{
    FollowLink();
    const D3DXVECTOR3 end = start + displacement;
    if (!IsFinite(end) || !worldBounds.Overlaps(Box::Around(std::array{start, end})))
        return kNoHit;

    float nearest = kNoHit;
    D3DXVECTOR3 normal(0.0f, 0.0f, 0.0f);
    for (const TriangleMesh::Face& face : GetMesh().faces) {
        const Triangle triangle(worldPositions, face);
        const auto fraction = triangle.Intersect(start, displacement);
        // The first hit is taken whatever its fraction, so the search does not depend on how
        // kNoHit compares with one. Equal fractions keep the earlier face.
        if (fraction && (nearest == kNoHit || *fraction < nearest)) {
            nearest = *fraction;
            normal = triangle.normal;
        }
    }
    if (nearest == kNoHit)
        return kNoHit;

    if (D3DXMatrixDeterminant(&placement) < 0.0f)
        normal = -normal; // a mirror reverses the winding
    // Both outputs are optional, and a miss returns before writing either.
    if (hitNormal)
        *hitNormal = Normalized(normal);
    if (hitPoint)
        *hitPoint = start + displacement * nearest;
    return nearest;
}

bool MeshCollisionObject::TestSphere(D3DXVECTOR3 centre, float radius)
{
    FollowLink();
    const D3DXVECTOR3 reach(radius, radius, radius);
    // A negative radius must be turned away here, as squaring it below would hide the sign.
    if (radius < 0.0f || !worldBounds.Overlaps({centre - reach, centre + reach}))
        return false;
    // Only the surface counts: a sphere wholly inside a closed mesh, touching no face, gives
    // false.
    return std::ranges::any_of(GetMesh().faces, [&](const TriangleMesh::Face& face) {
        return Triangle(worldPositions, face).SquaredDistanceTo(centre) <= radius * radius;
    });
}

bool MeshCollisionObject::IsReady()
{
    return !GetMesh().faces.empty();
}

D3DXVECTOR3 MeshCollisionObject::GetBoundsMin()
{
    // These bounds are in the mesh's own space; the linked matrix does not move them.
    return ownBounds.min;
}

D3DXVECTOR3 MeshCollisionObject::GetBoundsMax()
{
    return ownBounds.max;
}

void MeshCollisionObject::ReserveVertices(std::size_t count)
{
    worldPositions.reserve(count);
}

void MeshCollisionObject::OnMeshChanged()
{
    ownBounds = Box::Around(GetMesh().positions);
    worldPositions.resize(GetMesh().positions.size());
    // Uses the last known matrix; the next test reads the link again.
    Place(placement);
}

void MeshCollisionObject::FollowLink()
{
    const auto* link = static_cast<Vor_MatrixChannel*>(GetChild(kMatrixLink));
    // With nothing linked, the mesh stands where its own coordinates put it.
    const D3DXMATRIX& matrix = link ? *link->GetMatrixPointer() : kIdentityMatrix;
    // Transforming all vertices is the costly part, so an unchanged matrix skips it.
    if (matrix != placement)
        Place(matrix);
}

void MeshCollisionObject::Place(const D3DXMATRIX& matrix)
{
    placement = matrix;
    // Starts from the mesh's own positions each time, so rounding errors do not build up over many
    // moves. The copy must already have the mesh's size, which is why OnMeshChanged resizes it
    // first.
    for (std::size_t i = 0; i < worldPositions.size(); ++i)
        D3DXVec3TransformCoord(&worldPositions[i], &GetMesh().positions[i], &placement);
    worldBounds = Box::Around(worldPositions);
}

/*
 * Works out where rays, segments and points meet spheres, planes, boxes and triangles. The
 * functions share no state and can be called in any order. Results leave through `Tell`, which
 * skips null outputs. Several comparisons are negated so that a NaN ends as a miss.
 */
#include "fire/model/Geometry.h"

#include <algorithm>
#include <array>

namespace {

// Pointers to members let the box tests loop over the axes instead of repeating themselves for x,
// y and z.
constexpr std::array kAxes = {&D3DVECTOR::x, &D3DVECTOR::y, &D3DVECTOR::z};

template <class T>
T Tell(T* out, const T& value)
{
    if (out)
        *out = value;
    return value;
}

D3DXVECTOR3 NormalOf(const D3DXPLANE& plane)
{
    return {plane.a, plane.b, plane.c};
}

} // namespace

int RaySphere(const D3DXVECTOR3& origin, const D3DXVECTOR3& dir, float length, const D3DXVECTOR3& centre, float radius,
              float* distance, D3DXVECTOR3* point)
{
    const D3DXVECTOR3 toCentre = centre - origin;
    const float along = Dot(dir, toCentre);
    // `along` is how far along the ray the centre lies. A centre level with the origin or behind
    // it is a miss, and so is a sphere that begins beyond the ray's end.
    if (along <= 0.0f || radius < along - length)
        return 0;

    const float squaredDistance = Dot(toCentre, toCentre);
    float t = 0.0f;
    if (!(radius * radius > squaredDistance)) {
        // By Pythagoras, from the centre's distance to the line. For a ray along x from zero,
        // centre (5, 3, 0) and radius 5, it is 25 - (34 - 25) = 16, so the ray enters at t = 5 - 4
        // = 1.
        const float squaredHalfChord = radius * radius - (squaredDistance - along * along);
        if (!(squaredHalfChord >= 0.0f))
            return 0;
        t = along - std::sqrt(squaredHalfChord);
        if (t > length)
            return 0;
    }
    Tell(distance, t);
    Tell(point, origin + t * dir);
    return 1;
}

ePLANESIDE PlaneSide(const D3DXPLANE& plane, const D3DXVECTOR3& point)
{
    constexpr float kThickness = 0.00001f;
    // This is a true distance only if the plane's normal has length 1; otherwise the thickness
    // scales with the normal.
    const float height = Dot(NormalOf(plane), point) + plane.d;
    return height > kThickness ? PS_FRONT : height < -kThickness ? PS_BACK : PS_ONPLANE;
}

int SegmentPlane(const D3DXVECTOR3& start, const D3DXVECTOR3& dir, float length, const D3DXPLANE& plane,
                 D3DXVECTOR3* out)
{
    const D3DXVECTOR3 end = start + dir * length;
    if (const ePLANESIDE side = PlaneSide(plane, start); side != PS_ONPLANE && side == PlaneSide(plane, end))
        return 0;
    const float atStart = Dot(NormalOf(plane), start), atEnd = Dot(NormalOf(plane), end);
    // Equal heights would divide by zero, so the start is taken. Against the plane z = 2, a
    // segment from z = 0 to z = 8 gives t = 2 / 8 = 0.25.
    const float t = atStart == atEnd ? 0.0f : (-plane.d - atStart) / (atEnd - atStart);
    Tell(out, start + t * (end - start));
    return 1;
}

int RayAABB(const D3DXVECTOR3& origin, const D3DXVECTOR3& dir, const D3DXVECTOR3& boxMin, const D3DXVECTOR3& boxMax,
            D3DXVECTOR3* out)
{
    // The ray enters through the last of the near faces whose planes it passes.
    float entry = 0.0f, face = 0.0f;
    float D3DVECTOR::*entryAxis = nullptr;
    for (const auto axis : kAxes) {
        // Clamping the origin to the box yields the face it would meet first, or the origin itself
        // if it already lies between the two faces. In the latter case the axis sets no entry.
        // Otherwise a zero direction gives an infinite t, which the range check turns into a miss.
        const float nearFace = std::min(std::max(origin.*axis, boxMin.*axis), boxMax.*axis);
        if (nearFace == origin.*axis)
            continue;
        const float t = (nearFace - origin.*axis) / (dir.*axis);
        if (!(t >= 0.0f && t <= 1.0f))
            return 0;
        if (t >= entry) {
            entry = t;
            face = nearFace;
            entryAxis = axis;
        }
    }

    D3DXVECTOR3 point = origin + entry * dir;
    // Rounding could leave the point just outside the face it entered by, and the check below
    // would then reject it.
    if (entryAxis)
        point.*entryAxis = face;
    if (std::ranges::any_of(kAxes, [&](auto axis) { return point.*axis < boxMin.*axis || point.*axis > boxMax.*axis; }))
        return 0;
    Tell(out, point);
    return 1;
}

int PointInBox(const D3DXVECTOR3& point, const D3DXMATRIX& boxMatrix, const D3DXVECTOR3& boxMin,
               const D3DXVECTOR3& boxMax)
{
    D3DXMATRIX toBox;
    // A matrix without an inverse counts as a miss.
    if (!D3DXMatrixInverse(&toBox, nullptr, &boxMatrix))
        return 0;
    const D3DXVECTOR3 local = TransformPoint(point, toBox);
    return std::ranges::all_of(kAxes,
                               [&](auto axis) { return local.*axis > boxMin.*axis && local.*axis < boxMax.*axis; });
}

int RayTriangle(const D3DXVECTOR3& origin, const D3DXVECTOR3& dir, const D3DXVECTOR3& corner0,
                const D3DXVECTOR3& corner1, const D3DXVECTOR3& corner2, float* w0, float* u, float* v)
{
    const D3DXVECTOR3 edge1 = corner1 - corner0, edge2 = corner2 - corner0, fromCorner = origin - corner0;
    const D3DXVECTOR3 across = Cross(dir, edge2);
    const float determinant = Dot(edge1, across);
    // The determinant nears zero when the line runs parallel to the triangle or the triangle has
    // no area. Its sign is ignored, so both sides can be hit.
    if (std::abs(determinant) < 0.000001f)
        return 0;

    // `u` and `v` are written before their own checks, so a miss may leave them changed. `w0` is
    // written only on a hit.
    const float weight1 = Tell(u, Dot(fromCorner, across) / determinant);
    if (!(weight1 >= 0.0f && weight1 <= 1.0f))
        return 0;
    const float weight2 = Tell(v, Dot(dir, Cross(fromCorner, edge1)) / determinant);
    if (!(weight2 >= 0.0f && weight1 + weight2 <= 1.0f))
        return 0;
    Tell(w0, 1.0f - weight1 - weight2);
    return 1;
}

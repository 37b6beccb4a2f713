// Tests between rays and simple shapes. Each gives 1 for a hit and 0 for a miss, and any output may be null. The model
// itself needs only the first two; the rest are exported for other channels. Sums and products of vectors are in
// host/VectorMath.h.

#pragma once

#include "fire/model/Export.h"
#include "host/VectorMath.h"

/// Spheres that only touch do not overlap.
inline int SpheresOverlap(const D3DXVECTOR3& c1, float r1, const D3DXVECTOR3& c2, float r2)
{
    return (r1 + r2) * (r1 + r2) > SquaredDistance(c1, c2);
}

/// `dir` is a unit vector. A ray from inside hits at its origin, but only if it points towards the centre.
FIREMODEL_API int RaySphere(const D3DXVECTOR3& origin, const D3DXVECTOR3& dir, float length, const D3DXVECTOR3& centre,
                            float radius, float* distance, D3DXVECTOR3* point);

enum ePLANESIDE : int {
    PS_FRONT,
    PS_BACK,
    PS_ONPLANE
};

FIREMODEL_API ePLANESIDE PlaneSide(const D3DXPLANE& plane, const D3DXVECTOR3& point);

/// A segment that lies in the plane meets it at its start.
FIREMODEL_API int SegmentPlane(const D3DXVECTOR3& start, const D3DXVECTOR3& dir, float length, const D3DXPLANE& plane,
                               D3DXVECTOR3* out);

/// The ray is as long as `dir`. One from inside hits at its origin.
FIREMODEL_API int RayAABB(const D3DXVECTOR3& origin, const D3DXVECTOR3& dir, const D3DXVECTOR3& boxMin,
                          const D3DXVECTOR3& boxMax, D3DXVECTOR3* out);

/// The box's faces do not belong to it.
FIREMODEL_API int PointInBox(const D3DXVECTOR3& point, const D3DXMATRIX& boxMatrix, const D3DXVECTOR3& boxMin,
                             const D3DXVECTOR3& boxMax);

/// Tests the whole line, also behind its origin. `w0`, `u` and `v` are the weights of the three corners.
FIREMODEL_API int RayTriangle(const D3DXVECTOR3& origin, const D3DXVECTOR3& dir, const D3DXVECTOR3& corner0,
                              const D3DXVECTOR3& corner1, const D3DXVECTOR3& corner2, float* w0, float* u, float* v);

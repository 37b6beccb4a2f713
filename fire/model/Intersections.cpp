/*
 * Casts a ray at a mesh through D3DX and, when that call fails, reports the arguments through the
 * message boxes of `CQuonAssert`.
 */
#include "fire/model/Intersections.h"

#include "fire/model/QuonAssert.h"
#include "host/VectorMath.h"

namespace {

// Lets the report print an argument even if the caller passed null for it.
template <class T>
T ValueOr(const T* value, const T& fallback)
{
    return value ? *value : fallback;
}

} // namespace

CIntersections::~CIntersections() = default;

HRESULT CIntersections::RayMesh(const D3DXVECTOR3* origin, const D3DXVECTOR3* dir, ID3DXMesh* mesh, BOOL* hit,
                                float* distance)
{
    CQuonAssert& boxes = CQuonAssert::Instance();
    if (!mesh) {
        boxes.Error("CIntersections::RayMesh() - pMesh = NULL!");
        return E_FAIL;
    }
    // A ray that misses still counts as success, with `*hit` set to FALSE, so callers must check
    // both.
    const HRESULT result = D3DXIntersect(mesh, origin, dir, hit, nullptr, nullptr, nullptr, distance, nullptr, nullptr);
    if (SUCCEEDED(result))
        return S_OK;

    const D3DXVECTOR3 none = kZeroVector;
    boxes.Error("CIntersections::RayMesh() failed - intersection ray-mesh failed");
    boxes.DebugVec10("rayOrg, rayDir", {ValueOr(origin, none), ValueOr(dir, none)});
    boxes.DebugFloat10("distance", {ValueOr(distance, 0.0f)});
    boxes.DebugInt10("bHit", {ValueOr(hit, FALSE)});
    return result;
}

#pragma once

#include "debugwriter/writer/Color.h"
#include "debugwriter/writer/Export.h"
#include "host/VectorMath.h"

#include <cstddef>
#include <span>

struct LINEVERTEX {
    static constexpr DWORD kFormat = D3DFVF_XYZ | D3DFVF_DIFFUSE;

    D3DXVECTOR3 position;
    DWORD color;
};
static_assert(LINEVERTEX::kFormat == 0x42 && sizeof(LINEVERTEX) == 16 && offsetof(LINEVERTEX, color) == 12);

/// One sphere or arrow head: where its unit mesh goes, and in what colour.
struct MESHPRIMITIVE {
    D3DXMATRIX world = kIdentityMatrix;
    float r = 1.0f, g = 1.0f, b = 1.0f;
    float alpha = 1.0f;
};

/// Lines, arrows and spheres in world space, which stay until they are purged.
class DEBUGWRITER_API CDebugPrimitivesContainer {
public:
    static constexpr unsigned kLineRecords = 10000;
    static constexpr unsigned kMeshRecords = 1000;

    /// What an addition returns. A store counts as full one record before its maximum.
    enum Result {
        kAdded = 0,
        kRefused = -1
    };

    struct PARAMS {
        unsigned maxLines = kLineRecords, lineCount = 0;
        unsigned maxArrows = kMeshRecords, arrowCount = 0;
        unsigned maxSpheres = kMeshRecords, sphereCount = 0;
        int enabled = 1;          // only the writer command looks at it, before it adds
        float globalAlpha = 1.0f; // for spheres and arrow heads
    };

    virtual ~CDebugPrimitivesContainer();

    int AddLine(const D3DXVECTOR3& begin, const D3DXVECTOR3& end, const DebugColor& beginColor,
                const DebugColor& endColor);
    int AddLineDir(const D3DXVECTOR3& begin, const D3DXVECTOR3& direction, float length, const DebugColor& beginColor,
                   const DebugColor& endColor);
    /// The outline of a regular polygon with `count` edges, at least 3.
    int AddPolygon(const D3DXVECTOR3& centre, const D3DXVECTOR3& normal, float radius, unsigned count,
                   const DebugColor& color);
    /// The head stands on `end` and points on beyond it.
    int AddArrow(const D3DXVECTOR3& begin, const D3DXVECTOR3& end, float tipLength, float tipRadius,
                 const DebugColor& beginColor, const DebugColor& endColor);
    int AddArrowDir(const D3DXVECTOR3& begin, const D3DXVECTOR3& direction, float length, float tipLength,
                    float tipRadius, const DebugColor& beginColor, const DebugColor& endColor);
    /// The translation of `orientation` is ignored.
    int AddSphere(const D3DXVECTOR3& centre, float radius, const DebugColor& color, const D3DXMATRIX& orientation);
    void PurgePrimitives();

    void SetEnabled(int enabled) { params.enabled = enabled; }
    int IsEnabled() const { return params.enabled; }
    void SetGlobalAlpha(float alpha) { params.globalAlpha = alpha; }
    PARAMS* AtParams() { return &params; }
    std::span<const MESHPRIMITIVE> Spheres() const { return {spheres, params.sphereCount}; }

    /// Skips a kind whose mesh is null, and with `purge` empties the kinds that it drew. Puts the render and stage
    /// states back, but not the world transform, material, texture or vertex format.
    void Render(IDirect3DDevice9* device, ID3DXMesh* sphereMesh, ID3DXMesh* coneMesh, D3DMATERIAL9* material,
                int purge);

    // A container holds no device objects.
    HRESULT OnRestore(IDirect3DDevice9*) { return S_OK; }
    void OnDeviceLost() {}
    void Release() {}

private:
    LINEVERTEX lines[kLineRecords][2];
    MESHPRIMITIVE arrowHeads[kMeshRecords];
    MESHPRIMITIVE spheres[kMeshRecords];
    PARAMS params;
};

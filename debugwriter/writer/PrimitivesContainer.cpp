/*
 * Collects coloured lines, arrow heads and spheres in fixed arrays and draws them through Direct3D
 * 9. The direction, polygon and arrow calls end in AddLine, so they share the line store and its
 * limit, while an arrow also puts a cone into a store of its own. Matrices and vertices are worked
 * out when a record is added, and Render only replays them. Records last from frame to frame until
 * PurgePrimitives or a purging Render sets their counts back to zero.
 */
#include "debugwriter/writer/PrimitivesContainer.h"

#include "framework/DeviceState.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace {

constexpr float kEmissiveShare = 0.3f; // keeps a mesh visible on its unlit side

/// `maximum` is open to callers through AtParams, so it is not trusted to fit the array.
bool IsFull(unsigned count, unsigned maximum, unsigned records)
{
    // With room for 1000 records, a count of 998 still passes (998 + 2 = 1000) and 999 is refused,
    // so the last slot stays unused.
    return count + 2 > std::min(maximum, records);
}

/// A unit vector at right angles to a polygon's normal.
D3DXVECTOR3 PolygonAxis(const D3DXVECTOR3& normal)
{
    constexpr float kTiny = 1e-6f;
    // For a normal along z the general formula below would give a zero vector, which has no
    // direction, so an x axis is chosen instead.
    if (std::abs(normal.x) < kTiny && std::abs(normal.y) < kTiny && normal.z != 0.0f)
        return {normal.z > 0.0f ? 1.0f : -1.0f, 0.0f, 0.0f};
    return Normalized({normal.y, -normal.x, 0.0f});
}

/// Places the unit cone, whose tip is at z = -0.5 and whose base is at z = 0.5.
D3DXMATRIX ArrowHeadMatrix(const D3DXVECTOR3& begin, const D3DXVECTOR3& end, float tipLength, float tipRadius)
{
    constexpr float kTiny = 0.0001f;
    // The axis runs from the end back to the beginning, because the cone's tip lies on its
    // negative z side.
    const D3DXVECTOR3 z = Normalized(begin - end);
    // For an arrow along y the cross direction below would vanish, so a fixed x axis takes its
    // place.
    const bool isVertical = std::abs(z.x) < kTiny && std::abs(z.z) < kTiny;
    const D3DXVECTOR3 x = isVertical ? D3DXVECTOR3(0.0f, 0.0f, -1.0f) : Normalized({z.z, 0.0f, -z.x});
    const D3DXVECTOR3 y = Cross(z, x);
    // The centre lies half a tip length beyond the end, which puts the base exactly on it. An
    // arrow from the origin to (0, 0, 10) with a tip length of 2 has its cone centred at z = 11,
    // its base at 10 and its tip at 12.
    return MatrixFromRows(x * tipRadius, y * tipRadius, z * tipLength, end - z * tipLength * 0.5f);
}

MESHPRIMITIVE MeshPrimitive(const D3DXMATRIX& world, const DebugColor& color)
{
    return {world, color.rgb.x, color.rgb.y, color.rgb.z, color.alpha};
}

void DrawMeshes(IDirect3DDevice9* device, ID3DXMesh& mesh, std::span<const MESHPRIMITIVE> records,
                D3DMATERIAL9& material, float globalAlpha)
{
    for (const MESHPRIMITIVE& record : records) {
        const float alpha = globalAlpha * record.alpha;
        material.Diffuse = {record.r, record.g, record.b, alpha};
        material.Emissive = {kEmissiveShare * record.r, kEmissiveShare * record.g, kEmissiveShare * record.b, alpha};
        device->SetMaterial(&material);
        device->SetTransform(D3DTS_WORLD, &record.world);
        mesh.DrawSubset(0);
    }
}

} // namespace

CDebugPrimitivesContainer::~CDebugPrimitivesContainer() = default;

int CDebugPrimitivesContainer::AddLine(const D3DXVECTOR3& begin, const D3DXVECTOR3& end, const DebugColor& beginColor,
                                       const DebugColor& endColor)
{
    if (IsFull(params.lineCount, params.maxLines, kLineRecords))
        return kRefused;
    auto& line = lines[params.lineCount++];
    line[0] = {begin, beginColor.argb};
    line[1] = {end, endColor.argb};
    return kAdded;
}

int CDebugPrimitivesContainer::AddLineDir(const D3DXVECTOR3& begin, const D3DXVECTOR3& direction, float length,
                                          const DebugColor& beginColor, const DebugColor& endColor)
{
    return AddLine(begin, begin + direction * length, beginColor, endColor);
}

int CDebugPrimitivesContainer::AddPolygon(const D3DXVECTOR3& centre, const D3DXVECTOR3& normal, float radius,
                                          unsigned count, const DebugColor& color)
{
    if (count < 3)
        return kRefused;
    const D3DXVECTOR3 u = PolygonAxis(normal);
    // Its length is that of the normal, so the normal must be a unit vector for the outline to be
    // regular.
    const D3DXVECTOR3 v = Cross(u, normal);
    const float step = 2.0f * D3DX_PI / static_cast<float>(count);
    const auto corner = [&](unsigned k) {
        // With four edges the step is a quarter turn, and the corners are centre - radius * u, +
        // radius * v, + radius * u and - radius * v.
        const float angle = static_cast<float>(k) * step;
        return centre - radius * std::cos(angle) * u + radius * std::sin(angle) * v;
    };

    // The last edge ends at corner(count), a full turn on, which closes the outline. If the line
    // store fills up on the way, the edges added so far stay in it.
    for (unsigned k = 0; k < count; ++k)
        if (AddLine(corner(k), corner(k + 1), color, color) == kRefused)
            return kRefused;
    return kAdded;
}

int CDebugPrimitivesContainer::AddArrow(const D3DXVECTOR3& begin, const D3DXVECTOR3& end, float tipLength,
                                        float tipRadius, const DebugColor& beginColor, const DebugColor& endColor)
{
    // The arrow store is checked before the line is added, so a full one does not leave a shaft
    // without a head. If the line is refused, no head is added either.
    if (IsFull(params.arrowCount, params.maxArrows, kMeshRecords) ||
        AddLine(begin, end, beginColor, endColor) == kRefused)
        return kRefused;
    arrowHeads[params.arrowCount++] = MeshPrimitive(ArrowHeadMatrix(begin, end, tipLength, tipRadius), endColor);
    return kAdded;
}

int CDebugPrimitivesContainer::AddArrowDir(const D3DXVECTOR3& begin, const D3DXVECTOR3& direction, float length,
                                           float tipLength, float tipRadius, const DebugColor& beginColor,
                                           const DebugColor& endColor)
{
    return AddArrow(begin, begin + direction * length, tipLength, tipRadius, beginColor, endColor);
}

int CDebugPrimitivesContainer::AddSphere(const D3DXVECTOR3& centre, float radius, const DebugColor& color,
                                         const D3DXMATRIX& orientation)
{
    if (IsFull(params.sphereCount, params.maxSpheres, kMeshRecords))
        return kRefused;
    // Scaling the three axis rows by the radius sizes the unit mesh and keeps its rotation. With
    // the identity and a radius of 3 the diagonal becomes 3, 3, 3.
    const auto axis = [&](int row) { return Row(orientation, row) * radius; };
    spheres[params.sphereCount++] = MeshPrimitive(MatrixFromRows(axis(0), axis(1), axis(2), centre), color);
    return kAdded;
}

void CDebugPrimitivesContainer::PurgePrimitives()
{
    // Only the counts are reset; later additions overwrite the old records.
    params.lineCount = params.arrowCount = params.sphereCount = 0;
}

void CDebugPrimitivesContainer::Render(IDirect3DDevice9* device, ID3DXMesh* sphereMesh, ID3DXMesh* coneMesh,
                                       D3DMATERIAL9* material, int purge)
{
    // Line vertices are already in world space, so they must not be moved by a transform left over
    // from earlier drawing.
    device->SetTransform(D3DTS_WORLD, &kIdentityMatrix);
    // These guards live to the end of the function, so the blending covers both the lines and the
    // meshes.
    const ScopedRenderState blending[] = {{device, D3DRS_ALPHABLENDENABLE, TRUE},
                                          {device, D3DRS_SRCBLEND, D3DBLEND_SRCALPHA},
                                          {device, D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA}};
    const ScopedStageState diffuseOnly[] = {{device, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE},
                                            {device, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1},
                                            {device, D3DTSS_COLORARG1, D3DTA_DIFFUSE},
                                            {device, D3DTSS_COLOROP, D3DTOP_SELECTARG1}};
    device->SetTexture(0, nullptr);

    if (params.lineCount > 0) {
        // Line vertices have no normals, so lighting must be off for their own colours to show.
        // The guard ends with this block, and the meshes are drawn under the caller's lighting.
        const ScopedRenderState unlit(device, D3DRS_LIGHTING, FALSE);
        device->SetFVF(LINEVERTEX::kFormat);
        device->DrawPrimitiveUP(D3DPT_LINELIST, params.lineCount, lines, sizeof(LINEVERTEX));
        if (purge)
            params.lineCount = 0;
    }

    // The count is taken by reference, so purging empties the container's own store.
    const auto draw = [&](ID3DXMesh* mesh, const MESHPRIMITIVE* records, unsigned& count) {
        if (!mesh)
            return;
        DrawMeshes(device, *mesh, {records, count}, *material, params.globalAlpha);
        if (purge)
            count = 0;
    };
    draw(sphereMesh, spheres, params.sphereCount);
    draw(coneMesh, arrowHeads, params.arrowCount);
}

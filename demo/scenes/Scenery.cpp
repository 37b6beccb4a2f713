/*
 * Paints sky, sea and meshes with the fixed pipeline, with all light worked out here and stored in
 * the vertex colours. The constructor prepares the device and paints the sky, so it has to come
 * first and inside a begun scene. Sky and sea share one fan of arcs around the eye, and differ
 * only in the function that places and colours a point.
 */
#include "demo/scenes/Scenery.h"

#include "debugwriter/writer/Color.h"
#include "host/Ocean.h"

#include <algorithm>

namespace {

using V = D3DXVECTOR3;

constexpr float kHorizon = 2500.0f;
const V kUp(0, 1, 0);
// Close to unit length, so that its dot product with a normal serves as a cosine.
const V kTowardsSun(0.5f, 0.75f, -0.43f);
const V kHaze(0.56f, 0.63f, 0.69f), kZenith(0.2f, 0.3f, 0.43f), kDeepWater(0.03f, 0.13f, 0.19f);

V Mix(const V& from, const V& to, float share)
{
    return from + (to - from) * std::clamp(share, 0.0f, 1.0f);
}

/// `rise` is the y of a unit vector.
V SkyColour(float rise)
{
    // The full zenith colour is reached at a rise of 1 / 2.2, about 27 degrees up. Below the
    // horizon the clamp in Mix leaves plain haze.
    return Mix(kHaze, kZenith, 2.2f * rise);
}

} // namespace

Scenery::Scenery(IDirect3DDevice9& device, const D3DXMATRIX& camera, float aspect)
    : device(device), eye(Row(camera, 3)), bearing(std::atan2(camera._33, camera._31))
{
    D3DXMATRIX view, projection;
    device.SetTransform(D3DTS_WORLD, &kIdentityMatrix);
    device.SetTransform(D3DTS_VIEW, D3DXMatrixInverse(&view, nullptr, &camera));
    // The far plane at 7500 has to stay beyond the sky, which is drawn at 5000, and the sea, which
    // ends at 2500.
    device.SetTransform(D3DTS_PROJECTION, D3DXMatrixPerspectiveFovLH(&projection, 0.65f, aspect, 1.0f, 3 * kHorizon));
    device.SetVertexShader(nullptr);
    device.SetPixelShader(nullptr);
    device.SetTexture(0, nullptr);
    device.SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
    device.SetRenderState(D3DRS_LIGHTING, FALSE);
    device.SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device.Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, ColorVectorToARGB(kHaze, 1), 1.0f, 0);
    DrawSky();
}

void Scenery::DrawSky()
{
    DrawArcs(9, [&](int arc, const V& direction) {
        const float rise = static_cast<float>(arc) / 8.0f;
        const V outwards = direction * std::sqrt(1.0f - rise * rise) + kUp * rise;
        return Vertex{eye + 2 * kHorizon * outwards, ColorVectorToARGB(SkyColour(rise), 1)};
    });
}

void Scenery::DrawSea()
{
    constexpr int kArcs = 170;
    DrawArcs(kArcs, [&](int arc, const V& direction) {
        // Each arc lies about 3.7 percent further out than the last, from 5 to 2500, so the points
        // are dense near the eye and sparse far off.
        const float distance = 5.0f * std::pow(kHorizon / 5.0f, static_cast<float>(arc) / (kArcs - 1));
        V point = eye + distance * direction;
        const auto height = [&](float dx, float dz) { return COceanStateData::GetHeight(point.x + dx, point.z + dz); };
        // Halves the waves at a distance of 200 and leaves 1/157 of them at the horizon.
        const float calm = 1.0f / (1.0f + distance * distance / 40000.0f); // far waves would only flicker
        point.y = calm * height(0, 0);

        // Steeper than it is, so that the waves show. Water mirrors the more, the flatter one looks at it.
        const V normal = Normalized(
            {calm * (height(-0.5f, 0) - height(0.5f, 0)), 0.6f, calm * (height(0, -0.5f) - height(0, 0.5f))});
        const V sight = Normalized(point - eye);
        const float facing = std::abs(Dot(sight, normal));
        // The y of the mirrored line of sight. Looking 30 degrees down on level water gives -0.5 +
        // 2 * 0.5 * 1 = 0.5. A ray mirrored downwards still takes a sky colour, through the abs.
        const V mirrored = SkyColour(std::abs(sight.y + 2 * facing * normal.y));
        // From 0.08 when looking straight at the surface to 1.08 when grazing it, which Mix clamps
        // to 1.
        return Vertex{point, ColorVectorToARGB(Mix(kDeepWater, mirrored, 0.08f + std::pow(1 - facing, 4.0f)), 1)};
    });
}

void Scenery::DrawArcs(int arcs, const std::function<Vertex(int, const V&)>& vertexAt)
{
    // They span -50 to +49 degrees about the bearing, which a much wider view would outgrow. With
    // 16-bit indices there is room for 655 arcs; the sea uses 170.
    constexpr int kSpokes = 100; // a degree apart
    std::vector<Vertex> vertices;
    std::vector<WORD> indices;
    for (int arc = 0; arc < arcs; ++arc) {
        for (int spoke = 0; spoke < kSpokes; ++spoke) {
            const float angle = bearing + D3DXToRadian(static_cast<float>(2 * spoke - kSpokes) / 2);
            vertices.push_back(vertexAt(arc, {std::cos(angle), 0, std::sin(angle)}));
            // The present point and its neighbour on the same arc; subtracting kSpokes gives the
            // arc before. Arc 1, spoke 1 joins 101, 100, 1 and 100, 0, 1. The first arc and first
            // spoke have no such neighbours and add only points.
            const int a = arc * kSpokes + spoke, b = a - 1;
            if (arc > 0 && spoke > 0)
                for (const int corner : {a, b, a - kSpokes, b, b - kSpokes, a - kSpokes})
                    indices.push_back(static_cast<WORD>(corner));
        }
    }
    device.DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, static_cast<UINT>(vertices.size()),
                                  static_cast<UINT>(indices.size() / 3), indices.data(), D3DFMT_INDEX16,
                                  vertices.data(), sizeof(Vertex));
}

void Scenery::Draw(const TriangleMesh& mesh, const D3DXMATRIX& pose, const Colour& colour)
{
    Draw(mesh, pose, [&](unsigned) { return colour; });
}

void Scenery::Draw(const TriangleMesh& mesh, const D3DXMATRIX& pose,
                   const std::function<Colour(unsigned)>& colourOfVertex)
{
    // Corners aren't shared between faces, since each face has its own normal and so its own
    // light.
    std::vector<Vertex> vertices;
    for (const TriangleMesh::Face& face : mesh.faces) {
        const auto corner = [&](int i) { return TransformPoint(mesh.positions[face[i]], pose); };
        const V normal = Normalized(Cross(corner(1) - corner(0), corner(2) - corner(0)));
        // Ranges from about 0.36 facing away from the sun to 1 facing it, so no side goes black.
        const float light = 0.68f + 0.32f * Dot(normal, kTowardsSun);
        for (int i = 0; i < 3; ++i)
            vertices.push_back({corner(i), ColorVectorToARGB(light * colourOfVertex(face[i]), 1)});
    }
    device.DrawPrimitiveUP(D3DPT_TRIANGLELIST, static_cast<UINT>(mesh.faces.size()), vertices.data(), sizeof(Vertex));
}

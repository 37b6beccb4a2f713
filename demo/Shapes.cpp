/*
 * Builds simple triangle meshes, a box and a ship's hull, and offers helpers to move and join
 * them. Faces hold indices into the positions, so Append has to renumber them.
 */
#include "demo/Shapes.h"

D3DXMATRIX At(const D3DXVECTOR3& place)
{
    D3DXMATRIX matrix;
    return *D3DXMatrixTranslation(&matrix, place.x, place.y, place.z);
}

TriangleMesh Moved(TriangleMesh mesh, const D3DXVECTOR3& offset)
{
    for (D3DXVECTOR3& position : mesh.positions)
        position += offset;
    return mesh;
}

void Append(TriangleMesh& mesh, const TriangleMesh& more)
{
    // Read before the insertion, as the added faces count from here: onto a mesh of 5 positions,
    // face {0, 4, 6} becomes {5, 9, 11}.
    const auto first = static_cast<std::uint32_t>(mesh.positions.size());
    mesh.positions.insert(mesh.positions.end(), more.positions.begin(), more.positions.end());
    for (const auto& [a, b, c] : more.faces)
        mesh.faces.push_back({first + a, first + b, first + c});
}

TriangleMesh MakeBox(const D3DXVECTOR3& min, const D3DXVECTOR3& max)
{
    TriangleMesh box;
    // Bits 0, 1 and 2 of the corner choose x, y and z, so corner 5 is max.x, min.y, max.z.
    for (int corner = 0; corner < 8; ++corner)
        box.positions.emplace_back(corner & 1 ? max.x : min.x, corner & 2 ? max.y : min.y, corner & 4 ? max.z : min.z);

    // Sides at min x, max x, min y, max y, min z and max z, each clockwise from outside in
    // left-handed axes as long as min is below max.
    constexpr std::uint32_t kSides[][4] = {{0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                           {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}};
    for (const auto& [a, b, c, d] : kSides) {
        box.faces.push_back({a, b, c});
        box.faces.push_back({a, c, d});
    }
    return box;
}

TriangleMesh MakeHull(float length, float beam, float height)
{
    // Clockwise from above, starting at the stem.
    constexpr D3DVECTOR kOutline[] = {
        {0, 0, 0.5f}, {0.5f, 0, 0.15f}, {0.5f, 0, -0.5f}, {-0.5f, 0, -0.5f}, {-0.5f, 0, 0.15f}};
    constexpr std::uint32_t kCorners = std::size(kOutline);

    TriangleMesh hull;
    for (const D3DVECTOR& corner : kOutline)
        hull.positions.emplace_back(corner.x * beam, height / 2, corner.z * length);
    // Same order as the deck, so the corner below a is a + kCorners.
    for (const D3DVECTOR& corner : kOutline)
        hull.positions.emplace_back(corner.x * beam / 2, -height / 2, corner.z * length * 0.85f);

    for (std::uint32_t a = 0; a < kCorners; ++a) {
        const std::uint32_t b = (a + 1) % kCorners;
        hull.faces.push_back({a, a + kCorners, b + kCorners});
        hull.faces.push_back({a, b + kCorners, b});
        // The deck is a fan around corner 0. Sides touching that corner would give flat triangles,
        // which leaves a = 1, 2 and 3. The bottom runs the other way round to face down.
        if (a != 0 && b != 0) {
            hull.faces.push_back({0, a, b});
            hull.faces.push_back({kCorners, b + kCorners, a + kCorners});
        }
    }
    return hull;
}

#include "demo/Shapes.h"

TriangleMesh MakeBox(const D3DXVECTOR3& min, const D3DXVECTOR3& max)
{
    TriangleMesh box;
    for (int corner = 0; corner < 8; ++corner)
        box.positions.emplace_back(corner & 1 ? max.x : min.x, corner & 2 ? max.y : min.y, corner & 4 ? max.z : min.z);

    constexpr std::uint32_t kSides[][4] = {{0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                           {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}};
    for (const auto& [a, b, c, d] : kSides) {
        box.faces.push_back({a, b, c});
        box.faces.push_back({a, c, d});
    }
    return box;
}

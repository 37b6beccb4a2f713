#pragma once

#include "host/Export.h"

#include <d3dx9.h>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class Hx4FileLoader;
class Hx4FileSaver;

struct ZENTILE_API TriangleMesh {
    /// Indices into `positions`, clockwise as seen from outside.
    using Face = std::array<std::uint32_t, 3>;
    static_assert(sizeof(Face) == 12, "saved as it lies in memory");

    /// Whether every position is finite and every face names existing ones.
    bool IsValid() const;

    void Save(Hx4FileSaver& saver) const;
    /// Nothing when a block is missing or malformed. The mesh may still be invalid.
    static std::optional<TriangleMesh> Load(Hx4FileLoader& loader);

    std::vector<D3DXVECTOR3> positions;
    std::vector<Face> faces;
};

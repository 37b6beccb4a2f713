#pragma once

#include "host/ObjectDataChannel.h"
#include "host/engine/MeshChannel.h"

#include <span>
#include <vector>

/// A mesh whose vertices start white and can be painted. The colours are not saved.
class ZENTILE_API MeshObjectData final : public MeshChannel<Vor_DX8_ObjectDataChannel> {
public:
    void StageColors() override;
    void CommitColors() override;
    unsigned GetVertexCount() override;
    D3DXVECTOR3 GetVertexPosition(unsigned vertex) override;
    void SetVertexColor(DWORD argb, int vertex) override;

    /// The committed colour of each vertex.
    std::span<const DWORD> GetColors() const { return committed; }

private:
    void ReserveVertices(std::size_t count) override;
    void OnMeshChanged() override;

    std::vector<DWORD> painted;
    std::vector<DWORD> staged;
    std::vector<DWORD> committed;
};

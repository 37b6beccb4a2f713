#pragma once

#include "debugwriter/writer/PrimitivesContainer.h"
#include "debugwriter/writer/Singleton.h"
#include "host/ComPtr.h"

#include <array>
#include <memory>

/// The process's debug geometry, in containers that are filled, drawn and purged independently.
class DEBUGWRITER_API CDebugRenderer : public Singleton<CDebugRenderer> {
public:
    static constexpr int kAllContainers = -1;

    /// Null for an index beyond the last, for an absent container unless `create` is set, and when memory runs out.
    CDebugPrimitivesContainer* AtContainer(unsigned index, int create);
    unsigned GetContainersMax() const { return static_cast<unsigned>(containers.size()); }

    /// Any negative index means all containers.
    void PurgePrimitives(int index);
    /// Only kAllContainers does here.
    void Render(int index, IDirect3DDevice9* device, int purge);

    HRESULT OnRestore(IDirect3DDevice9* device);
    void OnDeviceLost();
    /// Deletes the containers as well as the meshes.
    void Release();

private:
    std::array<std::unique_ptr<CDebugPrimitivesContainer>, 100> containers;
    ComPtr<ID3DXMesh> sphereMesh;
    ComPtr<ID3DXMesh> coneMesh;
    D3DMATERIAL9 material{};
};

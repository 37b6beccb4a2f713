#pragma once

#include "host/Channel.h"
#include "host/OutOfMemory.h"
#include "host/engine/TriangleMesh.h"

/// Gives a channel `Interface` a triangle mesh that is saved with it.
template <class Interface>
class MeshChannel : public Interface {
public:
    bool SaveChannel(Hx4FileSaver& saver) override
    {
        if (!Hx4_Channel::SaveChannel(saver))
            return false;
        mesh.Save(saver);
        return true;
    }

    bool LoadChannel(Hx4FileLoader& loader, Hx4_ChannelGroup* group) override
    {
        if (!Hx4_Channel::LoadChannel(loader, group))
            return false;
        auto saved = TriangleMesh::Load(loader);
        return saved && SetMesh(std::move(*saved));
    }

    /// Keeps the old mesh when the new one is not valid or memory runs out.
    bool SetMesh(TriangleMesh newMesh)
    {
        if (!newMesh.IsValid() || !TryAllocating([&] { ReserveVertices(newMesh.positions.size()); }))
            return false;
        mesh = std::move(newMesh);
        OnMeshChanged();
        return true;
    }

    const TriangleMesh& GetMesh() const { return mesh; }

private:
    /// Makes room, so that `OnMeshChanged` cannot fail.
    virtual void ReserveVertices(std::size_t count) = 0;
    virtual void OnMeshChanged() = 0;

    TriangleMesh mesh;
};

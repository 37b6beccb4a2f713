#pragma once

#include "host/CollisionObject.h"
#include "host/ValueChannels.h"
#include "host/engine/MeshChannel.h"

#include <span>
#include <vector>

/// A triangle mesh, placed in the world by the matrix on link 0 (the identity when there is none).
class ZENTILE_API MeshCollisionObject final : public MeshChannel<Vor_DX8_CollisionObject> {
public:
    MeshCollisionObject();

    float TestSegment(const D3DXVECTOR3& start, const D3DXVECTOR3& displacement, D3DXVECTOR3* hitPoint,
                      D3DXVECTOR3* hitNormal, int options) override;
    bool TestSphere(D3DXVECTOR3 centre, float radius) override;
    bool IsReady() override;
    D3DXVECTOR3 GetBoundsMin() override;
    D3DXVECTOR3 GetBoundsMax() override;

private:
    struct Box {
        static Box Around(std::span<const D3DXVECTOR3> points);
        bool Overlaps(const Box& other) const;

        D3DXVECTOR3 min{0.0f, 0.0f, 0.0f};
        D3DXVECTOR3 max{0.0f, 0.0f, 0.0f};
    };

    void ReserveVertices(std::size_t count) override;
    void OnMeshChanged() override;
    void FollowLink();
    void Place(const D3DXMATRIX& matrix);

    Box ownBounds;
    D3DXMATRIX placement = kIdentityMatrix; // what the next two were computed with
    std::vector<D3DXVECTOR3> worldPositions;
    Box worldBounds;
};

#pragma once

#include "host/Channel.h"

#include <d3dx9.h>

/// A surface to test against. Tests are made in world space.
class Vor_DX8_CollisionObject : public Hx4_Channel {
public:
    static constexpr ChannelId kId{"CollisionObject", MakeGuid("8C3D0983-CC73-4A3D-AB5A-9D40D9FD6E1D")};
    static constexpr float kNoHit = -1.0f;

    /// Finds the hit nearest to `start` on the way to `start + displacement`, from either side of a face.
    /// Returns the fraction of the way, 0 to 1, and fills the hit point and the face's outward unit normal; or returns
    /// kNoHit and fills nothing. Our engine ignores `options`.
    virtual float TestSegment(const D3DXVECTOR3& start, const D3DXVECTOR3& displacement, D3DXVECTOR3* hitPoint,
                              D3DXVECTOR3* hitNormal, int options) = 0;
    /// Whether the sphere touches a face. One that lies wholly inside a closed surface does not.
    virtual bool TestSphere(D3DXVECTOR3 centre, float radius) = 0;
    virtual bool IsReady() = 0;
    /// The corners of the bounding box, in the object's own frame.
    virtual D3DXVECTOR3 GetBoundsMin() = 0;
    virtual D3DXVECTOR3 GetBoundsMax() = 0;
};

#pragma once

#include "host/Channel.h"

#include <d3dx9.h>

/// The vertices of a drawn object. New colours show after `StageColors` and then `CommitColors`.
class Vor_DX8_ObjectDataChannel : public Hx4_Channel {
public:
    static constexpr ChannelId kId{"3D ObjectData", MakeGuid("21A8923D-B908-4104-AE88-B6718D8A8678")};

    virtual void StageColors() = 0;
    virtual void CommitColors() = 0;
    virtual unsigned GetVertexCount() = 0;
    /// In the object's own frame; the origin for a vertex that does not exist.
    virtual D3DXVECTOR3 GetVertexPosition(unsigned vertex) = 0;
    /// Ignores a vertex that does not exist.
    virtual void SetVertexColor(DWORD argb, int vertex) = 0;
};

#pragma once

#include "fire/model/Export.h"

#include <d3dx9.h>

class FIREMODEL_API CIntersections {
public:
    virtual ~CIntersections();

    /// `D3DXIntersect`, with every failure explained in message boxes.
    HRESULT RayMesh(const D3DXVECTOR3* origin, const D3DXVECTOR3* dir, ID3DXMesh* mesh, BOOL* hit, float* distance);
};

#pragma once

#include "host/engine/TriangleMesh.h"

/// A matrix that only moves.
D3DXMATRIX At(const D3DXVECTOR3& place);

TriangleMesh Moved(TriangleMesh mesh, const D3DXVECTOR3& offset);
void Append(TriangleMesh& mesh, const TriangleMesh& more);

/// A closed box with its faces along the axes.
TriangleMesh MakeBox(const D3DXVECTOR3& min, const D3DXVECTOR3& max);

/// A closed hull around the origin, with its pointed bow towards +z. It narrows to half from the deck to the bottom.
TriangleMesh MakeHull(float length, float beam, float height);

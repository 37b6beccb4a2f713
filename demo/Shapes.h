#pragma once

#include "host/engine/TriangleMesh.h"

/// A closed box with its faces along the axes.
TriangleMesh MakeBox(const D3DXVECTOR3& min, const D3DXVECTOR3& max);

/*
 * Keeps one colour per vertex in three arrays of equal length: painting changes the first, staging
 * copies it to the second, and committing copies that to the third, which readers see.
 */
#include "host/engine/MeshObjectData.h"

void MeshObjectData::StageColors()
{
    staged = painted;
}

void MeshObjectData::CommitColors()
{
    committed = staged;
}

unsigned MeshObjectData::GetVertexCount()
{
    return static_cast<unsigned>(GetMesh().positions.size());
}

D3DXVECTOR3 MeshObjectData::GetVertexPosition(unsigned vertex)
{
    return vertex < GetVertexCount() ? GetMesh().positions[vertex] : D3DXVECTOR3(0.0f, 0.0f, 0.0f);
}

void MeshObjectData::SetVertexColor(DWORD argb, int vertex)
{
    // The index is signed, so a negative one is refused before it can select an element.
    if (vertex >= 0 && vertex < std::ssize(painted))
        painted[vertex] = argb;
}

void MeshObjectData::ReserveVertices(std::size_t count)
{
    for (auto* colors : {&painted, &staged, &committed})
        colors->reserve(count);
}

void MeshObjectData::OnMeshChanged()
{
    painted.assign(GetVertexCount(), 0xFFFFFFFF);
    committed = staged = painted;
}

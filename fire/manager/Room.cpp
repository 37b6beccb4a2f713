/*
 * Keeps a room's box, its air and its list of static models. Fires and openings leave their
 * changes in the deltas, and Update settles them.
 */
#include "fire/manager/Room.h"

#include "fire/manager/ModelList.h"

CRoom::~CRoom() = default;

void CRoom::SetMatrix(const D3DXMATRIX& matrix)
{
    params.matrix = matrix;
    if (!D3DXMatrixInverse(&params.inverseMatrix, nullptr, &matrix))
        D3DXMatrixTranslation(&params.inverseMatrix, INFINITY, 0.0f, 0.0f); // a flat box has room for nothing
}

bool CRoom::Contains(const D3DXVECTOR3& worldPoint) const
{
    if (params.virtualVolume < 0.0f)
        return true;
    // The inverse matrix turns the box into a cube from -1 to 1, so a scale of 3 reaches 3 units
    // either way. The walls themselves are outside.
    const D3DXVECTOR3 local = TransformPoint(worldPoint, params.inverseMatrix);
    return std::abs(local.x) < 1.0f && std::abs(local.y) < 1.0f && std::abs(local.z) < 1.0f;
}

void CRoom::Update(float dt)
{
    // Each delta is emptied as it is added, so it counts once.
    params.oxygen += std::exchange(params.oxygenDelta, 0.0f);
    if (params.virtualVolume < 0.0f)
        params.oxygen += params.oxygenReplenishRatio * dt;
    // Oxygen beyond the maximum is lost.
    params.oxygen = std::min(params.oxygen, params.oxygenMax);
    params.temperature += std::exchange(params.heatDelta, 0.0f);
}

bool CRoom::AddFDM(Vor_FP_FireDataModel* model)
{
    return AddOnce(models, model);
}

void CRoom::RemoveFDM(Vor_FP_FireDataModel* model)
{
    std::erase(models, model);
}

HRESULT CRoom::OnRestore(IDirect3DDevice9* device)
{
    const HRESULT result = RestoreAll(models, device);
    restored = SUCCEEDED(result);
    return result;
}

void CRoom::OnDeviceLost()
{
    ReleaseAll(models);
    restored = 0;
}

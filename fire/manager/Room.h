#pragma once

#include "fire/RoomParams.h"
#include "fire/manager/Export.h"

#include <vector>

class Vor_FP_FireDataModel;

/// A box of air, and the static models that stand in it.
class FIREMANAGER_API CRoom {
public:
    CRoom() = default;
    CRoom(const CRoom&) = default;
    CRoom(CRoom&&) = default;
    CRoom& operator=(const CRoom&) = default;
    CRoom& operator=(CRoom&&) = default;
    virtual ~CRoom();

    void SetMatrix(const D3DXMATRIX& matrix);
    /// Always true for the open air.
    bool Contains(const D3DXVECTOR3& worldPoint) const;
    /// Settles what the frame's fires and openings have taken and given.
    void Update(float dt);

    /// False when memory runs out.
    bool AddFDM(Vor_FP_FireDataModel* model);
    void RemoveFDM(Vor_FP_FireDataModel* model);
    unsigned GetFDMs() const { return static_cast<unsigned>(models.size()); }
    Vor_FP_FireDataModel* AtFDM(unsigned i) const { return models[i]; }

    /// Stops at the first model that fails.
    HRESULT OnRestore(IDirect3DDevice9* device);
    void OnDeviceLost();

    ROOMPARAMS params;

private:
    std::vector<Vor_FP_FireDataModel*> models;
    int restored = 0;
};

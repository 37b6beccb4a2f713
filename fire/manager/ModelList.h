// What the manager and its rooms both do with their lists of models.

#pragma once

#include "fire/model/FireDataModel.h"
#include "host/OutOfMemory.h"

using ModelList = std::vector<Vor_FP_FireDataModel*>;

/// False when memory runs out.
inline bool AddOnce(ModelList& list, Vor_FP_FireDataModel* model)
{
    return !model || std::ranges::find(list, model) != list.end() || TryAllocating([&] { list.push_back(model); });
}

inline HRESULT RestoreAll(const ModelList& list, IDirect3DDevice9* device)
{
    for (Vor_FP_FireDataModel* model : list)
        if (const HRESULT result = model->OnRestore(device); FAILED(result))
            return result;
    return S_OK;
}

inline void ReleaseAll(const ModelList& list)
{
    for (Vor_FP_FireDataModel* model : list)
        model->OnDeviceLost();
}

/*
 * Ties a model to its host and its two managers. It declares the channels it depends on, hands out
 * its buffers and matrices through triggers, and signs off from the managers when it dies. Both
 * managers are set together by `SetManagerPointers`, and the destructor copes with either being
 * absent. The ray test also lives here and works in world space.
 */
#include "fire/model/FireDataModel.h"

#include "fire/manager/FireManager.h" // only to watch it; nothing of that DLL is called
#include "fire/model/Geometry.h"
#include "framework/Plugin.h"
#include "particles/manager/ParticleManager.h"

// One callback serves all models. While it is null, a dying model skips this notice.
Vor_FP_FireDataModel::AutoRemoveCallBack Vor_FP_FireDataModel::ms_pCB = nullptr;

void Vor_FP_FireDataModel::PassCallBackAutoRemoveFDM(AutoRemoveCallBack callBack)
{
    ms_pCB = callBack;
}

Vor_FP_FireDataModel::Vor_FP_FireDataModel() : ChannelExtension(this)
{
    SetChannelName(kId.name);
    SetChildCreationCount(0);
}

Vor_FP_FireDataModel::~Vor_FP_FireDataModel()
{
    // The callback receives a model whose members are still alive, because they are destroyed only
    // after this body ends.
    if (ms_pCB && manager)
        ms_pCB(this, manager);
    if (particleManager)
        particleManager->UnregisterFDM(this);
    else
        EPM_FireDataModels::ForgetFDM(this); // the registry outlives every particle manager
}

void Vor_FP_FireDataModel::DoDependencyInit(Hx4_List* dependencies)
{
    AddChannelGuidDepend(Vor_DX8_D3DDeviceUse::kLibraryGuid, dependencies);
    AddChannelGuidDepend(Vor_DX8_ObjectDataChannel::kId.guid, dependencies);
    AddChannelGuidDepend(Vor_DX8_CollisionObject::kId.guid, dependencies);
}

void Vor_FP_FireDataModel::CE_ExecuteTrigger(unsigned code, void* data)
{
    if (!data)
        return;
    // The value's own type decides how much is written, so `data` must point to exactly that type:
    // a pointer for the buffers, a whole D3DXMATRIX for the matrix.
    const auto answer = [data]<class Answer>(Answer value) { *static_cast<Answer*>(data) = value; };
    switch (code) {
    case FDMTRIGGER_WATERHIT: {
        const auto& hit = *static_cast<const WATERHIT*>(data);
        return Ext_AddWater(hit.point, hit.radius, hit.amount, hit.timeFactor);
    }
    case FDMTRIGGER_FLAMEBUFFER:
        return answer(&flameBuffer);
    case FDMTRIGGER_LOCALSMOKEBUFFER:
        return answer(&localSmoke);
    case FDMTRIGGER_MATRIX:
        return answer(params.modelMatrix);
    case FDMTRIGGER_RECENTMATRICES:
        // The caller must provide room for the whole of `recentMatrices`.
        std::ranges::copy(recentMatrices, static_cast<D3DXMATRIX*>(data));
        return;
    case FDMTRIGGER_RECENTMATRICESTIMER:
        return answer(recentMatricesTimer);
    default:
        return;
    }
}

int Vor_FP_FireDataModel::SetManagerPointers(Vor_FP_Manager* fires, Vor_ParticleManager* particles)
{
    if (!fires || !particles)
        return kInvalidInput;
    manager = fires;
    particleManager = particles;
    return kDone;
}

void Vor_FP_FireDataModel::ForgetSubstances(std::span<const SUBSTANCEPARAMS> substances)
{
    // Substances are matched by address, not by content, so `gone` has to be a reference. Spheres
    // left with null are passed over by burning, heat exchange and wetting.
    for (CHeatSphere& sphere : spheres)
        if (std::ranges::any_of(substances, [&](const auto& gone) { return &gone == sphere.params.substance; }))
            sphere.params.substance = nullptr;
}

void Vor_FP_FireDataModel::Ext_ModelSetMatrix(const D3DXMATRIX& matrix, float dt)
{
    params.modelMatrix = matrix;
    SetMatrix(params.modelMatrix, dt);
}

void Vor_FP_FireDataModel::Ext_ModelRayTest(const D3DXVECTOR3& origin, const D3DXVECTOR3& dir, float length,
                                            int& hit) const
{
    hit = kNoSphere;
    float nearest = 999999.9f;
    for (const CHeatSphere& sphere : spheres) {
        float distance = 0.0f;
        // Of two spheres at the same distance the one with the lower index wins, as only a
        // strictly nearer hit replaces the last.
        if (RaySphere(origin, dir, length, ToWorld(sphere.params.position), params.sphereRadius, &distance, nullptr) &&
            distance < nearest) {
            nearest = distance;
            hit = static_cast<int>(sphere.params.index);
        }
    }
}

DEFINE_PLUGIN(Vor_FP_FireDataModel, .category = 1)

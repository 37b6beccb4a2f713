/*
 * Draws a frame's particles from the farthest depth stage to the nearest, so that nearer ones are
 * laid over farther ones. Each stage gives the effect its own near and far planes, then come the
 * manager's own rings if it is their stage, the fires of its models and last its share of the
 * sorted quads. All steps share one effect, which keeps its parameters between draws, so what one
 * step changes has to be put back before the next.
 */
#include "debugwriter/Report.h"
#include "particles/manager/FireRings.h"
#include "particles/manager/ParticleManager.h"

namespace {

void SetCamera(ID3DXEffect& effect, IDirect3DDevice9* device, const D3DXMATRIX& camera)
{
    // Both start as the identity, so a failed GetTransform leaves a usable matrix. Direct3D
    // multiplies row vectors, so the view comes first in the product.
    D3DXMATRIX view = kIdentityMatrix, projection = kIdentityMatrix;
    device->GetTransform(D3DTS_VIEW, &view);
    device->GetTransform(D3DTS_PROJECTION, &projection);
    const D3DXMATRIX viewProjection = view * projection;
    effect.SetMatrix("g_mCam", &camera);
    effect.SetMatrix("g_mViewProjection", &viewProjection);
}

/// A model's particles are in its own frame. One that moves also tells where it has been, so that they trail behind.
void SetModelFrame(ID3DXEffect& effect, const FDMENTRY& entry)
{
    if (entry.dynamic) {
        const auto recent = Ask<std::array<D3DXMATRIX, kRecentMatrices>>(*entry.model, FDMTRIGGER_RECENTMATRICES);
        effect.SetMatrixArray("g_amFDMRecentMatrices", recent.data(), kRecentMatrices);
        effect.SetFloat("g_fFDMRecentMatricesTimer", Ask<float>(*entry.model, FDMTRIGGER_RECENTMATRICESTIMER));
    }
    // Set for both kinds of model, since a still one may follow a moving one and the effect keeps
    // its last value.
    effect.SetBool("g_bDynamicFDM", entry.dynamic != 0);
    effect.SetMatrix("g_mWorld", &entry.matrix);
}

void RenderFires(ID3DXEffect& effect, IDirect3DDevice9* device, const SORTSTAGE& stage,
                 std::span<IDirect3DTexture9*> simpleTextures, const D3DXMATRIX& camera)
{
    const auto render = [&](CSimpleParticlesBuffer* ring, eSIMPLEPARTICLETYPE type) {
        if (ring->GetIdleTime() < CSimpleParticlesBuffer::kIdleLimit)
            EPM_SimpleParticles::RenderSPB(device, ring, simpleTextures[type], kSimpleTechniques[type], camera,
                                           stage.nearDistance, stage.farDistance);
    };
    for (const FDMENTRY* entry : stage.fdms.Entries()) {
        if (!entry->model) // it has left since the sort
            continue;
        if (const FireRings rings(*entry->model); rings.AnyActive()) {
            SetModelFrame(effect, *entry);
            render(rings.flames, SPT_FIREFLAME);
            render(rings.localSmoke, SPT_LOCALSMOKE);
        }
    }
    // What is drawn next, the sorted quads and the manager's own rings, belongs to no model.
    effect.SetBool("g_bDynamicFDM", FALSE);
}

} // namespace

void Vor_ParticleManager::Ext_RenderSQ(IDirect3DDevice9* target, int, unsigned screen, const int flags[kLayers],
                                       IDirect3DTexture9* textures[kLayers], const D3DXMATRIX& camera, int renderFDMs,
                                       IDirect3DTexture9*)
{
    ID3DXEffect* effect = AtEffect();
    if (!effect)
        return ReportThisFrame("[EPM-renderSQ][NO-EFFECT-AVAILABLE]");
    if (!target || screen >= kScreens)
        return;
    SetCamera(*effect, target, camera);

    const StageTable& table = DepthStages();
    if (table.lastStage == 0)
        return;
    // Both arrays hold the sorted types first and the simple ones after them, so these spans are
    // indexed by simple type from 0.
    const std::span simpleFlags(flags + kParticleTypeCount, kSimpleTypeCount);
    const std::span simpleTextures(textures + kParticleTypeCount, kSimpleTypeCount);

    // `s` is unsigned, so it is tested before it is decremented: with lastStage 3 the body sees 3,
    // 2, 1 and 0, and the manager's own rings are drawn at 2.
    for (unsigned s = table.lastStage + 1; s-- > 0;) {
        const SORTSTAGE& stage = table.stages[s];
        effect->SetMatrix("g_mWorld", &kIdentityMatrix);
        effect->SetFloat("g_fNearPlane", stage.nearDistance);
        effect->SetFloat("g_fFarPlane", stage.farDistance);

        // The manager's own rings are not sorted. They go in front of the farthest stage only.
        for (const eSIMPLEPARTICLETYPE type : kSimpleTypes)
            if (s + 1 == table.lastStage && simpleFlags[type] && AtSPB(type)->IsActive())
                RenderSPB(target, AtSPB(type), simpleTextures[type], kSimpleTechniques[type]);

        if (renderFDMs)
            RenderFires(*effect, target, stage, simpleTextures, AtLastSortParams(screen)->camera);

        // The fires leave the matrix of their last model here, while the sorted quads need no
        // model's frame.
        effect->SetMatrix("g_mWorld", &kIdentityMatrix);
        BindVertexDeclaration(target);
        for (const ePARTICLETYPE type : kParticleTypes)
            if (flags[type])
                RenderSQ(target, type, textures[type], kParticleTechniques[type], s, screen);
    }
}

#pragma once

#include "host/DeviceChannel.h"
#include "particles/manager/AtlasParticles.h"
#include "particles/manager/Effect.h"
#include "particles/manager/NormalParticles.h"
#include "particles/manager/PointEmitter.h"
#include "particles/manager/Registries.h"
#include "particles/manager/SimpleParticles.h"

/// Emitters grow like particles but never shrink.
struct EMITTERSDATA {
    SlotArray<PointEmitter> emitters;
    BufferManagement buffer;
};

/// Holds the particle system. The particle command drives it, and vessels and fires add to it; all of them use the
/// first one of the project.
class PARTICLES_API Vor_ParticleManager final : public Vor_DX8_D3DDeviceUse,
                                                public EPM_NormalParticles,
                                                public EPM_SimpleParticles,
                                                public EPM_Effect,
                                                public EPM_FireDataModels,
                                                public EPM_ArcadeFires,
                                                public EPM_ColObjects {
public:
    static constexpr ChannelId kId{"quon_ParticleManager", MakeGuid("6BE2854D-2DF4-464F-9084-74976A9F139C")};
    /// What `Ext_RenderSQ` draws: the normal types, then the simple ones.
    static constexpr unsigned kLayers = kParticleTypeCount + kSimpleTypeCount;
    static constexpr int kEveryEmitter = -1;

    enum AddEmitterResult {
        kEmitterAdded = 0, // or dropped by a buffer that does not resize itself
        kEmittersFull = 1,
        kNoSuchEmitterType = 2,
        kEmittersCannotGrow = 3,
        kNoRoomAfterGrowing = 4
    };

    enum GetEmitterResult {
        kNegativeIndex = -1,
        kEmitterDead = 0,
        kEmitterCopied = 1,
        // 2 is kNoSuchEmitterType
        kBeyondLastEmitter = 3,
        kOtherMatrix = 4
    };

    Vor_ParticleManager();
    ~Vor_ParticleManager() override;

    /// Prepares the project's first manager, unless that is this one.
    void CallChannel() override;
    void DoDependencyInit(Hx4_List* dependencies) override;
    void InvalidateDeviceObjects() override;

    /// Starts over with empty buffers. It fails without a device.
    int Init();
    int RestoreObjects();
    /// True if the manager is initialised and restored. If not, takes one step towards that, and is false.
    bool Prepare();
    void ReleaseBuffers();
    /// Makes the next `Prepare` start over, and releases nothing.
    void Deinitialize();
    int IsInitialized() const { return initialized; }
    int IsRestored() const { return restored; }
    IDirect3DDevice9* GetDevice() const { return device; }

    using EPM_NormalParticles::AddParticle;
    using EPM_SimpleParticles::AddParticle;

    /// Draws the sorted stages from far to near; nothing if there is only one. The textures of the flame and the local
    /// smoke layer serve the fire data models too.
    void Ext_RenderSQ(IDirect3DDevice9* target, int, unsigned screen, const int flags[kLayers],
                      IDirect3DTexture9* textures[kLayers], const D3DXMATRIX& camera, int renderFDMs,
                      IDirect3DTexture9*);

    // Emitters.

    /// Gives both kinds their first slots.
    int CreateDefaultBuffers();
    /// If it has to initialise, it does only that.
    void Ext_EmittersAddNew(eEMITTERTYPE type, const ADDEMITTER_INPUT& request);
    int Ext_AddEmitterFromParams(eEMITTERTYPE type, const POINTEMITTERPARAMS& params, const D3DXMATRIX* matrix);
    int Ext_GetEmitterParams(eEMITTERTYPE type, int index, POINTEMITTERPARAMS& out, const D3DXMATRIX* matrix) const;
    void Ext_EmittersUpdateStatic(float dt);
    /// Updates the emitters that were added with this very pointer.
    void Ext_EmittersUpdateDynamic(float dt, const D3DXMATRIX* matrix);
    void Ext_EmittersRemoveByID(eEMITTERTYPE type, int id, float fadeOutFactor);
    void Ext_EmittersRemoveBySphere(eEMITTERTYPE type, D3DXVECTOR3 centre, float radius, float fadeOutFactor);
    /// -1 for a bad argument.
    int Ext_EmittersResizeBuffer(eEMITTERTYPE type, unsigned n);
    void Ext_EmittersSetDBMP(eEMITTERTYPE type, unsigned max, unsigned min, unsigned grow, unsigned shrink,
                             float interval);
    void Ext_EmittersGetDBMP(eEMITTERTYPE type, int& max, int& min, int& grow, int& shrink, float& interval, int& size,
                             int& maxDetected) const;
    /// Adds a sphere to debug container 0 for each emitter of that type.
    void Ext_EmittersDummiesRender(ePARTICLETYPE type);
    /// A negative red leaves a colour as it is.
    void Ext_EmittersDummiesSetColor(const D3DXVECTOR3 colours[6], const bool restoreDefault[6]);

    // Atlas particles. The set-up operations give -1 when they refuse.

    int Ext_AP_SetupAnimContainer(unsigned index, const AP_ANIMATIONCONTAINER& container);
    int Ext_AP_SetupAnimData(unsigned container, unsigned animation, std::span<const unsigned> frames);
    AP_ANIMATIONCONTAINER* AtAnimCont(unsigned i) { return &animationContainers[i]; }
    AP_ANIMATION* AtAnimData(unsigned container, unsigned animation)
    {
        return &AtAnimCont(container)->animations[animation];
    }
    AP_ANIMATIONCONTAINER* AtAnimContSafe(unsigned i);
    AP_ANIMATION* AtAnimDataSafe(unsigned container, unsigned animation);
    /// Draws now, or queues for every `Ext_AP_RenderQueue` from now on. The caller sets the vertex format.
    void Ext_AP_Render(const AP_INPUT& in, int queue);
    void Ext_AP_RenderQueue();

    // These do nothing; they are there for the callers that link to them.

    void DeviceStateSetForParticles(int) {}
    void Ext_ModifyEmittersID(eEMITTERTYPE, int, ...) {}
    void Ext_ModifyEmittersSphere(eEMITTERTYPE, D3DXVECTOR3, float, ...) {}

private:
    int AddEmitter(eEMITTERTYPE type, const PointEmitter& emitter);
    template <class Predicate>
    void FadeOutEmitters(eEMITTERTYPE type, float fadeOutFactor, Predicate matches);
    void AnimParticlesStream(const AP_INPUT& in);

    std::array<EMITTERSDATA, 2> emittersData; // by eEMITTERTYPE
    int initialized = 0;
    int restored = 0;
    WeakChannel<DeviceChannel> deviceChannel;
    IDirect3DDevice9* device = nullptr; // good only while restored
    std::array<AP_ANIMATIONCONTAINER, 10> animationContainers;
    std::vector<CSQV> atlasQuads; // kept, so that drawing does not allocate every time
};

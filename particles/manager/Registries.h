// What particles run into. The registries belong to the process, not to a manager, and outlive every project. A
// collision object or an arcade fire that is destroyed drops out by itself; a fire data model has to unregister.

#pragma once

#include "host/ArcadeFire.h"
#include "host/CollisionObject.h"
#include "host/VectorMath.h"
#include "host/WeakChannel.h"
#include "particles/ParticleTypes.h"
#include "particles/manager/Export.h"
#include "particles/manager/FireTriggers.h"

#include <span>

struct FDMENTRY {
    TriggerTarget* model = nullptr;      // null while the entry is free
    D3DXMATRIX matrix = kIdentityMatrix; // at the last `SortFDMs`
    float distance = 0.0f;               // from the camera's plane, likewise
    WeakChannel<Vor_DX8_CollisionObject> collisionObject;
    int dynamic = 0;
};

/// Fire data models: water puts them out, and the manager draws their flames and local smoke.
class PARTICLES_API EPM_FireDataModels {
public:
    static constexpr unsigned kMaxFDMs = 20;

    /// A model that is registered already keeps its entry, and takes `co` only if its own has been destroyed.
    int RegisterFDM(TriggerTarget* model, Vor_DX8_CollisionObject* co, int dynamic);
    void UnregisterFDM(TriggerTarget* model);
    /// Frees a model's entry without a manager, for when the one that registered it is gone. False if it had none.
    static bool ForgetFDM(const TriggerTarget* model);
    /// Counts only what went through this manager.
    unsigned GetRegisteredFDMs() const { return registered; }
    static std::span<const FDMENTRY> FDMEntries() { return entries; }

    /// Cuts the view into depth stages, with a border at every model that shows a fire.
    static void SortFDMs(unsigned screen, const D3DXMATRIX& camera, float visibility, float sortingDistance,
                         float stageWidthMax);

private:
    static FDMENTRY* FindEntry(const TriggerTarget* model);

    static std::array<FDMENTRY, kMaxFDMs> entries;
    unsigned registered = 0;
};

struct ARCADEFIREENTRY {
    bool InUse() const { return used && collisionObject; }

    int used = 0;
    WeakChannel<Vor_DX8_CollisionObject> collisionObject;
    std::array<WeakChannel<Vor_ArcadeFire>, 10> fires;
};

/// Arcade fires, grouped by the collision object through which water reaches them. What does not fit is ignored.
class PARTICLES_API EPM_ArcadeFires {
public:
    static void Ext_AF_RegisterAF(Vor_DX8_CollisionObject* co, Vor_ArcadeFire* fire);
    static void Ext_AF_UnregisterCO(Vor_DX8_CollisionObject* co);
    static std::span<const ARCADEFIREENTRY> ArcadeFireEntries() { return entries; }

    // They hold no device objects; these only report.
    static HRESULT OnRestore(IDirect3DDevice9* device);
    static void OnDeviceLost();

private:
    static std::array<ARCADEFIREENTRY, 10> entries;
};

struct COLOBJECTLIST {
    std::array<WeakChannel<Vor_DX8_CollisionObject>, 20> objects;
    unsigned count = 0;
};

/// For each particle type, the objects that it bounces off. What does not fit is ignored.
class PARTICLES_API EPM_ColObjects {
public:
    static void ColObjectRegister(ePARTICLETYPE type, Vor_DX8_CollisionObject* co);
    static void ColObjectUnregister(ePARTICLETYPE type, Vor_DX8_CollisionObject* co);
    static unsigned GetColObjects(ePARTICLETYPE type);
    /// An object that was destroyed may still be among them, as null.
    static std::span<const WeakChannel<Vor_DX8_CollisionObject>> ColObjectsOf(ePARTICLETYPE type)
    {
        return std::span(lists[type].objects).first(lists[type].count);
    }

private:
    static std::array<COLOBJECTLIST, kParticleTypeCount> lists;
};

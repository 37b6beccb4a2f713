/*
 * Keeps three fixed tables of what particles can meet: fire data models, arcade fires grouped by
 * collision object, and collision objects per particle type. The tables are static and shared by
 * all managers; only the count of registered fire models belongs to one manager. Weak references
 * turn null when their object is destroyed, and the code treats such slots as free or purges them
 * before it counts or adds.
 */
#include "particles/manager/Registries.h"

#include "debugwriter/Report.h"
#include "particles/manager/Result.h"

#include <algorithm>

namespace {

/// The first element of `range` that satisfies `matches`, or null.
template <class Range, class Predicate>
auto* FindFirst(Range& range, Predicate matches)
{
    const auto found = std::ranges::find_if(range, matches);
    return found == range.end() ? nullptr : &*found;
}

// A fire that is listed already is not added twice. The slot of a destroyed fire reads as null and
// is used again.
void AddFire(ARCADEFIREENTRY& entry, Vor_DX8_CollisionObject* co, Vor_ArcadeFire* fire)
{
    entry.used = 1;
    entry.collisionObject = co;
    if (FindFirst(entry.fires, [fire](const Vor_ArcadeFire* slot) { return slot == fire; }))
        return;
    if (auto* free = FindFirst(entry.fires, [](const Vor_ArcadeFire* slot) { return !slot; }))
        *free = fire;
}

/// With null, removes the objects that have been destroyed.
void Remove(COLOBJECTLIST& list, const Vor_DX8_CollisionObject* co)
{
    // Going backwards means that the entry moved into the gap has been checked already. A, null,
    // B, null becomes A, B. The order of the list is not kept in general.
    for (unsigned i = list.count; i-- > 0;)
        if (list.objects[i] == co)
            list.objects[i] = list.objects[--list.count];
}

} // namespace

std::array<FDMENTRY, EPM_FireDataModels::kMaxFDMs> EPM_FireDataModels::entries;
std::array<ARCADEFIREENTRY, 10> EPM_ArcadeFires::entries;
std::array<COLOBJECTLIST, kParticleTypeCount> EPM_ColObjects::lists;

// ---- Fire data models

int EPM_FireDataModels::RegisterFDM(TriggerTarget* model, Vor_DX8_CollisionObject* co, int dynamic)
{
    Report("EPM::FDM::RegisterFDM()...");
    if (!model || !co)
        return EPM_INVALIDINPUT;
    // Comes before the limit and the readiness test, so a known model succeeds even when the table
    // is full, and it is not counted again.
    if (FDMENTRY* known = FindEntry(model)) {
        if (!known->collisionObject)
            known->collisionObject = co;
        Report("EPM::FDM::RegisterFDM().AlreadyRegistered.OK");
        return EPM_OK;
    }
    if (registered >= kMaxFDMs)
        return EPM_UNAVAILABLE;
    if (!co->IsReady())
        return EPM_INVALIDINPUT;

    // A null model marks a free entry. The search can fail although this manager is below its
    // limit, because other managers fill the same table.
    FDMENTRY* entry = FindEntry(nullptr);
    if (!entry) {
        Report("EPM::FDM::RegisterFDM().NotRegistered.OK");
        return EPM_UNAVAILABLE;
    }
    *entry = {.model = model, .collisionObject = co, .dynamic = dynamic};
    ++registered;
    Report("EPM::FDM::RegisterFDM().RegisteredAsNew.OK");
    return EPM_OK;
}

void EPM_FireDataModels::UnregisterFDM(TriggerTarget* model)
{
    Report("EPM::FDM::UnregisterFDM()...");
    if (!ForgetFDM(model))
        return Report("EPM::FDM::UnregisterFDM().NotUnregistered.OK");

    if (registered > 0) // another manager may have registered it
        --registered;
    Report("EPM::FDM::UnregisterFDM().Unregistering.OK");
}

bool EPM_FireDataModels::ForgetFDM(const TriggerTarget* model)
{
    // Without the null test, a null model would match a free entry and be reported as forgotten,
    // and `UnregisterFDM` would then lower its count for nothing.
    FDMENTRY* entry = model ? FindEntry(model) : nullptr;
    if (entry)
        *entry = {};
    return entry != nullptr;
}

FDMENTRY* EPM_FireDataModels::FindEntry(const TriggerTarget* model)
{
    return FindFirst(entries, [model](const FDMENTRY& entry) { return entry.model == model; });
}

// ---- Arcade fires

void EPM_ArcadeFires::Ext_AF_RegisterAF(Vor_DX8_CollisionObject* co, Vor_ArcadeFire* fire)
{
    Report("EPM_ArcadeFires::Ext_AF_RegisterAF()...");
    if (auto* existing = FindFirst(entries, [co](const auto& entry) { return entry.collisionObject == co; })) {
        AddFire(*existing, co, fire);
        return Report("EPM_ArcadeFires::Ext_AF_RegisterAF().AddedToExistingCO.OK");
    }
    // An entry counts as free if it was never used or if its collision object is gone.
    if (auto* free = FindFirst(entries, [](const auto& entry) { return !entry.InUse(); })) {
        *free = {}; // it may hold the fires of an object that was destroyed
        AddFire(*free, co, fire);
        Report("EPM_ArcadeFires::Ext_AF_RegisterAF().RegisterAsNew");
    }
    Report("EPM_ArcadeFires::Ext_AF_RegisterAF().OK");
}

// Clears the whole entry, so the fires grouped under the object leave the table with it.
void EPM_ArcadeFires::Ext_AF_UnregisterCO(Vor_DX8_CollisionObject* co)
{
    Report("EPM_ArcadeFires::Ext_AF_RegisterAF()...");
    for (ARCADEFIREENTRY& entry : entries) {
        if (entry.collisionObject == co) {
            entry = {};
            Report("EPM_ArcadeFires::Ext_AF_RegisterAF().UnregisteringAF");
        }
    }
    Report("EPM_ArcadeFires::Ext_AF_RegisterAF().OK");
}

HRESULT EPM_ArcadeFires::OnRestore(IDirect3DDevice9*)
{
    Report("EPM_ArcadeFires::OnRestore()...");
    Report("EPM_ArcadeFires::OnRestore().OK");
    return S_OK;
}

void EPM_ArcadeFires::OnDeviceLost()
{
    Report("EPM_ArcadeFires::OnDeviceLost()");
}

// ---- Collision objects

void EPM_ColObjects::ColObjectRegister(ePARTICLETYPE type, Vor_DX8_CollisionObject* co)
{
    if (!co || !IsValid(type))
        return;
    COLOBJECTLIST& list = lists[type];
    // Purging first lets the slots of destroyed objects be used again before the capacity is
    // tested. `listed` has to be taken afterwards, since the purge changes the count and moves
    // entries.
    Remove(list, nullptr);
    const auto listed = ColObjectsOf(type);
    if (list.count < list.objects.size() && std::find(listed.begin(), listed.end(), co) == listed.end())
        list.objects[list.count++] = co;
}

void EPM_ColObjects::ColObjectUnregister(ePARTICLETYPE type, Vor_DX8_CollisionObject* co)
{
    if (co && IsValid(type))
        Remove(lists[type], co);
}

// Purges destroyed objects before counting. This may move entries, so a span from `ColObjectsOf`
// taken earlier can have the wrong length; take it after this call.
unsigned EPM_ColObjects::GetColObjects(ePARTICLETYPE type)
{
    if (!IsValid(type))
        return 0;
    Remove(lists[type], nullptr);
    return lists[type].count;
}

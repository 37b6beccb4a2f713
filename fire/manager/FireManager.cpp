/*
 * Holds the rooms, the openings between them and the dynamic models, and moves oxygen and time
 * through them. Openings keep pointers into the vector of rooms, so whatever adds or removes a
 * room calls AimOpenings afterwards. Oxygen passes through the rooms' deltas and counts only from
 * their next Update. A lost device clears `restored`, and the next step of the dynamic models
 * tries to restore everything.
 */
#include "fire/manager/FireManager.h"

#include "fire/Stopwatch.h"
#include "fire/manager/ModelList.h"
#include "framework/Plugin.h"

namespace {

enum RestoreResult {
    kRestored = 0,
    kNoDevice = 1,
    kRefused = 4
};

/// Also those that were never added to a manager: they use its substances and the device all the same.
template <class Visit>
void ForEachModel(ChannelHost* host, Visit visit)
{
    for (int i = 0; auto* model = FindChannel<Vor_FP_FireDataModel>(host, i); ++i)
        visit(*model);
}

void ReleaseIfHolding(Vor_FP_FireDataModel& model)
{
    if (model.HoldsDeviceObjects())
        model.OnDeviceLost();
}

} // namespace

ManagerCallBack::~ManagerCallBack() = default;

Vor_FP_Manager::Vor_FP_Manager()
{
    SetChannelName(kId.name);
}

Vor_FP_Manager::~Vor_FP_Manager()
{
    // A model hears of a lost device only through a manager, and its spheres point into this one.
    ForEachModel(host, [this](Vor_FP_FireDataModel& model) {
        ReleaseIfHolding(model);
        model.ForgetSubstances(substances);
    });
}

void Vor_FP_Manager::DoDependencyInit(Hx4_List* dependencies)
{
    AddChannelGuidDepend(Vor_FP_FireDataModel::kId.guid, dependencies);
    AddChannelGuidDepend(DeviceChannel::kId.guid, dependencies);
}

void Vor_FP_Manager::InvalidateDeviceObjects()
{
    for (CRoom& room : rooms)
        room.OnDeviceLost();
    ReleaseAll(dynamicModels);
    ForEachModel(host, ReleaseIfHolding); // a single buffer that stays would make the reset fail
    params.restored = 0;
}

int Vor_FP_Manager::RestoreObjects()
{
    IDirect3DDevice9* device = FindDevice(host);
    if (!device)
        return kNoDevice;
    // Stops at the first failure and leaves `restored` at 0, so the next step tries again. The
    // rooms stand for the static models.
    if (std::ranges::any_of(rooms, [device](CRoom& room) { return FAILED(room.OnRestore(device)); }) ||
        FAILED(RestoreAll(dynamicModels, device)))
        return kRefused;
    params.restored = 1;
    return kRestored;
}

// ---- Rooms

bool Vor_FP_Manager::Ext_RoomAdd()
{
    const bool added = TryAllocating([&] { rooms.emplace_back(); });
    // Growing the vector may move the rooms, which would leave the openings with stale pointers.
    // An opening whose index named no room until now may also find one.
    AimOpenings();
    return added;
}

void Vor_FP_Manager::Ext_RoomRemove(unsigned i)
{
    if (i < rooms.size())
        rooms.erase(rooms.begin() + i);
    AimOpenings();
}

void Vor_FP_Manager::Ext_RoomRemoveAll()
{
    rooms.clear();
    AimOpenings();
}

void Vor_FP_Manager::Ext_RoomSetMatrix(unsigned i, const D3DXMATRIX& matrix)
{
    // Only the box changes. Static models added earlier stay in this room's list, wherever the box
    // goes.
    if (i < rooms.size())
        rooms[i].SetMatrix(matrix);
}

void Vor_FP_Manager::Ext_UpdateRoom(unsigned i, float dt, Vor_ParticleManager*)
{
    if (i < rooms.size())
        rooms[i].Update(dt);
}

/// Later rooms come first, so a project starts with the open air and puts its rooms inside.
CRoom* Vor_FP_Manager::FindRoomOf(const Vor_FP_FireDataModel& model)
{
    const D3DXVECTOR3 origin = model.ToWorld(kZeroVector);
    const auto found =
        std::find_if(rooms.rbegin(), rooms.rend(), [&](const CRoom& room) { return room.Contains(origin); });
    return found == rooms.rend() ? nullptr : &*found;
}

// ---- Openings

bool Vor_FP_Manager::Ext_OpeningAdd(const OPENINGPARAMS& opening)
{
    const bool added = TryAllocating([&] { openings.push_back(opening); });
    // Sets the pointers from the indices, so whatever pointers the caller passed in are replaced.
    AimOpenings();
    return added;
}

void Vor_FP_Manager::Ext_OpeningRemove(unsigned i)
{
    if (i < openings.size())
        openings.erase(openings.begin() + i);
}

void Vor_FP_Manager::AimOpenings()
{
    const auto room = [this](unsigned i) { return i < rooms.size() ? AtRoomParams(i) : nullptr; };
    for (OPENINGPARAMS& opening : openings) {
        opening.room1 = room(opening.room1Index);
        opening.room2 = room(opening.room2Index);
    }
}

void Vor_FP_Manager::Ext_UpdateOpening(unsigned i, float dt)
{
    if (i >= openings.size())
        return;
    const OPENINGPARAMS& opening = openings[i];
    if (opening.room1Index >= rooms.size() || opening.room2Index >= rooms.size())
        return;

    ROOMPARAMS *poorer = AtRoomParams(opening.room1Index), *richer = AtRoomParams(opening.room2Index);
    if (poorer->oxygen > richer->oxygen)
        std::swap(poorer, richer);
    if (!(opening.openState > 0.0f && poorer->oxygen < poorer->oxygenMax))
        return;

    // A step of 0.1 at a ratio of 5 moves 0.5, but a richer room that holds only 0.3 gives just
    // 0.3.
    float flow = dt * opening.oxygenExchangeRatio;
    if (!(flow < richer->oxygen))
        flow = std::max(0.0f, richer->oxygen);
    // Only the deltas change, so openings handled before the rooms' next Update all see the same
    // oxygen levels, whatever their order.
    richer->oxygenDelta -= flow;
    poorer->oxygenDelta += flow;
}

// ---- Models

bool Vor_FP_Manager::Ext_FireDataModelAdd(Vor_FP_FireDataModel* model)
{
    if (!model)
        return true;
    // A dynamic model is only listed, as its room is looked up anew in each step. A static one is
    // placed once, here.
    if (model->AtParams()->isDynamic)
        return AddOnce(dynamicModels, model);
    CRoom* room = FindRoomOf(*model);
    // Standing outside all rooms is no failure: the model is then in no list, and the result is
    // still true.
    return !room || room->AddFDM(model);
}

void Vor_FP_Manager::Ext_FireDataModelRemove(Vor_FP_FireDataModel* model)
{
    // All lists are searched, because a static model added again after a move may be in more than
    // one room.
    for (CRoom& room : rooms)
        room.RemoveFDM(model);
    std::erase(dynamicModels, model);
}

void Vor_FP_Manager::CallBackAutoRemoveFDM(Vor_FP_FireDataModel* model, Vor_FP_Manager* manager)
{
    if (manager)
        manager->Ext_FireDataModelRemove(model);
}

void Vor_FP_Manager::Ext_DynamicFireDataModelsUpdate(float dt, Vor_ParticleManager* particleManager)
{
    if (!params.restored)
        RestoreObjects();
    // Cleared before the early returns, so a step without models or rooms reports 0 instead of old
    // times.
    params.updateTime = params.updateAndInteractTime = 0.0f;
    const Stopwatch stopwatch;
    if (dynamicModels.empty() || rooms.empty())
        return;

    for (Vor_FP_FireDataModel* model : dynamicModels) {
        // Idle time runs on even for a model outside all rooms, which gets no update.
        model->UpdateIdleTime(dt);
        if (CRoom* room = FindRoomOf(*model))
            model->Ext_ModelUpdate(dt, &room->params, particleManager);
    }
    params.updateTime = stopwatch.Seconds();
    if (dynamicModels.size() < 2)
        return;

    // Each pair meets once: three models give 0 with 1, 0 with 2 and 1 with 2. All updates are
    // done by then.
    for (auto first = dynamicModels.begin(); first != dynamicModels.end(); ++first)
        for (auto second = first + 1; second != dynamicModels.end(); ++second)
            (*first)->Ext_ModelInteract(*second, dt);
    params.updateAndInteractTime = stopwatch.Seconds();
}

DEFINE_PLUGIN(Vor_FP_Manager, .category = 1)

#pragma once

#include "fire/Substance.h"
#include "fire/manager/Room.h"
#include "host/DeviceChannel.h"

#include <array>

class Vor_ParticleManager;

/// A way for oxygen from one room into another. It goes by index, so when a room is removed it may come to join other
/// rooms, or none; the pointers follow the indices.
struct OPENINGPARAMS {
    float oxygenExchangeRatio = 0.0f;      // per second
    float temperatureExchangeRatio = 0.0f; // only stored
    float openState = 0.0f;                // open above 0
    unsigned room1Index = 0;
    ROOMPARAMS* room1 = nullptr;
    unsigned room2Index = 0;
    ROOMPARAMS* room2 = nullptr;
};

/// Nothing here uses it; it is exported for the channels that link to it.
class FIREMANAGER_API ManagerCallBack {
public:
    virtual ~ManagerCallBack();
};

/// What all fires of a project share: the substances, the rooms, and the models to simulate. The fire command drives
/// the project's first one.
///
/// An `Ext_` operation ignores an index that names nothing, and gives false when memory runs out. An `At` function
/// trusts its index.
class FIREMANAGER_API Vor_FP_Manager final : public Vor_DX8_D3DDeviceUse {
public:
    static constexpr ChannelId kId{"quon_FHP_Manager", MakeGuid("B68F7D76-2C8B-4A74-A8D9-1BF6CE31F1EA")};

    struct PARAMS {
        float updateTime = 0.0f;            // seconds that the last step spent inside the models
        float updateAndInteractTime = 0.0f; // and between them too; 0 for fewer than two
        int restored = 0;
    };

    Vor_FP_Manager();
    ~Vor_FP_Manager() override;

    void DoDependencyInit(Hx4_List* dependencies) override;
    void InvalidateDeviceObjects() override;

    PARAMS* AtParams() { return &params; }
    SUBSTANCEPARAMS* AtSubstance(unsigned i) { return &substances[i]; }

    unsigned GetRooms() const { return static_cast<unsigned>(rooms.size()); }
    CRoom* AtRoom(unsigned i) { return &rooms[i]; }
    ROOMPARAMS* AtRoomParams(unsigned i) { return &rooms[i].params; }
    bool Ext_RoomAdd();
    void Ext_RoomRemove(unsigned i);
    void Ext_RoomRemoveAll();
    void Ext_RoomSetMatrix(unsigned i, const D3DXMATRIX& matrix);
    void Ext_UpdateRoom(unsigned i, float dt, Vor_ParticleManager*);

    unsigned GetOpenings() const { return static_cast<unsigned>(openings.size()); }
    OPENINGPARAMS* AtOpening(unsigned i) { return &openings[i]; }
    bool Ext_OpeningAdd(const OPENINGPARAMS& opening);
    void Ext_OpeningRemove(unsigned i);
    /// Lets oxygen flow to the room that has less. It arrives with the rooms' next update.
    void Ext_UpdateOpening(unsigned i, float dt);

    unsigned GetDFDMs() const { return static_cast<unsigned>(dynamicModels.size()); }
    Vor_FP_FireDataModel* AtDFDM(unsigned i) const { return dynamicModels[i]; }
    /// A static model goes to the room around its origin, if there is one.
    bool Ext_FireDataModelAdd(Vor_FP_FireDataModel* model);
    void Ext_FireDataModelRemove(Vor_FP_FireDataModel* model);
    static void CallBackAutoRemoveFDM(Vor_FP_FireDataModel* model, Vor_FP_Manager* manager);
    /// Steps each dynamic model in the room around its origin, then lets every pair of them interact.
    void Ext_DynamicFireDataModelsUpdate(float dt, Vor_ParticleManager* particleManager);

private:
    int RestoreObjects();
    void AimOpenings();
    CRoom* FindRoomOf(const Vor_FP_FireDataModel& model);

    std::array<SUBSTANCEPARAMS, kSubstances> substances;
    std::vector<CRoom> rooms;
    std::vector<OPENINGPARAMS> openings;
    std::vector<Vor_FP_FireDataModel*> dynamicModels;
    PARAMS params;
};

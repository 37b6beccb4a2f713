#pragma once

#include "fire/model/BurningList.h"
#include "fire/model/Change.h"
#include "fire/model/SphereTree.h"
#include "fire/model/Visual.h"
#include "framework/ChannelExtension.h"
#include "host/CollisionObject.h"
#include "host/ObjectDataChannel.h"
#include "host/WeakChannel.h"

class Vor_FP_Manager;

/// One object that can burn, as a lattice of heat spheres. Evaluating it does nothing: the fire command builds and
/// edits it, the fire manager steps it, and the particle manager draws it and wets it.
class FIREMODEL_API Vor_FP_FireDataModel final : public Hx4_Channel,
                                                 public ChannelExtension<Vor_FP_FireDataModel>,
                                                 public FDM_Visual {
public:
    static constexpr ChannelId kId{"quon_FHP_FireDataModel", MakeGuid("5A128C9F-AF5D-4F94-8CBF-19E272D8F734")};
    static constexpr int kNoSphere = -1;

    enum Result {
        kTooLarge = -1, // for the memory there is
        kDone = 0,
        kNoDevice = 1,
        kInvalidInput = 3,
        kNothingTouched = 4
    };

    /// Of the operations on the drawn object's vertices.
    enum VertexResult {
        kNoObjectData = -1,
        kNoSpheres = -2,
        kNoMemoryForVertices = -3,
        kNoVertices = -4
    };

    struct PARAMS {
        float sphereRadius = 0.0f; // as created; a change of one sphere's radius does not show here
        float storedValue = 0.0f;
        unsigned sphereCount = 0;
        unsigned burningCount = 0;
        D3DXVECTOR3 boundingCentre = kZeroVector; // in the model's frame; as created, like the radius
        float boundingRadius = 0.0f;
        float reserved = 0.0f;
        D3DXMATRIX modelMatrix = kIdentityMatrix;
        WeakChannel<Vor_DX8_ObjectDataChannel> objectData;
        float creationTime = 0.0f; // seconds
        int isDynamic = 0;         // only dynamic models are simulated
        float virtualVolume = 0.0f;
        float averageTemperature = 0.0f;
        std::vector<FDMCHANGE> changesToApply;
        std::vector<FDMCHANGE> appliedChanges;
    };

    using AutoRemoveCallBack = void (*)(Vor_FP_FireDataModel*, Vor_FP_Manager*);
    /// How a dying model tells its fire manager, whose DLL is built on top of this one.
    static AutoRemoveCallBack ms_pCB;
    static void PassCallBackAutoRemoveFDM(AutoRemoveCallBack callBack);

    Vor_FP_FireDataModel();
    ~Vor_FP_FireDataModel() override;

    void DoDependencyInit(Hx4_List* dependencies) override;
    /// Answers every eFDMTRIGGER.
    void CE_ExecuteTrigger(unsigned code, void* data) override;

    /// Names the two that the destructor has to tell. It takes both or neither.
    int SetManagerPointers(Vor_FP_Manager* fires, Vor_ParticleManager* particles);
    /// Leaves the spheres that are made of one of these without a substance.
    void ForgetSubstances(std::span<const SUBSTANCEPARAMS> substances);

    PARAMS* AtParams() { return &params; }
    unsigned GetSpheres() const { return params.sphereCount; }
    std::span<CHeatSphere> Spheres() { return spheres; }
    CHeatSphere* AtSphere(unsigned i) { return &spheres[i]; }
    HEATSPHEREPARAMS* AtSphereParams(unsigned i) { return &spheres[i].params; }
    HEATSPHEREPARAMS* AtSphereOnFireParams(unsigned i) { return burningList.Entries()[i]; }
    D3DXVECTOR3 ToWorld(const D3DXVECTOR3& point) const { return TransformPoint(point, params.modelMatrix); }

    /// Replaces the spheres with one for each grid cell that touches the collision object.
    int Ext_ModelCreate(IDirect3DDevice9* device, Vor_DX8_CollisionObject* collisionObject, const D3DXMATRIX& matrix,
                        Vor_DX8_ObjectDataChannel* objectData, float sphereRadius, float storedValue,
                        unsigned substanceId, SUBSTANCEPARAMS* substance, const D3DXVECTOR3& correctionOffset,
                        int smartFit, float virtualVolume);
    void Ext_ModelSetMatrix(const D3DXMATRIX& matrix, float dt);
    /// `hit` becomes the nearest sphere along the unit vector `dir`, or kNoSphere.
    void Ext_ModelRayTest(const D3DXVECTOR3& origin, const D3DXVECTOR3& dir, float length, int& hit) const;

    // The simulation. None of it allocates, and an index that names no sphere is ignored.

    void Ext_ModelUpdate(float dt, ROOMPARAMS* room, Vor_ParticleManager* particles);
    void Ext_ModelUpdateVisual(float dt, Vor_ParticleManager* particles);
    /// Treats the spheres of the two models that overlap as neighbours.
    void Ext_ModelInteract(Vor_FP_FireDataModel* other, float dt);
    /// Shares the water among the spheres that a drop at `point`, in world space, touches.
    void Ext_AddWater(const D3DXVECTOR3& point, float radius, float amount, float timeFactor);
    void Ext_SphereTouchWithTemperature(unsigned i, float temperature, int touchWithFire, float factor);
    /// Sets only what is given. A sphere that cannot burn refuses to.
    void Ext_SphereSetState(unsigned i, const eHEATSPHERESTATE* state, const float* fuelPercent,
                            const float* temperature, const float* soakPercent);
    void Ext_ModelSetState(const eHEATSPHERESTATE* state, const float* fuelPercent, const float* temperature,
                           const float* soakPercent);
    /// The sphere stays as full of fuel as it was, by the measure of its new substance.
    void Ext_SpherePaintWithSubstance(unsigned i, unsigned substanceId, SUBSTANCEPARAMS* substance);
    /// Puts one of this model's spheres on the burning list, or takes it off.
    void SphereOnFire(HEATSPHEREPARAMS* sphere, int onFire);

    // Changes. False means that memory ran out.

    bool Ext_ModelChangesAddChangeToApply(const FDMCHANGE& change);
    bool Ext_ModelChangesAddAppliedChange(const FDMCHANGE& change);
    unsigned Ext_GetAppliedChanges() const;
    FDMCHANGE* Ext_AtAppliedChange(unsigned i);
    /// Deletes last, so every change of the queue counts the spheres as they are now.
    bool Ext_ModelChangesApply(int clear);

    /// Colours the drawn object: red for fuel, green for ash, blue for water.
    int Ext_ModelUpdateObjectData();

private:
    class Lattice;

    bool MakeSpheres(const Lattice& lattice, unsigned substanceId, SUBSTANCEPARAMS& substance);
    void IndexSpheres();
    void RecalculateBoundingSphere();

    bool Apply(const FDMCHANGE& change, std::vector<unsigned>& deleted);
    int OptimizeModel(std::vector<unsigned>& deleted);
    int RelinkNeighbors();
    int AssignObjectDataVertices();

    std::vector<CHeatSphere> spheres; // always in the order of their grid keys: by z, then y, then x
    BurningList burningList;
    WeakChannel<Vor_FP_Manager> manager;
    WeakChannel<Vor_ParticleManager> particleManager;
    PARAMS params;
    SphereTree tree;
};

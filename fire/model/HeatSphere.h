#pragma once

#include "fire/RoomParams.h"
#include "fire/Substance.h"
#include "fire/model/Export.h"

#include <memory>
#include <span>

class Vor_FP_FireDataModel;
class Vor_ParticleManager;

enum eHEATSPHERESTATE : int {
    HSS_NEUTRAL, // also when it has been put out
    HSS_ONFIRE,
    HSS_BURNEDOUT,
};

struct HEATSPHEREPARAMS {
    static constexpr float kDyingDown = 1.0f; // seconds for which a sphere still flames after it has gone out
    static constexpr float kTooWet = 0.5f;    // the soak phase that a fire cannot stand

    std::span<HEATSPHEREPARAMS* const> Neighbours() const { return {neighbours.get(), neighbourCount}; }

    // These need a substance.
    float FuelCapacity() const { return substance->fuel * volumeShare; }
    float SoakCapacity() const { return substance->soakCapacity * volumeShare; }
    bool CanBurn() const { return substance->flammable && soakPhase < kTooWet; }

    void CatchFire();
    /// The sphere stays on its model's burning list until it has died down.
    void GoOut(eHEATSPHERESTATE remains)
    {
        state = remains;
        stateTimer = kDyingDown;
    }

    D3DXVECTOR3 position = kZeroVector;       // in the model's frame
    D3DXVECTOR3 gridKey{-1.0f, -1.0f, -1.0f}; // the cell it was made in; unlike `index`, it never changes
    float radius = 0.0f;
    float volumeShare = 0.0f;
    unsigned substanceId = 0;
    SUBSTANCEPARAMS* substance = nullptr; // the fire manager's; without one the sphere is inert
    unsigned index = 0;
    Vor_FP_FireDataModel* owner = nullptr;

    eHEATSPHERESTATE state = HSS_NEUTRAL;
    float suffocation = 0.0f; // 0 to 1
    float fuel = 0.0f;
    float fuelPhase = 1.0f; // share of the capacity
    float temperature = 0.0f;
    float pendingHeat = 0.0f; // from the neighbours; it arrives with the next update
    float soak = 0.0f;
    float soakPhase = 0.0f; // share of the capacity

    std::unique_ptr<HEATSPHEREPARAMS*[]> neighbours;
    std::unique_ptr<D3DXVECTOR3[]> neighbourKeys;
    unsigned neighbourCount = 0;
    // The vertices of the drawn object that this sphere paints.
    std::unique_ptr<int[]> vertexIndices;
    std::unique_ptr<D3DXVECTOR3[]> vertexPositions;
    unsigned vertexCount = 0;

    // The timers count seconds down. The scales say how many radii from the centre a particle may be born.
    float stateTimer = 0.0f;
    float flameTimer = 0.0f;
    D3DXVECTOR3 flameScale{1.0f, 1.0f, 1.0f};
    float localSmokeTimer = 0.0f;
    D3DXVECTOR3 localSmokeScale{1.0f, 1.0f, 1.0f};
    int smokeEnabled = 0;
    float smokeTimer = 0.0f;
    D3DXVECTOR3 smokeScale{1.0f, 1.0f, 1.0f};
};

/// The smallest piece of an object that can heat up, get wet and burn.
class FIREMODEL_API CHeatSphere {
public:
    /// The sphere's own step: it dries, breathes, burns, and trades heat with the room.
    void Update(float dt, ROOMPARAMS* room, const D3DXMATRIX* modelMatrix, Vor_ParticleManager* particleManager);
    /// Water moves at once and heat with the next update. Fire spreads only from this sphere to the other.
    void ExchangeWithNeighbor(HEATSPHEREPARAMS* other, float dt);
    void AddWater(float amount, float timeFactor);

    // These three give false, and change nothing, when memory runs out.
    bool SetNeighbors(std::span<HEATSPHEREPARAMS* const> list);
    bool LinkNeighbor(HEATSPHEREPARAMS* other);
    bool AssignVertices(std::span<const int> indices, std::span<const D3DXVECTOR3> positions);

    HEATSPHEREPARAMS params;
};

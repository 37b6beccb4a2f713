#pragma once

#include "demo/rigs/ParticleRig.h"
#include "host/engine/MeshCollisionObject.h"
#include "host/engine/MeshObjectData.h"

class Vor_FP_FireDataModel;
class Vor_FP_Manager;

/// The channels that make up one thing that can burn.
struct Burnable {
    Vor_MatrixChannel& pose;
    MeshCollisionObject& shape;
    MeshObjectData& object;
    Vor_FP_FireDataModel& model;
};

/// Fire as a project wires it: a manager, wood as substance 0, and the open air as room 0.
class FireRig {
public:
    FireRig(Scene& scene, ParticleRig& particles);

    /// Adds a wooden object that shows flames and smoke when it burns. What is painted may be finer than its `shape`.
    Burnable AddObject(const TriangleMesh& shape, const D3DXMATRIX& pose, float sphereRadius,
                       const std::optional<TriangleMesh>& painted = std::nullopt);
    /// Adds a closed room around the cube from -1 to 1 of `box`, and gives its index.
    int AddRoom(const D3DXMATRIX& box, float oxygen);
    /// Sets fire to what lies within `radius` of a point in the world.
    void Light(const Burnable& object, const D3DXVECTOR3& point, float radius);
    /// A command that sends a little water on its way each time it is evaluated.
    CommandChannel& MakeHose(const D3DXVECTOR3& nozzle, Vor_VectorChannel& velocity);

    Vor_FP_Manager& manager;
    CallList update; // once a frame, while the particle manager is restored

private:
    int AddRoom(float oxygen, float oxygenPerSecond, float volume);

    Scene& scene;
    Vor_FloatChannel& frameTime;
};

#include "demo/rigs/FireRig.h"

#include "fire/command/FireCommand.h"
#include "fire/manager/FireManager.h"
#include "fire/model/FireDataModel.h"
#include "particles/command/ParticleCommand.h"

namespace {

using Fire = Vor_FP_ManagerCommand;
using V = D3DXVECTOR3;

// clang-format off
void DefineWood(Scene& scene)
{
    scene.Once<Fire>("substance :: set parameters", {
        0, "wood",
        250, 700, 0, 1200,  // catches from a flame at, and by itself at; lowest and highest temperature
        1, 25, 1, 1,        // flammable; fuel, and how much of it and of oxygen it uses per second
        4, 4, 5, 5,         // resistance to heating and cooling; their thresholds
        1000, 0.5f,         // flame temperature; suffocation per second
        8, 0.5f,            // water it holds, and takes from one drop
        0.0001f, 0.3f,      // water it loses per degree and second, and passes on per second
        V(0.6f, 0.4f, 0.2f),                          // in the debug view
        V(1.0f, 0.26f, 0.05f),  V(0.0f, 0.08f, 0.03f), // flames
        V(0.16f, 0.15f, 0.14f), V(0.01f, 0.01f, 0.01f) // smoke
    });
}

/// Most numbers are followed by their spread.
void DefineLook(Scene& scene, Hx4_Channel* model, float radius)
{
    const V all(1, 1, 1), none(0, 0, 0);
    scene.Once<Fire>("fire data model :: visual :: flames :: create", {model, 4000});
    scene.Once<Fire>("fire data model :: visual :: flames :: set params", {
        model, 1, all,
        V(0, 1.2f, 0), V(0.3f, 0.5f, 0.7f), V(0.3f, 3.5f, 0), all, // velocity, acceleration
        5 * radius, 30, 0.9f, 40, 0.25f, 20, 0, 2,                 // size, life, alpha, spin
        0.2f, 50                                                   // interval
    });
    scene.Once<Fire>("fire data model :: visual :: local smoke :: create", {model, 2000});
    scene.Once<Fire>("fire data model :: visual :: local smoke :: set params", {
        model, 1, all,
        V(0, 3.5f, 0), V(0.3f, 0.5f, 0.3f), V(0.5f, 0, 0), none,
        6 * radius, 30, 2, 30, 0.05f, 20, 0, 1,
        1.5f, 50
    });
    scene.Once<Fire>("fire data model :: visual :: smoke :: set params", {
        model, 1, all,
        V(0, 4, 0.5f), V(0.5f, 1, 0.3f),
        20 * radius, 30, 5, 30, 0.3f, 20, 0, 0.5f,
        0, 1,                                      // it does not collide; every sphere smokes
        3, 80, 2 * radius, 20, 0.2f, 20            // interval, start size, friction
    });
}
// clang-format on

} // namespace

FireRig::FireRig(Scene& scene, ParticleRig& particles)
    : manager(scene.Add<Vor_FP_Manager>()), scene(scene), frameTime(particles.frameTime)
{
    DefineWood(scene);
    update += scene.Command<Fire>("dynamic fire data models :: update", {&frameTime});
    AddRoom(1e6f, 1e6f, -1.0f);
}

int FireRig::AddRoom(float oxygen, float oxygenPerSecond, float volume)
{
    Vor_FloatChannel& room = scene.Float();
    scene.Once<Fire>("room :: add to manager", {&room});
    scene.Once<Fire>("room :: set state", {&room, oxygen, oxygen, oxygenPerSecond, /*degrees*/ 20, volume});
    update += scene.Command<Fire>("room :: update", {&room, &frameTime});
    return static_cast<int>(room.GetFloat());
}

int FireRig::AddRoom(const D3DXMATRIX& box, float oxygen)
{
    const int room = AddRoom(oxygen, 0.0f, 8.0f * std::abs(D3DXMatrixDeterminant(&box)));
    scene.Once<Fire>("room :: set matrix", {room, box});
    return room;
}

Burnable FireRig::AddObject(const TriangleMesh& shape, const D3DXMATRIX& pose, float sphereRadius,
                            const std::optional<TriangleMesh>& painted)
{
    const Burnable added{scene.Matrix(pose), scene.Add<MeshCollisionObject>(), scene.Add<MeshObjectData>(),
                         scene.Add<Vor_FP_FireDataModel>()};
    added.shape.SetMesh(shape);
    added.object.SetMesh(painted.value_or(shape));
    scene.Wire(added.shape, {&added.pose});

    Hx4_Channel* model = &added.model;
    scene.Once<Fire>("fire data model :: model :: create",
                     {model, &added.shape, &added.pose, &added.object, sphereRadius, /*wood*/ 0, NoLink{},
                      /*centred*/ 1, /*volume*/ 50});
    DefineLook(scene, model, sphereRadius);
    scene.Once<Fire>("fire data model :: model :: add to manager", {model, &added.shape, /*dynamic*/ 1});

    update += scene.Command<Fire>("fire data model :: model :: set matrix", {model, &added.pose, &frameTime});
    update += scene.Command<Fire>("fire data model :: visual :: flames :: update gpu", {model});
    update += scene.Command<Fire>("fire data model :: visual :: local smoke :: update gpu", {model});
    update += scene.Command<Fire>("fire data model :: model :: update object data", {model});
    return added;
}

void FireRig::Light(const Burnable& object, const D3DXVECTOR3& point, float radius)
{
    scene.Once<Fire>("fire data model :: model :: set state [part of the model]",
                     {&object.model, point, radius, int{HSS_ONFIRE}, NoLink{}, /*degrees*/ 900});
}

CommandChannel& FireRig::MakeHose(const D3DXVECTOR3& nozzle, Vor_VectorChannel& velocity)
{
    // clang-format off
    return scene.Command<Vor_ParticleManagerCommand>("particles :: emit :: water", {
        10, nozzle, V(0.05f, 0.05f, 0.05f), &velocity, V(0.5f, 0.5f, 0.5f),
        0.2f, 20, 0, 2,                // start size, spin
        0.35f, 1, V(0.86f, 0.93f, 1), // opacity; it collides; colour
        0.5f, 1.6f, 0.9f,              // life of its splash; the size it grows to, and how fast
        3                              // water units
    });
    // clang-format on
}

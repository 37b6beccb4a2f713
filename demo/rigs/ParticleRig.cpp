#include "demo/rigs/ParticleRig.h"

#include "demo/Sprites.h"
#include "host/engine/EnvelopeChannel.h"
#include "host/engine/ImageTexture.h"
#include "particles/command/ParticleCommand.h"
#include "particles/manager/ParticleManager.h"
#include "particles/type/TypeSelector.h"

namespace {

using Particles = Vor_ParticleManagerCommand;

struct Behaviour {
    const char* type;
    float wind;     // share of the force's x and z
    float vertical; // share of its y; for fire and smoke, their lift
    std::vector<float> sizes = {}, alphas = {};
};

void SetBehaviour(Scene& scene, const Behaviour& behaviour)
{
    constexpr float kResolution = 0.02f;
    Vor_FloatChannel& phase = scene.Float();
    const auto envelope = [&](const std::vector<float>& points) {
        auto& channel = scene.Add<EnvelopeChannel>();
        std::vector<LinkValue> links = {&phase};
        links.insert(links.end(), points.begin(), points.end());
        scene.Wire(channel, links);
        return &channel;
    };
    scene.Once<Particles>("particles :: behavior params :: set",
                          {&scene.Command<Vor_ParticleType>(behaviour.type), behaviour.wind, behaviour.vertical, &phase,
                           kResolution, envelope(behaviour.sizes), kResolution, envelope(behaviour.alphas)});
}

CommandChannel& MakeRenderCommand(Scene& scene, Vor_MatrixChannel& camera)
{
    std::vector<LinkValue> links = {0, &camera, /*visibility*/ 1000, /*sorted up to*/ 200, /*stage width*/ 20};
    for (const Sprite sprite : {Sprite::Flame, Sprite::Droplets, Sprite::Smoke, Sprite::Spray, Sprite::Streak,
                                Sprite::Foam, Sprite::Ripple, Sprite::Flame, Sprite::Smoke}) {
        auto& texture = scene.Add<ImageTexture>();
        texture.SetImage(MakeSpriteImage(sprite));
        links.insert(links.end(), {1, &texture});
    }
    links.emplace_back(1); // the fire data models too
    return scene.Command<Particles>("particles :: sort and render [SS_DIRTY]", links);
}

} // namespace

ParticleRig::ParticleRig(Scene& scene)
    : manager(scene.Add<Vor_ParticleManager>()), frameTime(scene.Float()), force(scene.Vector({0.0f, -9.81f, 0.0f})),
      camera(scene.Matrix(kIdentityMatrix)), render(MakeRenderCommand(scene, camera))
{
    render.CallChannel(); // the first evaluation of any mode only initialises the manager
    scene.Once<Particles>("effect :: create", {Scene::BesideProgram("Particles.fxo").c_str(), 0});
    scene.Once<Particles>("simple particles :: update current stamp", {0}); // it outlives projects
    SetBehaviour(scene, {"fire", 0.3f, 2.0f, {0.5f, 1.0f, 0.6f}, {0.0f, 1.0f, 0.6f, 0.0f}});
    SetBehaviour(scene, {"water", 0.1f, 1.0f});
    SetBehaviour(scene, {"smoke", 0.5f, 0.3f, {}, {0.0f, 1.0f, 0.8f, 0.6f, 0.4f, 0.2f, 0.0f}});
    SetBehaviour(scene, {"splash", 0.2f, 1.0f, {0.5f, 1.0f}, {1.0f, 0.7f, 0.0f}});
    SetBehaviour(scene, {"rain", 0.2f, 0.0f});

    // Buffers that start at their full size never stop to grow in mid-scene.
    constexpr int kSlots = 8000;
    scene.Once<Particles>("particles :: resize buffer", std::vector<LinkValue>(std::size(kParticleTypes), kSlots));
    for (const char* type : kParticleNames)
        scene.Once<Particles>("particles :: buffer data :: set",
                              {&scene.Command<Vor_ParticleType>(type), /*most*/ 8 * kSlots, /*least*/ kSlots,
                               /*grow and shrink by*/ kSlots, kSlots, /*seconds between tests*/ 600});

    std::vector<LinkValue> everyType = {&frameTime, &force};
    everyType.insert(everyType.end(), 2 * std::size(kParticleTypes), 1); // update it, and let it collide
    update += scene.Command<Particles>("emitters :: static :: update", {&frameTime});
    update += scene.Command<Particles>("particles :: update", everyType);
    update += scene.Command<Particles>("simple particles :: update current stamp", {&frameTime});
    update += scene.Command<Particles>("simple particles :: update gpu buffer", {1, 1, 1});
}

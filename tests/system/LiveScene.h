#pragma once

#include "debugwriter/command/WriterCommand.h"
#include "debugwriter/writer/WriterChannel.h"
#include "demo/Shapes.h"
#include "demo/rigs/FireRig.h"
#include "demo/rigs/NetworkRig.h"
#include "demo/rigs/VesselRig.h"
#include "fire/command/FireCommand.h"
#include "particles/ParticleTypes.h"
#include "tests/support/Frame.h"

#include <gtest/gtest.h>

/// Everything at once, and small: a tug under way with a burning beam and a hose beside it, the writer, and on request
/// a connection. It takes its channels out of the project again, but for the device.
class LiveScene {
public:
    enum Activities {
        kNothing = 0,
        kSpray = 1,
        kFlames = 2,
        kAllEffects = kSpray | kFlames,
        kPackets = 4
    };

    LiveScene(Scene& scene, IDirect3DDevice9* device, bool networked) : scene(scene), device(device)
    {
        using Writer = Vor_DebugMessageWriterCommand;
        scene.Add(kIdOf<Vor_DebugMessageWriter>);
        std::srand(1);
        text += scene.Command<Writer>("[DR] Render", {-1});
        text += scene.Command<Writer>("[MW] Render");
        scene.Once<Vor_FP_ManagerCommand>("opening :: add to manager", {0, fire.AddRoom(At({0, 99, 0}), 10)});
        if (networked) {
            network.emplace(scene, tug.pose, scene.Matrix(kIdentityMatrix));
            EXPECT_TRUE(network->AwaitJoining()) << "the client could not reach the server on the loopback address";
        }

        particles.camera.SetMatrix(At({0, 0, -50}));
        for (int frame = 0; frame < 27; ++frame) // a hull does not splash in its first five seconds
            Step(0.2f);
        fire.Light(beam, {14, 0, 0}, 1);
        Step(0.05f);
        hose += fire.MakeHose({19, 1, 0}, scene.Vector({0, -3, 0}));
    }

    LiveScene(const LiveScene&) = delete;
    LiveScene& operator=(const LiveScene&) = delete;

    ~LiveScene()
    {
        Project& project = scene.GetProject();
        while (project.GetChannels().size() > 1)
            project.Destroy(*project.GetChannels().back());
    }

    void Step(float dt)
    {
        particles.frameTime.SetFloat(dt);
        tug.pose.SetMatrix(At({0, -tugPlan.waterline, travelled += 5 * dt}));
        tug.model.CallChannel();
        for (const CallList* list : {&hose, &fire.update, &particles.update})
            list->Run();
        if (network)
            network->receive.Run();
    }

    /// Has the server send its matrix again without waiting for it, so that the client's handlers meet a message while
    /// their links are being varied. Nothing without a connection.
    void Send()
    {
        if (network)
            network->send.Run();
    }

    /// Belongs inside a scene.
    void Draw()
    {
        D3DXMATRIX projection;
        device->SetTransform(D3DTS_PROJECTION, D3DXMatrixOrthoOffCenterLH(&projection, -10, 22, -8, 24, -50, 950));
        particles.render.CallChannel();
    }

    void DrawMessages() const { text.Run(); }

    /// Lets the particles of the past die, and expects everything to be going on still that is not `excused`.
    void ExpectToRun(Activities excused = kNothing)
    {
        for (int frame = 0; frame < 12; ++frame)
            Step(0.2f);
        if (!(excused & kSpray)) {
            const PixelArea splashes = DrawOnly(PT_SPLASH).Lit();
            EXPECT_TRUE(splashes.count > 0 && splashes.left < 20) << "no spray"; // the hose is farther right
        }
        if (!(excused & kFlames)) {
            EXPECT_GT(DrawOnly(kFireLayer).Lit().count, 0) << "no flames";
        }
        if (network && !(excused & kPackets)) {
            EXPECT_TRUE(network->Exchange()) << "no packets";
        }
    }

private:
    static constexpr int kFireLayer = 9; // behind the six normal and the three simple types

    Frame DrawOnly(int wanted)
    {
        for (int layer = 0; layer <= kFireLayer; ++layer)
            scene.Connect(particles.render, 5 + 2 * layer, layer == wanted ? 1 : 0);
        return {device, [&] { Draw(); }};
    }

    Scene& scene;
    IDirect3DDevice9* device;
    ParticleRig particles{scene};
    const BoatPlan tugPlan = BoatPlan::Tug();
    VesselRig tug{scene, tugPlan, particles.frameTime};
    FireRig fire{scene, particles};
    Burnable beam = fire.AddObject(MakeBox({0, 0, -0.5f}, {6, 0.5f, 0.5f}), At({14, 0, 0}), 0.5f);
    std::optional<NetworkRig> network;
    CallList hose, text;
    float travelled = 0;
};

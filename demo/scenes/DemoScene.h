#pragma once

#include "demo/rigs/ParticleRig.h"
#include "demo/scenes/Scenery.h"

#include <memory>
#include <span>
#include <string>

/// A project with a device, the particle system and the debug writer, that plays one frame after another.
///
/// A scene class wires channels in its constructor. After that it only does the host's part: it sets the values that
/// move things, and draws what is solid.
class DemoScene : public Scene {
public:
    static constexpr float kFrameTime = 1.0f / 30.0f; // seconds

    virtual ~DemoScene() = default;

    /// Moves on by one frame.
    void Step();
    /// Draws the present frame. The text comes with the third drawing, and with the second after a reset.
    void Draw();

    // The parts of the two. Those that draw belong inside a scene.
    void Evaluate() const;
    void DrawScenery();
    void DrawEffects() const { effects.Run(); }
    void DrawMessages() const { text.Run(); }

    /// What the scene is waiting for, shown in every frame above the caption; empty while it waits for nothing.
    std::string Status() const;

    WindowDevice& deviceChannel;

protected:
    DemoScene(int width, int height, const char* caption);

    /// Sets the values of the frame at `time` seconds.
    virtual void Animate(float time) = 0;
    virtual void DrawSolids(Scenery& scenery) = 0;

    void Look(const D3DXVECTOR3& eye, const D3DXVECTOR3& target);
    /// Adds the ocean to the project. It follows the scene's clock.
    void AddSea(float waveHeight);
    /// Scrolls away the many lines that the plug-ins write while they are set up.
    void ClearLog();
    void Say(const char* line);
    void ShowStatus(const char* line) { status.SetString(line); }

    ParticleRig particles;
    CallList update; // the channels of every step, but for the particle system's own

private:
    int frame = 0;
    float aspect;
    Vor_FloatChannel& clock;
    Vor_StringChannel& status;
    CallList sea, effects, text;
};

struct DemoListing {
    const char* name;
    int frames;     // after these the scene has told its story
    int stillFrame; // the one that tells most of it
    std::unique_ptr<DemoScene> (*make)(int width, int height);
};

std::span<const DemoListing> DemoScenes();

std::unique_ptr<DemoScene> MakeHarbourScene(int width, int height);
std::unique_ptr<DemoScene> MakeFireScene(int width, int height);
std::unique_ptr<DemoScene> MakeNetworkScene(int width, int height);

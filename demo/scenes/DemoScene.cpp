/*
 * Plays a scene frame by frame. The constructor wires the device, the particles and the debug
 * writer; after that Step moves time on and evaluates the channels, and Draw paints the result.
 * Both keep a strict order: heights of the sea have to be ready before a scene poses its boats,
 * and effects come after the solid things that can hide them.
 */
#include "demo/scenes/DemoScene.h"

#include "debugwriter/command/WriterCommand.h"
#include "debugwriter/writer/MessageWriter.h"
#include "debugwriter/writer/WriterChannel.h"
#include "host/Ocean.h"

#include <cstdlib>

namespace {

using Writer = Vor_DebugMessageWriterCommand;

const D3DXVECTOR3 kAmber(1.0f, 0.78f, 0.35f), kPaleGreen(0.55f, 1.0f, 0.55f);

// At a thirtieth of a second for each frame, 900 frames last 30 seconds.
constexpr DemoListing kScenes[] = {
    {"harbour", 900, 330, MakeHarbourScene},
    {"fire", 900, 450, MakeFireScene},
    {"network", 900, 300, MakeNetworkScene},
};

} // namespace

std::span<const DemoListing> DemoScenes()
{
    return kScenes;
}

// The device is declared ahead of the particle rig and therefore opened before it, as the rig's
// scene needs an open device.
DemoScene::DemoScene(int width, int height, const char* caption)
    : deviceChannel(OpenDevice(width, height)), particles(*this),
      aspect(static_cast<float>(width) / static_cast<float>(height)), clock(Float()), status(Text(""))
{
    // A fixed seed makes std::rand give the same sequence in every run.
    std::srand(1);
    particles.frameTime.SetFloat(kFrameTime);
    effects += particles.render;

    Add(kIdOf<Vor_DebugMessageWriter>);
    Once<Writer>("[MW] Render"); // the first only initialises the writer
    Once<Writer>("[MW] Setup QuickLog", {/*upwards*/ 0, /*on the right*/ 1, /*seconds*/ 60, 1, /*margins*/ 12, 10});
    // The writer's own pure red and green are too dark to read on the sea and in the rain.
    Once<Writer>("[MW] Setup QuickLog Color [info]", {kPaleGreen});
    Once<Writer>("[MW] Setup QuickLog Color [system]", {kAmber});
    // Unlike the settings above, these calls go into a list that runs with every drawing. The
    // status is passed as a channel, so that its text can change later.
    text += Command<Writer>("[MW] Add Message",
                            {caption, 12, height - 28, /*left-aligned*/ 0, D3DXVECTOR3(1, 1, 1), /*alpha*/ 1});
    text += Command<Writer>("[MW] Add Message", {&status, 12, height - 48, /*left-aligned*/ 0, kAmber, /*alpha*/ 1});
    text += Command<Writer>("[MW] Render");
}

void DemoScene::AddSea(float waveHeight)
{
    Hx4_Channel& ocean = Add(kIdOf<Vor_OceanStateCommand>);
    Wire(ocean, {/*level*/ 0, waveHeight, &clock});
    sea += ocean;
}

void DemoScene::ClearLog()
{
    // One blank line for each line the log holds pushes out all that was there, so a scene has to
    // call this before its own Say.
    CommandChannel& blank = Command<Writer>("[MW] Add QuickLog Message [normal]", {""});
    for (unsigned line = 0; line < CMessageWriter::MW_uiQuickLogMessages; ++line)
        blank.CallChannel();
}

std::string DemoScene::Status() const
{
    const char* line = status.GetString();
    return line ? line : "";
}

void DemoScene::Say(const char* line)
{
    Once<Writer>("[MW] Add QuickLog Message [normal]", {line});
}

void DemoScene::Look(const D3DXVECTOR3& eye, const D3DXVECTOR3& target)
{
    // Fails for a view straight up or down, where the cross product is zero.
    const D3DXVECTOR3 forward = Normalized(target - eye), right = Normalized(Cross({0, 1, 0}, forward));
    particles.camera.SetMatrix(MatrixFromRows(right, Cross(forward, right), forward, eye));
}

void DemoScene::Step()
{
    // Time comes from the frame count and not from a real clock, so slow drawing doesn't change
    // what happens. The first step is at 0 and the 31st at 1 second.
    const float time = static_cast<float>(frame++) * kFrameTime;
    clock.SetFloat(time);
    deviceChannel.CallChannel();
    sea.Run();
    Animate(time);
    Evaluate();
}

void DemoScene::Evaluate() const
{
    // The scene's channels may emit particles, so they run before the particle system's update.
    update.Run();
    particles.update.Run();
}

void DemoScene::Draw()
{
    IDirect3DDevice9* device = deviceChannel.GetDevice();
    if (!device || FAILED(device->BeginScene()))
        return;
    DrawScenery();
    DrawEffects();
    DrawMessages();
    device->EndScene();
}

void DemoScene::DrawScenery()
{
    // Constructing it clears the picture and paints the sky, so anything drawn earlier in the
    // frame would be lost.
    Scenery scenery(*deviceChannel.GetDevice(), particles.camera.GetMatrix(), aspect);
    DrawSolids(scenery);
}

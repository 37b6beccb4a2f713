#pragma once

#include "debugwriter/command/WriterCommand.h"
#include "debugwriter/writer/DebugRenderer.h"
#include "debugwriter/writer/MessageWriter.h"
#include "debugwriter/writer/WriterChannel.h"
#include "tests/support/Frame.h"
#include "tests/support/SceneTest.h"

#include <memory>

/// The singleton as a new process would find it.
template <class T>
T& FreshInstance()
{
    std::destroy_at(&T::Instance());
    return T::Instance();
}

/// A project with a writer channel and no device.
class WriterTest : public SceneTest<> {
protected:
    using V = D3DXVECTOR3;

    CommandChannel& Make(const char* mode, const std::vector<LinkValue>& values = {})
    {
        return Command<Vor_DebugMessageWriterCommand>(mode, values);
    }

    void Run(const char* mode, const std::vector<LinkValue>& values = {}) { Make(mode, values).CallChannel(); }

    CMessageWriter& writer = FreshInstance<CMessageWriter>();
    CDebugRenderer& renderer = FreshInstance<CDebugRenderer>();
    Vor_DebugMessageWriter& channel = Add<Vor_DebugMessageWriter>();
};

/// The same with a 1024 x 768 device. Its camera looks along z at the origin, and a unit is 32 pixels at any depth.
class WriterDeviceTest : public WriterTest {
protected:
    static constexpr DWORD kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF;

    WriterDeviceTest() { SetCamera(); }

    void SetCamera()
    {
        D3DXMATRIX view, projection;
        device->SetTransform(D3DTS_VIEW, D3DXMatrixTranslation(&view, 0, 0, 20));
        device->SetTransform(D3DTS_PROJECTION, D3DXMatrixOrthoLH(&projection, 32, 24, 1, 100));
    }

    Frame DrawMessages()
    {
        return {device, [this] { render.CallChannel(); }};
    }

    Frame DrawPrimitives(int container = -1)
    {
        return {device, [&] { Run("[DR] Render", {container}); }};
    }

    WindowDevice& deviceChannel = OpenDevice(1024, 768);
    IDirect3DDevice9* device = deviceChannel.GetDevice();
    CommandChannel& render = Make("[MW] Render");
};

// A host loads one project after another. Each must take all of itself away when it goes, or a long run fills
// the process.

#include "debugwriter/command/WriterCommand.h"
#include "debugwriter/writer/WriterChannel.h"
#include "demo/Catalogue.h"
#include "demo/Ports.h"
#include "demo/Shapes.h"
#include "demo/Waiting.h"
#include "demo/rigs/FireRig.h"
#include "demo/rigs/NetworkRig.h"
#include "demo/rigs/VesselRig.h"
#include "host/Ocean.h"
#include "host/network/ClientEngine.h"
#include "host/network/ServerEngine.h"
#include "particles/manager/Effect.h"
#include "tests/heap/GuardedHeap.h"
#include "tests/support/SceneTest.h"

#include <string_view>

namespace {

constexpr const char* kPlayedFile = "played.project";
constexpr const char* kEmptyFile = "empty.project";
constexpr const char* kPortName = "server port"; // the channel that both the server and the client read

/// The rigs of the demo in one project, with a connection, and a channel of every type that they leave out.
class PlayedProjectTest : public SceneTest<> {
protected:
    PlayedProjectTest()
    {
        Require(GetEngine().SaveProject(kEmptyFile));
        OpenDevice(64, 64);
        using Writer = Vor_DebugMessageWriterCommand;
        Add(kIdOf<Vor_DebugMessageWriter>);
        Command<Writer>("[MW] Add QuickLog Message [normal]", {"a line"});
        Command<Writer>("[MW] Render");
        Command<Writer>("[DR] Render", {-1});

        ParticleRig particles(*this);
        VesselRig tug(*this, BoatPlan::Tug(), particles.frameTime);
        FireRig fire(*this, particles);
        const Burnable beam = fire.AddObject(MakeBox({0, 0, -0.5f}, {6, 0.5f, 0.5f}), At({14, 0, 0}), 0.5f);
        fire.Light(beam, {14, 0, 0}, 1);
        fire.MakeHose({19, 1, 0}, Vector({0, -3, 0}));
        Wire(Add(kIdOf<Vor_OceanStateCommand>), {/*level*/ 0, /*wave height*/ 0.5f, /*clock*/ 0});
        const NetworkRig network(*this, Matrix(kIdentityMatrix), Matrix(kIdentityMatrix));
        EXPECT_TRUE(network.AwaitJoining());
        network.port.SetChannelName(kPortName);
        for (const PluginListing& plugin : ListPlugins(*this))
            if (!GetProject().FindChannelByType(plugin.type.typeGuid, 0))
                Add(plugin.Id());
        Require(GetEngine().SaveProject(kPlayedFile));
    }

    /// The client may still be shaking hands with the server. Only the network engines are evaluated meanwhile.
    static bool AwaitConnection(Project& project)
    {
        auto* client = FindChannel<Vor_RN_ClientEngine>(&project);
        auto* server = FindChannel<Vor_RN_ServerEngine>(&project);
        return WaitUntil([&] {
            server->CallChannel();
            client->CallChannel();
            return client->rakClient && client->rakClient->IsConnected();
        });
    }

    /// Plays the project once, its server on a port that the system picked, or on another if somebody took that one
    /// before the server could.
    void PlayOnce()
    {
        ASSERT_TRUE(OnAFreePort([&](int port) { return PlayOn(port); }));
    }

    /// Loads the project with its server on `port`, opens its device, evaluates every channel once to set it up and
    /// five times more to play, resets the device, and puts the project away again. False if the server did not start,
    /// after its first evaluation, which is all that is played then.
    bool PlayOn(int port)
    {
        Require(GetEngine().LoadProject(kPlayedFile));
        Project& project = GetProject();
        for (Hx4_Channel* channel : project.GetChannels())
            if (std::string_view(channel->GetChannelName()) == kPortName)
                static_cast<Vor_FloatChannel*>(channel)->SetFloat(static_cast<float>(port));
        WindowDevice& deviceChannel = *FindChannel<WindowDevice>(&project);
        Require(deviceChannel.Open(64, 64));
        IDirect3D9* direct3d = nullptr;
        EXPECT_HRESULT_SUCCEEDED(deviceChannel.GetDevice()->GetDirect3D(&direct3d)); // a reference of our own

        bool isServing = true;
        for (int frame = 0; frame <= 5 && isServing; ++frame) {
            deviceChannel.CallChannel();
            IDirect3DDevice9* device = deviceChannel.GetDevice();
            device->BeginScene();
            // On a copy, in case a mode changes the project's list.
            const std::vector<Hx4_Channel*> channels(project.GetChannels().begin(), project.GetChannels().end());
            for (Hx4_Channel* channel : channels)
                if (channel != &deviceChannel)
                    channel->CallChannel();
            device->EndScene();
            const RakServerInterface* server = FindChannel<Vor_RN_ServerEngine>(&project)->GetServer(0);
            isServing = server && server->IsServerActive();
        }
        if (isServing) {
            EXPECT_NE(EPM_Effect::AtEffect(), nullptr);
            EXPECT_TRUE(AwaitConnection(project));
            EXPECT_HRESULT_SUCCEEDED(deviceChannel.Reset());
        }

        Require(GetEngine().LoadProject(kEmptyFile));
        if (direct3d) {
            EXPECT_EQ(direct3d->Release(), 0u) << "the device and all that it was made with are gone";
        }
        TakeMessages();
        return isServing;
    }
};

TEST_F(PlayedProjectTest, LeavesNoHeapBlockBehindFromOneLoadToTheNext)
{
    PlayOnce(); // the first may still make what lasts as long as the process
    const std::size_t settled = heap::LiveBlockCount();
    for (int cycle = 1; cycle <= 3; ++cycle) {
        PlayOnce();
        EXPECT_EQ(heap::LiveBlockCount(), settled) << "after cycle " << cycle;
    }
}

} // namespace

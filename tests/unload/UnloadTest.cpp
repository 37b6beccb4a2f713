// Each plug-in and network DLL is loaded as the host loads it, used, and freed again, so that its detach and its static
// destructors run, and RakNet's after a real connection. A host runs them when it exits, but a test program ends with
// TerminateProcess, which skips them. This program imports none of these DLLs, so freeing one unloads it.

#include "demo/Ports.h"
#include "demo/Scene.h"
#include "demo/Waiting.h"
#include "tests/support/Frame.h"

#include <gmock/gmock.h>
#include <windows.h>

#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

using namespace testing;

namespace {

/// Every DLL that a host loads as a plug-in.
const std::vector<std::string> kPlugins = {
    "Vor_ClipPlane.dll",
    "Vor_DebugMessageWriter.dll",
    "Vor_DebugMessageWriterCommand.dll",
    "Vor_FP_Command.dll",
    "Vor_FP_FireDataModel.dll",
    "Vor_FP_Manager.dll",
    "Vor_ObjectSurfaceGridModel.dll",
    "Vor_ObjectSurfaceGridModelCommand.dll",
    "Vor_OceanStateCommand.dll",
    "Vor_ParticleManager.dll",
    "Vor_ParticleManagerCommand.dll",
    "Vor_ParticleType.dll",
    "Vor_RN_ClientEngine.dll",
    "Vor_RN_CustomPacketHandler.dll",
    "Vor_RN_GenericClientCommand.dll",
    "Vor_RN_GenericPacketHandler.dll",
    "Vor_RN_GenericServerCommand.dll",
    "Vor_RN_Packet.dll",
    "Vor_RN_PacketCommand.dll",
    "Vor_RN_PlayerID.dll",
    "Vor_RN_ServerEngine.dll",
    "Vor_RN_TimeStamp.dll",
    "Vor_SendPostData.dll",
};

/// RakNet and our servers and clients on it, which the network engines import.
constexpr const char* kNetworkLibrary = "ZentileNet.dll";

/// Those of them that are loaded now.
std::vector<std::string> LoadedModules()
{
    std::vector<std::string> loaded;
    for (const std::string& module : kPlugins)
        if (GetModuleHandleA(module.c_str()))
            loaded.push_back(module);
    if (GetModuleHandleA(kNetworkLibrary))
        loaded.emplace_back(kNetworkLibrary);
    return loaded;
}

/// Sees the faults that happen on any thread while it exists. A fault in a DLL's detach does not end the process: the
/// loader catches it, and the rest of that detach and of its static destructors is skipped without a word.
class FaultWatch {
public:
    FaultWatch() : handler(AddVectoredExceptionHandler(1, &Note)) { first = {}; }
    FaultWatch(const FaultWatch&) = delete;
    FaultWatch& operator=(const FaultWatch&) = delete;
    ~FaultWatch() { RemoveVectoredExceptionHandler(handler); }

    /// The code and the address of the first fault, or nothing.
    static std::string First()
    {
        if (first.code == 0)
            return "";
        char text[64];
        std::snprintf(text, sizeof(text), "fault %08lX at %p", first.code, first.address);
        return text;
    }

private:
    struct Fault {
        DWORD code;
        void* address;
    };

    static LONG WINAPI Note(EXCEPTION_POINTERS* exception)
    {
        // An error's code has both severity bits; a C++ exception's and a debug message's do not.
        const EXCEPTION_RECORD& record = *exception->ExceptionRecord;
        if ((record.ExceptionCode & 0xC0000000) == 0xC0000000 && first.code == 0)
            first = {record.ExceptionCode, record.ExceptionAddress};
        return EXCEPTION_CONTINUE_SEARCH;
    }

    static inline Fault first;
    void* handler;
};

/// Loads the plug-ins, lets `use` work with them, takes the project and the engine apart, and frees each plug-in as
/// often as the engine loaded it.
void LoadUseAndFree(const std::vector<std::string>& plugins, const std::function<void(Scene&)>& use)
{
    std::vector<HMODULE> loaded;
    {
        Scene scene(plugins);
        for (const std::string& plugin : plugins)
            loaded.push_back(GetModuleHandleA(plugin.c_str()));
        use(scene);
    }
    for (std::size_t i = 0; i < loaded.size(); ++i) {
        const FaultWatch watch;
        EXPECT_TRUE(FreeLibrary(loaded[i])) << plugins[i];
        EXPECT_EQ(FaultWatch::First(), "") << "while freeing " << plugins[i];
    }
}

/// Creates a channel of the type that the only plug-in of `scene` offers, and evaluates it once, or once in each of
/// its modes when it is a command, with nothing on its links.
void EvaluateItsChannel(Scene& scene)
{
    const ChannelType& type = scene.GetEngine().GetRegistry().GetEntries().back().type;
    Hx4_Channel& channel = scene.Add({type.typeName, type.typeGuid});
    auto* command = dynamic_cast<CommandChannel*>(&channel);
    if (!command) {
        channel.CallChannel();
        return;
    }
    for (unsigned mode = 1; mode <= command->CCI_GetModes(); ++mode) {
        SCOPED_TRACE(command->GetModeDesc(mode));
        ASSERT_EQ(command->CCI_SetMode(command->GetModeDesc(mode)), CommandChannel::kDone);
        command->CallChannel();
    }
}

class Unloading : public TestWithParam<std::string> {
protected:
    Unloading() { EXPECT_THAT(LoadedModules(), IsEmpty()) << "before the test"; }
};

// Twice, so that what the first detach left behind meets a fresh copy of the DLL.
TEST_P(Unloading, APluginThatWasUsedUnloadsWithAllThatItLoaded)
{
    for (int round = 0; round < 2; ++round) {
        LoadUseAndFree({GetParam()}, EvaluateItsChannel);
        EXPECT_THAT(LoadedModules(), IsEmpty()) << "round " << round;
    }
}

INSTANTIATE_TEST_SUITE_P(EachPlugin, Unloading, ValuesIn(kPlugins), [](const TestParamInfo<std::string>& test) {
    return test.param.substr(0, test.param.find('.'));
});

// The plug-ins are built beside the program, and those of the tests elsewhere, so one that the list left out is here.
TEST(UnloadingEachPlugin, TriesEveryPluginThatIsBuilt)
{
    char program[MAX_PATH];
    ASSERT_NE(GetModuleFileNameA(nullptr, program, MAX_PATH), 0u);
    const std::string folder(program, std::string_view(program).rfind('\\') + 1);
    std::vector<std::string> built;
    WIN32_FIND_DATAA found;
    const HANDLE search = FindFirstFileA((folder + "Vor_*.dll").c_str(), &found);
    ASSERT_NE(search, INVALID_HANDLE_VALUE) << folder;
    do
        built.emplace_back(found.cFileName);
    while (FindNextFileA(search, &found));
    FindClose(search);
    EXPECT_THAT(built, UnorderedElementsAreArray(kPlugins));
}

/// A channel of the type with that name, which a loaded plug-in offers. The program knows the types of our DLLs only by
/// name, as a host does, so that it imports none of them.
ChannelId TypeNamed(Scene& scene, const char* name)
{
    for (const ChannelRegistry::Entry& entry : scene.GetEngine().GetRegistry().GetEntries())
        if (std::string(entry.type.typeName) == name)
            return {entry.type.typeName, entry.type.typeGuid};
    throw std::runtime_error(std::string("no plug-in offers ") + name);
}

/// A server sends a matrix to a client over the loopback address, which the client receives.
void ExchangeAMatrix(Scene& scene)
{
    const auto type = [&](const char* name) { return TypeNamed(scene, name); };
    constexpr int kNewConnection = 6, kConnectionAccepted = 4, kFirstCustomTrigger = 4; // links of the handlers

    Hx4_Channel& serverEngine = scene.Add(type("RN_ServerEngine"));
    Hx4_Channel& serverEvents = scene.Add(type("RN_PacketHandlerGeneric"));
    scene.Connect(serverEngine, 0, &serverEvents);
    scene.Connect(serverEvents, kNewConnection,
                  &scene.Command(type("quon_MWPRCommand"), "[MW] Add QuickLog Message [system]", {"a player joined"}));
    Vor_FloatChannel &server = scene.Float(), &port = scene.Float(), &started = scene.Float();
    scene.Command(type("RN_ServerCommand"), "Add Server", {&server}).CallChannel();
    CommandChannel& start =
        scene.Command(type("RN_ServerCommand"), "Start", {&server, /*players*/ 4, /*sleep*/ 0, &port, &started});
    ASSERT_TRUE(OnAFreePort([&](int picked) {
        port.SetFloat(static_cast<float>(picked));
        start.CallChannel();
        return started.GetFloat() == 1;
    }));

    Hx4_Channel& clientEngine = scene.Add(type("RN_ClientEngine"));
    Hx4_Channel& clientEvents = scene.Add(type("RN_PacketHandlerGeneric"));
    Vor_FloatChannel& connected = scene.Float();
    scene.Connect(clientEvents, kConnectionAccepted,
                  &scene.Command(type("RN_ClientCommand"), "Is Connected?", {&connected}));
    Hx4_Channel& messages = scene.Add(type("RN_PacketHandlerCustom"));
    Hx4_Channel& receivedPacket = scene.Add(type("RN_Packet"));
    Vor_FloatChannel &serial = scene.Float(), &delay = scene.Float();
    Vor_MatrixChannel& received = scene.Matrix(kIdentityMatrix);
    scene.Wire(messages, {NoLink{}, NoLink{}, &receivedPacket, &delay});
    scene.Connect(
        messages, kFirstCustomTrigger,
        &scene.Command(type("RN_PacketCommand"), "read data from the packet", {&receivedPacket, &serial, &received}));
    scene.Wire(clientEngine, {&clientEvents, &messages});
    CommandChannel& connect = scene.Command(type("RN_ClientCommand"), "Connect",
                                            {"127.0.0.1", &port, /*any port of its own*/ 0, /*sleep*/ 0});
    connect.CallChannel();
    ASSERT_EQ(connect.GetFloat(), 0);
    const auto awaitClient = [&](Vor_FloatChannel& value, float expected) {
        return WaitUntil([&] {
            serverEngine.CallChannel();
            clientEngine.CallChannel();
            return value.GetFloat() == expected;
        });
    };
    ASSERT_TRUE(awaitClient(connected, 1));

    D3DXMATRIX matrix;
    D3DXMatrixTranslation(&matrix, 1, 2, 3);
    Hx4_Channel& packet = scene.Add(type("RN_Packet"));
    scene.Command(type("RN_PacketCommand"), "reset packet content", {&packet}).CallChannel();
    scene
        .Command(type("RN_PacketCommand"), "write data into the packet",
                 {&packet, &scene.Add(type("RN_TimeStamp")), 0, 7, matrix})
        .CallChannel();
    scene
        .Command(type("RN_ServerCommand"), "Send",
                 {&server, &packet, /*high priority*/ 1, &scene.Add(type("RN_PlayerID")), /*broadcast*/ 1,
                  /*reliable and ordered*/ 3})
        .CallChannel();
    ASSERT_TRUE(awaitClient(serial, 7));
    EXPECT_EQ(received.GetMatrix(), matrix);
}

// The debug writer keeps its text and its shapes in objects of the whole process, which hold what they drew with on a
// device.
TEST(UnloadingTheDebugWriter, AWriterThatDrewOnADeviceUnloads)
{
    for (int round = 0; round < 2; ++round) {
        LoadUseAndFree({"Vor_DebugMessageWriter.dll", "Vor_DebugMessageWriterCommand.dll"}, [](Scene& scene) {
            IDirect3DDevice9* device = scene.OpenDevice(320, 240).GetDevice();
            const ChannelId writer = TypeNamed(scene, "quon_MWPR"), command = TypeNamed(scene, "quon_MWPRCommand");
            scene.Add(writer);
            scene.Command(command, "[MW] Add QuickLog Message [system]", {"hello"}).CallChannel();
            scene.Command(command, "[DR] Add Sphere", {0, D3DXVECTOR3(0, 0, 0), 2, D3DXVECTOR3(1, 0, 0), 1})
                .CallChannel();
            CommandChannel &text = scene.Command(command, "[MW] Render"),
                           &shapes = scene.Command(command, "[DR] Render", {0});
            text.CallChannel(); // the first only sets the writer up
            EXPECT_GT(Frame(device, [&] { text.CallChannel(); }).Lit().count, 0);
            D3DXMATRIX view, projection; // a unit is 10 pixels
            device->SetTransform(D3DTS_VIEW, D3DXMatrixTranslation(&view, 0, 0, 20));
            device->SetTransform(D3DTS_PROJECTION, D3DXMatrixOrthoLH(&projection, 32, 24, 1, 100));
            EXPECT_GT(Frame(device, [&] { shapes.CallChannel(); }).Lit().count, 0);
        });
        EXPECT_THAT(LoadedModules(), IsEmpty()) << "round " << round;
    }
}

// RakNet's own static objects live in ZentileNet.dll, which goes when the last of the network engines goes.
TEST(UnloadingTheNetwork, AServerAndAClientThatExchangedAMessageUnloadWithRakNet)
{
    const std::vector<std::string> plugins = {"Vor_RN_ServerEngine.dll",
                                              "Vor_RN_ClientEngine.dll",
                                              "Vor_RN_GenericPacketHandler.dll",
                                              "Vor_RN_CustomPacketHandler.dll",
                                              "Vor_RN_Packet.dll",
                                              "Vor_RN_PacketCommand.dll",
                                              "Vor_RN_GenericServerCommand.dll",
                                              "Vor_RN_GenericClientCommand.dll",
                                              "Vor_RN_TimeStamp.dll",
                                              "Vor_RN_PlayerID.dll",
                                              "Vor_DebugMessageWriterCommand.dll"};
    for (int round = 0; round < 2; ++round) {
        LoadUseAndFree(plugins, ExchangeAMatrix);
        EXPECT_THAT(LoadedModules(), IsEmpty()) << "round " << round;
    }
}

} // namespace

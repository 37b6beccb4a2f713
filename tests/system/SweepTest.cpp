// Every mode of every command, and every other channel, is fed what no project should feed it, and is made to run out
// of memory at every allocation in turn. The cases come from the channels' own declarations, so a new mode is covered
// without a change here.

#include "demo/Catalogue.h"
#include "network/command/ClientCommand.h"
#include "network/command/ServerCommand.h"
#include "network/playerid/PlayerIdChannel.h"
#include "particles/type/TypeSelector.h"
#include "tests/heap/GuardedHeap.h"
#include "tests/support/HttpListener.h"
#include "tests/support/ImportHook.h"
#include "tests/support/MethodHook.h"
#include "tests/support/SceneTest.h"
#include "tests/system/LiveScene.h"

#include <map>

using namespace testing;

namespace {

constexpr int kShares = 12;
constexpr float kOddNumbers[] = {-1, 0, -1e9f, 1e9f, 1e30f, INFINITY, NAN}; // an int holds 1e9, but not 1e30

/// The modes that may stop something, because that is their job or follows from the settings that they get here.
const std::map<std::string, LiveScene::Activities> kMayStop = {
    {"PMC_EffectCreate", LiveScene::kAllEffects},
    {"PMC_ParticlesKillPlaneLevelSet", LiveScene::kSpray},
    {"OSGMC_SetObjectGUID", LiveScene::kSpray},
    {"PMC_ParticlesEmitWater", LiveScene::kFlames},
    {"FHPC_FDM_ModelCreate", LiveScene::kFlames},
    {"FHPC_FDM_ModelRemoveFromManager", LiveScene::kFlames},
    {"FHPC_FDM_ModelSetState", LiveScene::kFlames},
    {"FHPC_FDM_ModelSetStateVSB", LiveScene::kFlames},
    {"FHPC_RoomRemoveFromManager", LiveScene::kFlames},
    {"FHPC_RoomSetState", LiveScene::kFlames},
    {"FHPC_SUBST_SetParams", LiveScene::kFlames},
    {"RN_CC_Connect", LiveScene::kPackets},
    {"RN_CC_Disconnect", LiveScene::kPackets},
    {"RN_CC_SetTimeOutTime", LiveScene::kPackets},
    {"RN_SC_Disconnect", LiveScene::kPackets},
    {"RN_SC_Kick", LiveScene::kPackets},
    {"RN_SC_RemoveServer", LiveScene::kPackets},
    {"RN_SC_SetTimeoutTime", LiveScene::kPackets},
    {"RN_SC_Start", LiveScene::kPackets},
};

/// The same when each allocation is refused in turn, which evaluates a mode once for each allocation that it makes.
const std::map<std::string, LiveScene::Activities> kMayStopWhenRepeated = {
    {"FHPC_FDM_ChangesSphDelete", LiveScene::kFlames}, // each evaluation takes a sphere away
};

/// What `name` may stop, out of `table`.
int MayStop(const std::map<std::string, LiveScene::Activities>& table, const std::string& name)
{
    const auto found = table.find(name);
    return found == table.end() ? LiveScene::kNothing : found->second;
}

/// Stands in for `Sleep` in the form channel, whose pauses between chunks would only slow the sweep down.
void WINAPI StayAwake(DWORD /*milliseconds*/) {}

/// A channel on a link, with the value that it normally has.
struct Child {
    /// Gives every number in it that value.
    void Fill(float number) const
    {
        if (auto* matrix = dynamic_cast<Vor_MatrixChannel*>(channel))
            matrix->SetMatrix(std::vector(16, number).data());
        else if (auto* vector = dynamic_cast<Vor_VectorChannel*>(channel))
            vector->SetVector({number, number, number});
        else if (auto* value = dynamic_cast<Vor_FloatChannel*>(channel))
            value->SetFloat(number);
    }

    void Restore() const
    {
        if (auto* matrix = dynamic_cast<Vor_MatrixChannel*>(channel))
            matrix->SetMatrix(kIdentityMatrix);
        else if (auto* text = dynamic_cast<Vor_StringChannel*>(channel))
            text->SetString("127.0.0.1");
        else if (usual)
            Fill(*usual);
    }

    int position;
    Hx4_Channel* channel;
    std::optional<float> usual = std::nullopt; // only for channels of numbers
};

class SweepTest : public SceneTest<>, public WithParamInterface<int> {
protected:
    /// Values of the kind that the link expects. A link of any other type gets the live scene's own channel if it is an
    /// input, and one of its own if it is an output, so that what the mode writes spoils nothing of the scene's: a
    /// handler that fills the scene's outgoing packet would make it read-only for good, and nothing more would be sent.
    void AddChildren(std::vector<Child>& children, int position, const ChildCreation& link)
    {
        const GUID& type = link.childType.typeGuid;
        const auto is = [&](const ChannelId& id) { return type == id.guid || type == kSupportedTypes.guid; };
        const std::string_view label = link.label;
        const auto says = [&](const char* word) { return label.find(word) != label.npos; };
        const std::size_t before = children.size();

        if (is(kIdOf<Vor_FloatChannel>))
            children.push_back(
                {position, &Float(), says("index") || says("screen") || says("substance") ? 0.0f : 1.0f});
        if (is(kIdOf<Vor_VectorChannel>))
            for (int entry = link.index == ChildCreation::kList ? 2 : 1; entry > 0; --entry)
                children.push_back({position, &Add<Vor_VectorChannel>(), 1.0f});
        if (is(kIdOf<Vor_MatrixChannel>))
            children.push_back({position, &Add<Vor_MatrixChannel>(), 1.0f});
        if (is(kIdOf<Vor_StringChannel>))
            children.push_back({position, &Add<Vor_StringChannel>()});
        if (children.size() == before) {
            const ChannelId id{link.childType.typeName, type};
            children.push_back({position, link.isInput ? &LiveChannel(id) : &Add(id)});
        }
    }

    Hx4_Channel& LiveChannel(const ChannelId& type)
    {
        if (type.guid == kIdOf<Vor_ParticleType>.guid)
            return Command(type, "splash");
        if (type.guid == kIdOf<Vor_RN_PlayerID>.guid) {
            Hx4_Channel& player = Add(type);
            Once<Vor_RN_GenericClientCommand>("Get PlayerID [own]", {&player});
            return player;
        }
        Hx4_Channel* existing = GetProject().FindChannelByType(type.guid, 0);
        return existing ? *existing : Add(type);
    }

    /// Calls `evaluate` with no links, with each link missing in turn, with each odd value on each, and as usual.
    void VaryLinks(Hx4_Channel& subject, const std::function<void()>& evaluate)
    {
        const std::vector<ChildCreation> links = Project::LinksOf(subject);
        std::vector<Child> original, children;
        for (int position = 0; position < std::ssize(links); ++position) {
            for (int entry = 0; Hx4_Channel* child = subject.GetChildFromLinkPosition(position, entry); ++entry)
                original.push_back({position, child});
            AddChildren(children, position, links[position]);
        }
        const auto wire = [&](const std::vector<Child>& wanted, int missing = -1) {
            for (int position = 0; position < std::ssize(links); ++position)
                Project::Disconnect(subject, position);
            for (const Child& child : wanted)
                if (child.position != missing)
                    Connect(subject, child.position, child.channel);
        };
        const auto evaluateAfter = [&](const std::function<void()>& spoil) {
            std::ranges::for_each(children, &Child::Restore); // outputs have been written to
            spoil();
            evaluate();
        };

        evaluateAfter([&] { wire({}); });
        for (int position = 0; position < std::ssize(links); ++position)
            evaluateAfter([&] { wire(children, position); });
        wire(children);
        for (const Child& child : children) {
            if (auto* text = dynamic_cast<Vor_StringChannel*>(child.channel))
                evaluateAfter([&] { text->SetString(nullptr); });
            if (child.usual)
                for (const float number : kOddNumbers)
                    evaluateAfter([&] { child.Fill(number); });
        }
        evaluateAfter([] {});
        wire(original);
    }

    void Sweep(const PluginListing& plugin, const std::string& mode)
    {
        LiveScene live(*this, device, plugin.dllName.starts_with("Vor_RN_"));
        Hx4_Channel& subject = mode.empty() ? LiveChannel(plugin.Id()) : Command(plugin.Id(), mode.c_str());
        const std::string name = subject.GetChannelName();
        std::printf("%s\n", name.c_str()); // a crash leaves no other trace
        std::fflush(stdout);
        SCOPED_TRACE(name);

        // These two do nothing unless the connection is down.
        CallList prelude;
        if (name == "RN_SC_Start")
            prelude += Command<Vor_RN_GenericServerCommand>("Disconnect", {0, 0});
        if (name == "RN_CC_Connect")
            prelude += Command<Vor_RN_GenericClientCommand>("Disconnect", {0});

        {
            // All of our drawing code runs, but not the slow rasteriser behind it.
            const MethodHook<&IDirect3DDevice9::DrawIndexedPrimitive> undrawn(device, [](auto...) { return S_OK; });
            VaryLinks(subject, [&] {
                device->BeginScene();
                prelude.Run();
                subject.CallChannel();
                live.Send();
                live.Step(0.02f);
                live.Draw();
                if (plugin.dllName.starts_with("Vor_Debug"))
                    live.DrawMessages();
                device->EndScene();
            });
        }
        device->SetRenderState(D3DRS_CLIPPLANEENABLE, 0); // that channel is a toggle
        live.ExpectToRun(LiveScene::Activities(MayStop(kMayStop, name)));
    }

    /// Runs `work` with each allocation refused in turn, from the first that it asks for to the last.
    template <class Work>
    static void RefuseInTurn(Work work)
    {
        const std::size_t wanted = heap::CountAllocations(work);
        for (std::size_t granted = 0; granted < wanted; ++granted) {
            const heap::Shortage shortage(granted);
            work();
        }
    }

    /// Creates, evaluates in the live scene, saves, loads and destroys with each allocation refused in turn. On x86
    /// an exception cannot leave the module that threw it, so one that is not caught where it was thrown ends the
    /// process.
    void Starve(const PluginListing& plugin, const std::string& mode)
    {
        // Before the scene: destroying any particle manager takes the effect from all of them.
        if (mode.empty() || mode == plugin.modes.front()) {
            Hx4_Channel* created = nullptr;
            for (std::size_t granted = 0; !created; ++granted) {
                const heap::Shortage shortage(granted);
                created = GetProject().Create(plugin.type.typeGuid);
            }
            const heap::Shortage shortage;
            GetProject().Destroy(*created);
        }

        // Without a connection of the scene's own: a peer whose RakNet is refused memory stops for good, and the
        // scene's exchange of packets would stop with it.
        LiveScene live(*this, device, false);
        Hx4_Channel& subject = mode.empty() ? LiveChannel(plugin.Id()) : Command(plugin.Id(), mode.c_str());
        const std::string name = subject.GetChannelName();
        std::printf("%s\n", name.c_str()); // a crash leaves no other trace
        std::fflush(stdout);
        SCOPED_TRACE(name);
        const std::vector<ChildCreation> links = Project::LinksOf(subject);
        std::vector<Child> children;
        for (int position = 0; position < std::ssize(links); ++position)
            if (!subject.GetChildFromLinkPosition(position, 0)) // a channel of the live scene keeps its own
                AddChildren(children, position, links[position]);
        for (const Child& child : children) {
            child.Restore();
            Connect(subject, child.position, child.channel);
        }

        {
            const MethodHook<&IDirect3DDevice9::DrawIndexedPrimitive> undrawn(device, [](auto...) { return S_OK; });
            RefuseInTurn([&] {
                device->BeginScene();
                subject.CallChannel();
                device->EndScene();
            });
        }
        Hx4FileSaver saved;
        ASSERT_TRUE(subject.SaveChannel(saved));
        RefuseInTurn([&] {
            Hx4FileSaver saver;
            subject.SaveChannel(saver);
        });
        RefuseInTurn([&] {
            Hx4FileLoader loader(saved.GetBlocks());
            subject.LoadChannel(loader, &GetProject());
        });
        if (!mode.empty()) {
            const heap::Shortage shortage;
            GetProject().Destroy(subject);
        }
        device->SetRenderState(D3DRS_CLIPPLANEENABLE, 0);
        live.ExpectToRun(LiveScene::Activities(MayStop(kMayStop, name) | MayStop(kMayStopWhenRepeated, name)));
    }

    WindowDevice& deviceChannel = OpenDevice(64, 64);
    IDirect3DDevice9* device = deviceChannel.GetDevice();
    HttpListener webServer;
    const ImportHook noPauses{"Vor_SendPostData.dll", "kernel32.dll", "Sleep", &Sleep, &StayAwake};
};

TEST_P(SweepTest, NoInputCrashesAModeOrStopsTheScene)
{
    int count = 0;
    for (const PluginListing& plugin : ListPlugins(*this))
        for (const std::string& mode : plugin.modes.empty() ? std::vector<std::string>{""} : plugin.modes)
            if (count++ % kShares == GetParam())
                Sweep(plugin, mode);

    // Nothing that outlives a project has been spoilt either.
    LiveScene(*this, device, true).ExpectToRun();
    EXPECT_HRESULT_SUCCEEDED(deviceChannel.Reset());
}

TEST_P(SweepTest, NoRefusedAllocationCrashesAModeOrStopsTheScene)
{
    int count = 0;
    for (const PluginListing& plugin : ListPlugins(*this))
        for (const std::string& mode : plugin.modes.empty() ? std::vector<std::string>{""} : plugin.modes)
            if (count++ % kShares == GetParam())
                Starve(plugin, mode);
}

INSTANTIATE_TEST_SUITE_P(Share, SweepTest, Range(0, kShares));

} // namespace

/*
 * Checks the plug-ins' listings against the channels that they really make. The first test adds
 * one channel per plug-in and looks up its base type and dependencies. The second fills the links
 * of every command mode, then compares a text portrait of each channel before and after the
 * project is saved and loaded.
 */
#include "demo/Catalogue.h"

#include "host/DeviceChannel.h"
#include "tests/support/LinkSummary.h"
#include "tests/support/SceneTest.h"

#include <map>

using namespace testing;

namespace {

// What they say is pinned by docs/reference.md.
class CatalogueTest : public SceneTest<> {
protected:
    const std::vector<PluginListing> plugins = ListPlugins(*this);
};

TEST_F(CatalogueTest, AllTwentyPluginsLoadAndNeedOnlyWhatIsThere)
{
    EXPECT_THAT(plugins, SizeIs(20));
    const ChannelRegistry& registry = GetEngine().GetRegistry();
    for (const PluginListing& plugin : plugins) {
        SCOPED_TRACE(plugin.dllName);
        Hx4_Channel& channel = Add(plugin.Id());
        EXPECT_STREQ(channel.GetChannelName(), plugin.type.typeName);
        EXPECT_TRUE(registry.Find(plugin.type.baseTypeGuid));
        for (const GUID& needed : plugin.dependencies)
            EXPECT_TRUE(registry.Find(needed) || needed == Vor_DX8_D3DDeviceUse::kLibraryGuid);
    }
}

/// A channel's name, mode and links, with the names of what is connected to them.
std::string Portrait(Hx4_Channel& channel)
{
    const auto* command = dynamic_cast<CommandChannel*>(&channel);
    std::string portrait =
        channel.GetChannelName() + std::string(" in ") + (command ? command->GetCurrModeName() : "-");
    portrait += ": " + SummarizeLinks(channel);
    // The inner loop ends at the first null child, so an unconnected position adds nothing.
    for (int position = 0; position < std::ssize(Project::LinksOf(channel)); ++position)
        for (int entry = 0; Hx4_Channel* child = channel.GetChildFromLinkPosition(position, entry); ++entry)
            portrait += ", " + std::to_string(position) + " is " + child->GetChannelName();
    return portrait;
}

TEST_F(CatalogueTest, EveryModeSurvivesSavingAndLoadingWithItsLinks)
{
    std::map<std::string, Hx4_Channel*> children; // one for each type and position
    // Children are shared between parents by type and number, which is the position plus the
    // entry. A single Value link at position 1 gets "Value1"; a list there gets "Value1" and
    // "Value2", so that the order of its entries shows too.
    const auto connectAll = [&](Hx4_Channel& parent) {
        for (int position = 0; const ChildCreation& link : Project::LinksOf(parent)) {
            const ChannelId type{link.childType.typeName, link.childType.typeGuid};
            for (int entry = 0; entry < (link.index == ChildCreation::kList ? 2 : 1); ++entry) {
                const std::string name = type.name + std::to_string(position + entry);
                if (!children.contains(name)) {
                    // A link of `kSupportedTypes` gets a vector channel in place of its declared
                    // type.
                    children[name] = &Add(type.guid == kSupportedTypes.guid ? kIdOf<Vor_VectorChannel> : type);
                    children[name]->SetChannelName(name.c_str());
                }
                Connect(parent, position, children[name]);
            }
            ++position;
        }
    };
    for (const PluginListing& plugin : plugins) {
        connectAll(Add(plugin.Id()));
        for (const std::string& mode : plugin.modes)
            connectAll(Command(plugin.Id(), mode.c_str()));
    }

    const auto portraits = [&] {
        std::vector<std::string> all;
        for (Hx4_Channel* channel : GetProject().GetChannels())
            all.push_back(Portrait(*channel));
        return all;
    };
    const auto saved = portraits();
    // Pins one full portrait, since the comparison below would also pass if nothing had been
    // connected.
    ASSERT_THAT(saved,
                Contains("FHPC_RoomUpdate in RoomUpdate: Value room index; Value frametime, 0 is Value0, 1 is Value1"));
    Reload();
    const auto loaded = portraits();
    // Must stop the test on a mismatch, because the loop indexes both lists by the same number.
    ASSERT_EQ(loaded.size(), saved.size());
    for (std::size_t i = 0; i < saved.size(); ++i)
        EXPECT_EQ(loaded[i], saved[i]);
}

} // namespace

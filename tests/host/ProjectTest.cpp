/*
 * Checks how the host loads plug-ins, creates and finds channels, and destroys them. Creation goes
 * by type identifier and gives null on failure, and a search matches the exact type and counts in
 * order of creation. The sample channels come from plug-ins of their own and report their end
 * through messages. The last test covers a built-in effect that counts hits.
 */
#include "host/ArcadeFire.h"
#include "host/CollisionObject.h"
#include "tests/heap/GuardedHeap.h"
#include "tests/samples/Samples.h"
#include "tests/support/SceneTest.h"
#include "tests/support/TextFile.h"

using namespace testing;

namespace {

using ProjectTest = SceneTest<SampleScene>;

TEST_F(ProjectTest, ExplainsWhyAFileIsNoPlugin)
{
    WriteWholeFile("Vor_Garbage.dll", "not a program");
    // The copy is a valid plug-in under another name, so it can be refused only for the type
    // identifier it shares with the loaded one.
    ASSERT_TRUE(CopyFileA(BesideProgram("samples\\Vor_SampleChannel.dll").c_str(), "Vor_Twin.dll", FALSE));
    ChannelRegistry& registry = GetEngine().GetRegistry();
    const std::size_t known = registry.GetEntries().size();

    EXPECT_EQ(registry.LoadPlugin("Vor_Absent.dll").error, "Vor_Absent.dll: no such file");
    EXPECT_EQ(registry.LoadPlugins("absent").error, "absent: no such folder");
    // A file is named where a folder is expected.
    EXPECT_FALSE(registry.LoadPlugins("Vor_Garbage.dll"));
    EXPECT_THAT(registry.LoadPlugin(BesideProgram("Zentile.dll")).error, HasSubstr("Zentile.dll: not a plug-in"));
    // One bad file does not end the search of the folder: the error lists the problems of both.
    EXPECT_THAT(registry.LoadPlugins(".").error,
                AllOf(HasSubstr("Vor_Garbage.dll: not a DLL"),
                      HasSubstr("Vor_Twin.dll: its type identifier already belongs to SampleChannel")));

    // Loading the same plug-ins again succeeds without adding entries.
    EXPECT_TRUE(registry.LoadPlugins(BesideProgram("samples")));
    EXPECT_EQ(registry.GetEntries().size(), known);
}

TEST_F(ProjectTest, FindsChannelsOfExactlyOneTypeInOrderOfCreation)
{
    // Exact matching must skip this channel, or it would be found at index 0 ahead of the first
    // float.
    Add(kSampleCommand); // a float channel by descent only
    Hx4_Channel& first = Float();
    Hx4_Channel& second = Float();
    Hx4_Channel& third = Float();
    const auto find = [this](int index) { return FindChannel<Vor_FloatChannel>(&GetProject(), index); };

    EXPECT_THAT((std::array{find(-1), find(0), find(1), find(2), find(3)}),
                ElementsAre(nullptr, &first, &second, &third, nullptr));
    GetProject().Destroy(first);
    // The channels behind the destroyed one move up by one index.
    EXPECT_THAT((std::array{find(0), find(1), find(2)}), ElementsAre(&second, &third, nullptr));
    EXPECT_EQ(FindChannel<Vor_MatrixChannel>(&GetProject()), nullptr);
    // No channel type is registered under this identifier.
    EXPECT_EQ(GetProject().Create(kSupportedTypes.guid), nullptr);
}

TEST_F(ProjectTest, ForgetsAChannelBeforeDestroyingIt)
{
    GetProject().Destroy(Add(kSampleChannel));
    // The sample looks itself up as it dies, and the project must no longer know it.
    EXPECT_THAT(TakeMessages(), ElementsAre("SampleChannel dies forgotten"));
    EXPECT_THAT(GetProject().GetChannels(), SizeIs(0));
}

TEST_F(ProjectTest, CreatesAWholeChannelOrNoneWhenMemoryRunsOut)
{
    // Repeats the creation with a growing allowance until it succeeds. After each failure the
    // project must have as many channels as before and find none of the type, so this works only
    // for a type that the project does not contain yet. The shortage ends before the checks.
    const auto createInShortage = [this](const ChannelId& type) {
        const std::size_t before = GetProject().GetChannels().size();
        Hx4_Channel* channel = nullptr;
        for (std::size_t granted = 0; !channel; ++granted) {
            {
                const heap::Shortage shortage(granted);
                channel = GetProject().Create(type.guid);
            }
            EXPECT_EQ(GetProject().GetChannels().size(), before + (channel ? 1 : 0));
            EXPECT_EQ(GetProject().FindChannelByType(type.guid, 0), channel);
        }
        return channel;
    };
    EXPECT_EQ(static_cast<CommandChannel*>(createInShortage(kSampleCommand))->CCI_GetModes(), 65u);
    // A channel created on the edge of a shortage must also have its links declared.
    EXPECT_THAT(Project::LinksOf(*createInShortage(kIdOf<Vor_DX8_CollisionObject>)), SizeIs(1));
}

TEST_F(ProjectTest, ArcadeFireCountsOnlyWaterHits)
{
    auto& fire = Add<Vor_ArcadeFire>();
    const D3DXVECTOR3 point(0, 0, 0);
    ARCADEFIREHIT hit{&point, 0.5f, 3.0f, 1.0f};
    TriggerTarget& target = fire;
    // Only the two calls with code 0 count. Each brings 3 units of water, which makes 6.
    for (const unsigned code : {0, 1, 0})
        target.CE_ExecuteTrigger(code, &hit);
    EXPECT_EQ(fire.GetHitCount(), 2u);
    EXPECT_EQ(fire.GetWaterReceived(), 6.0f);
}

} // namespace

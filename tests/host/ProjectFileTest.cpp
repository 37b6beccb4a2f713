/*
 * Saves projects, loads them again and compares the content, then does the same with damaged
 * files, odd content and too little memory. A load either replaces the open project or fails and
 * leaves it as it was, and a failed save leaves the old file. The tests rely on this by looking at
 * the open project after each failure. Damage is done either to the bytes of a file or to a
 * snapshot, which is then written as a well-formed file.
 */
#include "demo/Shapes.h"
#include "host/engine/ImageTexture.h"
#include "host/engine/MeshCollisionObject.h"
#include "host/engine/MeshObjectData.h"
#include "tests/heap/GuardedHeap.h"
#include "tests/samples/Samples.h"
#include "tests/support/SceneTest.h"
#include "tests/support/TextFile.h"

using namespace testing;

namespace {

class ProjectFileTest : public SceneTest<SampleScene> {
protected:
    // Throws when the channel is not there, so a test ends with a message instead of using a null
    // pointer.
    template <class T>
    T& Find(int index = 0)
    {
        T* channel = FindChannel<T>(&GetProject(), index);
        if (!channel)
            throw std::runtime_error("a channel was lost");
        return *channel;
    }

    // Takes the content in memory without touching a file, which makes two states of a project
    // comparable and lets a test alter one.
    SavedProject Snapshot()
    {
        SavedProject saved;
        Require(GetProject().Save(saved));
        return saved;
    }

    /// Gives the error, having checked that the open project is still there.
    std::string FailToLoad(const std::string& path)
    {
        const Project* open = &GetProject();
        const Status status = GetEngine().LoadProject(path);
        EXPECT_FALSE(status);
        EXPECT_EQ(&GetProject(), open);
        return status.error;
    }
};

TEST_F(ProjectFileTest, KeepsTheContentOfEveryBuiltInChannel)
{
    D3DXMATRIX moved;
    D3DXMatrixTranslation(&moved, 1, 2, 3);
    Float(2.5f).SetChannelName("speed");
    Vor_FloatChannel& resetting = Float(1.0f);
    // The current value is 1 and the default 7. With the setting on, the loaded channel must start
    // from 7.
    resetting.SetDefaultFloat(7.0f);
    resetting.SetDefaultFloatSetting(true);
    Vector({4, 5, 6});
    // An empty text and no text at all are different states, and both must survive.
    for (const char* text : {"100% text", "", static_cast<const char*>(nullptr)})
        Text(text);
    Add<ImageTexture>().SetImage({0, 255, 7});
    Add<MeshObjectData>().SetMesh(MakeBox({0, 0, 0}, {1, 2, 3}));
    Add<MeshCollisionObject>().SetMesh(MakeBox({-1, -1, -1}, {1, 1, 1}));
    Wire(Find<MeshCollisionObject>(), {moved});

    Reload();

    EXPECT_EQ(Find<Vor_FloatChannel>(0).GetFloat(), 2.5f);
    EXPECT_STREQ(Find<Vor_FloatChannel>(0).GetChannelName(), "speed");
    EXPECT_EQ(Find<Vor_FloatChannel>(1).GetFloat(), 7.0f);
    EXPECT_THAT(Find<Vor_VectorChannel>().GetVector(), IsNear(4, 5, 6));
    EXPECT_EQ(Find<Vor_MatrixChannel>().GetMatrix(), moved);
    EXPECT_STREQ(Find<Vor_StringChannel>(0).GetString(), "100% text");
    EXPECT_STREQ(Find<Vor_StringChannel>(1).GetString(), "");
    EXPECT_EQ(Find<Vor_StringChannel>(2).GetString(), nullptr);
    auto& texture = Find<TextureChannel>();
    // The pointer and the count together are matched as one range of bytes.
    EXPECT_THAT(std::make_tuple(texture.GetImageBytes(), texture.GetImageByteCount()), ElementsAre(0, 255, 7));
    EXPECT_THAT(Find<Vor_DX8_ObjectDataChannel>().GetVertexPosition(7), IsNear(1, 2, 3));
    // The box reaches 1 unit from its origin and its matrix moves it by (1, 2, 3), so this point
    // lies on its face at z = 4. A lost matrix would make the sphere miss.
    EXPECT_TRUE(Find<Vor_DX8_CollisionObject>().TestSphere({1, 2, 4}, 0.1f));
    EXPECT_THAT(Find<Vor_FloatChannel>().GetChannelGroup()->GetFilePath(), EndsWith("\\host\\reloaded.project"));
}

TEST_F(ProjectFileTest, KeepsListsWithTheirGaps)
{
    Hx4_Channel& parent = Add(kSampleChannel);
    Wire(parent, {1, 2, "after"});
    // Number 2 is the open place behind the single entry, so this appends a second one.
    Connect(parent, 1, 3);
    // The first list entry becomes a gap in front of the remaining one.
    GetProject().Destroy(*parent.GetChild(1));

    Reload();

    const Hx4_Channel& loaded = *GetProject().GetChannels()[0];
    EXPECT_EQ(loaded.GetChild(0), &Find<Vor_FloatChannel>(0));
    EXPECT_EQ(loaded.GetChild(1), nullptr);
    // The float in the gap was destroyed before saving, so the remaining list entry is the second
    // float in the file, and it keeps its number 2.
    EXPECT_EQ(loaded.GetChild(2), &Find<Vor_FloatChannel>(1));
    EXPECT_EQ(loaded.GetChild(4), &Find<Vor_StringChannel>());
}

TEST_F(ProjectFileTest, RejectsEveryTruncationAndEveryChangedByte)
{
    CommandChannel& command = Command(kSampleCommand, "add", {1});
    Require(GetEngine().SaveProject("whole.project"));
    const std::string whole = ReadWholeFile("whole.project");
    // Guards the loop below, which would pass without checking anything if the file were empty.
    ASSERT_GT(whole.size(), 100u);

    // Each position gives two damaged files: one cut off just before the byte, and one of full
    // length with a single bit of that byte flipped.
    for (std::size_t i = 0; i < whole.size(); ++i) {
        std::string changed = whole;
        changed[i] ^= 0x40;
        for (const std::string& bytes : {whole.substr(0, i), changed}) {
            WriteWholeFile("damaged.project", bytes);
            ASSERT_THAT(FailToLoad("damaged.project"), StartsWith("damaged.project: ")) << "byte " << i;
        }
    }
    EXPECT_EQ(FailToLoad("absent.project"), "absent.project: cannot open the file");
    // After all these failures the open project still has its wiring.
    EXPECT_EQ(command.GetChild(0), &Find<Vor_FloatChannel>());
}

TEST_F(ProjectFileTest, RejectsAWellFormedFileThatMakesNoSense)
{
    Wire(Add(kSampleChannel), {1, NoLink(), "text"});
    Add<MeshCollisionObject>().SetMesh(MakeBox({0, 0, 0}, {1, 1, 1}));

    // The channels are numbered in order of creation: 0 is the sample, 1 its float, 2 its text and
    // 3 the collision object. So 4 is the first number without a channel. Each fault names the
    // text that the error has to contain.
    const std::pair<const char*, void (*)(SavedProject&)> kFaults[] = {
        {"type 11111111-1111-1111-1111-111111111111", [](auto& saved) { saved[1].typeGuid = kSupportedTypes.guid; }},
        {"channel 0", [](auto& saved) { saved[0].links[0] = {4}; }}, // no such channel
        {"channel 0", [](auto& saved) { saved[0].links[0] = {2}; }}, // a text on a float link
        {"channel 0", [](auto& saved) { saved[0].links[0].push_back(1); }},
        {"channel 1", [](auto& saved) { saved[1].blocks.clear(); }},
        {"channel 1", [](auto& saved) { saved[1].blocks[0].bytes.resize(256, 'n'); }},
        {"channel 3", [](auto& saved) { saved[3].blocks[1].bytes.resize(12); }}, // faces without their vertices
    };
    for (const auto& [expected, damage] : kFaults) {
        // The failed loads leave the open project alone, so each fault starts from the same
        // undamaged content.
        SavedProject saved = Snapshot();
        damage(saved);
        Require(WriteProjectFile("odd.project", saved));
        EXPECT_THAT(FailToLoad("odd.project"), HasSubstr(expected));
    }
}

TEST_F(ProjectFileTest, IgnoresAFixedSizeBlockOfAnotherSize)
{
    Float(2.5f);
    Vector({1, 2, 3});
    SavedProject saved = Snapshot();
    // The block that holds the float is now far too long, and the one for the vector holds 8
    // bytes, room for two of its three floats. Neither makes the load fail: the channels keep
    // their initial zeros instead of 2.5 and (1, 2, 3).
    saved[0].blocks[1].bytes.resize(4000, 'x');
    saved[1].blocks[1].bytes.resize(8);
    Require(WriteProjectFile("odd.project", saved));

    Require(GetEngine().LoadProject("odd.project"));
    EXPECT_EQ(Find<Vor_FloatChannel>().GetFloat(), 0.0f);
    EXPECT_THAT(Find<Vor_VectorChannel>().GetVector(), IsNear(0, 0, 0));
}

TEST_F(ProjectFileTest, AFailedSaveIsReportedAndKeepsTheOldFile)
{
    // A long text takes memory from the heap when it is copied, which gives the shortage below
    // something to refuse.
    Text("a text too long to be stored inside its string");
    EXPECT_EQ(GetEngine().SaveProject("absent\\a.project").error, "absent\\a.project: cannot write the file");
    // A failed save must not give the project the path it could not write.
    EXPECT_STREQ(GetProject().GetFilePath(), "");

    const std::string path = "kept.project";
    Require(GetEngine().SaveProject(path));
    const std::string whole = ReadWholeFile(path);
    bool saved = false;
    // Allows one more on each pass until the save succeeds, so the failure moves through the steps
    // of saving one after the other.
    for (std::size_t granted = 0; !saved; ++granted) {
        {
            // The inner scope ends the shortage before the file is read back, because reading
            // needs memory too.
            const heap::Shortage shortage(granted);
            saved = static_cast<bool>(GetEngine().SaveProject(path));
        }
        // This holds on the successful pass as well, since the same project gives the same bytes.
        ASSERT_EQ(ReadWholeFile(path), whole);
    }
}

TEST_F(ProjectFileTest, LoadsAWholeProjectOrNoneWhenMemoryRunsOut)
{
    Add<MeshCollisionObject>().SetMesh(MakeBox({0, 0, 0}, {1, 1, 1}));
    Wire(Find<MeshCollisionObject>(), {kIdentityMatrix});
    Wire(Add(kSampleChannel), {1, 2, "a text too long to be stored inside its string"});
    const std::string path = "whole.project";
    Require(GetEngine().SaveProject(path));
    // The open project and the file have the same content. One comparison therefore serves both
    // outcomes: a failed load must leave the old project complete, and a successful one must bring
    // in an equal one.
    const SavedProject whole = Snapshot();

    bool loaded = false;
    for (std::size_t granted = 0; !loaded; ++granted) {
        {
            const heap::Shortage shortage(granted);
            loaded = static_cast<bool>(GetEngine().LoadProject(path));
        }
        ASSERT_EQ(Snapshot(), whole) << granted;
    }
}

TEST(FileSaver, NoticesABlockThatIsNotTheSizeItAnnounced)
{
    // The block announces 4 bytes and gets one too few, the right number or one too many. The
    // literal has 6 bytes with its terminator, so the longest write stays inside it.
    for (const unsigned long written : {3, 4, 5}) {
        Hx4FileSaver saver;
        saver.SaveTag("DATA");
        saver.SaveBlockSize(4);
        saver.SaveDataToFile("12345", written);
        // A correct value follows, and it must not hide the earlier mismatch.
        SaveValue(saver, "NEXT", 1);
        EXPECT_EQ(saver.IsComplete(), written == 4);
    }
}

} // namespace

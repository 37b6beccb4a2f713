/*
 * Follows the writer channel and the singletons behind it through their life: initialisation once
 * there is a device, ageing of log lines, device resets and destruction. The device's reference
 * count serves as the measure of what is still held, compared with the count taken before anything
 * was drawn. The tests draw or update first, since that is what creates the fonts and other device
 * objects, and then take the device or a channel away.
 */
#include "tests/debugwriter/WriterTest.h"
#include "tests/heap/GuardedHeap.h"
#include "tests/support/TextFile.h"

using namespace testing;

namespace {

class WriterChannelTest : public WriterDeviceTest {
protected:
    /// Every font, sprite and mesh holds one. Wine resets a device in spite of these objects; Windows may not.
    ULONG DeviceReferences()
    {
        // COM reveals the count just through AddRef and Release; after this pair Release returns
        // the count as it stood before.
        device->AddRef();
        return device->Release();
    }

    // Initialised after the base class, so the device is already open, but before a test has
    // drawn.
    const ULONG referencesAtStart = DeviceReferences();
};

TEST_F(WriterTest, WithoutADeviceEveryCallComplainsUntilThereIsOne)
{
    Run("[MW] Render");
    // A device channel whose window has not been opened still counts as no device.
    auto& deviceChannel = Add<WindowDevice>();
    Run("[DR] Render", {0});
    EXPECT_THAT(TakeMessages(),
                AllOf(SizeIs(3), Each("Vor_DebugMessageWriter::Update() - InitializeSingleton() - failed")));

    Require(deviceChannel.Open(64, 64));
    Run("[MW] Render");
    EXPECT_THAT(TakeMessages(), IsEmpty());
    EXPECT_TRUE(channel.AreSingletonsRestored());
    // Initialisation made two text writers, so id 2 is past the end and yields -1.
    EXPECT_THAT((std::array{writer.GetLineHeight(0), writer.GetLineHeight(1), writer.GetLineHeight(2)}),
                ElementsAre(12, 11, -1));
}

TEST_F(WriterChannelTest, AgesLinesByTheClockFromInitialisationOn)
{
    writer.AddQLInfo("early");
    const DWORD start = GetTickCount();
    channel.Ext_Update();
    const MESSAGE& line = *writer.AtQLMessage(63);
    // The line was added before initialisation and must not have aged yet. The rates are per
    // second: 0.2 stands for 5 seconds active and 1 for one second of fading.
    EXPECT_THAT((std::array{line.activePhase, line.activeRate, line.fadeOutRate}), ElementsAre(1, 0.2f, 1));

    for (const DWORD initialised = GetTickCount(); GetTickCount() - initialised < 100;)
        Sleep(10);
    channel.Ext_Update();
    channel.Ext_Update();
    // Turns the lost part of the phase into time: a phase of 0.98 means 0.02 * 5000 = 100 ms. Two
    // updates ran after the wait, and together they may not exceed the time that really passed.
    const float agedBy = (1 - line.activePhase) * 5000; // milliseconds
    EXPECT_THAT(agedBy, AllOf(Gt(99), Lt(static_cast<float>(GetTickCount() - start) + 1)));
}

TEST_F(WriterChannelTest, DrawingResumesOneFrameAfterARealReset)
{
    Run("[DR] Add Sphere", {0, V(0, 0, 0), 1});
    channel.Ext_Update();
    // The active time of 1000 seconds keeps the line from fading out while the rounds below run.
    Run("[MW] Setup QuickLog", {0, 1, 1000, 1, 10, 10});
    Run("[MW] Add QuickLog Message [info]", {"survives"});
    // The first frame after initialisation shows no text; the same gap returns after each reset.
    EXPECT_EQ(DrawMessages().Lit().count, 0);
    const PixelArea text = DrawMessages().Lit();
    const PixelArea sphere = DrawPrimitives().Lit();
    // Without these two checks, the comparisons in the loop could match nothing with nothing.
    ASSERT_GT(text.count, 0);
    ASSERT_GT(sphere.count, 0);

    for (int round = 0; round < 2; ++round) {
        ASSERT_HRESULT_SUCCEEDED(deviceChannel.Reset());
        EXPECT_EQ(DeviceReferences(), referencesAtStart);
        // A reset puts the device's transforms back to their defaults.
        SetCamera();
        EXPECT_EQ(DrawMessages().Lit().count, 0);
        EXPECT_EQ(DrawMessages().Lit(), text);
        EXPECT_EQ(DrawPrimitives().Lit(), sphere);
        // Two as before: the fonts are rebuilt, not added to the list again.
        EXPECT_EQ(writer.GetTextWriters(), 2u);
    }
}

TEST_F(WriterChannelTest, DestroyingACommandOrAnotherWriterChannelCallsForARestore)
{
    DrawMessages();
    GetProject().Destroy(Add<Vor_DebugMessageWriter>()); // never used, so it has nothing to release
    EXPECT_TRUE(channel.AreSingletonsRestored());
    GetProject().Destroy(Make("[DR] Enable"));
    EXPECT_FALSE(channel.AreSingletonsRestored());

    // Restored again, so that the final check can be due to the other channel alone.
    channel.Ext_ForceRestoreSingletons();
    auto& other = Add<Vor_DebugMessageWriter>();
    other.Ext_Update();
    GetProject().Destroy(other);
    EXPECT_FALSE(channel.AreSingletonsRestored());
}

TEST_F(WriterChannelTest, LeavesNoDeviceObjectBehindWhenItIsDestroyed)
{
    DrawMessages();
    Run("[MW] Add Debug Message", {"text"});
    DrawMessages();
    GetProject().Destroy(channel);
    EXPECT_EQ(DeviceReferences(), referencesAtStart);

    auto& neverInitialised = Add<Vor_DebugMessageWriter>();
    neverInitialised.Ext_ForceRestoreSingletons();
    // Restoring twice without an update must not leave a second set of objects that the destructor
    // misses.
    neverInitialised.ForceRestoreSingleton();
    EXPECT_GT(DeviceReferences(), referencesAtStart);
    GetProject().Destroy(neverInitialised);
    EXPECT_EQ(DeviceReferences(), referencesAtStart);
}

TEST_F(WriterChannelTest, AFontThatCannotBeCreatedIsLoggedAndReplaced)
{
    TakeErrorLog();
    const std::string attempt = "MW::AddTextWriter().CreatingCustomTextWriterFailed\r\n"
                                "MW::AddTextWriter().TryingToCreateDefaultTextWriter...\r\n";
    // The null font name makes the first attempt fail, and the default font takes its place. With
    // a null device below, both attempts fail.
    EXPECT_EQ(writer.AddTextWriter(device, nullptr, 0, 30, 400, 0), S_OK);
    EXPECT_EQ(TakeErrorLog(), attempt + "MW::AddTextWriter().DefaultTextWriterCreatedInstead\r\n");
    EXPECT_EQ(writer.AddTextWriter(nullptr, "Verdana", 0, 30, 400, 0), E_FAIL);
    EXPECT_EQ(TakeErrorLog(), attempt + "MW::AddTextWriter().CreatingDefaultTextWriterFailed\r\n");

    for (const std::size_t granted : {0, 1}) { // for the writer, or for its place in the list
        HRESULT result = S_OK;
        {
            const heap::Shortage shortage(granted);
            // The result is kept and checked after the shortage has ended, because the checks
            // allocate memory themselves.
            result = writer.AddTextWriter(device, "Verdana", 0, 30, 400, 0);
        }
        EXPECT_EQ(result, E_OUTOFMEMORY);
        EXPECT_EQ(TakeErrorLog(), "MW::AddTextWriter().OutOfMemory\r\n");
    }

    EXPECT_EQ(writer.AddTextWriter(device, "Verdana", 0, 30, 400, 0), S_OK);
    // Index 1 follows the default writer at index 0, so the failed calls left no entries in the
    // list.
    EXPECT_EQ(writer.GetLineHeight(1), 30);
    writer.ReleaseTextWriters();
    EXPECT_THAT((std::array{writer.GetLineHeight(0), writer.GetLineHeight(1)}), ElementsAre(12, -1));
}

} // namespace

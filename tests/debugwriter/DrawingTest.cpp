/*
 * Draws messages and primitives on a Direct3D device and compares the lit pixels with places
 * worked out by hand. The fixture draws one text at (100, 100), and TextAt shifts that probe to
 * where a test expects the text, so a match covers the pixel count as well as all four edges.
 * Tests add content through commands or the writer itself, step its time with Update and then take
 * a frame. The screen is 1024 by 768 pixels, and the default camera puts the world's origin at its
 * centre, with 32 pixels to a unit.
 */
#include "tests/debugwriter/WriterTest.h"
#include "tests/heap/GuardedHeap.h"

using namespace testing;

namespace {

/// Glyphs do not fill their cells, so positions are checked against a probe: the same text drawn at a known corner.
class DrawingTest : public WriterDeviceTest {
protected:
    static constexpr const char* kText = "Harbour";

    DrawingTest()
    {
        DrawMessages();
        C3DTextWriter font;
        font.CreateDefaultFont(device, nullptr);
        const RECT box = font.CalcRect(kText, 0, 0, 0, -1, -1);
        textWidth = box.right;
        textHeight = box.bottom;
        probe = Frame(device, [&] { font.DrawText(kText, 100, 100, 0xFFFFFFFF, 0, -1, -1); }).Lit();
        // A blank probe could let comparisons pass on blank frames, so it has to have more than 50
        // pixels and start near its corner.
        EXPECT_THAT(probe, FieldsAre(Gt(50), AllOf(Ge(99), Le(103)), AllOf(Ge(100), Le(106)), _, _));
        Run("[MW] Setup QuickLog", {0, 1, 1000, 1, 10, 10}); // the defaults, but safe from a slow machine
    }

    /// The pixels of kText with its top left corner there.
    PixelArea TextAt(int x, int y) const
    {
        return {probe.count, probe.left + x - 100, probe.top + y - 100, probe.right + x - 100, probe.bottom + y - 100};
    }

    PixelArea probe;
    int textWidth = 0, textHeight = 0;
};

TEST_F(DrawingTest, TheQuickLogGrowsAwayFromItsCornerWhicheverModuleAddsToIt)
{
    Run("[MW] Add QuickLog Message [system]", {kText});
    Run("[MW] Add QuickLog Message [normal]", {""});
    writer.AddQLInfo(kText);
    const Frame standing = DrawMessages();
    // The newest line, green, is nearest to the corner: it ends 10 pixels before 1024, and its row
    // of 24 pixels ends at 768 - 10, hence 734. The empty line takes no row, so the red one is at
    // 734 - 24 = 710.
    EXPECT_EQ(standing.InHue(kGreen), TextAt(1014 - textWidth, 734));
    EXPECT_EQ(standing.InHue(kRed), TextAt(1014 - textWidth, 710));

    Run("[MW] Setup QuickLog", {1, 0, 1000, 1, 20, 30});
    const Frame hanging = DrawMessages();
    EXPECT_EQ(hanging.InHue(kGreen), TextAt(20, 42));
    EXPECT_EQ(hanging.InHue(kRed), TextAt(20, 66));
}

TEST_F(DrawingTest, AQuickLogLineFadesOut)
{
    Run("[MW] Setup QuickLog", {0, 1, 1000, 100000, 10, 10});
    Run("[MW] Add QuickLog Message [normal]", {kText});
    const int full = DrawMessages().Brightest();
    // Ends the 1000 of full brightness. An update carries no time over into the next phase, so the
    // fade needs its own: 75000 of 100000 leaves a quarter.
    writer.Update(1000);
    writer.Update(75000);
    EXPECT_NEAR(DrawMessages().Brightest(), full * 0.25, 2);
    writer.Update(25000);
    EXPECT_EQ(DrawMessages().Lit().count, 0);
}

TEST_F(DrawingTest, DebugLinesFormAColumnForOneFrame)
{
    Run("[MW] Add Debug Message", {kText});
    EXPECT_EQ(DrawMessages().InHue(kWhite), TextAt(10, 50));

    Run("[MW] Setup Debug Messages", {200, 300, V(0, 0, 1), 1});
    // The text is third and lands 24 below 300, so empty lines keep their rows here, unlike in the
    // quick log.
    for (const char* text : {"", "", kText})
        Run("[MW] Add Debug Message", {text});
    EXPECT_EQ(DrawMessages().InHue(kBlue), TextAt(200, 324));
    EXPECT_EQ(DrawMessages().Lit().count, 0);
}

TEST_F(DrawingTest, AScreenMessageIsAlignedOnItsPosition)
{
    const std::pair<int, PixelArea> kCases[] = {
        {DT_LEFT, TextAt(400, 300)},
        {DT_CENTER, TextAt(400 - textWidth / 2, 300)},
        {DT_RIGHT, TextAt(400 - textWidth, 300)},
        {DT_VCENTER, TextAt(400, 300 - textHeight / 2)},
    };
    for (const auto& [align, expected] : kCases) {
        Run("[MW] Add Message", {kText, 400, 300, align, V(1, 0, 0)});
        EXPECT_EQ(DrawMessages().InHue(kRed), expected) << align;
    }
    EXPECT_EQ(DrawMessages().Lit().count, 0);
}

TEST_F(DrawingTest, AMessageIsDrawnInTheFontOfItsTextWriter)
{
    writer.AddTextWriter(device, "Verdana", 0, 60, 400, 0);
    Run("[MW] Add Message [custom TextWriter]", {kText, 400, 300, 0, NoLink(), 1, 2});
    const PixelArea large = DrawMessages().Lit();
    EXPECT_GT(large.bottom - large.top, 40);
}

TEST_F(DrawingTest, TheCustomIdLinkIsTheWidthOfTheBox)
{
    const char* words = "one two three four five six seven eight nine ten eleven twelve thirteen fourteen";
    Run("[MW] Add Message", {words, 400, 300, DT_LEFT, NoLink(), NoLink(), 100});
    EXPECT_THAT(DrawMessages().Lit().right, AllOf(Gt(480), Le(500)));
    // With DT_CENTER the box itself is centred on the position and spans 300 to 500. A box that
    // began at 400 would put the text's centre at 500.
    Run("[MW] Add Message", {kText, 400, 300, DT_CENTER, NoLink(), NoLink(), 200});
    EXPECT_NEAR(DrawMessages().Lit().CentreX(), 400, 2);
}

TEST_F(DrawingTest, AWorldMessageFollowsTheCamera)
{
    Run("[MW] Add Message [world coords]", {kText, V(0, 0, 0), 0, V(1, 0, 0)});
    // 4 units right and 3 up are 128 and 96 pixels, hence (512 + 128, 384 - 96).
    Run("[MW] Add Message [world coords]", {kText, V(4, 3, 0), 0, V(0, 1, 0)});
    const Frame flat = DrawMessages();
    EXPECT_EQ(flat.InHue(kRed), TextAt(512, 384));
    EXPECT_EQ(flat.InHue(kGreen), TextAt(640, 288));

    D3DXMATRIX projection;
    device->SetTransform(D3DTS_PROJECTION, D3DXMatrixPerspectiveLH(&projection, 2, 2, 1, 100));
    // The camera is at z = -20, so this point has a depth of 32. The projection divides x and y by
    // the depth: -8 / 32 is a quarter of half the screen, 128 pixels to the left and 96 down.
    Run("[MW] Add Message [world coords]", {kText, V(-8, -8, 12)});
    // Its depth is 0, and a division by that gives no position, so it must not be drawn.
    Run("[MW] Add Message [world coords]", {"level with the camera", V(1, 1, -20)});
    EXPECT_EQ(DrawMessages().Lit(), TextAt(384, 480));
}

TEST_F(DrawingTest, ExtremeNumbersAndFlagsDoNoHarm)
{
    // The largest float that fits an int, the lowest int, and two values that no int can hold.
    for (const float extreme : {2147483520.0f, -2147483648.0f, INFINITY, NAN})
        for (const int align : {0, 7, DT_WORDBREAK | DT_RIGHT, -1}) {
            Run("[MW] Add Message", {kText, extreme, extreme, align, V(extreme, 1, 1), extreme, extreme});
            Run("[MW] Add Message [world coords]", {kText, V(extreme, extreme, 0), align, NoLink(), 1, extreme});
            Run("[MW] Setup Debug Messages", {extreme, extreme, V(1, 1, 1), 1});
            Run("[MW] Add Debug Message", {kText});
            Run("[MW] Setup QuickLog", {0, 1, 5, 1, extreme, extreme});
            Run("[MW] Add QuickLog Message [info]", {kText});
        }
    EXPECT_EQ(DrawMessages().Lit().count, 0);
}

TEST_F(DrawingTest, ANormalMessageAndItsBackgroundFadeTogether)
{
    writer.AddNormalMessage(0, kText, 400, 300, 1e5f, 1e5f, 1e5f, 0, 0xFFFF0000, 100, 40);
    MESSAGE& message = *writer.AtLastNormalMessage();
    message.background = 1;
    message.margins = {1, 2, 3, 4};
    message.backgroundQuad.SetColor(0u, 0u, 200u);
    message.backgroundAlpha = 0.5f;

    const auto backgroundAfter = [&](float dt) {
        writer.Update(dt);
        return static_cast<int>(DrawMessages().At(490, 335));
    };
    // The background has blue only, so the pixel's number is its blue value: 200 at alpha 0.5
    // gives 100, and a quarter of the fade-in gives 25.
    EXPECT_NEAR(backgroundAfter(0.25e5f), 25, 2);
    EXPECT_NEAR(backgroundAfter(1e5f), 100, 2);
    const Frame frame = DrawMessages();
    // 100 by 40 with margins of 1, 2, 3 and 4 (left, top, right, bottom) is 104 by 46, from 400 -
    // 1 and 300 - 2 to the last pixels 502 and 343.
    EXPECT_EQ(frame.Lit(), (PixelArea{104 * 46, 399, 298, 502, 343}));
    EXPECT_LT(frame.InHue(kBlue).count, 104 * 46 - 50) << "the text lies on top";
    // Uses up the active phase; the next update then takes half of the fade-out.
    backgroundAfter(1e5f);
    EXPECT_NEAR(backgroundAfter(0.5e5f), 50, 2);
}

TEST_F(DrawingTest, ForcedMessagesAreDrawnByIdAndStayButTheirBackgroundsDoNot)
{
    float watched = 0;
    writer.PRM_Float(5, 0, "id", kText, &watched, 0, 600, 100, 0, 0xFFFFFFFF);
    writer.AddPlainMessageDWORD(0, kText, 100, 100, 0, 0xFFFF0000, -1, -1, 3);
    writer.AddPlainMessageDWORD(0, kText, 100, 200, 0, 0xFF00FF00, -1, -1, 4);
    writer.AddPlainMessageDWORD(0, "", 300, 400, DT_CENTER | DT_VCENTER, 0, 200, 20, 3);
    writer.AtLastPlainMessage()->background = 1;
    writer.AtLastPlainMessage()->backgroundQuad.SetColor({0, 0, 1});
    writer.AtLastPlainMessage()->backgroundQuad.SetAlpha(255u);

    const Frame forced(device, [&] { writer.ForceRenderPlainMessages(device, 3); });
    EXPECT_EQ(forced.InHue(kRed), TextAt(100, 100));
    // Centred both ways on (300, 400), a box of 200 by 20 has 4000 pixels and starts at (200,
    // 390).
    EXPECT_EQ(forced.InHue(kBlue), (PixelArea{4000, 200, 390, 399, 409}));
    EXPECT_EQ(forced.Lit().count, probe.count + 4000);

    // The two coloured texts and the permanent one. The blue box would add 4000 pixels if it were
    // drawn again.
    EXPECT_EQ(DrawMessages().Lit().count, 3 * probe.count);
    EXPECT_EQ(DrawMessages().Lit(), TextAt(600, 100)) << "only the permanent message is left";
}

TEST_F(DrawingTest, ABackgroundBelongsToOneMessageAndHugsEvenAnEmptyText)
{
    const auto giveBackground = [](PLAINMESSAGE* message, const V& color) {
        message->background = 1;
        message->margins = {0, 0, 10, 10};
        message->backgroundQuad.SetColor(color);
        message->backgroundQuad.SetAlpha(1.0f);
    };
    Run("[MW] Add Message", {"", 300, 400});
    Run("[MW] Add Message [world coords]", {"", V(0, 0, 0)});
    const Frame first(device, [&] { writer.ForceRenderPlainMessages(device, -2); }); // places it, and keeps both
    // Both write indices are back at 0 although the messages are still held, so the next message
    // of each kind takes slot 0.
    EXPECT_THAT((std::array{writer.AtParams()->plainWriteIndex, writer.AtParams()->plainWCWriteIndex}), Each(0u));

    giveBackground(writer.AtPlainMessage(0), {1, 0, 0});
    giveBackground(writer.AtPlainMessageWC(0), {0, 1, 0});
    const Frame frame = DrawMessages();
    // An empty text has no width or height, so only the margins are left: 10 by 10 pixels from the
    // position on.
    EXPECT_EQ(frame.InHue(kRed), (PixelArea{100, 300, 400, 309, 409}));
    EXPECT_EQ(frame.InHue(kGreen), (PixelArea{100, 512, 384, 521, 393}));

    // Marks the used slot once more, so that a flag left over from its former message would show.
    giveBackground(writer.AtPlainMessage(0), {1, 0, 0});
    Run("[MW] Add Message", {"", 300, 400}); // takes over the slot
    EXPECT_EQ(DrawMessages().Lit().count, 0);
}

TEST_F(DrawingTest, PrimitivesAppearInTheWorldAndStayUntilPurged)
{
    Run("[DR] Add Line", {0, V(-10, 5, 0), V(-2, 5, 0), V(1, 0, 0), V(1, 0, 0), 0.5f});
    Run("[DR] Add Arrow", {1, V(-10, 0, 0), V(-2, 0, 0), V(0, 1, 1), V(0, 1, 0), 1, 3, 1});
    Run("[DR] Add Sphere", {2, V(8, -4, 0), 2, V(0, 0, 1)});
    const auto spans = [](int left, int top, int right, int bottom) {
        const auto about = [](int pixel) { return AllOf(Ge(pixel - 2), Le(pixel + 2)); };
        return FieldsAre(_, about(left), about(top), about(right), about(bottom));
    };

    const Frame all = DrawPrimitives();
    EXPECT_THAT(all.InHue(kRed), spans(192, 224, 448, 224));
    EXPECT_NEAR(all.At(300, 224) >> 16, 127, 1);
    EXPECT_THAT(all.InHue(kGreen | kBlue), spans(192, 384, 448, 384));
    EXPECT_THAT(all.InHue(kGreen), spans(448, 352, 544, 416));
    // The head narrows from 32 pixels on either side of its axis at x = 448 to 0 at 544. At y =
    // 360, 24 above the axis, it still covers x = 452, where it reaches 31, but not 530, where it
    // reaches 5.
    EXPECT_THAT((std::array{all.At(452, 360), all.At(530, 360)}), ElementsAre(Ne(0u), 0u)) << "the head's base and tip";
    EXPECT_THAT(all.InHue(kBlue), spans(704, 448, 832, 576));
    EXPECT_NEAR(all.At(768, 512), 76, 1) << "without a light, only the emissive share";

    EXPECT_EQ(DrawPrimitives(2).Lit(), all.InHue(kBlue));
    for (const int nothing : {-2, 3, 100})
        EXPECT_EQ(DrawPrimitives(nothing).Lit().count, 0);
    Run("[DR] Purge Primitives", {-1});
    EXPECT_EQ(DrawPrimitives().Lit().count, 0);
}

TEST_F(DrawingTest, AFrameWithEverythingInItAllocatesNothing)
{
    D3DLIGHT9 sun{};
    sun.Type = D3DLIGHT_DIRECTIONAL;
    sun.Diffuse = {0.7f, 0.7f, 0.7f, 1};
    sun.Direction = {0.5f, -0.7f, 0.5f};
    device->SetLight(0, &sun);
    device->LightEnable(0, TRUE);
    renderer.AtContainer(0, 1);
    const std::vector<CommandChannel*> commands = {
        &Make("[MW] Add QuickLog Message [normal]", {"a normal line"}),
        &Make("[MW] Add QuickLog Message [info]", {"an info line"}),
        &Make("[MW] Add QuickLog Message [system]", {"a system line"}),
        &Make("[MW] Add Debug Message", {"debug line: 100% of a frame"}),
        &Make("[MW] Add Message [custom TextWriter]", {"centred, in the second font", 512, 20, 1, V(1, 1, 0), 1, 1}),
        &Make("[MW] Add Message [world coords]", {"buoy", V(6, 3, 0), 5}),
        &Make("[DR] Add Line", {0, V(-12, -6, 0), V(12, -6, 0), V(1, 0, 0), V(0, 0, 1)}),
        &Make("[DR] Add Arrow", {0, V(-10, -3, 0), V(0, 0, 0), V(1, 1, 1), V(0, 1, 0), 1, 2, 0.7f}),
        &Make("[DR] Add Sphere", {0, V(6, 0, 0), 2, V(1, 0.5f, 0)}),
        &Make("[DR] Render", {-1}),
        &render,
    };

    // Starts at 1, so that the test fails if the count is never taken. The commands are made
    // beforehand, which keeps their making out of the count.
    std::size_t allocations = 1;
    const Frame frame(device, [&] {
        allocations = heap::CountAllocations([&] {
            for (CommandChannel* command : commands)
                command->CallChannel();
        });
    });
    frame.SavePng("everything.png");
    EXPECT_EQ(allocations, 0u);
    // The yellow message at y = 20 shows that the counted calls did draw.
    EXPECT_THAT(frame.InHue(kRed | kGreen).top, AllOf(Ge(20), Le(26)));
}

} // namespace

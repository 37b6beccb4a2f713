/*
 * Checks what CDebugRenderer's containers store and what reaches Direct3D when they are drawn.
 * Record replaces two device draw calls with hooks, renders container 0 and keeps the line
 * vertices, the mesh world matrices and the last material for the test to compare. Rendering there
 * also purges, so a test adds its primitives first and calls Record afterwards. The test of the
 * container list needs no device and works on a fresh renderer of its own.
 */
#include "tests/debugwriter/WriterTest.h"
#include "tests/heap/GuardedHeap.h"
#include "tests/support/MethodHook.h"

using namespace testing;

namespace {

constexpr DWORD kOpaque = 0xFFFFFFFF;

class PrimitivesTest : public WriterDeviceTest {
protected:
    // The tests here issue no render command that would restore the singletons, so it is done up
    // front; without the device objects meshes would not be drawn.
    PrimitivesTest() { channel.Ext_ForceRestoreSingletons(); }

    /// Draws and purges, and notes what the device is given.
    void Record()
    {
        const MethodHook<&IDirect3DDevice9::DrawPrimitiveUP> lineHook(
            device, [&](D3DPRIMITIVETYPE, UINT count, const void* data, UINT) {
                const auto* first = static_cast<const LINEVERTEX*>(data);
                // Direct3D passes the number of lines, and a line has two vertices. The data is
                // valid just during the call, hence the copy. Because assign replaces what was
                // there, the size checks below also show that a single call drew the whole batch.
                vertices.assign(first, first + std::size_t{2} * count);
                return D3D_OK;
            });
        const MethodHook<&IDirect3DDevice9::DrawIndexedPrimitive> meshHook(device, [&](auto...) {
            D3DXMATRIX world;
            // The transform and material are read during the draw, because the next mesh sets its
            // own. Worlds are collected mesh by mesh, while the material is overwritten, so a test
            // sees that of the last mesh.
            device->GetTransform(D3DTS_WORLD, &world);
            worlds.push_back({Row(world, 0), Row(world, 1), Row(world, 2), Row(world, 3)});
            device->GetMaterial(&material);
            return D3D_OK;
        });
        renderer.Render(0, device, 1);
    }

    CDebugPrimitivesContainer& container = *renderer.AtContainer(0, 1);
    std::vector<LINEVERTEX> vertices;
    std::vector<std::array<V, 4>> worlds;
    D3DMATERIAL9 material{};
};

TEST_F(PrimitivesTest, EachStoreTakesOneLessThanItsMaximum)
{
    const auto countAccepted = [](auto add) {
        int accepted = 0;
        // The limit ends the loop if a store accepts without end; the extra call below then fails
        // the test.
        while (accepted < 20000 && add() == 0)
            ++accepted;
        EXPECT_EQ(add(), -1);
        return accepted;
    };
    const auto addArrow = [&] { return container.AddArrow({0, 0, 0}, {1, 0, 0}, 1, 1, kOpaque, kOpaque); };
    EXPECT_EQ(countAccepted([&] { return container.AddSphere({0, 0, 0}, 1, kOpaque, kIdentityMatrix); }), 999);
    EXPECT_EQ(countAccepted(addArrow), 999);
    // The 999 arrows have already put one line each into the line store, so 9000 more fill it: 999
    // + 9000 = 9999.
    EXPECT_EQ(countAccepted([&] { return container.AddLine({0, 0, 0}, {1, 0, 0}, kOpaque, kOpaque); }), 9000);
    // Frees one arrow slot by hand, so the next refusal must come from the full line store.
    container.AtParams()->arrowCount = 998;
    EXPECT_EQ(addArrow(), -1) << "no room for its line";
    EXPECT_EQ(container.AddPolygon({0, 0, 0}, {0, 1, 0}, 1, 4, kOpaque), -1);

    Record();
    EXPECT_THAT(vertices, SizeIs(2 * 9999));
    // The arrow count is the lowered 998, which shows that the refused arrow left no head behind.
    EXPECT_THAT(worlds, SizeIs(999 + 998));
    const auto& params = *container.AtParams();
    EXPECT_THAT((std::array{params.lineCount, params.arrowCount, params.sphereCount}), Each(0u));
}

TEST_F(PrimitivesTest, APolygonStartsOppositeItsFirstAxis)
{
    // Two sides are too few. The four polygons that follow give 4 * 4 lines * 2 vertices = 32.
    EXPECT_EQ(container.AddPolygon({0, 0, 0}, {0, 1, 0}, 1, 2, kOpaque), -1);
    container.AddPolygon({0, 0, 0}, {0, 1, 0}, 1, 4, kOpaque);
    container.AddPolygon({5, 0, 0}, {0, 0, 1}, 2, 4, kOpaque);
    container.AddPolygon({0, 0, 0}, {0, 0, -1}, 1, 4, kOpaque);
    container.AddPolygon({0, 0, 0}, {1, 0, 0}, 1, 4, kOpaque);
    Record();

    ASSERT_THAT(vertices, SizeIs(32));
    // The second polygon has centre x = 5 and radius 2, so it starts at 5 - 2 = 3. Turning the
    // normal from z to -z puts the start on the other side of the centre, as the third entry
    // shows.
    const V kFirstEdges[][2] = {
        {{-1, 0, 0}, {0, 0, 1}}, {{3, 0, 0}, {5, -2, 0}}, {{1, 0, 0}, {0, -1, 0}}, {{0, 1, 0}, {0, 0, 1}}};
    std::size_t first = 0;
    for (const auto& [from, to] : kFirstEdges) {
        EXPECT_THAT(vertices[first].position, IsNear(from.x, from.y, from.z));
        EXPECT_THAT(vertices[first + 1].position, IsNear(to.x, to.y, to.z));
        // The eighth vertex ends the fourth line; equal to the first, it shows that the outline is
        // closed.
        EXPECT_THAT(vertices[first + 7].position, IsNear(from.x, from.y, from.z));
        first += 8;
    }
}

TEST_F(PrimitivesTest, SpheresAndArrowHeadsArePlacedAndColored)
{
    container.SetGlobalAlpha(0.5f);
    // The radius scales the rotation rows by 2, and the centre (1, 2, 3) replaces the matrix's own
    // translation of 9.
    container.AddSphere({1, 2, 3}, 2, kOpaque, MatrixFromRows({0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {9, 9, 9}));
    // The line runs from x = 1 to 1 + 4 = 5. The head is 2 long and centred half of that further
    // on, at x = 6, with its z row pointing back along the arrow.
    container.AddArrowDir({1, 0, 0}, {1, 0, 0}, 4, 2, 0.5f, kOpaque, {{0, 0.5f, 1}, 0.5f});
    container.AddArrow({0, 0, 0}, {0, 3, 0}, 2, 1, kOpaque, 0x66FF3300);
    container.AddLineDir({1, 1, 1}, {0, 0, 2}, 3, kOpaque, kOpaque);
    Record();

    EXPECT_THAT(worlds, ElementsAre(ElementsAre(V(0, 2, 0), V(-2, 0, 0), V(0, 0, 2), V(1, 2, 3)),
                                    ElementsAre(V(0, 0, 0.5f), V(0, 0.5f, 0), V(-2, 0, 0), V(6, 0, 0)),
                                    ElementsAre(V(0, 0, -1), V(1, 0, 0), V(0, -2, 0), V(0, 4, 0))));
    // The alpha 0x66 is 0.4, halved by the global alpha to 0.2, and the green 0x33 is 0.2. The
    // emissive colour is 0.3 of the diffuse one with the same alpha.
    EXPECT_THAT(material.Diffuse, FieldsAre(1, FloatEq(0.2f), 0, FloatEq(0.2f)));
    EXPECT_THAT(material.Emissive, FieldsAre(FloatEq(0.3f), FloatEq(0.06f), 0, FloatEq(0.2f)));
    ASSERT_THAT(vertices, SizeIs(6));
    // The end vertex carries the second colour. Its alpha 0x7F is the 0.5 passed in, not scaled by
    // the global alpha.
    EXPECT_THAT(vertices[1], FieldsAre(IsNear(5, 0, 0), 0x7F007FFF));
    // The direction is used at its own length: 1 + 2 * 3 = 7.
    EXPECT_THAT(vertices[5].position, IsNear(1, 1, 7));
}

TEST_F(PrimitivesTest, MeshesWaitWhileTheDeviceIsLost)
{
    container.AddSphere({0, 0, 0}, 1, kOpaque, kIdentityMatrix);
    // The device still works; just the renderer is told of a loss. The sphere must outlive the
    // purge that Record asks for, so that it can be drawn later.
    renderer.OnDeviceLost();
    Record();
    EXPECT_THAT(worlds, IsEmpty());
    EXPECT_EQ(container.AtParams()->sphereCount, 1u);
}

TEST_F(PrimitivesTest, DrawingLeavesTheStatesAsTheyWere)
{
    container.AddArrow({0, 0, 0}, {1, 0, 0}, 1, 1, kOpaque, kOpaque);
    // Both values are tried, because a renderer that reset a state to a fixed value would pass
    // with one of them.
    for (const DWORD on : {TRUE, FALSE}) {
        const std::pair<D3DRENDERSTATETYPE, DWORD> renderStates[] = {{D3DRS_ALPHABLENDENABLE, on},
                                                                     {D3DRS_LIGHTING, on},
                                                                     {D3DRS_SRCBLEND, D3DBLEND_DESTCOLOR},
                                                                     {D3DRS_DESTBLEND, D3DBLEND_ONE}};
        const std::pair<D3DTEXTURESTAGESTATETYPE, DWORD> stageStates[] = {{D3DTSS_ALPHAARG1, D3DTA_TFACTOR},
                                                                          {D3DTSS_ALPHAOP, D3DTOP_ADD},
                                                                          {D3DTSS_COLORARG1, D3DTA_SPECULAR},
                                                                          {D3DTSS_COLOROP, D3DTOP_SUBTRACT}};
        for (const auto& [state, value] : renderStates)
            device->SetRenderState(state, value);
        for (const auto& [state, value] : stageStates)
            device->SetTextureStageState(0, state, value);

        // Pixel 520 is 8 pixels, or a quarter unit, right of the centre at 512 and so on the
        // arrow's line. It must be white in spite of the odd states set above. The last argument 0
        // keeps the arrow for the second pass.
        EXPECT_EQ(Frame(device, [&] { renderer.Render(0, device, 0); }).At(520, 384), kWhite);

        DWORD found = 0;
        for (const auto& [state, value] : renderStates) {
            device->GetRenderState(state, &found);
            EXPECT_EQ(found, value) << state;
        }
        for (const auto& [state, value] : stageStates) {
            device->GetTextureStageState(0, state, &found);
            EXPECT_EQ(found, value) << state;
        }
    }
}

TEST(DebugRenderer, CreatesContainersOnlyOnRequestAndInRange)
{
    auto& renderer = FreshInstance<CDebugRenderer>();
    EXPECT_EQ(renderer.AtContainer(99, 0), nullptr);
    EXPECT_EQ(renderer.AtContainer(100, 1), nullptr);
    {
        const heap::Shortage shortage;
        // A creation that runs out of memory must leave the place empty, so that the later request
        // can still fill it.
        renderer.AtContainer(99, 1);
    }
    EXPECT_EQ(renderer.AtContainer(99, 0), nullptr);
    EXPECT_NE(renderer.AtContainer(99, 1), nullptr);
    renderer.Release();
    EXPECT_EQ(renderer.AtContainer(99, 0), nullptr);
}

} // namespace

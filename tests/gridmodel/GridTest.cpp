/*
 * Checks how grids of points enter the model, are reported and leave it. Points come from rays
 * cast at a collision object, either a box-shaped wall or a plate with a chosen normal, or from
 * vertices gathered in a temporary list. The tests add grids through direct calls or named command
 * modes, then read back stored points, return codes and log lines. Grids are addressed by
 * position, so a removal shifts the later ones down.
 */
#include "tests/gridmodel/VesselTest.h"
#include "tests/heap/GuardedHeap.h"

using namespace testing;

namespace {

class GridTest : public VesselTest {
protected:
    GridTest() { wall.SetMesh(MakeBox({-0.5f, -0.5f, 5}, {9, 9, 6})); }

    int Cast(float sizeU, float sizeV, float resU, float resV)
    {
        return model->Ext_AddGrid(&wall, kIdentityMatrix, 3, sizeU, sizeV, resU, resV, 0, 0);
    }

    std::vector<V> Positions(unsigned grid)
    {
        std::vector<V> positions;
        for (const Model::GRIDVERTEX& point : model->AtGridData(grid)->current)
            positions.push_back(point.position);
        return positions;
    }

    // Members are initialised before the constructor body runs, so the wall exists when SetMesh
    // gives it a box.
    MeshCollisionObject& wall = Add<MeshCollisionObject>();
};

/// Is hit by every ray.
struct Plate : Vor_DX8_CollisionObject {
    float TestSegment(const D3DXVECTOR3& start, const D3DXVECTOR3&, D3DXVECTOR3* point, D3DXVECTOR3* facing,
                      int) override
    {
        *point = start;
        *facing = normal;
        return 0;
    }
    bool TestSphere(D3DXVECTOR3, float) override { return false; }
    bool IsReady() override { return true; }
    D3DXVECTOR3 GetBoundsMin() override { return kZeroVector; }
    D3DXVECTOR3 GetBoundsMax() override { return kZeroVector; }

    D3DXVECTOR3 normal;
};

TEST_F(GridTest, TheHitsOfACentredLatticeBecomeAGridRowByRow)
{
    // Size over spacing, rounded down, gives the counts: 3 / 1 makes columns at x -1, 0 and 1, and
    // 3.9 / 1 makes rows at y 1, 0 and -1. The wall starts at -0.5, so the column and the row at
    // -1 miss it and four hits remain.
    ASSERT_EQ(Cast(3, 3.9f, 1, 1), 0);
    EXPECT_THAT(Positions(0), ElementsAre(IsNear(0, 1, 5), IsNear(1, 1, 5), IsNear(0, 0, 5), IsNear(1, 0, 5)));
    EXPECT_EQ(model->AtGridData(0)->bytesUsed, 816u);

    const D3DXMATRIX upsideDown = MatrixFromRows({-1, 0, 0}, {0, -1, 0}, {0, 0, 1}, {4, 4, 1});
    // 4 / 1.5 gives two columns, 0.75 to either side of the middle, and 3 / 2 gives one row. The
    // matrix reverses x and adds 4, so local -0.75 lands on 4.75 and comes first.
    Run("Add Grid", {&wall, upsideDown, 2.5f, 4, 3, 1.5f, 2, 0.5f, 1});
    EXPECT_THAT(Positions(1), ElementsAre(IsNear(4.75, 4, 5), IsNear(3.25, 4, 5)));
    EXPECT_THAT((std::array{model->AtGridData(0)->downward, model->AtGridData(1)->downward}), ElementsAre(0, 1));

    Vor_MatrixChannel& matrix = Matrix(kIdentityMatrix);
    // The index 1.7 loses its fraction and reads grid 1.
    CommandChannel& info = Make("Get Grid Info", {1.7f, 0, 0, 0, 0, 0, 0, 0, &matrix, 0});
    info.CallChannel();
    EXPECT_THAT(LinkedFloats(info, 2, 7), ElementsAre(2, 0.5f, 4, 3, 2.5f, 1.5f, 2));
    EXPECT_EQ(matrix.GetMatrix(), upsideDown);
    EXPECT_THAT(LinkedFloats(info, 10, 1), ElementsAre(1));
}

TEST_F(GridTest, WaterClimbsAlongAnOverhangAndLeavesAnythingElseStraightOut)
{
    // A normal facing up is its own up-gradient. For one facing down it is the way up along the
    // surface: with (0.6, -0.8, 0), straight up less its part along the normal is (0.48, 0.36, 0),
    // which scales to (0.8, 0.6, 0). The third case, with the flag set, also loses its x before
    // scaling. A normal straight down has no such direction and gives zero.
    const struct {
        V hit;
        int flatten;
        V normal, upGradient;
    } cases[] = {{{3, 4, 0}, 1, {0.6f, 0.8f, 0}, {0.6f, 0.8f, 0}},
                 {{0.6f, -0.8f, 0}, 0, {0.6f, -0.8f, 0}, {0.8f, 0.6f, 0}},
                 {{5, -3, 4}, 1, {0, -0.6f, 0.8f}, {0, 0.8f, 0.6f}},
                 {{0, -1, 0}, 0, {0, -1, 0}, {0, 0, 0}}};
    Plate plate;
    Vor_VectorChannel &normal = Vector(kZeroVector), &upGradient = Vector(kZeroVector);
    for (const auto& c : cases) {
        plate.normal = c.hit;
        // The first pass has nothing to remove; later ones need this so that the new grid is at
        // index 0 again.
        model->Ext_RemoveGrid(0);
        model->Ext_AddGrid(&plate, kIdentityMatrix, 1, 1, 1, 1, 1, 0, c.flatten);
        Run("Get Grid Vertex Info", {0, 0, NoLink(), &normal, &upGradient});
        EXPECT_THAT(normal.GetVector(), IsNear(c.normal.x, c.normal.y, c.normal.z));
        EXPECT_THAT(upGradient.GetVector(), IsNear(c.upGradient.x, c.upGradient.y, c.upGradient.z));
    }
}

TEST_F(GridTest, ARefusedGridChangesNothing)
{
    // The null object is reported ahead of the negative size, which by itself gives -5.
    EXPECT_EQ(model->Ext_AddGrid(nullptr, kIdentityMatrix, 1, -1, 1, 1, 1, 0, 0), -1);
    EXPECT_THAT((std::array{Cast(-1, 1, 1, 1), Cast(1, 1, 1, 0), Cast(1, INFINITY, 1, 1), Cast(1, 1, NAN, 1)}),
                Each(-5));
    // These yield no points: zero rows, 0.9 / 1 rounded down to zero columns however many rows
    // there are, a ray too short for the wall, and a temporary list that is still empty here.
    EXPECT_THAT((std::array{Cast(3, 0, 1, 1), Cast(0.9f, 2e9f, 1, 1),
                            model->Ext_AddGrid(&wall, kIdentityMatrix, 2.4f, 1, 1, 1, 1, 0, 0),
                            model->Ext_AddGridFromTemp(kIdentityMatrix, 0, 0, 0, 0, 0, 0)}),
                Each(-3));
    // 1 / 1e-6 is about a million each way, so some 1e12 points. The code is the same as for a
    // failed allocation.
    EXPECT_THAT((std::array{Cast(1e30f, 1, 1, 1), Cast(1, 1, 1e-6f, 1e-6f)}), Each(-2));
    Run("Add Grid", {&Add<MeshCollisionObject>(), kIdentityMatrix, 3, 1, 1, 1, 1});
    Run("Add Grid", {&wall, kIdentityMatrix, 3, 1, 1, 1});

    // Only the second vertex, added with 1, reaches the grid at the end, and it has to outlast the
    // refusals in between.
    model->Ext_AddVertexToTemp({9, 9, 9}, {0, 0, 1}, 0);
    model->Ext_AddVertexToTemp({1, 2, 3}, {0, 0, 7}, 1);
    for (const float spacing : {-1.0f, INFINITY})
        EXPECT_EQ(model->Ext_AddGridFromTemp(kIdentityMatrix, 0, 0, 0, spacing, 0, 0), -5);
    for (std::size_t granted = 0; granted < 3; ++granted) {
        const heap::Shortage shortage(granted);
        ASSERT_TRUE(model->Ext_AddGridFromTemp(kIdentityMatrix, 0, 0, 0, 0, 0, 0) == -2 && Cast(1, 1, 1, 1) == -2);
    }
    ASSERT_EQ(model->GetGrids(), 0u);

    Run("Add Grid From Temp", {kIdentityMatrix, 0, 0, 0, 0, 0, 5});
    // The first run used up the temporary list, so this one adds no grid.
    Run("Add Grid From Temp", {kIdentityMatrix, 0, 0, 0, 0, 0, 5});
    ASSERT_EQ(model->GetGrids(), 1u);
    EXPECT_THAT(Positions(0), ElementsAre(V(1, 2, 3)));
    EXPECT_EQ(model->AtGridData(0)->current[0].normal.z, 7);
    EXPECT_EQ(model->AtGridData(0)->updateInterval, 0);
}

TEST_F(GridTest, TheModesThatTakeAnIndexReport)
{
    EXPECT_EQ(Run("Remove Grid", {0}), 4);
    AddPoint({7, 7, 7});
    // This becomes grid 1 with four points, after grid 0 with one. The last vertex index is
    // therefore 3, and 3.5 is already out of range.
    Cast(3, 3, 1, 1);
    const std::tuple<const char*, std::vector<LinkValue>, float> cases[] = {
        {"Get Grid Info", {}, 5},
        {"Get Grid Info", {-0.5f}, 6},
        {"Get Grid Info", {NAN}, 6},
        {"Get Grid Info", {2}, 4},
        {"Get Grid Info", {1e30f}, 4},
        {"Get Grid Info", {1}, kUnchanged},
        {"Get Grid Vertex Info", {2}, 4},
        {"Get Grid Vertex Info", {1}, 5},
        {"Get Grid Vertex Info", {1, 3.5f}, 6},
        {"Get Grid Vertex Info", {1, -1}, 6},
        {"Get Grid Vertex Info", {1, 3}, kUnchanged},
        {"Remove Grid", {}, 5},
        {"Remove Grid", {-1}, 6},
        {"Remove Grid", {9}, 0}};
    for (const auto& [mode, links, result] : cases)
        EXPECT_EQ(Run(mode, links), result) << mode << " with " << links.size() << " links";
    EXPECT_EQ(model->GetTotalVertices(), 5u);

    TakeQuickLog();
    EXPECT_EQ(Run("Remove Grid", {0}), 0);
    EXPECT_THAT(Positions(0), SizeIs(4));
    EXPECT_THAT(TakeQuickLog(), ElementsAre("OSGM::GridRelease...", "OSGM::GridRemoveFromArray..."));
}

TEST_F(GridTest, RemoveGridTakesAwayTheGridOfAnIndexBelowTheCountAndIsRefusedOnlyWithoutGrids)
{
    // Heights count from 1 in the order of adding, so the height left at index 0 tells which grid
    // went: of two, removing index 0 leaves 2 and removing index 1 leaves 1.
    const struct {
        unsigned grids;
        float index, result;
        unsigned left;
        float firstLeft; // the height of the first grid's point
    } kCases[] = {
        {0, 0, 4, 0, 0}, {0, 1, 4, 0, 0}, {1, 0, 0, 0, 0}, {1, 1, 0, 1, 1},
        {2, 0, 0, 1, 2}, {2, 1, 0, 1, 1}, {2, 2, 0, 2, 1},
    };
    for (const auto& given : kCases) {
        SCOPED_TRACE(testing::Message() << given.index << " of " << given.grids);
        while (model->GetGrids() > 0)
            model->Ext_RemoveGrid(0);
        for (unsigned grid = 1; grid <= given.grids; ++grid)
            AddPoint({0, 0, static_cast<float>(grid)});
        EXPECT_EQ(Run("Remove Grid", {given.index}), given.result);
        ASSERT_EQ(model->GetGrids(), given.left);
        if (given.left > 0) {
            EXPECT_THAT(Positions(0), ElementsAre(V(0, 0, given.firstLeft)));
        }
    }
}

} // namespace

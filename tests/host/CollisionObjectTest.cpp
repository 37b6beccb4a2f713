/*
 * Shoots segments and places spheres at a box that spans 1, 2 and 3 units to either side of its
 * origin, and checks the hits that come back. The fixture builds the box once per test, and its
 * helper passes the shared point and normal as outputs, so a test can see both what a hit writes
 * and what a miss leaves. Matrices are wired to the box to turn, move or mirror it. The last test
 * turns to mesh data and its two-step colour update.
 */
#include "demo/Shapes.h"
#include "host/engine/MeshCollisionObject.h"
#include "host/engine/MeshObjectData.h"
#include "tests/support/SceneTest.h"

using namespace testing;

namespace {

class CollisionObjectTest : public SceneTest<> {
protected:
    CollisionObjectTest() { box.SetMesh(MakeBox({-1, -2, -3}, {1, 2, 3})); }

    // Returns how far along the displacement the hit lies, as a fraction of its length, or -1 for
    // a miss.
    float Shoot(const D3DXVECTOR3& start, const D3DXVECTOR3& displacement)
    {
        return box.TestSegment(start, displacement, &point, &normal, 0);
    }

    MeshCollisionObject& box = Add<MeshCollisionObject>();
    D3DXVECTOR3 point{9, 9, 9};
    D3DXVECTOR3 normal{9, 9, 9};
};

TEST_F(CollisionObjectTest, GivesTheNearestHitWithTheOutwardNormalFromEitherSide)
{
    const D3DXVECTOR3 kFaceCentres[] = {{1, 0, 0}, {-1, 0, 0}, {0, 2, 0}, {0, -2, 0}, {0, 0, 3}, {0, 0, -3}};
    for (const D3DXVECTOR3& centre : kFaceCentres) { // each lies on the edge between two triangles
        const D3DXVECTOR3 outward = centre / D3DXVec3Length(&centre);
        // The segment runs from twice the centre to minus twice the centre. It meets the near face
        // after a quarter of the way, and the far face would give 0.75.
        EXPECT_FLOAT_EQ(Shoot(centre * 2, centre * -4), 0.25f);
        EXPECT_THAT(point, IsNear(centre.x, centre.y, centre.z));
        EXPECT_THAT(normal, IsNear(outward.x, outward.y, outward.z));

        // From inside, the same face is met halfway, and its normal still points out of the box
        // rather than back at the start.
        EXPECT_FLOAT_EQ(Shoot({0, 0, 0}, centre * 2), 0.5f);
        EXPECT_THAT(normal, IsNear(outward.x, outward.y, outward.z));
    }
}

TEST_F(CollisionObjectTest, NoSegmentSlipsThroughAnEdgeFarFromTheOrigin)
{
    D3DXMATRIX turn;
    D3DXMatrixRotationYawPitchRoll(&turn, 0.3f, 0.7f, 1.1f);
    // The rows of the rotation are the box's axes in the world. At 5000 neighbouring floats are
    // about 0.0005 apart, so rounding is coarse enough to open a gap between triangles that share
    // an edge.
    const D3DXVECTOR3 x = Row(turn, 0), y = Row(turn, 1), z = Row(turn, 2), centre(5000, 10, -5000);
    Wire(box, {MatrixFromRows(x, y, z, centre)});

    int leaks = 0;
    for (int step = -2000; step <= 2000; ++step) {
        const float along = static_cast<float>(step) / 2000;
        // The first target walks along the edge where the x and y faces meet, the second along a
        // diagonal of the x face. Stretched by 1.5, each segment starts inside the box and ends
        // outside it, so it has to hit something.
        for (const D3DXVECTOR3& target : {x + 2 * y + 3 * along * z, x + 2 * along * y + 3 * along * z})
            leaks += Shoot(centre, target * 1.5f) == -1.0f;
    }
    EXPECT_EQ(leaks, 0);
}

TEST_F(CollisionObjectTest, ASegmentInThePlaneOfAFaceDoesNotHitItFromAfar)
{
    D3DXMATRIX turn;
    Wire(box, {*D3DXMatrixRotationYawPitchRoll(&turn, 0.3f, 0.7f, 1.1f)});
    const D3DXVECTOR3 x = Row(turn, 0), y = Row(turn, 1), z = Row(turn, 2);

    int hits = 0;
    // The start lies in the plane of the x face at y = 5 and the segment ends at y = 2.5, half a
    // unit short of the box, so a hit could only come from rounding in the plane.
    for (int step = -2000; step <= 2000; ++step)
        hits += Shoot(x + 5 * y + static_cast<float>(step) / 1000 * z, -2.5f * y) != -1.0f;
    EXPECT_EQ(hits, 0);
}

TEST_F(CollisionObjectTest, AMissLeavesTheOutputsAlone)
{
    // The segment stops at x = 1.1, just before the face at 1.
    EXPECT_EQ(Shoot({5, 0, 0}, {-3.9f, 0, 0}), -1.0f) << "too short";
    EXPECT_EQ(Shoot({5, 0, 0}, {4, 0, 0}), -1.0f) << "away";
    EXPECT_EQ(Shoot({0, 0, 0}, {0.5f, 1, 1}), -1.0f) << "inside";
    // Along this path x + y stays 3.1, while the box's edge at (1, 2) gives 3.
    EXPECT_EQ(Shoot({0, 3.1f, 0}, {3.1f, -3.1f, 0}), -1.0f) << "past an edge";
    EXPECT_EQ(Shoot({1, 0, 0}, {0, 0, 0}), -1.0f);
    EXPECT_EQ(Shoot({NAN, 0, 0}, {1, 0, 0}), -1.0f);
    EXPECT_EQ(Shoot({0, 0, 0}, {INFINITY, 0, 0}), -1.0f);
    // The nines are the fixture's starting values, so one check at the end covers all the misses
    // above.
    EXPECT_THAT(point, IsNear(9, 9, 9));
    EXPECT_THAT(normal, IsNear(9, 9, 9));
}

TEST_F(CollisionObjectTest, ASphereTouchesFacesEdgesAndCorners)
{
    // The nearest points are (1, 0.5, 1) on a face, (1, 2, 0) on an edge with offsets 3 and 4, and
    // the corner (1, 2, 3) with offsets 1, 2 and 2. The last centre is inside: a sphere that does
    // not reach a face touches nothing, so the box acts as a shell.
    const std::pair<D3DXVECTOR3, float> kDistances[] = {
        {{3, 0.5f, 1}, 2}, {{4, 6, 0}, 5}, {{2, 4, 5}, 3}, {{0, 0, 0}, 1}};
    for (const auto& [centre, distance] : kDistances) {
        EXPECT_TRUE(box.TestSphere(centre, distance + 0.01f)) << distance;
        EXPECT_FALSE(box.TestSphere(centre, distance - 0.01f)) << distance;
    }
}

TEST_F(CollisionObjectTest, FollowsItsMatrixButKeepsItsBoundsInItsOwnFrame)
{
    Vor_MatrixChannel& placement = Matrix({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 0, 0, 1});
    Wire(box, {&placement});
    // Moved by 10, the near face is at x = 9, and 9 / 20 = 0.45.
    EXPECT_FLOAT_EQ(Shoot({0, 0, 0}, {20, 0, 0}), 0.45f);

    placement.SetMatrix({-2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 0, 0, 1}); // mirrored and stretched
    // Doubling the width puts the near face at x = 8, and 8 / 20 = 0.4. The mirroring must not
    // flip the normal, although it reverses the winding of the triangles.
    EXPECT_FLOAT_EQ(Shoot({0, 0, 0}, {20, 0, 0}), 0.4f);
    EXPECT_THAT(normal, IsNear(-1, 0, 0));
    EXPECT_THAT(box.GetBoundsMin(), IsNear(-1, -2, -3));
    EXPECT_THAT(box.GetBoundsMax(), IsNear(1, 2, 3));

    GetProject().Destroy(placement);
    // Without its matrix the box is back in its own frame, with a face at x = 1.
    EXPECT_TRUE(box.TestSphere({1, 0, 0}, 0.1f));
}

TEST_F(CollisionObjectTest, IsReadyOnceItHasAValidMesh)
{
    auto& object = Add<MeshCollisionObject>();
    // The face names vertex 1, but the mesh has vertex 0 alone.
    EXPECT_FALSE(object.SetMesh({{{0, 0, 0}}, {{0, 0, 1}}}));
    EXPECT_FALSE(object.SetMesh({{{NAN, 0, 0}}, {{0, 0, 0}}}));
    EXPECT_FALSE(object.IsReady());
    EXPECT_FALSE(object.TestSphere({0, 0, 0}, 1));
    EXPECT_TRUE(box.IsReady());
}

TEST_F(CollisionObjectTest, ObjectDataShowsColorsOnlyAfterBothCommitSteps)
{
    auto& data = Add<MeshObjectData>();
    data.SetMesh(box.GetMesh());
    // Vertex 7 is the last corner of the box; the numbers on either side of the valid range must
    // be ignored.
    for (const int vertex : {-1, 7, 8})
        data.SetVertexColor(0xFF123456, vertex);
    // Committing before staging must change nothing, so vertex 7 is still white until the second
    // commit.
    data.CommitColors();
    data.StageColors();
    EXPECT_EQ(data.GetColors()[7], 0xFFFFFFFF);
    data.CommitColors();
    EXPECT_EQ(data.GetColors()[7], 0xFF123456);
}

} // namespace

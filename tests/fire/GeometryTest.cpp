/*
 * Checks ray, segment and box arithmetic on cases small enough to work out by hand, then the
 * message boxes that report a failed mesh test. The geometric tests call free functions directly
 * and try near misses as well as hits. The box tests reroute the system's message box to a static
 * list, so that a run waits for nobody and the texts can be compared in order.
 */
#include "fire/model/Geometry.h"

#include "demo/Shapes.h"
#include "fire/model/Intersections.h"
#include "fire/model/QuonAssert.h"
#include "tests/support/ImportHook.h"
#include "tests/support/SceneTest.h"

using namespace testing;

namespace {

using V = D3DXVECTOR3;

TEST(GeometryTest, ARayHitsASphereWithinItsLengthOrFromInsideTowardsTheCentre)
{
    V point = kZeroVector;
    const auto distanceTo = [&](const V& centre, float radius = 1) {
        // Stays -1 on a miss. The second call, without outputs, must reach the same verdict.
        float distance = -1;
        EXPECT_EQ(RaySphere({1, 0, 0}, {0, 0, 1}, 5, centre, radius, &distance, &point),
                  RaySphere({1, 0, 0}, {0, 0, 1}, 5, centre, radius, nullptr, nullptr));
        return distance;
    };
    EXPECT_EQ(distanceTo({1, 0, 0.5f}), 0);
    EXPECT_THAT(point, IsNear(1, 0, 0));
    EXPECT_EQ(distanceTo({1, 0, 5.5f}), 4.5f);
    // The centre lies 3 beside the ray, so half the chord is 4 and the ray enters at 7 - 4 = 3.
    EXPECT_EQ(distanceTo({4, 0, 7}, 5), 3);
    EXPECT_THAT(point, IsNear(1, 0, 3));
    // In turn: centre behind the start, centre level with it, sphere too far ahead, ray passing
    // 1.1 away, and an entry at about 5.46, just past the end.
    for (const V& missed : {V(1, 0, -0.5f), V(1.5f, 0, 0), V(1, 0, 10), V(2.1f, 0, 3), V(1.9f, 0, 5.9f)})
        EXPECT_EQ(distanceTo(missed), -1) << PrintToString(missed);

    // Spheres that merely touch, at 1 + 2 = 3, do not overlap.
    EXPECT_FALSE(SpheresOverlap({0, 0, 0}, 1, {0, 3, 0}, 2));
    EXPECT_TRUE(SpheresOverlap({0, 0, 0}, 1, {0, 2.99f, 0}, 2));
}

TEST(GeometryTest, ASegmentMeetsAPlaneUnlessBothEndsAreOnOneSide)
{
    const D3DXPLANE plane(0, 1, 0, -2);
    // The plane is y = 2. Side 0 is above and 1 below; 2 means on the plane, within a tolerance
    // that covers 0.000005 but not 0.0001.
    EXPECT_EQ(PlaneSide(plane, {5, 2.0001f, 0}), 0);
    EXPECT_EQ(PlaneSide(plane, {5, 1.9999f, 0}), 1);
    EXPECT_EQ(PlaneSide(plane, {5, 2.000005f, 0}), 2);

    V point = kZeroVector;
    EXPECT_TRUE(SegmentPlane({0, 0, 0}, {1, 1, 0}, 8, plane, &point));
    EXPECT_THAT(point, IsNear(2, 2, 0));
    // A segment lying in the plane meets it at its own start.
    EXPECT_TRUE(SegmentPlane({3, 2, 0}, {1, 0, 0}, 8, plane, &point));
    EXPECT_THAT(point, IsNear(3, 2, 0));
    // The direction is not normalised: the end is start + direction * length, so a length of 2
    // just reaches y = 2.
    EXPECT_TRUE(SegmentPlane({0, 0, 0}, {1, 1, 0}, 2, plane, nullptr));
    EXPECT_FALSE(SegmentPlane({0, 0, 0}, {1, 1, 0}, 1.9f, plane, nullptr));
    EXPECT_FALSE(SegmentPlane({0, 3, 0}, {1, 1, 0}, 9, plane, nullptr));
}

TEST(GeometryTest, RaysAndPointsAgainstBoxes)
{
    const V min(1, 1, 1), max(3, 3, 3);
    V point = kZeroVector;
    // Here the direction carries the length: y reaches 1 halfway along, at x = 2.
    EXPECT_TRUE(RayAABB({0, -1, 2}, {4, 4, 0}, min, max, &point));
    EXPECT_THAT(point, IsNear(2, 1, 2));
    EXPECT_TRUE(RayAABB({2, 2, 5}, {0, 0, -3}, min, max, &point));
    EXPECT_THAT(point, IsNear(2, 2, 3));
    EXPECT_TRUE(RayAABB({2, 2.5f, 2}, {9, 0, 0}, min, max, &point));
    EXPECT_THAT(point, IsNear(2, 2.5, 2));
    // Too short, pointing away, passing beneath the box, and running parallel beside it.
    for (const V& dir : {V(0.4f, 0.4f, 0), V(-4, -4, 0), V(9, 2.1f, 0), V(0, 9, 0)})
        EXPECT_FALSE(RayAABB({0, -1, 2}, dir, min, max, nullptr)) << PrintToString(dir);

    // The matrix places the box, so x = 12 becomes 2 within it. A point on the upper face, as in
    // the next check, is outside.
    EXPECT_TRUE(PointInBox({12, 2, 2}, At({10, 0, 0}), min, max));
    EXPECT_FALSE(PointInBox({12, 2, 3}, At({10, 0, 0}), min, max));
    EXPECT_FALSE(PointInBox({2, 2, 2}, At({10, 0, 0}), min, max));
}

TEST(GeometryTest, ALineThroughATriangleGivesTheWeightsOfItsCorners)
{
    V weights = kZeroVector;
    const auto hits = [&](const V& origin, const V& dir = {0, 0, 1}) {
        return RayTriangle(origin, dir, {0, 0, 5}, {4, 0, 5}, {0, 2, 5}, &weights.x, &weights.y, &weights.z);
    };
    // The triangle lies behind the start, yet the whole line counts. The second corner weighs 2 /
    // 4 and the third 0.25 / 2, which leaves 0.375 for the first.
    EXPECT_TRUE(hits({2, 0.25f, 9}));
    EXPECT_THAT(weights, IsNear(0.375, 0.5, 0.125));
    // 0.75 + 0.5 exceeds 1. The first weight is still that of the hit before, as this miss does
    // not write it.
    EXPECT_FALSE(hits({3, 1, 0}));
    EXPECT_THAT(weights, IsNear(0.375, 0.75, 0.5));
    EXPECT_FALSE(hits({-1, 1, 0}));
    EXPECT_FALSE(hits({1, -1, 0}));
    EXPECT_FALSE(hits({1, 0.5f, 5}, {1, 0, 0}));
}

/// Notes the boxes instead of showing them.
class MessageBoxTest : public Test {
protected:
    MessageBoxTest() { shown.clear(); }

    static int WINAPI Note(HWND, const char* text, const char* title, UINT style)
    {
        EXPECT_TRUE(style & MB_TOPMOST);
        shown.push_back(std::string(title) + "|" + text);
        return IDOK;
    }

    // Its code differs from E_FAIL, so the test can tell that RayMesh passes it on.
    static HRESULT WINAPI RefuseToIntersect(ID3DXBaseMesh*, const V*, const V*, BOOL*, DWORD*, float*, float*, float*,
                                            ID3DXBuffer**, DWORD*)
    {
        return E_NOTIMPL;
    }

    // Static, as the callback receives no object to write to; hence the clearing for each test.
    static inline std::vector<std::string> shown;
    const ImportHook hook{"Vor_FP_FireDataModel.dll", "user32.dll", "MessageBoxA", &MessageBoxA, &Note};
};

TEST_F(MessageBoxTest, RayMeshExplainsItsFailures)
{
    const V origin(1, 2, 3), dir(0, -1, 0);
    BOOL hit = 7;
    float distance = 0.5f;
    EXPECT_EQ(CIntersections().RayMesh(&origin, &dir, nullptr, &hit, &distance), E_FAIL);

    const ImportHook refusal("Vor_FP_FireDataModel.dll", "d3dx9_43.dll", "D3DXIntersect", &D3DXIntersect,
                             &RefuseToIntersect);
    // The pointer just has to be other than null, since the replaced D3DXIntersect ignores it.
    EXPECT_EQ(CIntersections().RayMesh(&origin, &dir, reinterpret_cast<ID3DXMesh*>(this), &hit, &distance), E_NOTIMPL);
    EXPECT_THAT(shown, ElementsAre("Error|CIntersections::RayMesh() - pMesh = NULL!",
                                   "Error|CIntersections::RayMesh() failed - intersection ray-mesh failed",
                                   "DebugVec10|rayOrg, rayDir\nvector01: [    1.0000,     2.0000,     3.0000]\n"
                                   "vector02: [    0.0000,    -1.0000,     0.0000]\n",
                                   "DebugFloat10|distance\nvalue01:     0.5000\n", "DebugInt10|bHit\nvalue01: 7\n"));
}

TEST_F(MessageBoxTest, ABoxHoldsTenValuesAndAThousandCharacters)
{
    CQuonAssert& boxes = CQuonAssert::Instance();
    // The eleventh value is dropped, the long text is cut to 1023 characters, and a percent sign
    // is shown as it is. The null text adds nothing after the last space.
    boxes.DebugInt10("many", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
    boxes.CriticalError(std::string(2000, 'x').c_str());
    boxes.Info("100%", 3, nullptr);
    EXPECT_THAT(shown, ElementsAre(EndsWith("value09: 9\nvalue10: 10\n"), "Critical error!|" + std::string(1023, 'x'),
                                   "Info|100% 3 "));
}

} // namespace

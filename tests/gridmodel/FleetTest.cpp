/*
 * Sails the vessels through a choppy sea and checks which kinds of particle they make, ahead and
 * astern, and that evaluating them takes no memory from the heap. LaunchWithGrids prepares a
 * vessel, the test sets thrust and speed, and Observe then advances the time and the vessel
 * together and sums up what appeared as one line of names.
 */
#include "tests/gridmodel/VesselTest.h"
#include "tests/heap/GuardedHeap.h"

#include <set>

using namespace testing;

namespace {

class FleetTest : public VesselTest {
protected:
    FleetTest()
    {
        hull.SetMesh(MakeHull(20, 6, 4));
        // The waves follow the time channel, so the sea moves only when a test advances it.
        Wire(ocean, {&seaLevel, 1.5f, &time});
    }

    /// Nine grids on the bow, in a choppy sea.
    void LaunchWithGrids(const char* code)
    {
        Launch(code);
        Connect(*model, 7, 1);
        // The grids stand side by side, half a unit apart from x = -2 to x = 2, at z = 15.
        for (int grid = 0; grid < 9; ++grid)
            Run("Add Grid",
                {&hull, MatrixFromRows({-1, 0, 0}, {0, 1, 0}, {0, 0, -1}, {0.5f * static_cast<float>(grid - 4), 0, 15}),
                 10, 0.5f, 2, 0.5f, 0.25f});
        ASSERT_EQ(model->GetGrids(), 9u);
    }

    /// Sails for three seconds, and names what that made: the counts that rose, then the kinds of particle.
    std::string Observe()
    {
        // The set removes repeats and sorts. Capitals come before small letters, so the risen
        // counts precede the kinds of particle, and the expected texts have to keep that order.
        std::set<std::string> seen;
        for (int frame = 0; frame < 24; ++frame) {
            time.SetFloat(time.GetFloat() + 0.125f);
            Model::PARAMS& params = Params();
            // Cleared before every step, so a count that is not 0 afterwards has risen in that
            // step.
            params.hullSplashCount = params.engineSplashCount = params.smokeCount = 0;
            Sail();
            seen.insert({params.hullSplashCount ? "Hull " : "", params.smokeCount ? "Smoke " : "",
                         params.engineSplashCount ? "Wash " : ""});
            for (const ePARTICLETYPE type : kParticleTypes) {
                for (const NORMALPARTICLE& particle : Made(type)) {
                    // Views the whole particle as floats, so a NaN or an infinity in any of its
                    // fields is noticed without naming them.
                    const auto numbers = std::bit_cast<std::array<float, sizeof(particle) / sizeof(float)>>(particle);
                    const bool finite = std::ranges::all_of(numbers, [](float x) { return std::isfinite(x); });
                    seen.insert(finite ? std::string(kParticleNames[type]) + " " : "NOT FINITE ");
                }
            }
        }
        std::string names;
        for (const std::string& name : seen)
            names += name;
        // Drops the last space. If nothing was seen, size() - 1 wraps around to the largest value,
        // and substr still returns an empty string.
        return names.substr(0, names.size() - 1);
    }

    MeshCollisionObject& hull = Add<MeshCollisionObject>();
    Vor_FloatChannel& time = Float();
};

TEST_F(FleetTest, EveryVesselMakesItsOwnKindsOfParticleAndNoOthers)
{
    // Vessels with the same expected texts share a row. The codes are case-sensitive: "60TB" makes
    // smoke and wash, "60tb" nothing at all.
    const struct {
        std::vector<const char*> codes;
        const char *ahead, *astern;
    } fleet[] = {{{"70TS", "70MD", "70GE", "70PV", "70PK", "70CO", "60TB", "71BN", "71OT", "72RT", "72CY", "72FB",
                   "72HL", "72PB", "73GL"},
                  "Hull Smoke Wash smoke splash",
                  "Smoke Wash smoke splash"},
                 {{"60HP", "70TK", "70TQ", "60PB", "70SW", "60WT", "72SY", "72SE"}, "Hull Wash splash", "Wash splash"},
                 {{"70JS"}, "Hull Wash splash", ""},
                 {{"70HV"}, "Hull Smoke Wash smoke splash", "Hull Smoke Wash smoke splash"},
                 {{"70AH", "72H2"}, "Hull Smoke smoke splash", "Hull Smoke smoke splash"},
                 {{"DUCK", "72BG", "724B", "722L", "722C"}, "Hull splash", ""},
                 {{"60T", "60tb"}, "", ""}};
    // A fixed seed gives the same random numbers on each run, so a rare kind of particle does not
    // come and go between runs.
    std::srand(1);
    for (const auto& family : fleet) {
        for (const char* code : family.codes) {
            LaunchWithGrids(code);
            SetThrust(0.8f, 0.8f);
            GetUnderWay(14); // faster than the waves, so that it meets crests and troughs
            EXPECT_EQ(Observe(), family.ahead) << code;
            SetThrust(-0.8f, -0.8f);
            velocity.z = -4;
            // Ten evaluations pass before watching starts, so the change from ahead to astern is
            // not part of what is observed.
            Sail(10);
            EXPECT_EQ(Observe(), family.astern) << code;
        }
    }
}

TEST_F(FleetTest, AnEvaluationAllocatesNothing)
{
    LaunchWithGrids("60TB");
    Connect(*model, 6, 1);
    SetThrust(1, 1);
    GetUnderWay(8);
    EXPECT_EQ(heap::CountAllocations([&] { Sail(20); }), 0u);
    // Shows that the evaluations counted above were busy making particles; an idle vessel would
    // pass the allocation check for nothing.
    EXPECT_THAT(Made(PT_SPLASH), SizeIs(Gt(20u)));
}

} // namespace

// Every routine of every vessel, run with fixed inputs on a fixed sequence of random numbers, against the records in
// Vessels.golden: each particle that a routine asks for, field by field, and how many numbers it drew. The records
// were written from the routines as they were tuned by hand, so a constant that changes in any vessel's row shows.
//
// After a change that is meant, write them anew: run gridmodel_tests with WRITE_VESSEL_RECORDS set, and read the
// difference before committing it.

#include "demo/Shapes.h"
#include "gridmodel/GridModel.h"
#include "host/Ocean.h"
#include "host/engine/MeshCollisionObject.h"
#include "particles/manager/ParticleManager.h"
#include "tests/support/ImportHook.h"
#include "tests/support/SceneTest.h"
#include "tests/support/TextFile.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>

using namespace testing;

namespace {

// On x86 a member function takes its object in a register, and a plain function that stands in for one has to too.
#if defined(__i386__)
#define MEMBER_CALL __attribute__((thiscall))
#else
#define MEMBER_CALL
#endif

/// Takes the place of `rand` and of the particle manager in the grid model: deals out a sequence of its own, and
/// keeps the requests instead of adding them.
struct Recorder {
    void Start()
    {
        seed = 1;
        draws = 0;
        requests.clear();
        recording = true;
    }

    std::uint32_t seed = 1;
    unsigned draws = 0;
    std::vector<ADDPARTICLE_INPUT> requests;
    bool recording = false; // outside a recording, draws are dealt and requests dropped
};

Recorder recorder;

int Draw()
{
    recorder.seed = recorder.seed * 1103515245u + 12345u;
    if (recorder.recording)
        ++recorder.draws;
    return static_cast<int>(recorder.seed >> 16 & 0x7FFF);
}

int MEMBER_CALL Keep(EPM_NormalParticles* /*particles*/, ADDPARTICLE_INPUT& request)
{
    if (recorder.recording)
        recorder.requests.push_back(request);
    return EPM_OK;
}

/// One line of the records: what it tells about, then named fields of numbers, as "position 1 2 3; size 4".
struct Record {
    Record& Add(const char* name, std::initializer_list<float> values)
    {
        fields += (fields.empty() ? "" : "; ") + std::string(name);
        for (const float value : values) {
            char number[32];
            std::snprintf(number, sizeof number, " %.9g", static_cast<double>(value)); // enough to read it back
            fields += number;
        }
        return *this;
    }

    std::string subject;
    std::string fields{};
};

std::string Write(const std::vector<Record>& records)
{
    std::string text =
        "# Written by gridmodel_tests with WRITE_VESSEL_RECORDS set; see tests/gridmodel/GoldenTest.cpp.\n";
    for (const Record& record : records)
        text += record.subject + ": " + record.fields + "\n";
    return text;
}

/// The fields of each subject.
std::map<std::string, std::string> Read(const std::string& text)
{
    std::map<std::string, std::string> records;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (const std::size_t colon = line.find(": "); !line.starts_with('#') && colon != std::string::npos)
            records[line.substr(0, colon)] = line.substr(colon + 2);
    return records;
}

using Field = std::pair<std::string, std::vector<float>>;

std::vector<Field> Parse(const std::string& fields)
{
    std::vector<Field> parsed;
    std::istringstream parts(fields);
    for (std::string part; std::getline(parts, part, ';');) {
        std::istringstream words(part);
        auto& [name, values] = parsed.emplace_back();
        words >> name;
        for (std::string word; words >> word;)
            values.push_back(std::strtof(word.c_str(), nullptr));
    }
    return parsed;
}

/// Whether a field's numbers are those recorded. The D3DX functions on x86 keep extended precision within a call and
/// round once, where those on x64 round every operation; the difference stays below a unit in the last place of the
/// field's largest number, while every number that counts must be exact.
bool Matches(const std::vector<float>& made, const std::vector<float>& recorded)
{
    float largest = 0.0f;
    for (const float value : recorded)
        largest = std::max(largest, std::abs(value));
    const float tolerance = 2.0f * (std::nextafter(largest, INFINITY) - largest);
    return std::ranges::equal(made, recorded, [tolerance](float a, float b) {
        return std::abs(a - b) <= tolerance || std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
    });
}

/// The fields that differ, with both values.
std::string Differences(const std::string& madeFields, const std::string& recordedFields)
{
    if (madeFields == recordedFields)
        return "";
    const std::vector<Field> made = Parse(madeFields), recorded = Parse(recordedFields);
    std::ostringstream out;
    out.precision(9);
    for (std::size_t i = 0; i < std::max(made.size(), recorded.size()); ++i) {
        const Field none;
        const auto& [name, values] = i < made.size() ? made[i] : none;
        const auto& [recordedName, recordedValues] = i < recorded.size() ? recorded[i] : none;
        if (name == recordedName && Matches(values, recordedValues))
            continue;
        out << (out.tellp() > 0 ? "; " : "") << (name.empty() ? recordedName : name) << " is";
        for (const float value : values)
            out << ' ' << value;
        out << ", recorded";
        for (const float value : recordedValues)
            out << ' ' << value;
    }
    return out.str();
}

struct Vessel {
    const char* code;
    const char* name;
};

constexpr Vessel kFleet[] = {{"70TS", "Tamsor"},
                             {"60HP", "HarbourPatrol"},
                             {"70MD", "Meridor"},
                             {"70TK", "Trailmark"},
                             {"60PB", "Powerboat"},
                             {"70GE", "GloryOfEskar"},
                             {"70AH", "AmberHawk"},
                             {"70SW", "SwiftCat5"},
                             {"70TQ", "Trailmark"},
                             {"70PV", "PVB9"},
                             {"70PK", "Porvik"},
                             {"70CO", "Colossa"},
                             {"60TB", "Tugboat"},
                             {"60WT", "WaterTaxi"},
                             {"70JS", "JetSki"},
                             {"70HV", "HoverCraft"},
                             {"71BN", "Brenna"},
                             {"71OT", "Ostra"},
                             {"72RT", "RussianTug"},
                             {"72CY", "ClassicYacht"},
                             {"72FB", "FishingBoat"},
                             {"72SY", "SpeedYacht"},
                             {"72HL", "HeavyLiftShip"},
                             {"72SE", "TideComet"},
                             {"DUCK", "Ducky"},
                             {"72H2", "Hallvik2"},
                             {"72PB", "Pushboat"},
                             {"72BG", "BargeClosed"},
                             {"724B", "BargeFour"},
                             {"722L", "BargeTwoLong"},
                             {"722C", "BargeTwoLongContainer"},
                             {"73GL", "GrandLancer"}};

/// A point of the hull, on a grid of its own.
struct Point {
    D3DXVECTOR3 position;
    D3DXVECTOR3 normal{0.0f, 0.0f, 1.0f};
};

/// The step of an evaluation that makes the particles of a case. The others are kept from making any.
enum class Step {
    kSampling, // hull and deck splashes, and rain
    kSmoke,
    kWash // and the mist cloud
};

/// What a case sets; the rest is 0.
struct Conditions {
    std::vector<Point> points{};
    float rise = 0.0f; // of the sea, from the sampling before to the one that is recorded
    float thrust1 = 0.0f, thrust2 = 0.0f, rudder1 = 0.0f, rudder2 = 0.0f, lift = 0.0f;
    bool overRamp = false;
    bool rains = false;
    bool timed = false; // also records how long it is until the step makes particles again
};

struct Case {
    const char* routine;
    const char* name;
    Step step;
    float speed; // along the heading; below 0 astern
    Conditions with{};
};

/// A point 0.02 above the sea, which lies in every vessel's band, on the grid after `dryGrids` that lie far above it.
/// A hovercraft's first four grids never splash.
std::vector<Point> Hull(const D3DXVECTOR3& normal, int dryGrids = 4)
{
    std::vector<Point> points(dryGrids, {{0.0f, 20.0f, 0.0f}});
    points.push_back({{1.5f, 0.02f, 6.0f}, normal});
    return points;
}

const std::vector<Point> kDeck = {{{0.0f, -7.0f, 2.0f}}};        // under water, and below every band
const std::vector<Point> kRoof = {{{1.0f, 20.0f, 3.0f}}};        // where the rain falls
const std::vector<Point> kSkirt = {{{-2, 6, 3}}, {{2, -7, -3}}}; // one well clear of the water, one deep in it

const Case kCases[] = {
    {"hull splash", "steady", Step::kSampling, 70, {.points = Hull({0.6f, 0.0f, 0.8f})}},
    {"hull splash", "plunging", Step::kSampling, 4, {.points = Hull({-0.6f, 0.0f, -0.8f}), .rise = 0.5f}},
    {"hull splash", "upward", Step::kSampling, 8, {.points = Hull({0.0f, 0.6f, 0.8f}), .rise = 0.2f}},
    {"hull splash", "reversing", Step::kSampling, -6, {.points = Hull({0.8f, 0.0f, -0.6f}, 8), .rise = 0.1f}},
    {"deck splash", "awash", Step::kSampling, 5, {.points = kDeck, .rise = 0.5f}},
    {"deck splash", "flooded", Step::kSampling, 12, {.points = kDeck}},
    {"rain on deck", "shower", Step::kSampling, 3, {.points = kRoof, .rains = true}},
    {"funnel smoke", "idle", Step::kSmoke, 0},
    {"funnel smoke", "working", Step::kSmoke, 10, {.thrust1 = 0.8f, .thrust2 = -0.4f, .timed = true}},
    {"engine wash",
     "ahead",
     Step::kWash,
     10,
     {.thrust1 = 1, .thrust2 = 0.6f, .rudder1 = 0.5f, .rudder2 = -0.3f, .overRamp = true, .timed = true}},
    {"engine wash", "astern", Step::kWash, 1, {.thrust1 = -1, .thrust2 = 0.5f, .rudder1 = -0.2f, .rudder2 = 0.0005f}},
    {"engine wash", "reversing", Step::kWash, -5, {.thrust1 = -0.8f, .thrust2 = -0.3f, .rudder2 = 0.4f}},
    {"mist cloud", "lifting", Step::kWash, 10, {.points = kSkirt, .lift = 1}},
    {"mist cloud", "over a ramp", Step::kWash, 3, {.points = kSkirt, .lift = 0.5f, .overRamp = true}},
};

class GoldenTest : public SceneTest<> {
protected:
    using Model = Vor_ObjectSurfaceGridModel;
    static constexpr const char* kLibrary = "Vor_ObjectSurfaceGridModel.dll";

    GoldenTest()
    {
        Wire(ocean, {&seaLevel});
        ramp.SetMesh(MakeBox({-999, -0.5f, -999}, {999, -0.1f, 999}));
    }

    /// Where each routine of the vessel leaves it.
    void Sample(const Vessel& vessel, std::vector<Record>& records)
    {
        const std::string name = std::string(vessel.name) + " " + vessel.code;
        Launch(vessel);
        const Model::PARAMS& params = *model->AtParams();
        records.push_back(Record{name + ", profile"}
                              .Add("splashBandTop", {params.splashBandTop})
                              .Add("splashBandBottom", {params.splashBandBottom})
                              .Add("emitterCount", {static_cast<float>(params.emitterCount)}));
        records.push_back(Record{name + ", hull splash, big splash"}.Add("fromSpeed", {BigSplashSpeed(vessel)}));
        for (const Case& c : kCases)
            Play(vessel, c, name + ", " + c.routine + ", " + c.name, records);
    }

private:
    void Launch(const Vessel& vessel)
    {
        if (model)
            GetProject().Destroy(*model);
        model = &Add<Model>();
        model->SetObjectGUID(vessel.code, 0, 0); // the thrusts follow their links at once
    }

    /// A new model of the vessel, under way as the case says and beyond the suspension.
    void Prepare(const Vessel& vessel, const Case& c)
    {
        Launch(vessel);
        pose.SetMatrix(kIdentityMatrix);
        speed = c.speed;
        seaLevel.SetFloat(-c.with.rise);
        thrust1.SetFloat(c.with.thrust1);
        thrust2.SetFloat(c.with.thrust2);
        rudder1.SetFloat(c.with.rudder1);
        rudder2.SetFloat(c.with.rudder2);
        lift.SetFloat(c.with.lift);
        // Without its thrusts an evaluation ends after the sampling: no smoke, no wash.
        Wire(*model, {&frameTime, &pose});
        SetManager(!c.with.points.empty());
        for (const Point& point : c.with.points)
            AddGrid(point);
        Sail(52); // beyond the suspension, with the velocity known
    }

    void Play(const Vessel& vessel, const Case& c, const std::string& subject, std::vector<Record>& records)
    {
        Prepare(vessel, c);
        Model::PARAMS& params = *model->AtParams();
        if (c.step == Step::kSmoke) {
            Wire(*model, {&frameTime, &pose, &thrust1, &thrust2});
            Sail(8); // the wash finds no manager and stops for good, while the funnels wait for one
            SetManager(true);
        } else if (c.step == Step::kWash) {
            SetManager(false);
            Wire(*model, {&frameTime, &pose, &thrust1, &thrust2, &rudder1, &rudder2, NoLink{}, &lift, NoLink{},
                          c.with.overRamp ? LinkValue(&ramp) : NoLink{}});
            Sail(1); // the wash comes due, but finds no manager
            SetManager(true);
        }
        if (c.with.rains)
            *model->AtRainParams() = {.enabled = 1,
                                      .burstsPerInterval = 1,
                                      .interval = 0.3f,
                                      .particlesPerBurst = 2,
                                      .positionJitter = {0.1f, 0.2f, 0.3f},
                                      .baseVelocity = {0.5f, -4, 0.2f},
                                      .velocityJitter = {1, 2, 3},
                                      .lifeTimeValue = 1.5f,
                                      .lifeTimeJitter = 20,
                                      .sizeValue = 2,
                                      .sizeJitter = 50,
                                      .rotationValue = 0.5f,
                                      .rotationJitter = 10,
                                      .colour = {0.7f, 0.8f, 0.9f},
                                      .typeParam0 = 1,
                                      .typeParam1 = 0.5f,
                                      .typeParam2 = 2,
                                      .opacity = 0.25f};
        params.speed = std::abs(c.speed); // as a splash of the hull leaves it, for the steps that follow
        params.maxSplashEmitted = 0;
        params.hullSplashCount = params.engineSplashCount = params.smokeCount = 0;
        params.statsCountdown = 1e9f; // no new second of statistics while they are watched
        seaLevel.SetFloat(0);

        recorder.Start();
        Sail(1, c.step == Step::kWash ? 0.0f : 0.125f); // no time at all runs the wash that is due, and no funnel
        recorder.recording = false;

        Record& summary = records.emplace_back(Record{subject});
        summary.Add("draws", {static_cast<float>(recorder.draws)})
            .Add("maxSplashEmitted", {params.maxSplashEmitted})
            .Add("bigSplashReached", {static_cast<float>(params.bigSplashReached)})
            .Add("counts", {static_cast<float>(params.hullSplashCount), static_cast<float>(params.engineSplashCount),
                            static_cast<float>(params.smokeCount)});
        if (c.with.timed) {
            const unsigned& count = c.step == Step::kSmoke ? params.smokeCount : params.engineSplashCount;
            const unsigned before = count;
            int steps = 0;
            for (; count == before && steps < 400; ++steps) // 2000 ms stands for not within two seconds
                Sail(1, 0.005f);
            summary.Add("againAfterMs", {5.0f * static_cast<float>(steps)});
        }
        for (std::size_t i = 0; i < recorder.requests.size(); ++i) {
            const ADDPARTICLE_INPUT& p = recorder.requests[i];
            records.push_back(Record{subject + ", particle " + std::to_string(i)}
                                  .Add("type", {static_cast<float>(p.type)})
                                  .Add("position", {p.position.x, p.position.y, p.position.z})
                                  .Add("velocity", {p.velocity.x, p.velocity.y, p.velocity.z})
                                  .Add("size", {p.size})
                                  .Add("lifeTime", {p.lifeTime})
                                  .Add("rotation", {p.rotation})
                                  .Add("rotationSpeed", {p.rotationSpeed})
                                  .Add("colour", {p.colour.x, p.colour.y, p.colour.z})
                                  .Add("typeParams", {p.typeParam0, p.typeParam1, p.typeParam2})
                                  .Add("opacity", {p.opacity})
                                  .Add("collides", {p.collides})
                                  .Add("waterUnits", {p.waterUnits}));
        }
    }

    /// The least speed at which a splash from the side of the hull is big enough to be told, found by halving;
    /// infinite for a vessel that tells none. Every try draws the same numbers, so the strength grows with the speed.
    float BigSplashSpeed(const Vessel& vessel)
    {
        Prepare(vessel, {"hull splash", "big splash", Step::kSampling, 1, {.points = Hull({1.0f, 0.0f, 0.0f})}});
        const auto isBig = [this](float atSpeed) {
            speed = atSpeed;
            Sail(10); // the velocity samples are all of this speed
            recorder.Start();
            Sail(1);
            recorder.recording = false;
            return model->GetBigSplashReached() != 0;
        };
        float slow = 0.0f, fast = 128.0f;
        if (!isBig(fast))
            return INFINITY;
        for (int i = 0; i < 16; ++i) {
            const float middle = 0.5f * (slow + fast);
            (isBig(middle) ? fast : slow) = middle;
        }
        return fast;
    }

    void SetManager(bool present)
    {
        if (present && !manager)
            manager = &Add<Vor_ParticleManager>();
        if (!present && manager)
            GetProject().Destroy(*std::exchange(manager, nullptr));
    }

    void AddGrid(const Point& point)
    {
        model->Ext_AddVertexToTemp(point.position, point.normal, 1);
        model->Ext_AddGridFromTemp(kIdentityMatrix, 0, 0, 0, 2, 2, 0);
        Model::GRIDVERTEX& added = model->AtGridData(model->GetGrids() - 1)->current.at(0);
        added.normal = point.normal; // as written, not as the maths library normalises it
        added.upGradient = {0.3f, 0.9f, 0.3f};
    }

    /// Moves along z, and evaluates the sea and the vessel.
    void Sail(int evaluations, float dt = 0.125f)
    {
        frameTime.SetFloat(dt);
        while (evaluations-- > 0) {
            D3DXMATRIX moved = pose.GetMatrix();
            moved._43 += speed * dt;
            pose.SetMatrix(moved);
            ocean.CallChannel();
            model->CallChannel();
        }
    }

    const ImportHook draws{kLibrary, "msvcrt.dll", "rand", &std::rand, &Draw};
    const ImportHook requests{kLibrary, "Vor_ParticleManager.dll",
                              "_ZN19EPM_NormalParticles11AddParticleER17ADDPARTICLE_INPUT",
                              &EPM_NormalParticles::AddParticle, &Keep};
    Vor_OceanStateCommand& ocean = Add<Vor_OceanStateCommand>();
    MeshCollisionObject& ramp = Add<MeshCollisionObject>(); // just under the sea
    Vor_FloatChannel &frameTime = Float(), &seaLevel = Float();
    Vor_FloatChannel &thrust1 = Float(), &thrust2 = Float(), &rudder1 = Float(), &rudder2 = Float(), &lift = Float();
    Vor_MatrixChannel& pose = Matrix(kIdentityMatrix);
    Model* model = nullptr;
    Vor_ParticleManager* manager = nullptr;
    float speed = 0.0f;
};

TEST_F(GoldenTest, EveryRoutineOfEveryVesselMakesTheRecordedParticles)
{
    std::vector<Record> made;
    for (const Vessel& vessel : kFleet)
        Sample(vessel, made);
    if (std::getenv("WRITE_VESSEL_RECORDS")) {
        WriteWholeFile(VESSEL_RECORDS, Write(made));
        GTEST_SKIP() << "wrote " << made.size() << " records to " << VESSEL_RECORDS;
    }

    auto recorded = Read(ReadWholeFile(VESSEL_RECORDS));
    ASSERT_THAT(recorded, Not(IsEmpty())) << "no records in " << VESSEL_RECORDS;
    std::vector<std::string> differences;
    for (const Record& record : made) {
        const auto found = recorded.find(record.subject);
        if (found == recorded.end()) {
            differences.push_back(record.subject + ": not recorded");
            continue;
        }
        if (const std::string fields = Differences(record.fields, found->second); !fields.empty())
            differences.push_back(record.subject + ": " + fields);
        recorded.erase(found);
    }
    for (const auto& [subject, fields] : recorded)
        differences.push_back(subject + ": recorded, but not made");

    constexpr std::size_t kShown = 40;
    for (std::size_t i = 0; i < std::min(differences.size(), kShown); ++i)
        ADD_FAILURE() << differences[i];
    if (differences.size() > kShown)
        ADD_FAILURE() << "and " << differences.size() - kShown << " more";
}

} // namespace

/*
 * Carries out the modes of the grid command and lists them in one table with their links. Each
 * function gets its own copy of the cursor and takes links in the order in which its table row
 * declares them, so function and row must change together. Modes that look up a grid read the
 * index through shared helpers, which report a code on the command channel when they fail. Modes
 * without an index simply do nothing when a required link is empty.
 */
#include "debugwriter/Report.h"
#include "framework/Format.h"
#include "gridcommand/GridCommand.h"
#include "gridmodel/GridModel.h"

#include <climits>

namespace {

using Inputs = Vor_ObjectSurfaceGridModelCommand::Inputs;
using Model = Vor_ObjectSurfaceGridModel;

// Codes left as the command's own value. Only RemoveGrid writes kDone; the two grid inquiries
// write a code just when they fail.
enum Result {
    kDone = 0,
    kNoSuchGrid = 4,
    kMissingLink = 5,
    kOutOfRange = 6
};

// Returns nullopt so that a reader can report and give up in one statement.
std::nullopt_t Finish(Inputs& in, Result result)
{
    in.result.SetFloat(static_cast<float>(result));
    return std::nullopt;
}

/// Reads an index that is not above `last`, or reports why there is none.
std::optional<unsigned> ReadIndex(Inputs& in, float last = INFINITY)
{
    const auto index = in.Float();
    if (!index)
        return Finish(in, kMissingLink);
    // Stated as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!(*index >= 0.0f && *index <= last))
        return Finish(in, kOutOfRange);
    // An index too large for ToCount becomes UINT_MAX rather than a missing one, which leaves the
    // decision to the caller's lookup.
    return ToCount(*index).value_or(UINT_MAX);
}

// Null means that a code has been reported: by ReadIndex for an unusable index, or here for one at
// which the model has no grid.
const Model::GRIDDATA* ReadGrid(Inputs& in)
{
    const auto index = ReadIndex(in);
    const Model::GRIDDATA* grid = index ? in.model.AtGridData(*index) : nullptr;
    if (index && !grid)
        Finish(in, kNoSuchGrid);
    return grid;
}

// ---- Inspecting

template <auto getter>
void Get(Inputs in)
{
    // The cursor stands behind the model's link, so the number goes to the row's second link.
    in.Write(static_cast<float>((in.model.*getter)()));
}

void GetGridInfo(Inputs in)
{
    const Model::GRIDDATA* grid = ReadGrid(in);
    if (!grid)
        return;
    // The writes below must keep the order of the declared outputs, since each one takes the next
    // link.
    in.Write(static_cast<float>(grid->vertexCount));
    for (const float value : {grid->updateInterval, grid->sizeU, grid->sizeV, grid->dist, grid->resU, grid->resV})
        in.Write(value);
    in.Write(grid->projectionMatrix);
    in.Write(static_cast<float>(grid->flattenX));
}

void GetGridVertexInfo(Inputs in)
{
    const Model::GRIDDATA* grid = ReadGrid(in);
    // The limit is the last vertex: a count of 100 accepts 0 to 99. A count of 0 gives a limit of
    // -1, which refuses every index.
    const auto index = grid ? ReadIndex(in, static_cast<float>(grid->vertexCount) - 1.0f) : std::nullopt;
    if (!index)
        return;
    // A count beyond 2^24 may have been rounded up on its way into a float.
    const Model::GRIDVERTEX& point = grid->current[std::min(*index, grid->vertexCount - 1)];
    in.Write(point.position);
    in.Write(point.normal);
    in.Write(point.upGradient);
    in.Write(static_cast<float>(point.underWater));
}

void ShowInfo(Inputs in)
{
    const Model::PARAMS& params = *in.model.AtParams();
    // `line` points at the format buffer itself, so it shows each later extension without being
    // assigned again.
    const char* line = FormatToBuffer("[%p][%s]", static_cast<void*>(&in.model), params.objectGuidText);
    FormatToBuffer("%s[%02d|%03d|%1d][%d|%d]", line, in.model.GetGrids(), in.model.GetTotalVertices(),
                   params.emitterCount, params.pushing, params.pushed);
    FormatToBuffer("%s[bs:%04d|es:%03d|sm:%03d]", line, params.hullSplashCount, params.engineSplashCount,
                   params.smokeCount);
    for (int twice = 0; twice < 2; ++twice) // projects may take the text apart by position
        FormatToBuffer("%s[ms:%06.2lf|bs:%d]", line, params.maxSplashEmitted, params.bigSplashReached);
    // With no channel on the text link, the line is not reported either.
    if (in.Write(line))
        ReportThisFrame(line);
}

// ---- Building

void AddVertexToTemp(Inputs in)
{
    const auto position = in.Vector();
    if (const auto normal = in.Vector(); position && normal)
        in.model.Ext_AddVertexToTemp(*position, *normal, 0);
}

// What the two adding modes read from their common links.
struct Lattice {
    D3DXMATRIX projection;
    float distance, sizeU, sizeV, resU, resV;
    float interval;
    int flatten;
};

// Gives nothing if the matrix is missing or if a length is missing, negative or NaN; a length of 0
// passes. The interval and the flatten value are optional and fall back to 0.
std::optional<Lattice> ReadLattice(Inputs& in)
{
    const auto projection = in.Matrix();
    if (!projection)
        return std::nullopt;
    Lattice lattice{};
    lattice.projection = *projection;
    // The pointers stand in the order of the links, so moving one here gives two lengths each
    // other's values.
    for (float* length : {&lattice.distance, &lattice.sizeU, &lattice.sizeV, &lattice.resU, &lattice.resV}) {
        const auto value = in.Float();
        if (!IsAtLeastZero(value))
            return std::nullopt;
        *length = *value;
    }
    lattice.interval = in.Float().value_or(0.0f);
    lattice.flatten = in.Int().value_or(0);
    return lattice;
}

void AddGridFromTemp(Inputs in)
{
    // The interval is not part of this call; only AddGrid passes it on.
    if (const auto l = ReadLattice(in))
        in.model.Ext_AddGridFromTemp(l->projection, l->distance, l->sizeU, l->sizeV, l->resU, l->resV, l->flatten);
}

void AddGrid(Inputs in)
{
    // This link is declared before the lattice, so it has to be taken from the cursor first.
    auto* hull = in.Channel<Vor_DX8_CollisionObject>();
    if (!hull || !hull->IsReady())
        return;
    if (const auto l = ReadLattice(in))
        in.model.Ext_AddGrid(hull, l->projection, l->distance, l->sizeU, l->sizeV, l->resU, l->resV, l->interval,
                             l->flatten);
}

void RemoveGrid(Inputs in)
{
    if (const auto index = ReadIndex(in)) {
        // The count is asked for before the removal: once a model's last grid is gone, it would be
        // 0 and give kNoSuchGrid.
        Finish(in, in.model.GetGrids() > 0 ? kDone : kNoSuchGrid);
        in.model.Ext_RemoveGrid(*index);
    }
}

// ---- Setting up

void SetObjectGuid(Inputs in)
{
    // The text may be null: the model then keeps its vessel but still takes the two thrust times,
    // which default to 1 second.
    const char* text = in.Text();
    const float thrustInc = in.Float().value_or(1.0f);
    const float thrustDec = in.Float().value_or(1.0f);
    in.model.SetObjectGUID(text, thrustInc, thrustDec);
}

void SetSplashColor(Inputs in)
{
    // A missing colour reads as 1, the top of the range to which the model clamps.
    const float low = in.Float().value_or(1.0f);
    const float high = in.Float().value_or(1.0f);
    in.model.SetSplashColor(low, high);
}

void ResumeUpdating(Inputs in)
{
    in.model.ResumeUpdating();
}

template <void (Model::*setter)(int)>
void SetState(Inputs in)
{
    // An empty link, or a value that no int holds, leaves the state as it is.
    if (const auto state = in.Int())
        (in.model.*setter)(*state);
}

std::vector<Vor_ObjectSurfaceGridModelCommand::Mode> MakeModes()
{
    using namespace links;
    // Every row starts with this link, because CallChannel has taken link 0 before a mode sees the
    // cursor.
    const Links model = Channel<Model>("object surface grid model");
    // Counts as two links once flattened, the model and then the index, so outputs that follow it
    // start at link 2.
    const Links grid = {model, Float("grid index")};
    const Links point = {Vector("position"), Vector("normal")};
    const Links lattice = {Matrix("source projection matrix"),
                           Float("distance"),
                           Float("size u"),
                           Float("size v"),
                           Float("resolution u"),
                           Float("resolution v"),
                           Float("update time interval"),
                           Float("flatten normal x coord [0|1]")};

    // Stored projects have "grids" as an input and the two colours as outputs, though they are used the other way.
    // clang-format off
    return {
        {"GetGrids",         "Get Grids",          {model, Float("grids")},               Get<&Model::GetGrids>},
        {"GetTotalVertices", "Get Total Vertices", {model, Out(Float("total vertices"))},
            Get<&Model::GetTotalVertices>},
        {"GetGridInfo", "Get Grid Info",
            {grid, Out({Float("buffer size"), Float("update time interval"), Float("input :: size u"),
                        Float("input :: size v"), Float("input :: dist"), Float("input :: res u"),
                        Float("input :: res v"), Matrix("input :: projection source matrix"),
                        Float("input :: flatten x coord")})}, GetGridInfo},
        {"GetGridVertexInfo", "Get Grid Vertex Info",
            {grid, Float("vertex index"), Out({point, Vector("up-gradient"), Float("is under water?")})},
            GetGridVertexInfo},

        {"AddVertexToTemp", "Add Vertex To Temp", {model, point},   AddVertexToTemp},
        {"AddGridFromTemp", "Add Grid From Temp", {model, lattice}, AddGridFromTemp},
        {"AddGrid",         "Add Grid", {model, Channel<Vor_DX8_CollisionObject>("collision object"), lattice},
            AddGrid},
        {"RemoveGrid",      "Remove Grid",        grid,  RemoveGrid},
        {"SetupGrid",       "Setup Grid",         model, {}},

        {"SetObjectGUID",  "Set Object GUID",  {model, Text("guid"), Float("thrust inc"), Float("thrust dec")},
            SetObjectGuid},
        {"SetSplashColor", "Set Splash Color", {model, Out({Float("color low"), Float("color high")})}, SetSplashColor},
        {"ResumeUpdating", "Resume Updating",  model, ResumeUpdating},

        {"GetMaxWaterDeltaChange", "Get Max Water Delta Change", {model, Out(Float("max water delta change"))},
            Get<&Model::GetMaxWaterDeltaChange>},
        {"GetMaxSplashEmitted", "Get Max Splash Emitted", {model, Out(Float("max splash emitted"))},
            Get<&Model::GetMaxSplashEmitted>},
        {"GetBigSplashReached", "Was Big Splash Reached?", {model, Out(Float("was big splash reached?"))},
            Get<&Model::GetBigSplashReached>},
        {"Info", "info", {model, Out(Text("info text"))}, ShowInfo},

        {"SetPushed",  "set :: pushed",  {model, Float("pushed state [0|1]")},  SetState<&Model::SetPushed>},
        {"SetPushing", "set :: pushing", {model, Float("pushing state [0|1]")}, SetState<&Model::SetPushing>},
    };
    // clang-format on
}

} // namespace

std::span<const Vor_ObjectSurfaceGridModelCommand::Mode> Vor_ObjectSurfaceGridModelCommand::Modes()
{
    // Built on the first call and then kept, so the span handed out stays valid.
    static const std::vector<Mode> modes = MakeModes();
    return modes;
}

/*
 * Edits a model's spheres through change records. An editing mode reads its links in the declared
 * order, checks them against the model and packs them into an FDMCHANGE, which Apply has carried
 * out at once. The last three modes count, read back and clear the model's list of applied
 * changes. Modes that end through Finish report a result code; the others pass over an unusable
 * index or value in silence.
 */
#include "fire/command/FireModes.h"

namespace {

// The second call is skipped when the first fails, and false from either ends the mode with
// bad_alloc.
void Apply(Model& model, const FDMCHANGE& change)
{
    RequireMemory(model.Ext_ModelChangesAddChangeToApply(change) && model.Ext_ModelChangesApply(1));
}

/// A sphere's index as the link gives it, which is how a change records it.
std::optional<float> ReadSphere(FireInputs& in, const Model& model)
{
    const auto index = in.Float();
    // The float is handed back untruncated: with five spheres 2.7 passes as sphere 2, yet the
    // change records 2.7. Code that compares two results has to truncate them first.
    return IndexBelow(model.GetSpheres(), index) ? index : std::nullopt;
}

void Delete(FireInputs& in, Model& model)
{
    if (const auto sphere = ReadSphere(in, model))
        Apply(model, {.type = FDMC_SPHDELETE, .sphereIndex = *sphere});
}

void Move(FireInputs& in, Model& model)
{
    const auto sphere = ReadSphere(in, model);
    // The index is read before this line, so the offset comes from the link after it. A zero
    // offset makes no change record.
    if (const auto offset = in.Vector(); sphere && offset && *offset != kZeroVector)
        Apply(model, {.type = FDMC_SPHMOVE, .sphereIndex = *sphere, .vector = *offset});
}

void Link(FireInputs& in, Model& model)
{
    const auto first = ReadSphere(in, model);
    // Whole parts are compared because 2.2 and 2.9 are different floats but name the same sphere,
    // and a sphere is not linked to itself.
    if (const auto second = ReadSphere(in, model); first && second && ToInt(*first) != ToInt(*second))
        Apply(model, {.type = FDMC_SPHLINK, .sphereIndex = *first, .value = *second});
}

void SetRadius(FireInputs& in, Model& model)
{
    const auto sphere = in.Float();
    // The index is judged before the radius is read, so a bad index decides the result whatever
    // the radius link holds. A radius of 0 is accepted.
    if (!IndexBelow(model.GetSpheres(), sphere))
        return in.Finish(sphere ? FPMC_OUTOFRANGE : FPMC_MISSINGLINK);
    const auto radius = in.Float();
    if (!IsAtLeastZero(radius))
        return in.Finish(radius ? FPMC_OUTOFRANGE : FPMC_MISSINGLINK);
    Apply(model, {.type = FDMC_SPHSETRADIUS, .sphereIndex = *sphere, .value = *radius});
    in.Finish(FPMC_DONE);
}

template <eFDMCHANGE type>
void SetScale(FireInputs& in, Model& model)
{
    const auto sphere = in.Float();
    const auto scale = in.Vector();
    // Both links are read first, so an empty one outranks a bad one: with five spheres, index 99
    // and no scale give FPMC_MISSINGLINK, where SetRadius would give FPMC_OUTOFRANGE for that
    // index.
    if (!sphere || !scale)
        return in.Finish(FPMC_MISSINGLINK);
    if (!IndexBelow(model.GetSpheres(), sphere) || !HasNoNegativePart(*scale))
        return in.Finish(FPMC_OUTOFRANGE);
    Apply(model, {.type = type, .sphereIndex = *sphere, .vector = *scale});
    in.Finish(FPMC_DONE);
}

// Looks up the model itself instead of going through OnModel, which would set the code without the
// report line.
void SetFlameScale(FireInputs in)
{
    if (auto* model = in.Channel<Model>())
        SetScale<FDMC_SPHSETFVS>(in, *model);
    else
        in.Fail(FPMC_MISSINGLINK, "FPMC::MODE_FDM_CHANGES_SPHSETFVS.NoFDM");
}

void EnableSmoke(FireInputs& in, Model& model)
{
    const auto sphere = in.Float();
    const auto enabled = in.Float();
    if (!sphere || !enabled)
        return in.Finish(FPMC_MISSINGLINK);
    if (!IndexBelow(model.GetSpheres(), sphere) || !IsAtLeastZero(enabled))
        return in.Finish(FPMC_OUTOFRANGE);
    Apply(model, {.type = FDMC_SPHSETSVENABLED, .sphereIndex = *sphere, .value = *enabled});
    in.Finish(FPMC_DONE);
}

void ApplyGeneric(FireInputs& in, Model& model)
{
    const auto type = in.Index(kChangeTypes);
    const auto sphere = ReadSphere(in, model);
    // An empty vector or value counts as zero, since some changes need neither, such as a
    // deletion. The type and the sphere have no such default, and without them nothing is applied.
    const D3DXVECTOR3 vector = in.Vector().value_or(kZeroVector);
    const float value = in.Float().value_or(0.0f);
    if (type && sphere)
        Apply(model, {*type, *sphere, vector, value});
}

void CountApplied(FireInputs& in, Model& model)
{
    in.Write(static_cast<float>(model.Ext_GetAppliedChanges()));
}

void GetApplied(FireInputs& in, Model& model)
{
    const auto index = in.Index(model.Ext_GetAppliedChanges());
    if (!index)
        return;
    const FDMCHANGE& change = *model.Ext_AtAppliedChange(*index);
    // The order is the one in which ApplyGeneric reads, so a change read here can be applied again
    // link by link.
    in.Write(static_cast<float>(change.type));
    in.Write(change.sphereIndex);
    in.Write(change.vector);
    in.Write(change.value);
}

void ClearApplied(FireInputs&, Model& model)
{
    // Empties the record and leaves the spheres as the changes made them.
    model.AtParams()->appliedChanges.clear();
}

} // namespace

ModeRows ChangeModes()
{
    using namespace links;
    const Links model = ModelLink(), sphere = SphereLinks(), scale = {sphere, Vector("new scale to set")};
    const Links change = {Float("change :: type"), Float("change :: index"), Vector("change :: vector"),
                          Float("change :: float")};

    // clang-format off
    return {
        {"FDM_ChangesSphDelete", "fire data model :: changes :: delete sphere",
            sphere, OnModel(Delete, FPMC_MISSINGLINK)},
        {"FDM_ChangesSphMove", "fire data model :: changes :: move sphere",
            {sphere, Vector("move offset [local coords]")}, OnModel(Move)},
        {"FDM_ChangesSphLink", "fire data model :: changes :: link two spheres",
            {model, Float("first sphere index"), Float("second sphere index")}, OnModel(Link)},
        {"FDM_ChangesSphSetRadius", "fire data model :: changes :: set sphere radius",
            {sphere, Float("new radius to set")}, OnModel(SetRadius, FPMC_MISSINGLINK)},
        {"FDM_ChangesSphSetFVS", "fire data model :: changes :: set sphere flames visual scale",
            scale, SetFlameScale},
        {"FDM_ChangesSphSetSVS", "fire data model :: changes :: set sphere smoke visual scale",
            scale, OnModel(SetScale<FDMC_SPHSETSVS>, FPMC_MISSINGLINK)},
        {"FDM_ChangesSphEnableSV", "fire data model :: changes :: enable sphere smoke visual",
            {sphere, Float("enable smoke visual? [0|1]")}, OnModel(EnableSmoke, FPMC_MISSINGLINK)},
        {"FDM_ChangesGeneric", "fire data model :: changes :: add generic change",
            {model, change}, OnModel(ApplyGeneric)},

        {"FDM_ModelAppChangesGetAmount", "fire data model :: model :: applied changes :: get amount",
            {model, Out(Float("applied changes"))}, OnModel(CountApplied)},
        {"FDM_ModelAppChangesGetChange", "fire data model :: model :: applied changes :: get change",
            {model, Float("applied change index"), Out(change)}, OnModel(GetApplied)},
        {"FDM_ModelAppChangesClear", "fire data model :: model :: applied changes :: clear",
            model, OnModel(ClearApplied)},
    };
    // clang-format on
}

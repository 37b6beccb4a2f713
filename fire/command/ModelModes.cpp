/*
 * Builds fire models, enters them in the two managers and works on their spheres. Create fills a
 * model from a collision object, AddToManager makes it known to the fire and particle managers,
 * and other modes set, query or repaint it. StateRequest carries the optional state values for a
 * whole model, for the spheres within a radius and, in the sphere modes, for a single sphere.
 */
#include "fire/command/FireModes.h"

namespace {

void SetMatrix(FireInputs& in, Model& model)
{
    const auto matrix = in.Matrix();
    const auto dt = in.Float();
    if (!matrix || !dt)
        return in.Finish(FPMC_MISSINGLINK);
    model.Ext_ModelSetMatrix(*matrix, *dt);
    in.Finish(FPMC_DONE);
}

// Checks the links in declared order and stops at the first bad one, so the code and the report
// line name that link. The model is declared as an output, but its link must already hold one to
// be filled.
void Create(FireInputs in)
{
    auto* model = in.Channel<Model>();
    if (!model)
        return in.Fail(FPMC_MISSINGLINK, "FPMC::MODE_FDM_MODEL_CREATE.NoFDM");
    auto* shape = in.Channel<Vor_DX8_CollisionObject>();
    if (!shape)
        return in.Fail(FPMC_MISSINGLINK, "FPMC::MODE_FDM_MODEL_CREATE.NoColObject");
    if (!shape->IsReady())
        return in.Fail(FPMC_OUTOFRANGE, "FPMC::MODE_FDM_MODEL_CREATE.ColObjectNotInitialized");
    const auto matrix = in.Matrix();
    if (!matrix)
        return in.Fail(FPMC_MISSINGLINK, "FPMC::MODE_FDM_MODEL_CREATE.NoMatrix");
    auto* object = in.Channel<Vor_DX8_ObjectDataChannel>();
    if (!object)
        return in.Fail(FPMC_MISSINGLINK, "FPMC::MODE_FDM_MODEL_CREATE.NoObjectData");

    const auto radius = in.Float();
    if (!radius)
        return in.Fail(FPMC_MISSINGLINK, "FPMC::MODE_FDM_MODEL_CREATE.NoSphereRadius");
    if (!IsAboveZero(radius))
        return in.Fail(FPMC_OUTOFRANGE, "FPMC::MODE_FDM_MODEL_CREATE.InvalidSphereRadius");
    const auto substanceLink = in.Float();
    if (!substanceLink)
        return in.Fail(FPMC_MISSINGLINK, "FPMC::MODE_FDM_MODEL_CREATE.NoSubstance");
    // With ten substances 9.8 names the last one and 10 is refused.
    const auto substance = IndexBelow(kSubstances, substanceLink);
    if (!substance)
        return in.Fail(FPMC_OUTOFRANGE, "FPMC::MODE_FDM_MODEL_CREATE.InvalidSubstance");
    const D3DXVECTOR3 offset = in.Vector().value_or(kZeroVector);
    const int smartFit = in.Int().value_or(0);
    const auto volume = in.Float();
    if (!volume)
        return in.Fail(FPMC_MISSINGLINK, "FPMC::MODE_FDM_MODEL_CREATE.NoVirtualVolume");
    if (!IsAboveZero(volume))
        return in.Fail(FPMC_OUTOFRANGE, "FPMC::MODE_FDM_MODEL_CREATE.InvalidVirtualVolume");

    // The model's own result becomes the value of the command, so it need not be an FPMC code.
    in.Finish(model->Ext_ModelCreate(in.particles.GetDevice(), shape, *matrix, object, *radius, 0.0f, *substance,
                                     in.manager.AtSubstance(*substance), offset, smartFit, *volume));
}

void GetInfo(FireInputs& in, Model& model)
{
    const Model::PARAMS& params = *model.AtParams();
    in.Write(static_cast<float>(params.sphereCount));
    for (const float value : {params.sphereRadius, params.creationTime, params.averageTemperature})
        in.Write(value);
}

void AddToManager(FireInputs& in, Model& model)
{
    auto* shape = in.Channel<Vor_DX8_CollisionObject>();
    if (!shape)
        return in.Finish(FPMC_MISSINGLINK);
    if (!shape->IsReady())
        return in.Finish(FPMC_OUTOFRANGE);

    // The flag is stored in the model before it is entered in either manager, and an empty link
    // counts as 0.
    const int dynamic = model.AtParams()->isDynamic = in.Int().value_or(0);
    if (const int result = model.SetManagerPointers(&in.manager, &in.particles); result != Model::kDone)
        return in.Fail(result, "FPM:MODE_FDM_MODEL_ADDTOMANAGER.SetManagerPointers().Failed");
    Model::ms_pCB = Vor_FP_Manager::CallBackAutoRemoveFDM;
    // Removing first keeps a model that is added twice from being listed twice. The removal
    // therefore also has to cope with a model that is not in the list, as on the first call.
    in.manager.Ext_FireDataModelRemove(&model);
    RequireMemory(in.manager.Ext_FireDataModelAdd(&model));
    in.Finish(in.particles.RegisterFDM(&model, shape, dynamic));
}

void RemoveFromManager(FireInputs& in, Model& model)
{
    in.manager.Ext_FireDataModelRemove(&model);
    in.particles.UnregisterFDM(&model);
}

void SetState(FireInputs& in, Model& model)
{
    StateRequest(in).ApplyTo(model);
}

void SetStateAround(FireInputs& in, Model& model)
{
    const auto centre = in.Vector();
    const auto radius = in.Float();
    // A negative radius has to be stopped here, because squaring would turn -2 into the same 4 as
    // 2.
    if (!centre || !IsAtLeastZero(radius))
        return;
    // Read once before the loop: each read moves the cursor on, so reading per sphere would run
    // past the four links.
    const StateRequest request(in);
    // Sphere positions are in model space and the given centre in world space, hence ToWorld. A
    // sphere's own radius plays no part: with a radius link of 2, a sphere centred at distance 2
    // gives 4 <= 4 and is included.
    for (const CHeatSphere& sphere : model.Spheres())
        if (SquaredDistance(model.ToWorld(sphere.params.position), *centre) <= *radius * *radius)
            request.ApplyTo(model, sphere.params.index);
}

void TestRay(FireInputs& in, Model& model)
{
    const auto start = in.Vector();
    const auto dir = in.Vector();
    const auto length = in.Float();
    if (model.GetSpheres() == 0 || !start || !dir || !IsAboveZero(length))
        return;

    int hit = Model::kNoSphere;
    model.Ext_ModelRayTest(*start, *dir, *length, hit);
    // A miss is written too, as kNoSphere, while the position and radius links are written on a
    // hit alone. A project has to look at the index before it uses them.
    in.Write(static_cast<float>(hit));
    if (hit != Model::kNoSphere) {
        const HEATSPHEREPARAMS& sphere = *model.AtSphereParams(hit);
        in.Write(model.ToWorld(sphere.position));
        in.Write(sphere.radius);
    }
}

void PaintObject(FireInputs&, Model& model)
{
    model.Ext_ModelUpdateObjectData();
}

} // namespace

Links StateRequest::Declare()
{
    using links::Float;
    // The order has to match the members of StateRequest, since the constructor reads the links in
    // the order in which those are declared.
    return {Float("state to set"), Float("fuel to set [% of full capacity]"), Float("temperature to set"),
            Float("soak to set [% of full wet state]")};
}

void StateRequest::ApplyTo(Model& model, std::optional<unsigned> sphere) const
{
    // An empty state leaves this empty, and the other values still apply. HSS_BURNEDOUT is the
    // highest number accepted; one beyond it, or -1, names no state and ends the call before
    // anything is set.
    std::optional<eHEATSPHERESTATE> named;
    if (const auto number = IndexBelow(HSS_BURNEDOUT + 1, state))
        named = static_cast<eHEATSPHERESTATE>(*number);
    else if (state)
        return;

    // Turns an optional into a pointer to its value, or null if it is empty. The parameter is a
    // reference because a pointer into a copy would dangle as soon as the lambda returned.
    const auto given = [](const auto& value) { return value ? &*value : nullptr; };
    if (sphere)
        model.Ext_SphereSetState(*sphere, given(named), given(fuel), given(temperature), given(soak));
    else
        model.Ext_ModelSetState(given(named), given(fuel), given(temperature), given(soak));
}

ModeRows ModelModes()
{
    using namespace links;
    const Links model = ModelLink(), matrix = Matrix("object matrix");
    const Links shape = Channel<Vor_DX8_CollisionObject>("collision object");

    // Stored projects have the three results of the ray test as inputs, though they are written.
    // clang-format off
    return {
        {"FDM_ModelSetMatrix", "fire data model :: model :: set matrix",
            {model, matrix, Float("frame time")}, OnModel(SetMatrix, FPMC_MISSINGLINK)},
        {"FDM_ModelCreate", "fire data model :: model :: create",
            {Out(model), shape, matrix, Channel<Vor_DX8_ObjectDataChannel>("model source object data"),
             Float("sphere radius"), Float("base substance id"), Vector("correction offset"), Float("smart fit?"),
             Float("virtual volume")}, Create},
        {"FDM_ModelInfo", "fire data model :: model :: info",
            {model, Out({Float("number of spheres"), Float("spheres radius"), Float("creation time"),
                         Float("average temperature")})}, OnModel(GetInfo)},
        {"FDM_ModelAddToManager", "fire data model :: model :: add to manager",
            {model, shape, Float("is dynamic? [0|1]")}, OnModel(AddToManager, FPMC_MISSINGLINK)},
        {"FDM_ModelRemoveFromManager", "fire data model :: model :: remove from manager",
            model, OnModel(RemoveFromManager)},
        {"FDM_ModelSetState", "fire data model :: model :: set state [whole model]",
            {model, StateRequest::Declare()}, OnModel(SetState)},
        {"FDM_ModelSetStateVSB", "fire data model :: model :: set state [part of the model]",
            {model, Vector("virtual sphere center"), Float("virtual sphere radius"), StateRequest::Declare()},
            OnModel(SetStateAround)},
        {"FDM_ModelRayTest", "fire data model :: model :: ray test",
            {model, Vector("ray start"), Vector("ray dir [normalised]"), Float("ray length"), Float("hit sphere index"),
             Vector("hit sphere pos"), Float("hit sphere radius")}, OnModel(TestRay)},
        {"FDM_ModelUpdateObjectData", "fire data model :: model :: update object data",
            model, OnModel(PaintObject)},
    };
    // clang-format on
}

/*
 * Works on single spheres of a model, on the substances in the fire manager and on all dynamic
 * models at once. The substance modes share one walk over the fields: ForEachLink calls a visitor
 * with a label and a field, and the visitor declares the link, reads it or writes it. FieldReader
 * and FieldWriter choose the treatment by the field's type.
 */
#include "fire/command/FireModes.h"
#include "framework/Format.h"
#include "host/FixedText.h"
#include "particles/Random.h"

namespace {

// ---- Single spheres

void GetSphereInfo(FireInputs& in, Model& model)
{
    const auto index = in.Index(model.GetSpheres());
    if (!index)
        return;
    const HEATSPHEREPARAMS& s = *model.AtSphereParams(*index);
    in.Write(static_cast<float>(s.substanceId));
    // The substance pointer can be null, so it is tested before the name is read; the id is
    // written either way.
    in.Write(s.substance ? s.substance->name : nullptr);
    // The order is that of the output links. The count and the state are cast because a braced
    // list in a range for needs one type for all its elements.
    for (const float value :
         {s.radius, s.volumeShare, s.temperature, s.fuel, s.fuelPhase, static_cast<float>(s.neighbourCount),
          static_cast<float>(s.state), s.suffocation, s.soak, s.soakPhase})
        in.Write(value);
}

void Touch(FireInputs& in, Model& model)
{
    const auto number = in.Float();
    const auto temperature = in.Float();
    const auto withFire = in.Int();
    const auto dt = in.Float();
    const auto index = IndexBelow(model.GetSpheres(), number);
    // withFire is tested for being present, not for its value, so a linked 0 is passed on and just
    // an empty link stops the call.
    if (index && temperature && withFire && IsTimeStep(dt))
        model.Ext_SphereTouchWithTemperature(*index, *temperature, *withFire, *dt);
}

void SetSphereState(FireInputs& in, Model& model)
{
    const auto number = in.Float();
    if (!number)
        return in.Finish(FPMC_MISSINGLINK);
    const auto index = IndexBelow(model.GetSpheres(), number);
    const StateRequest request(in);
    // The index has to be checked before ApplyTo, which takes an empty one to mean the whole
    // model. A state of -1 gets a code here, where ApplyTo alone would drop the request in
    // silence.
    if (!index || request.HasNegativeState())
        return in.Finish(FPMC_OUTOFRANGE);
    request.ApplyTo(model, index);
}

void Paint(FireInputs& in, Model& model)
{
    const auto index = in.Index(model.GetSpheres());
    if (const auto id = in.Index(kSubstances); index && id)
        model.Ext_SpherePaintWithSubstance(*index, *id, in.manager.AtSubstance(*id));
}

// ---- Substances

/// A link that shows the reciprocal of a rate.
struct Resistance {
    float& rate;
};

/// Shows `visit` each link of a substance after its name, with the field behind it. Declaring, reading and writing the
/// links all go through here, so they cannot fall out of step.
void ForEachLink(SUBSTANCEPARAMS& s, auto visit)
{
    // Links are matched by position, so inserting or moving a line shifts the links after it.
    // inverseTemperatureRange has no line because SetSubstance derives it.
    visit("ignition temperature", s.ignitionTemperature);
    visit("combustion temperature", s.combustionTemperature);
    visit("minimum temperature", s.minTemperature);
    visit("maximum temperature", s.maxTemperature);
    visit("flammable [0|1]", s.flammable);
    visit("fuel", s.fuel);
    visit("fuel usage per sec", s.fuelUsage);
    visit("oxygen usage per sec", s.oxygenUsage);
    visit("heat resistance", Resistance{s.heatingRate});
    visit("cool resistance", Resistance{s.coolingRate});
    visit("heating threshold", s.heatingThreshold);
    visit("cooling threshold", s.coolingThreshold);
    visit("flame temperature", s.flameTemperature);
    visit("suffocation factor", s.suffocationFactor);
    visit("soak", s.soakCapacity);
    visit("soaking factor", s.soakingFactor);
    visit("evaporating factor", s.evaporatingFactor);
    visit("soak conduction", s.soakConduction);
    visit("visual :: substance spheres color", s.sphereColour);
    visit("visual :: flames :: color", s.flameColour);
    visit("visual :: flames :: color spread", s.flameColourSpread);
    visit("visual :: smoke :: color", s.smokeColour);
    visit("visual :: smoke :: color spread", s.smokeColourSpread);
}

Links SubstanceLinks()
{
    Links all;
    // This throwaway substance supplies just the types: vectors become vector links, while
    // numbers, flags and resistances become floats.
    SUBSTANCEPARAMS any;
    ForEachLink(any, [&]<class Field>(const char* label, const Field&) {
        all += std::is_same_v<Field, D3DXVECTOR3> ? links::Vector(label) : links::Float(label);
    });
    return all;
}

// An int field goes to the int overload, because a plain function wins over a template on an equal
// match. A Resistance arrives as a temporary, which auto& cannot bind, so it takes the last
// overload.
struct FieldReader {
    void operator()(const char*, auto& field) const { in.Into(field); }

    void operator()(const char*, int& flag) const
    {
        // Anything above 0 becomes 1: 0.5 sets the flag, 0 and -1 clear it, and an empty link
        // leaves it.
        if (const auto value = in.Float())
            flag = *value > 0.0f;
    }

    void operator()(const char*, Resistance resistance) const
    {
        if (const auto value = in.Float())
            resistance.rate = SafeReciprocal(*value);
    }

    FireInputs& in;
};

struct FieldWriter {
    void operator()(const char*, const auto& field) const { in.Write(field); }
    void operator()(const char*, int flag) const { in.Write(flag ? 1.0f : 0.0f); }
    // The same reciprocal as in FieldReader, so a resistance of 4, stored as a rate of 0.25, reads
    // back as 4.
    void operator()(const char*, Resistance resistance) const { in.Write(SafeReciprocal(resistance.rate)); }

    FireInputs& in;
};

void SetSubstance(FireInputs in)
{
    const auto id = in.Index(kSubstances);
    if (!id)
        return;
    SUBSTANCEPARAMS& substance = *in.manager.AtSubstance(*id);
    if (const char* name = in.Text())
        CopyText(substance.name, name);
    ForEachLink(substance, FieldReader{in});
    // Derived after the links are read, since either bound may have changed; a bound whose link
    // was empty counts with its kept value. For 20 and 520 the result is 1 / 500 = 0.002.
    substance.inverseTemperatureRange = SafeReciprocal(substance.maxTemperature - substance.minTemperature);
}

void GetSubstance(FireInputs in)
{
    if (const auto id = in.Index(kSubstances)) {
        in.Write(in.manager.AtSubstance(*id)->name);
        ForEachLink(*in.manager.AtSubstance(*id), FieldWriter{in});
    }
}

// ---- All dynamic models

void UpdateModels(FireInputs in)
{
    const auto dt = in.Float();
    // An empty link gives FPMC_MISSINGLINK, and a negative or infinite step FPMC_OUTOFRANGE; 0 is
    // accepted.
    if (!IsTimeStep(dt))
        return in.Finish(dt ? FPMC_OUTOFRANGE : FPMC_MISSINGLINK);
    in.manager.Ext_DynamicFireDataModelsUpdate(*dt, &in.particles);
    in.Finish(FPMC_DONE);
}

void CountModels(FireInputs in)
{
    in.Write(static_cast<float>(in.manager.GetDFDMs()));
}

} // namespace

ModeRows SphereModes()
{
    using namespace links;
    const Links sphere = SphereLinks();
    // The limits in these labels follow the constants: 0::9 for ten substances, and 127 characters
    // for the name, whose last byte is for the terminator.
    const Links substance = Float(FormatToBuffer("substance id [0::%d]", int{kSubstances - 1}));
    const Links newName = Text(FormatToBuffer("name [max %d chars]", int{sizeof(SUBSTANCEPARAMS::name) - 1}));

    // clang-format off
    return {
        {"FDM_SphereInfo", "fire data model :: sphere :: info",
            {sphere, Out({Float("substance id"), Text("substance name"), Float("radius"), Float("virtual volume"),
                          Float("temperature"), Float("fuel"), Float("fuel phase [0::1]"), Float("neighbors"),
                          Float("state"), Float("suffocation [0::1]"), Float("soak"), Float("soak phase [0::1]")})},
            OnModel(GetSphereInfo)},
        {"FDM_SphereTouchWithTemperature", "fire data model :: sphere :: touch with temperature",
            {sphere, Float("temperature"), Float("touch with fire? [0|1]"), Float("frametime")}, OnModel(Touch)},
        {"FDM_SphereSetState", "fire data model :: sphere :: set state",
            {sphere, StateRequest::Declare()}, OnModel(SetSphereState, FPMC_MISSINGLINK)},
        {"FDM_SpherePaintWithSubstance", "fire data model :: sphere :: paint with substance",
            {sphere, Float("substance id")}, OnModel(Paint)},

        {"SUBST_SetParams", "substance :: set parameters", {substance, newName, SubstanceLinks()}, SetSubstance},
        {"SUBST_GetParams", "substance :: get parameters", {substance, Out({Text("name"), SubstanceLinks()})},
            GetSubstance},

        {"DFDMUpdate",   "dynamic fire data models :: update",     Float("frametime"), UpdateModels},
        {"DFDMGetDFDMs", "dynamic fire data models :: get amount", Out(Float("dynamic fire data models")), CountModels},
    };
    // clang-format on
}

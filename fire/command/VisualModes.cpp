/*
 * Sets up the particle effects of a fire model: it creates and uploads the rings for flames and
 * local smoke, and fills in the launch and look of these two and of the smoke. A LocalEffect picks
 * the ring, parameters and sphere field, so one template serves both local effects. The setters
 * read their links in table order straight into the model's parameters, then copy the spread scale
 * to its spheres.
 */
#include "fire/command/FireModes.h"
#include "particles/manager/Result.h"

#include <climits>

namespace {

/// One of the two effects that live in a model's own rings.
struct LocalEffect {
    // Pointers to members, so that an effect names what to use in any model and the model is
    // supplied at the call.
    CSimpleParticlesBuffer* (FDM_Visual::*ring)();
    FDM_Visual::FDM_LOCALVISUALPARAMS* (FDM_Visual::*params)();
    D3DXVECTOR3 HEATSPHEREPARAMS::*scale;
};

constexpr LocalEffect kFlames{&FDM_Visual::AtVisualFlames, &FDM_Visual::AtVisualFlamesParams,
                              &HEATSPHEREPARAMS::flameScale};
constexpr LocalEffect kLocalSmoke{&FDM_Visual::AtVisualLocalSmoke, &FDM_Visual::AtVisualLocalSmokeParams,
                                  &HEATSPHEREPARAMS::localSmokeScale};

template <const LocalEffect& effect>
void CreateRing(FireInputs& in, Model& model)
{
    const auto size = in.Float();
    if (!size)
        return in.Finish(FPMC_MISSINGLINK);
    // The negation refuses NaN along with sizes below 1.
    if (!(*size >= 1.0f))
        return in.Finish(FPMC_OUTOFRANGE);

    CSimpleParticlesBuffer& ring = *(model.*effect.ring)();
    // A size that ToCount cannot express is asked for as UINT_MAX. Device objects are made only
    // once the particle data has its buffer.
    const bool created = ring.CreateParticlesDataBuffer(ToCount(*size).value_or(UINT_MAX)) == EPM_OK &&
                         SUCCEEDED(ring.OnRestore(in.particles.GetDevice()));
    in.Finish(created ? FPMC_DONE : FPMC_REFUSED);
}

template <const LocalEffect& effect>
void Upload(FireInputs& in, Model& model)
{
    IDirect3DDevice9* device = in.particles.GetDevice();
    // A model that is not restored yet is restored first, and the ring is uploaded only if that
    // succeeds.
    const bool uploaded = (model.IsRestored() || SUCCEEDED(model.OnRestore(device))) &&
                          SUCCEEDED((model.*effect.ring)()->UpdateGPUBuffer(device));
    in.Finish(uploaded ? FPMC_DONE : FPMC_REFUSED);
}

// The readers below stop at the first empty link, and what they have read by then stays.

/// The link gives the spread in percent of the value.
bool ReadSpread(FireInputs& in, float& value, float& spread)
{
    if (!in.Into(value) || !in.Into(spread))
        return false;
    // The spread link holds a percentage until this line: a size of 2 with 25 percent is stored as
    // a spread of 0.5.
    spread = value * 0.01f * spread;
    return true;
}

/// Around a speed of 0 the spread is a speed itself.
bool ReadSpin(FireInputs& in, float& speed, float& spread)
{
    if (!in.Into(speed) || !in.Into(spread))
        return false;
    // A percentage of 0 would always be 0, so a spread of 30 around speed 0 stays 30. With speed
    // 4, a spread of 50 becomes 2.
    if (speed != 0.0f)
        spread = speed * 0.01f * spread;
    return true;
}

// Local effects and smoke have different parameter types, hence `auto`. The && chain reads from
// left to right and so keeps the link order.
bool ReadLaunch(FireInputs& in, auto& p)
{
    return in.Into(p.particlesPerUpdate) && in.Into(p.defaultPositionSpreadScale) && in.Into(p.velocity) &&
           in.Into(p.velocitySpread);
}

bool ReadLook(FireInputs& in, auto& p)
{
    return ReadSpread(in, p.size, p.sizeSpread) && ReadSpread(in, p.lifeTime, p.lifeTimeSpread) &&
           ReadSpread(in, p.alpha, p.alphaSpread) && ReadSpin(in, p.rotationSpeed, p.rotationSpeedSpread);
}

template <const LocalEffect& effect>
void SetLocalParams(FireInputs& in, Model& model)
{
    auto& p = *(model.*effect.params)();
    // The reads follow `local` in VisualModes: launch, acceleration and its spread, look,
    // interval.
    if (!ReadLaunch(in, p) || !in.Into(p.acceleration) || !in.Into(p.accelerationSpread) || !ReadLook(in, p) ||
        !ReadSpread(in, p.emissionInterval, p.emissionIntervalSpread))
        return in.Finish(FPMC_MISSINGLINK);
    // Reached only when each link was there, so an empty one leaves the spheres with their old
    // scale even though some parameters have changed. A scale that a sphere had of its own is
    // overwritten.
    for (CHeatSphere& sphere : model.Spheres())
        sphere.params.*effect.scale = p.defaultPositionSpreadScale;
}

void SetSmokeParams(FireInputs& in, Model& model)
{
    auto& p = *model.AtVisualSmokeParams();
    if (!ReadLaunch(in, p) || !ReadLook(in, p))
        return in.Finish(FPMC_MISSINGLINK);
    // The results of these two reads are ignored, so an empty flag link does not end the reading
    // as the others do.
    in.Into(p.collides);
    in.Into(p.enabledByDefault);
    if (!ReadSpread(in, p.emissionInterval, p.emissionIntervalSpread) ||
        !ReadSpread(in, p.startSize, p.startSizeSpread) ||
        !ReadSpread(in, p.velocityYFriction, p.velocityYFrictionSpread))
        return in.Finish(FPMC_MISSINGLINK);

    for (CHeatSphere& sphere : model.Spheres()) {
        sphere.params.smokeScale = p.defaultPositionSpreadScale;
        // Resets the smoke switch of each sphere to the default. A value that ToInt cannot convert
        // turns the smoke off.
        sphere.params.smokeEnabled = ToInt(p.enabledByDefault).value_or(0);
    }
}

} // namespace

ModeRows VisualModes()
{
    using namespace links;
    const Links model = ModelLink(), ring = {model, Float("buffer size")};
    const Links launch = {Float("particles per update"), Vector("default position spread scale"), Vector("velocity"),
                          Vector("velocity spread")};
    // ReadLook takes these in the same order, each value directly before its spread. Local effects
    // and smoke share the list.
    const Links look = {
        Float("size"),  Float("size spread [%]"),  Float("life time"),      Float("life time spread [%]"),
        Float("alpha"), Float("alpha spread [%]"), Float("rotation speed"), Float("rotation speed spread [%]")};
    const Links interval = {Float("emission interval"), Float("emission interval spread [%]")};
    const Links local = {model, launch, Vector("acceleration"), Vector("acceleration spread"), look, interval};

    // clang-format off
    return {
        {"FDM_VisualFlamesCreate", "fire data model :: visual :: flames :: create",
            ring, OnModel(CreateRing<kFlames>, FPMC_MISSINGLINK)},
        {"FDM_VisualFlamesUpdateGPU", "fire data model :: visual :: flames :: update gpu",
            model, OnModel(Upload<kFlames>, FPMC_REFUSED)},
        {"FDM_VisualFlamesSetParams", "fire data model :: visual :: flames :: set params",
            local, OnModel(SetLocalParams<kFlames>, FPMC_MISSINGLINK)},

        {"FDM_VisualLocalSmokeCreate", "fire data model :: visual :: local smoke :: create",
            ring, OnModel(CreateRing<kLocalSmoke>, FPMC_MISSINGLINK)},
        {"FDM_VisualLocalSmokeUpdateGPU", "fire data model :: visual :: local smoke :: update gpu",
            model, OnModel(Upload<kLocalSmoke>, FPMC_REFUSED)},
        {"FDM_VisualLocalSmokeSetParams", "fire data model :: visual :: local smoke :: set params",
            local, OnModel(SetLocalParams<kLocalSmoke>, FPMC_MISSINGLINK)},

        {"FDM_VisualSmokeSetParams", "fire data model :: visual :: smoke :: set params",
            {model, launch, look, Float("particles collide? [0|1]"), Float("visual enabled by default? [0|1]"),
             interval, Float("start size"), Float("start size spread [%]"), Float("velocity y friction"),
             Float("velocity y friction [%]")}, OnModel(SetSmokeParams, FPMC_MISSINGLINK)},
    };
    // clang-format on
}

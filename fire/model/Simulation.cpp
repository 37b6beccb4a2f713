/*
 * Steps a fire model through time and applies outside influences to its spheres: other models,
 * water, touch and direct settings. A time step updates each sphere, then lets neighbours trade
 * heat and water, then runs the particle timers of the burning spheres. Contact between two models
 * goes through the other model's sphere tree, which is refitted in world space for that purpose.
 * The burning list links the parts: `SphereOnFire` maintains it and the visual step walks it.
 */
#include "fire/model/FireDataModel.h"
#include "fire/model/Geometry.h"

namespace {

// The timer must fall below zero, so exactly zero is not enough: 0.5 with steps of 0.25 gives
// 0.25, 0 and then -0.25, and runs out on the third call. Nothing is reset here, so it keeps
// running out until someone sets it again.
bool RunsOut(float& timer, float dt)
{
    timer -= dt;
    return timer < 0.0f;
}

} // namespace

void Vor_FP_FireDataModel::Ext_ModelUpdate(float dt, ROOMPARAMS* room, Vor_ParticleManager* particles)
{
    if (!room || spheres.empty())
        return;

    const float share = 1.0f / static_cast<float>(spheres.size());
    float average = 0.0f;
    for (CHeatSphere& sphere : spheres) {
        sphere.Update(dt, room, &params.modelMatrix, particles);
        average += share * sphere.params.temperature;
    }
    // Taken before the exchange below, so it covers the spheres' own updates only. Two spheres at
    // 20 and 60 give 0.5 * 20 + 0.5 * 60 = 40.
    params.averageTemperature = average;

    // This needs a pass of its own: if it were merged into the loop above, some spheres would
    // receive heat from neighbours before their update and others after it, and the result would
    // depend on their order.
    for (CHeatSphere& sphere : spheres)
        for (HEATSPHEREPARAMS* neighbour : sphere.params.Neighbours())
            sphere.ExchangeWithNeighbor(neighbour, dt);

    Ext_ModelUpdateVisual(dt, particles);
}

void Vor_FP_FireDataModel::Ext_ModelUpdateVisual(float dt, Vor_ParticleManager* particles)
{
    for (HEATSPHEREPARAMS* sphere : burningList.Entries()) {
        if (RunsOut(sphere->flameTimer, dt))
            EmitFlames(sphere);
        if (RunsOut(sphere->localSmokeTimer, dt))
            EmitLocalSmoke(sphere);
        // The test of `smokeEnabled` comes first, so this timer stands still while smoke is off.
        if (sphere->smokeEnabled && RunsOut(sphere->smokeTimer, dt))
            EmitSmoke(sphere, params.modelMatrix, particles);
    }
}

void Vor_FP_FireDataModel::Ext_ModelInteract(Vor_FP_FireDataModel* other, float dt)
{
    if (!other || other->spheres.empty())
        return;
    const PARAMS& theirs = other->params;
    const D3DXVECTOR3 theirCentre = other->ToWorld(theirs.boundingCentre);
    // A cheap test of the two bounding spheres, which spares distant models the refit of the tree.
    if (!SpheresOverlap(ToWorld(params.boundingCentre), params.boundingRadius, theirCentre, theirs.boundingRadius))
        return;

    // The tree stays in world space afterwards, so whoever needs it in the model's frame must fit
    // it again.
    other->tree.Fit(other->spheres, &theirs.modelMatrix);
    // The tree compares squared distances between centres: radii of 0.5 and 1.5 give a reach of 2
    // and a limit of 4.
    const float reach = params.sphereRadius + theirs.sphereRadius;
    for (CHeatSphere& sphere : spheres) {
        const D3DXVECTOR3 centre = ToWorld(sphere.params.position);
        if (!SpheresOverlap(centre, params.sphereRadius, theirCentre, theirs.boundingRadius))
            continue;
        for (const unsigned index : other->tree.Within(centre, reach * reach)) {
            CHeatSphere& touched = other->spheres[index];
            sphere.ExchangeWithNeighbor(&touched.params, dt);
            // Fire spreads only from the sphere that makes the call, so each pair needs both
            // directions.
            touched.ExchangeWithNeighbor(&sphere.params, dt);
        }
    }
}

void Vor_FP_FireDataModel::Ext_AddWater(const D3DXVECTOR3& point, float radius, float amount, float timeFactor)
{
    D3DXMATRIX toModel;
    // Written as a negated test so that NaN is turned away along with zero and negative amounts. A
    // matrix without an inverse also ends the call.
    if (!(amount > 0.0f && timeFactor > 0.0f) || !D3DXMatrixInverse(&toModel, nullptr, &params.modelMatrix))
        return;

    const auto isHit = [radius, drop = TransformPoint(point, toModel)](const CHeatSphere& sphere) {
        return SpheresOverlap(sphere.params.position, sphere.params.radius, drop, radius) != 0;
    };
    // The hits are counted first because the water is divided evenly among them: an amount of 6 on
    // three spheres gives each 2.
    const auto hits = std::ranges::count_if(spheres, isHit);
    if (hits == 0)
        return;
    for (CHeatSphere& sphere : spheres)
        if (isHit(sphere))
            sphere.AddWater(amount / static_cast<float>(hits), timeFactor);
}

void Vor_FP_FireDataModel::Ext_SphereTouchWithTemperature(unsigned i, float temperature, int touchWithFire,
                                                          float factor)
{
    if (i >= spheres.size() || !spheres[i].params.substance)
        return;
    HEATSPHEREPARAMS& s = spheres[i].params;
    const SUBSTANCEPARAMS& substance = *s.substance;
    const float heat = (temperature - s.temperature) * factor;
    // This also skips the ignition test below, so a touch at the sphere's own temperature never
    // lights it.
    if (std::abs(heat) < 0.0001f)
        return;

    // `heat` is negative when the touch is colder, so the same sum cools. A sphere at 20 touched
    // by 100 with factor 0.5 gets a heat of 40, and a heating rate of 0.1 raises it to 24.
    s.temperature += heat * (temperature < s.temperature ? substance.coolingRate : substance.heatingRate);
    const float threshold = touchWithFire ? substance.ignitionTemperature : substance.combustionTemperature;
    // Only a neutral sphere can light, so one that has burned out stays that way.
    if (s.state == HSS_NEUTRAL && s.temperature > threshold && s.CanBurn())
        s.CatchFire();
}

// A null pointer leaves its value as it is. The state is handled first, so `CanBurn` judges the
// soak from before this call.
void Vor_FP_FireDataModel::Ext_SphereSetState(unsigned i, const eHEATSPHERESTATE* state, const float* fuelPercent,
                                              const float* temperature, const float* soakPercent)
{
    if (i >= spheres.size())
        return;
    HEATSPHEREPARAMS& s = spheres[i].params;

    // Asking for the present state does nothing, which keeps a sphere that is dying down from
    // starting its timer again.
    if (state && *state != s.state) {
        if (*state != HSS_ONFIRE)
            s.GoOut(*state);
        else if (s.substance && s.CanBurn())
            s.CatchFire();
    }
    if (fuelPercent && s.substance) {
        // The share and the absolute amount must change together. With 50 percent, a substance
        // fuel of 200 and a volume share of 0.1, the phase is 0.5 and the fuel 10.
        s.fuelPhase = *fuelPercent * 0.01f;
        s.fuel = s.fuelPhase * s.substance->fuel * s.volumeShare;
    }
    if (temperature) {
        s.temperature = *temperature;
        // Heat already collected from neighbours would otherwise shift the new temperature at the
        // next update.
        s.pendingHeat = 0.0f;
    }
    if (soakPercent && s.substance) {
        s.soakPhase = *soakPercent * 0.01f;
        s.soak = s.soakPhase * s.substance->soakCapacity * s.volumeShare;
    }
}

void Vor_FP_FireDataModel::Ext_ModelSetState(const eHEATSPHERESTATE* state, const float* fuelPercent,
                                             const float* temperature, const float* soakPercent)
{
    for (unsigned i = 0; i < spheres.size(); ++i)
        Ext_SphereSetState(i, state, fuelPercent, temperature, soakPercent);
}

void Vor_FP_FireDataModel::Ext_SpherePaintWithSubstance(unsigned i, unsigned substanceId, SUBSTANCEPARAMS* substance)
{
    if (!substance || i >= spheres.size())
        return;
    HEATSPHEREPARAMS& s = spheres[i].params;
    s.substanceId = substanceId;
    s.substance = substance;
    // The share of fuel left survives the change of substance and only the amount is worked out
    // anew: a half-empty sphere stays half empty.
    s.fuel = substance->fuel * s.fuelPhase * s.volumeShare;
}

void Vor_FP_FireDataModel::SphereOnFire(HEATSPHEREPARAMS* sphere, int onFire)
{
    if (!sphere || sphere->owner != this)
        return;
    if (onFire) {
        // Cancels the countdown that an earlier `GoOut` may have left running.
        sphere->stateTimer = 0.0f;
        burningList.Add(*sphere);
    } else {
        burningList.Remove(*sphere);
    }
    // Read back from the list after each change, so the two cannot drift apart.
    params.burningCount = burningList.Count();
}

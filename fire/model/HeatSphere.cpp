/*
 * Steps the temperature, water, air and fuel of a single sphere, and its exchange with one
 * neighbour. `Update` dries the sphere, puts it out if too wet, takes in the heat its neighbours
 * sent, and then lets it breathe, burn or catch fire and trade heat with the room.
 * `ExchangeWithNeighbor` moves water at once but only books heat in `pendingHeat`, so temperatures
 * stand still until the next `Update`. Effects on the room are likewise gathered as deltas.
 */
#include "fire/model/HeatSphere.h"

#include "fire/model/FireDataModel.h"
#include "host/OutOfMemory.h"

#include <algorithm>
#include <vector>

namespace {

using Sphere = HEATSPHEREPARAMS;

constexpr float kLeastHeat = 0.001f; // less than this in one step stays where it is

float Phase(float amount, float capacity)
{
    return capacity == 0.0f ? 0.0f : amount / capacity;
}

void Dry(Sphere& s, float dt)
{
    // Hotter spheres dry faster: at temperature 100, factor 0.01 and dt 0.1 the soak falls by 0.1.
    // `AddWater` and `Seep` change only the soak, so this is also where the phase catches up with
    // them.
    if (s.temperature > 0.0f && s.soak > 0.0f)
        s.soak -= dt * s.temperature * s.substance->evaporatingFactor;

    if (s.soak < 0.0f)
        s.soak = s.soakPhase = 0.0f;
    else if (s.soak > 0.0f)
        s.soakPhase = Phase(s.soak, s.SoakCapacity());
}

void DieDown(Sphere& s, float dt)
{
    if (!(s.stateTimer > 0.0f))
        return;
    // The sphere stays on the burning list while the timer runs, and leaves it in the step in
    // which the timer reaches zero.
    s.stateTimer -= dt;
    if (s.stateTimer <= 0.0f) {
        s.stateTimer = 0.0f;
        if (s.owner)
            s.owner->SphereOnFire(&s, 0);
    }
}

/// Cold spheres choke too, so a room that has run out of air does not light again by itself.
void Breathe(Sphere& s, bool starved, float dt)
{
    const float change = s.substance->suffocationFactor * dt;
    if (starved) {
        if (s.suffocation < 1.0f)
            s.suffocation = std::min(s.suffocation + change, 1.0f);
        // The exact comparison works because `std::min` stops at precisely 1. The sphere becomes
        // neutral, not burned out, so it can light again once it has air.
        if (s.state == HSS_ONFIRE && s.suffocation == 1.0f)
            s.GoOut(HSS_NEUTRAL);
    } else if (s.suffocation > 0.0f) {
        s.suffocation = std::max(s.suffocation - change, 0.0f);
    }
}

void Burn(Sphere& s, ROOMPARAMS& room, float oxygenNeed, float dt)
{
    const float dryness = Sphere::kTooWet - s.soakPhase, breath = 1.0f - s.suffocation;
    // This comes before the oxygen check, so a sphere short of oxygen still heats up but uses
    // neither oxygen nor fuel.
    s.temperature += dt * (s.substance->flameTemperature - s.temperature) * dryness * 2.0f * breath;
    if (!(oxygenNeed < room.oxygen))
        return;

    room.oxygenDelta -= oxygenNeed;
    // With exactly no fuel it burns on, which is how projects make a fire that lasts.
    if (s.fuel > 0.0f) {
        // Fuel may dip below zero here, and the next step then ends the fire. With 0.1 left and
        // 0.3 used it falls to -0.2, and the following call sets it to zero and marks the sphere
        // burned out.
        s.fuel -= breath * dryness * s.substance->fuelUsage * s.volumeShare * dt * 2.0f;
        s.fuelPhase = Phase(s.fuel, s.FuelCapacity());
    } else if (s.fuel < 0.0f) {
        s.fuel = s.fuelPhase = 0.0f;
        s.GoOut(HSS_BURNEDOUT);
    }
}

void TradeHeat(Sphere& s, ROOMPARAMS& room, float dt)
{
    const SUBSTANCEPARAMS& substance = *s.substance;
    const auto warmRoom = [&](float heat) {
        if (room.heatFactor != 0.0f) // or one sphere's infinity would leave the whole room at NaN
            room.heatDelta += heat * s.volumeShare * room.heatFactor;
    };
    const auto giveOff = [&](float heat) {
        s.temperature -= heat;
        warmRoom(heat);
    };
    // A sphere 50 degrees warmer than the room has an excess of 5 at dt 0.1, and loses 1 at a
    // cooling rate of 0.2. A negative excess runs the same path backwards, warming the sphere and
    // cooling the room.
    const float excess = (s.temperature - room.temperature) * dt;
    if (excess > kLeastHeat && s.temperature > substance.minTemperature)
        giveOff(excess * substance.coolingRate);
    else if (excess < -kLeastHeat && s.temperature < substance.maxTemperature)
        giveOff(excess * substance.heatingRate);

    // The flame warms the room on top of that exchange, without taking the heat from the sphere.
    if (s.state == HSS_ONFIRE && room.virtualVolume > 0.0f) {
        const float flame =
            s.soakPhase * 0.5f * (1.0f - s.suffocation) * (substance.flameTemperature - s.temperature) * 2.0f;
        warmRoom(dt * ((s.temperature + flame) - room.temperature));
    }
}

void Seep(Sphere& a, Sphere& b, float dt)
{
    // The flow is bounded by the difference in soak and by the poorer conductor. With soaks 5 and
    // 2, conduction 1 and dt 0.1, 0.1 moves across, giving 4.9 and 2.1. The sum stays the same.
    const float conduction = std::min(a.substance->soakConduction, b.substance->soakConduction);
    const float flow = std::min(std::abs(b.soak - a.soak), conduction);
    if (flow > 0.0f) {
        const float towardsB = b.soak <= a.soak ? flow * dt : -flow * dt;
        a.soak -= towardsB;
        b.soak += towardsB;
    }
}

/// To its neighbours a dry sphere that burns freely is as hot as its flame.
float FeltTemperature(const Sphere& s)
{
    if (s.state != HSS_ONFIRE)
        return s.temperature;
    return s.temperature + (Sphere::kTooWet - s.soakPhase) * 2.0f * (s.substance->flameTemperature - s.temperature) *
                               (1.0f - s.suffocation);
}

/// `difference` is by how much `a` is the warmer one.
void Conduct(Sphere& a, Sphere& b, float difference, float dt)
{
    const SUBSTANCEPARAMS &ofA = *a.substance, &ofB = *b.substance;
    const auto pass = [&](float heat) {
        b.pendingHeat += heat;
        a.pendingHeat -= heat;
    };
    // The thresholds count per unit of distance: a threshold of 10 between two spheres of radius 1
    // asks for more than 20 degrees. The slower of the two rates applies, so 50 degrees at dt 0.1
    // with rates 0.2 and 0.4 pass on 1. Only the limits of `b` are checked here; `Update` clamps
    // each sphere's own temperature.
    const float gap = a.radius + b.radius;
    if (difference < 0.0f && -difference > ofB.coolingThreshold * gap) {
        const float heat = difference * dt * std::min(ofA.heatingRate, ofB.coolingRate);
        if (b.temperature + heat > ofB.minTemperature)
            pass(heat);
    } else if (difference > 0.0f && difference > ofB.heatingThreshold * gap) {
        const float heat = difference * dt * std::min(ofA.coolingRate, ofB.heatingRate);
        if (b.temperature + heat < ofB.maxTemperature)
            pass(heat);
    }
}

template <class T>
std::unique_ptr<T[]> CopyOf(std::span<const T> items)
{
    // The elements may start uninitialised, because the copy fills all of them.
    auto copy = std::make_unique_for_overwrite<T[]>(items.size());
    std::ranges::copy(items, copy.get());
    return copy;
}

} // namespace

void HEATSPHEREPARAMS::CatchFire()
{
    state = HSS_ONFIRE;
    // A sphere without an owner changes its state but is put on no burning list.
    if (owner)
        owner->SphereOnFire(this, 1);
}

void CHeatSphere::Update(float dt, ROOMPARAMS* room, const D3DXMATRIX*, Vor_ParticleManager*)
{
    // Without a room nothing moves on, and pending heat waits for a later call.
    if (!room)
        return;
    Sphere& s = params;
    if (s.substance)
        Dry(s, dt);
    // This must follow `Dry`, which refreshes the phase, and precede `Burn`, where a phase above
    // the limit would make the dryness negative and turn fuel use into a gain.
    if (s.state == HSS_ONFIRE && s.soakPhase > Sphere::kTooWet)
        s.GoOut(HSS_NEUTRAL);
    DieDown(s, dt);
    // Taking the heat and clearing it in one go makes it count once. This happens even without a
    // substance.
    s.temperature += std::exchange(s.pendingHeat, 0.0f);
    if (!s.substance)
        return;

    const SUBSTANCEPARAMS& substance = *s.substance;
    const float oxygenNeed = substance.oxygenUsage * s.volumeShare * dt;
    Breathe(s, room->oxygen <= oxygenNeed, dt);
    if (s.state == HSS_ONFIRE)
        Burn(s, *room, oxygenNeed, dt);
    else if (s.state == HSS_NEUTRAL && s.temperature > substance.combustionTemperature && s.suffocation < 1.0f &&
             s.CanBurn())
        s.CatchFire();

    TradeHeat(s, *room, dt);
    s.temperature = std::max(std::min(s.temperature, substance.maxTemperature), substance.minTemperature);
}

void CHeatSphere::ExchangeWithNeighbor(HEATSPHEREPARAMS* other, float dt)
{
    if (!other || !params.substance || !other->substance)
        return;
    Sphere &a = params, &b = *other;
    Seep(a, b, dt);

    // Only `other` counts with the heat of its flame, and below only `other` can catch fire. The
    // reverse effect needs a call with the roles swapped.
    const float difference = a.temperature - FeltTemperature(b);
    // Returning here also skips the ignition test.
    if (std::abs(difference * dt) < kLeastHeat)
        return;
    Conduct(a, b, difference, dt);
    if (a.state == HSS_ONFIRE && b.state == HSS_NEUTRAL && b.temperature > b.substance->ignitionTemperature &&
        b.CanBurn())
        b.CatchFire();
}

void CHeatSphere::AddWater(float amount, float timeFactor)
{
    if (!params.substance)
        return;
    // The substance limits how fast water is taken up: amount 5, soaking factor 2 and time factor
    // 0.5 add 1, not 2.5. The capacity then caps the total.
    params.soak += std::min(amount * timeFactor, timeFactor * params.substance->soakingFactor);
    params.soak = std::min(params.soak, params.SoakCapacity());
}

bool CHeatSphere::SetNeighbors(std::span<HEATSPHEREPARAMS* const> list)
{
    return TryAllocating([&] {
        if (!list.empty()) {
            // Both arrays are allocated before either is replaced, so running out of memory leaves
            // the old list whole. The keys are kept beside the pointers because they still
            // identify the neighbours after the sphere array has been closed up. An empty list
            // only sets the count to zero.
            auto keys = std::make_unique_for_overwrite<D3DXVECTOR3[]>(list.size());
            std::ranges::transform(list, keys.get(), &Sphere::gridKey);
            params.neighbours = CopyOf(list);
            params.neighbourKeys = std::move(keys);
        }
        params.neighbourCount = static_cast<unsigned>(list.size());
    });
}

bool CHeatSphere::LinkNeighbor(HEATSPHEREPARAMS* other)
{
    const auto known = params.Neighbours();
    // A null or already known neighbour counts as success, so linking twice adds nothing.
    if (!other || std::ranges::find(known, other) != known.end())
        return true;
    std::vector<Sphere*> list;
    return TryAllocating([&] {
               list.assign(known.begin(), known.end());
               list.push_back(other);
           }) &&
           SetNeighbors(list);
}

bool CHeatSphere::AssignVertices(std::span<const int> indices, std::span<const D3DXVECTOR3> positions)
{
    return TryAllocating([&] {
        if (!indices.empty()) {
            // As with the neighbours, both copies exist before the old arrays go. The count comes
            // from `indices` alone, so `positions` must be just as long.
            auto copy = CopyOf(positions);
            params.vertexIndices = CopyOf(indices);
            params.vertexPositions = std::move(copy);
        }
        params.vertexCount = static_cast<unsigned>(indices.size());
    });
}

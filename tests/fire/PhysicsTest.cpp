/*
 * Checks what time steps, touches and exchanges do to heat, water, fuel and fire. StepA updates
 * sphere 0 alone and Step runs the whole model, while single exchanges are called directly, so
 * that each rule is seen by itself. Expected numbers follow from the substance, the volume share
 * of 2 and the step length. Effects on the room gather in the fixture's air, and heat between
 * spheres waits in pendingHeat for a later update. The last tests hold the burning list and the
 * exchange of two models against plain versions of the same work.
 */
#include "tests/fire/FireTest.h"

using namespace testing;

namespace {

class PhysicsTest : public FireTest {
protected:
    void Step(float dt) { model.Ext_ModelUpdate(dt, &air, nullptr); }

    /// Leaves out the exchange with the neighbours.
    void StepA(float dt) { model.AtSphere(0)->Update(dt, &air, nullptr, nullptr); }

    // The references below are bound after AddRow's second creation, whose spheres are the ones
    // that stay.
    Model& model = AddRow(3);
    HEATSPHEREPARAMS &a = *model.AtSphereParams(0), &b = *model.AtSphereParams(1), &c = *model.AtSphereParams(2);
};

TEST_F(PhysicsTest, ADampHalfChokedSphereBurnsSlowerAndWarmsItsRoom)
{
    stuff.flameTemperature = 1000;
    stuff.fuel = 10;
    stuff.fuelUsage = 3;
    stuff.oxygenUsage = 4;
    stuff.suffocationFactor = 0.2f;
    stuff.soakCapacity = 20;
    stuff.evaporatingFactor = 0.02f;
    stuff.coolingRate = 0.1f;
    air = {.oxygen = 100, .temperature = 20, .virtualVolume = 5, .heatFactor = 0.5f};
    // The 50 % of fuel and 30 % of water refer to capacities that include the volume share: 10 of
    // 20 and 12 of 40.
    Run("sphere :: set state", {&model, 0, 1, 50, 200, 30});
    a.suffocation = 0.6f;
    a.pendingHeat = 40;
    // At full strength 3 * 2 * 0.5 = 3 units of fuel would burn; a soak phase of 0.25 halves that
    // and a suffocation of 0.5 halves it again, which leaves 0.75. As there is oxygen enough, the
    // suffocation has first fallen by 0.2 * 0.5 = 0.1. The pending 40 join the 200 degrees before
    // the flame heats the sphere.
    StepA(0.5f);

    // 2 of 12 units of water evaporate. The flame adds 0.5 * 760 * 0.5 * 0.5 = 95 to 240, and the room takes 15.75.
    EXPECT_THAT((std::vector{a.soak, a.soakPhase, a.suffocation, a.temperature, a.pendingHeat, a.fuel, a.fuelPhase}),
                AreAbout({10, 0.25f, 0.5f, 319.25f, 0, 9.25f, 0.4625f}));
    // The full usage, 4 * 2 * 0.5: neither the damp nor the suffocation reduces it.
    EXPECT_EQ(air.oxygenDelta, -4);
    // Besides the 15.75, the sum uses the temperature after the step: the sphere is 299.25 above
    // the room, and its flame 680.75 above the sphere, times 0.125.
    EXPECT_NEAR(air.heatDelta, 15.75f + 0.5f * (299.25f + 85.09375f), 1e-3);
}

TEST_F(PhysicsTest, TheRoomWarmsAColdSphereWithinTheLimitsOfItsSubstance)
{
    stuff.heatingRate = 0.5f;
    // So large that heating at this rate by mistake would not go unnoticed.
    stuff.coolingRate = 99;
    stuff.minTemperature = -5;
    stuff.maxTemperature = 30;
    air.temperature = 100;
    a.temperature = -100;
    b.temperature = 20;
    model.AtSphere(1)->Update(0.1f, &air, nullptr, nullptr);
    // 0.5 * 80 * 0.1 = 4 degrees are gained. The full second that follows would add 38, but the
    // maximum of 30 cuts it short.
    EXPECT_FLOAT_EQ(b.temperature, 24);
    model.AtSphere(1)->Update(1, &air, nullptr, nullptr);
    EXPECT_EQ(b.temperature, 30);
    StepA(0.1f);
    // Warming takes it from -100 to -90 only, so the minimum lifts it to -5.
    EXPECT_EQ(a.temperature, -5);
    // An infinite temperature must not reach the room's sum, which no later addition could make
    // finite again.
    a.temperature = INFINITY;
    StepA(0.1f);
    EXPECT_EQ(air.heatDelta, 0);
}

TEST_F(PhysicsTest, EveryWayOfGoingOutTakesTheSphereOffTheListASecondLater)
{
    stuff.soakCapacity = stuff.fuel = stuff.fuelUsage = stuff.oxygenUsage = 1;
    stuff.suffocationFactor = 2;
    // Holds how many steps the fire lasts after its cause, and how many more the sphere stays
    // listed. The timer of one second takes four steps of 0.25.
    struct Case {
        const char* name;
        std::function<void()> cause;
        int stepsToGoOut;
        eHEATSPHERESTATE remains;
        int stepsOnTheList;
    };
    // In a step the fire uses 0.5 of fuel, and want of oxygen adds 0.5 of suffocation, which puts
    // it out at 1. Water of 1.2 in a capacity of 2 is past half at once. The fuel of 0.7 is
    // overdrawn in the second step and ends the fire in the third.
    const Case cases[] = {
        {"water", [&] { a.soak = 1.2f; }, 1, HSS_NEUTRAL, 3}, // its second starts within that step
        {"no oxygen", [&] { air.oxygen = 0.5f; }, 2, HSS_NEUTRAL, 4},
        {"no fuel", [&] { a.fuel = 0.7f; }, 3, HSS_BURNEDOUT, 4},
        {"being told", [&] { SetState(model, 0, HSS_BURNEDOUT); }, 0, HSS_BURNEDOUT, 4},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        air.oxygen = 100;
        a.suffocation = a.soak = a.soakPhase = 0;
        a.fuel = 100;
        SetState(model, 0, HSS_ONFIRE);
        // Comes after the sphere is lit, since one of the causes is itself a change of state.
        test.cause();
        for (int step = 0; step < test.stepsToGoOut; ++step) {
            EXPECT_EQ(a.state, HSS_ONFIRE);
            StepA(0.25f); // which brings the timer to exactly 0
        }
        EXPECT_EQ(a.state, test.remains);
        EXPECT_GE(a.fuel, 0);
        for (int step = 0; step < test.stepsOnTheList; ++step) {
            EXPECT_THAT(Burning(model), ElementsAre(0));
            StepA(0.25f);
        }
        EXPECT_THAT(Burning(model), IsEmpty());
    }
}

TEST_F(PhysicsTest, CatchingFireCancelsAPendingTimerAndExactlyNoFuelBurnsOn)
{
    stuff.fuelUsage = 1;
    SetState(model, 2, HSS_BURNEDOUT); // never listed
    SetState(model, 1, HSS_ONFIRE);
    SetState(model, 1, HSS_NEUTRAL); // still listed
    // Sphere 1 keeps its place at the head of the list; 2 and 0 are appended.
    for (const unsigned index : {2, 1, 0})
        SetState(model, index, HSS_ONFIRE);
    // Five seconds outlast the timer, so sphere 1 stays listed only if catching fire again has
    // stopped it.
    Step(5);
    EXPECT_THAT(Burning(model), ElementsAre(1, 2, 0));
    EXPECT_THAT(Each(model, &HEATSPHEREPARAMS::state), testing::Each(HSS_ONFIRE));
}

TEST_F(PhysicsTest, ACapacityOfZeroGivesAPhaseOfZero)
{
    SetState(model, 0, HSS_ONFIRE);
    // Dividing these by a capacity of 0 would give infinity.
    a.soak = a.fuel = 1;
    StepA(0.1f);
    EXPECT_EQ(a.soakPhase, 0);
    EXPECT_EQ(a.fuelPhase, 0);
}

TEST_F(PhysicsTest, WhatLightsASphereAndWhatKeepsItFromLighting)
{
    stuff.ignitionTemperature = 100;
    stuff.combustionTemperature = 300;
    stuff.flameTemperature = 1000;
    stuff.heatingRate = 0.5f;
    using Attempt = std::function<void()>;
    // No time passes, so the temperature stays put and just the check for lighting matters.
    const Attempt byItself = [&] { StepA(0); };
    const Attempt byNeighbour = [&] { model.AtSphere(1)->ExchangeWithNeighbor(&a, 0.1f); };
    // The fourth input tells a flame from mere heat: 1 lights at the ignition temperature, while
    // 0.9 is not enough for a flame and needs the combustion temperature. The gain is 4 * 0.5 *
    // 0.25 = 0.5.
    const Attempt byFlame = [&] { Run("sphere :: touch with temperature", {&model, 0, a.temperature + 4, 1, 0.25f}); };
    const Attempt byHeat = [&] {
        Run("sphere :: touch with temperature", {&model, 0, a.temperature + 4, 0.9f, 0.25f});
    };
    // As a project sets it, where only a value above 0 is flammable.
    const auto setFlammable = [&](float flag) {
        Run("substance :: set parameters", {0, NoLink{}, NoLink{}, NoLink{}, NoLink{}, NoLink{}, flag});
    };
    // Puts the sphere out first, so that true means that this attempt lit it.
    const auto lights = [&](const Attempt& attempt, float temperature, float soakPhase = 0, float suffocation = 0) {
        SetState(model, 0, HSS_NEUTRAL);
        a.temperature = temperature;
        a.soakPhase = soakPhase;
        a.suffocation = suffocation;
        attempt();
        return a.state == HSS_ONFIRE;
    };
    // A neighbour that does not burn lights nothing, though 200 is above the ignition temperature.
    EXPECT_FALSE(lights(byNeighbour, 200));
    SetState(model, 1, HSS_ONFIRE);

    // A touch adds half a degree first.
    for (const auto& [attempt, threshold] :
         {std::pair(byItself, 300.0f), {byNeighbour, 100.0f}, {byFlame, 99.5f}, {byHeat, 299.5f}}) {
        SCOPED_TRACE(threshold);
        // Reaching the threshold is not enough; it has to be passed.
        EXPECT_FALSE(lights(attempt, threshold));
        // A soak phase of 0.49 still lets the sphere light, and 0.5 prevents it.
        EXPECT_TRUE(lights(attempt, threshold + 0.25f, 0.49f));
        EXPECT_FALSE(lights(attempt, 500, 0.5f));
        // Full suffocation stops just the sphere that would light by itself; a neighbour or a
        // touch lights it regardless.
        EXPECT_EQ(lights(attempt, 500, 0, 1), threshold != 300);
        setFlammable(0);
        EXPECT_FALSE(lights(attempt, 500));
        setFlammable(1);
    }
    // Sphere 0 is neutral by now, but no time has passed in which its timer could take it off.
    EXPECT_THAT(Burning(model), ElementsAre(1, 0));
}

TEST_F(PhysicsTest, HeatCrossesAtTheSlowerRateOnceItPassesTheNeighboursThreshold)
{
    SUBSTANCEPARAMS& other = *manager.AtSubstance(1);
    other = {.minTemperature = 10,
             .maxTemperature = 230,
             .flammable = 1,
             .heatingRate = 0.3f,
             .coolingRate = 0.1f,
             .heatingThreshold = 10,
             .coolingThreshold = 20,
             .flameTemperature = 900};
    other.ignitionTemperature = 1e6f;
    stuff.heatingRate = 0.4f;
    stuff.coolingRate = 0.2f;
    model.Ext_SpherePaintWithSubstance(1, 1, &other);
    b.radius = 2;

    const auto passed = [&](float ofA, float ofB) {
        a.temperature = ofA;
        b.temperature = ofB;
        a.pendingHeat = b.pendingHeat = 0;
        model.AtSphere(0)->ExchangeWithNeighbor(&b, 0.5f);
        EXPECT_EQ(a.pendingHeat, -b.pendingHeat);
        return b.pendingHeat;
    };
    // Differences of 30 and 60 pass nothing: they equal the thresholds of 10 and 20 times the
    // radii's sum of 3. Beyond that the whole difference counts, at the smaller rate: 40 * 0.2 *
    // 0.5 = 4 into b, and 80 * 0.1 * 0.5 = 4 out of it.
    EXPECT_THAT((std::vector{passed(130, 100), passed(140, 100), passed(40, 100), passed(20, 100)}),
                AreAbout({0, 4, 0, -4}));
    // Another 140 would take b to 240, past its 230, and the next case would take it to 5, below
    // its 10. Such an exchange is dropped, not cut to fit.
    EXPECT_EQ(passed(1500, 100), 0); // it would end up too hot
    EXPECT_EQ(passed(-1800, 100), 0);

    // Its flame counts for a quarter: half for the damp, and half for the lack of air.
    SetState(model, 1, HSS_ONFIRE);
    b.soakPhase = 0.25f;
    b.suffocation = 0.5f;
    // A quarter of the way from 100 to 900 makes b act as if at 300, so 200 * 0.1 * 0.5 = 10 flow
    // to a.
    EXPECT_FLOAT_EQ(passed(100, 100), -10);
}

TEST_F(PhysicsTest, HeatTooSmallToCountInAStepGoesNowhere)
{
    // With rates and times of 1 the whole difference moves at once, so the outcome is either 0 or
    // the difference itself.
    stuff.heatingRate = stuff.coolingRate = 1;
    // Leaves room below 0 for the negative differences.
    stuff.minTemperature = -1;
    // Each tells how much heat moves when sphere 0 is that much warmer than its room, its neighbour or a touch.
    const std::function<float(float)> room = [&](float warmer) {
        a.temperature = warmer;
        StepA(1);
        return warmer - a.temperature;
    };
    const std::function<float(float)> neighbour = [&](float warmer) {
        a.temperature = warmer;
        b.temperature = b.pendingHeat = 0;
        model.AtSphere(0)->ExchangeWithNeighbor(&b, 1);
        return b.pendingHeat;
    };
    const std::function<float(float)> touch = [&](float warmer) {
        a.temperature = warmer;
        Run("sphere :: touch with temperature", {&model, 0, 0, 0, 1});
        return warmer - a.temperature;
    };
    for (const auto& [exchange, least] : {std::pair(room, 0.001f), {neighbour, 0.001f}, {touch, 0.0001f}}) {
        SCOPED_TRACE(least);
        for (const float warmer : {0.9f * least, -0.9f * least})
            EXPECT_EQ(exchange(warmer), 0) << warmer;
        for (const float warmer : {1.1f * least, -1.1f * least})
            EXPECT_FLOAT_EQ(exchange(warmer), warmer);
    }
}

TEST_F(PhysicsTest, AStepMovesWaterAtOnceAndHeatAStepLaterAndAllocatesNothing)
{
    stuff.soakCapacity = 100;
    stuff.soakConduction = 2;
    stuff.heatingRate = stuff.coolingRate = 0.1f;
    air.temperature = a.temperature = 100;
    b.temperature = c.temperature = 100;
    c.soak = 10;
    Step(0.25f);
    // The first and the last of these exchanges move 2 * 0.25 = 0.5 each. The one between moves
    // just 0.125, as b holds no more than 0.5 by then.
    EXPECT_THAT(Each(model, &HEATSPHEREPARAMS::soak), AreAbout({0.125f, 0.875f, 9})); // b-c, b-a, c-b

    air.temperature = a.temperature = b.temperature = 0;
    Step(0.25f);
    // The room takes 100 * 0.1 * 0.25 = 2.5 from c at once. The link to b is then crossed from
    // both sides, with 97.5 * 0.025 each time, and that heat is still pending.
    EXPECT_THAT(Each(model, &HEATSPHEREPARAMS::temperature), AreAbout({0, 0, 97.5f}));
    EXPECT_THAT(Each(model, &HEATSPHEREPARAMS::pendingHeat), AreAbout({0, 4.875f, -4.875f}));
    EXPECT_FLOAT_EQ(model.AtParams()->averageTemperature, 32.5f);

    // Both rows start at the origin, so they overlap and have something to exchange. Creating them
    // may allocate, and so stays outside the count.
    Model& other = AddRow(20);
    Run("visual :: flames :: create", {&model, 10});
    model.AtVisualFlamesParams()->particlesPerUpdate = 3;
    // Lights one sphere and puts out another in each round, so that the burning list keeps
    // changing while flames, interaction and water run.
    const auto burnAndGoOut = [&] {
        for (unsigned round = 0; round < 20; ++round) {
            SetState(model, round % 3, HSS_ONFIRE);
            SetState(model, (round + 1) % 3, HSS_NEUTRAL);
            Step(1);
            model.Ext_ModelInteract(&other, 1);
            model.Ext_AddWater(kZeroVector, 1, 1, 1);
        }
    };
    EXPECT_EQ(heap::CountAllocations(burnAndGoOut), 0u);
}

TEST_F(PhysicsTest, WaterSeepsBetweenTwoSubstancesAtTheSmallerConductionOfTheTwo)
{
    SUBSTANCEPARAMS& other = *manager.AtSubstance(1);
    // Only the middle sphere gets the other substance, so each link joins two different ones.
    model.Ext_SpherePaintWithSubstance(1, 1, &other);
    struct Case {
        float conductionOfB, conductionOfTheEnds, soakOfB, soakOfTheEnds;
        std::vector<float> soaks;
    };
    // b's two links are each crossed twice in a step, by 0.5 / s x 0.25 s = 0.125 each time.
    const Case cases[] = {
        {0.5f, 2, 10, 0, {0.25f, 9.5f, 0.25f}},
        {2, 0.5f, 10, 0, {0.25f, 9.5f, 0.25f}},
        {2, 0.5f, 0, 10, {9.75f, 0.5f, 9.75f}},
    };
    for (const Case& test : cases) {
        other.soakConduction = test.conductionOfB;
        stuff.soakConduction = test.conductionOfTheEnds;
        a.soak = c.soak = test.soakOfTheEnds;
        b.soak = test.soakOfB;
        // Four crossings of 0.125 change b by 0.5 and each end by 0.25. Swapping the conductions
        // changes nothing, and the third case lets the water run inwards.
        Step(0.25f);
        EXPECT_THAT(Each(model, &HEATSPHEREPARAMS::soak), AreAbout(test.soaks)) << "case " << &test - cases;
    }
}

TEST_F(PhysicsTest, TheSpheresThatADropTouchesShareItAndTakeNoMoreThanTheyCan)
{
    // A sphere holds at most 2.5 * 2 = 5 and takes in at most 4 per second.
    stuff.soakCapacity = 2.5f;
    stuff.soakingFactor = 4;
    model.Ext_ModelSetMatrix(At({0, 50, 0}), 0);
    const auto hit = [&](WATERHIT drop) {
        model.CE_ExecuteTrigger(0, &drop);
        return Each(model, &HEATSPHEREPARAMS::soak);
    };
    // All three centres are within 1.1 + 1 of the drop, so each sphere gets 6 / 3 * 0.5 = 1.
    EXPECT_THAT(hit({{2, 50, 0}, 1.1f, 6, 0.5f}), AreAbout({1, 1, 1}));
    // The outer spheres now merely touch the drop, at exactly 2. The middle one would get 50, but
    // its rate allows 4 * 0.5 = 2.
    EXPECT_THAT(hit({{2, 50, 0}, 1, 100, 0.5f}), AreAbout({1, 3, 1}));
    // Two spheres get 3 each; the middle one would reach 6 and stops at 5.
    EXPECT_THAT(hit({{3, 50, 0}, 1, 6, 1}), AreAbout({1, 5, 4}));
    // A negative amount, or a negative time as in the next check, changes nothing.
    EXPECT_THAT(hit({{2, 50, 0}, 9, -6, 1}), AreAbout({1, 5, 4}));
    EXPECT_THAT(hit({{2, 50, 0}, 9, 6, -1}), AreAbout({1, 5, 4}));
}

TEST_F(PhysicsTest, TheBurningListKeepsItsOrderWhateverComesAndGoes)
{
    Model& row = AddRow(12);
    std::vector<unsigned> expected;
    std::srand(5);
    for (int move = 0; move < 2000; ++move) {
        const unsigned index = std::rand() % 12;
        const int onFire = std::rand() % 3 > 0;
        // Called directly with 0, this takes a sphere off at once, without the second that
        // SetState leaves it. Random moves also repeat a request, which must then change nothing.
        row.SphereOnFire(row.AtSphereParams(index), onFire);
        if (!onFire)
            std::erase(expected, index);
        else if (std::ranges::count(expected, index) == 0)
            expected.push_back(index);
        ASSERT_EQ(row.AtParams()->burningCount, expected.size());
        // The count is checked after each move, the order in every 200th.
        if (move % 200 == 0) {
            ASSERT_EQ(Burning(row), expected);
        }
    }
}

TEST_F(PhysicsTest, TwoModelsInteractExactlyAsIfEveryPairWereTried)
{
    stuff.ignitionTemperature = 500;
    stuff.soakConduction = stuff.heatingRate = stuff.coolingRate = 0.5f;
    D3DXMATRIX turn, stretch;
    D3DXMatrixRotationYawPitchRoll(&turn, 0.5f, 0.3f, 0.2f);
    D3DXMatrixScaling(&stretch, 0.5f, 1.2f, 0.8f);

    const auto makePair = [&] {
        std::array pair = {&AddBox({10, 8, 6}), &AddBox({12, 6, 10})};
        // D3DX matrices apply from left to right: stretch, then turn, then shift.
        pair[1]->Ext_ModelSetMatrix(stretch * turn * At({3, 1, 0}), 0);
        // Takes sphere 100 off its place in the lattice. Sphere 7 gets a NaN position, which fails
        // each distance comparison, so it meets nothing.
        Run("changes :: move sphere", {pair[1], 100, V(-9, -3, -8)});
        Run("changes :: move sphere", {pair[1], 7, V(NAN, 0, 0)});
        // The same seed on each call gives both pairs the same contents.
        std::srand(3);
        for (Model* each : pair) {
            for (unsigned i = 0; i < each->GetSpheres(); ++i) {
                each->AtSphereParams(i)->temperature = static_cast<float>(std::rand() % 1000);
                each->AtSphereParams(i)->soak = static_cast<float>(std::rand() % 100) / 100;
                SetState(*each, i, std::rand() % 4 ? HSS_NEUTRAL : HSS_ONFIRE);
            }
        }
        return pair;
    };
    const auto fast = makePair(), plain = makePair();
    const unsigned burningBefore = fast[1]->AtParams()->burningCount;
    fast[0]->Ext_ModelInteract(fast[1], 0.1f);

    const Model::PARAMS& second = *plain[1]->AtParams();
    for (CHeatSphere& i : plain[0]->Spheres()) {
        // Leaves out spheres that do not reach the second model's bounding sphere. A moved sphere
        // may lie outside those bounds, so the plain way has to skip the same ones to agree.
        if (Length(i.params.position - plain[1]->ToWorld(second.boundingCentre)) >= 1 + second.boundingRadius)
            continue;
        for (CHeatSphere& j : plain[1]->Spheres()) {
            // Centres closer than 1 + 1 overlap; the stretch moves the centres but leaves the
            // radii at 1.
            if (SquaredDistance(i.params.position, plain[1]->ToWorld(j.params.position)) < 4) {
                // Each direction is a call of its own, and the order counts: the results are
                // compared exactly, and float sums depend on it.
                i.ExchangeWithNeighbor(&j.params, 0.1f);
                j.ExchangeWithNeighbor(&i.params, 0.1f);
            }
        }
    }
    // Shows that fire really spread, so that the comparisons do not agree merely because nothing
    // happened.
    EXPECT_GT(second.burningCount, burningBefore + 5);
    for (const int k : {0, 1}) {
        EXPECT_EQ(Each(*fast[k], &HEATSPHEREPARAMS::soak), Each(*plain[k], &HEATSPHEREPARAMS::soak));
        EXPECT_EQ(Each(*fast[k], &HEATSPHEREPARAMS::pendingHeat), Each(*plain[k], &HEATSPHEREPARAMS::pendingHeat));
        EXPECT_EQ(Burning(*fast[k]), Burning(*plain[k]));
    }
}

} // namespace

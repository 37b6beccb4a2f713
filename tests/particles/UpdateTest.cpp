/*
 * Drives the manager's normal particles one update at a time and compares the resulting slots with
 * values worked out by hand. Tests spawn particles, register floors or fires for them to hit,
 * update a type with a chosen time step, and then look at the living particles or the raw slots.
 * Where chance plays a part, a Draws object is made just before the update concerned, so that its
 * indices match the numbers that the update takes.
 */
#include "tests/heap/GuardedHeap.h"
#include "tests/particles/ParticleTest.h"

using namespace testing;

namespace {

class UpdateTest : public ParticleTest {
protected:
    // One sample makes the envelope constant, so the expected size or alpha does not depend on the
    // particle's age.
    static void SetConstant(EnvelopeSampler& envelope, float value)
    {
        envelope.Create(0, 1, 1);
        envelope.SetSample(0, value);
    }

    /// Comes down on height 0 within a step of 0.1 s, at x = 1.
    static ADDPARTICLE_INPUT Water(float lifeAfterSplash = 2)
    {
        // In 0.1 s it falls from 0.5 to -0.5, so it meets height 0 halfway through the step, when
        // x has gone from 0.8 to 0.8 + 4 * 0.05 = 1.
        return {.type = PT_WATER,
                .position = {0.8f, 0.5f, 0},
                .velocity = {4, -10, 0},
                .size = 3,
                .typeParam0 = 3,
                .typeParam2 = lifeAfterSplash,
                .opacity = 1,
                .waterUnits = 7};
    }
};

TEST_F(UpdateTest, EachTypeFeelsTheForceAndItsFrictionInItsOwnWay)
{
    // From (8, 8, 8), for half a second, with a friction of 1 and a force of (4, -10, 12).
    const std::pair<ePARTICLETYPE, V> cases[] = {{PT_FIRE, {9, 9, 11}},  {PT_WATER, {9, -2, 11}},
                                                 {PT_SMOKE, {9, 5, 11}}, {PT_SPLASH, {5, -6, 7}},
                                                 {PT_RAIN, {9, -2, 11}}, {PT_FOAM, {9, 3, 11}}};
    // The ratios turn the force into (2, -20, 6), which adds (1, -10, 3) in half a second: water
    // goes from (8, 8, 8) to (9, -2, 11). The splash also loses 8 * 1 * 0.5 = 4 to friction on
    // each axis and ends at (5, -6, 7).
    for (const auto& [type, velocity] : cases) {
        Data(type).globalForceRatioXZ = 0.5f;
        Data(type).globalForceRatioY = 2;
        Spawn({.type = type,
               .position = {1, 0, 0},
               .velocity = {8, 8, 8},
               .size = 1,
               .lifeTime = 2,
               .rotation = 1,
               .rotationSpeed = 4,
               .typeParam2 = 1});
        Update(type, 0.5f, {4, -10, 12});
        const NORMALPARTICLE& p = Slot(type);
        EXPECT_EQ(p.velocity, velocity) << type;
        // The new velocity moves the particle, not the one it had before the step.
        EXPECT_EQ(p.position, V(1, 0, 0) + velocity / 2) << type;
        EXPECT_EQ(p.previousPosition, p.position);
        // Age is a share of the lifetime, 0.5 / 2 = 0.25, and stays 0 for types that live until
        // they hit something. Time alive is in seconds for every type here, and the rotation is 1
        // + 4 * 0.5 = 3.
        EXPECT_THAT((std::array{p.age, p.timeAlive, p.rotation}),
                    ElementsAre(LivesUntilHit(type) ? 0 : 0.25f, 0.5f, 3));
    }

    // Sinking smoke gets the lift of 2 * 0.5 = 1 but no friction, so -8 becomes -7. Rising at 8 it
    // lost 4 as well, which gave the 5 above. The ratio of 2 is still set from the loop, and slot
    // 0 still holds the loop's smoke.
    Spawn({.type = PT_SMOKE, .velocity = {0, -8, 0}, .size = 1, .lifeTime = 2, .typeParam2 = 1});
    Update(PT_SMOKE, 0.5f);
    EXPECT_EQ(Slot(PT_SMOKE, 1).velocity.y, -7);
}

TEST_F(UpdateTest, EachTypeHasItsOwnLook)
{
    // At a quarter of their life, from size 8 and opacity 0.5; the size envelope gives 3 and the alpha envelope 0.2.
    const struct {
        ePARTICLETYPE type;
        float param0, param1, size, alpha;
        V colour{1, 1, 0};
    } cases[] = {{PT_FIRE, 0, 0.6f, 24, 0.1f, {0.75f, 0.9f, 0}},
                 {PT_WATER, 10, 0.25f, 8.5f, 0.375f},
                 {PT_WATER, 10, 7, 10, 0.375f},
                 {PT_WATER, 5, 1, 8, 0.375f},
                 {PT_SMOKE, 0, 4, 5, 0.1f},
                 {PT_SPLASH, 1, 0, 2, 0.375f},
                 {PT_SPLASH, 0, -1, 24, 0.1f},
                 {PT_RAIN, 0, 0, 8, 0.5f},
                 {PT_FOAM, 0, 0, 8, 0.375f}};
    // At a quarter of its life fire has size 8 * 3 = 24, opacity 0.5 * 0.2 = 0.1, and a colour a
    // quarter of the way to its type parameters: green goes from 1 towards 0.6 and reaches 0.9.
    // Where opacity fades with age instead, it is 0.5 * 0.75 = 0.375. Water grows no further than
    // its first parameter, and a limit of 5, below its size, leaves it at 8.
    for (const auto& c : cases) {
        manager.EPM_NormalParticles::Init();
        SetConstant(*Data(c.type).EnvBehaviorSize, 3);
        SetConstant(*Data(c.type).EnvBehaviorAlpha, 0.2f);
        // Water and splash have several rows, so the particle of an earlier row has to go before
        // `at(0)` can mean this one.
        manager.Ext_ParticlesKill(c.type);
        Spawn({.type = c.type,
               .size = 8,
               .lifeTime = 4,
               .colour = {1, 1, 0},
               .typeParam0 = c.param0,
               .typeParam1 = c.param1,
               .opacity = 0.5f});
        Update(c.type, 1);
        const NORMALPARTICLE p = Living(c.type).at(0);
        EXPECT_FLOAT_EQ(p.currentSize, c.size) << c.type;
        EXPECT_FLOAT_EQ(p.currentAlpha, c.alpha) << c.type;
        EXPECT_THAT(p.currentColour, IsNear(c.colour.x, c.colour.y, c.colour.z)) << c.type;
    }

    // The fire of the first row is still alive, with 1 of its 4 seconds gone. At half its life the
    // colour would be (0.5, 0.8, 0), but an opacity of 0.5 * 0.1 = 0.05 leaves the old one in
    // place.
    SetConstant(*Data(PT_FIRE).EnvBehaviorAlpha, 0.1f); // too faint to be worth a new colour
    Update(PT_FIRE, 1);
    EXPECT_THAT(Living(PT_FIRE).at(0).currentColour, IsNear(0.75, 0.9, 0));
}

TEST_F(UpdateTest, ParticlesDieOfAgeOfTimeOrBelowTheKillPlane)
{
    Spawn({.type = PT_FIRE, .size = 1, .lifeTime = 2});
    Spawn({.type = PT_RAIN, .lifeTime = 0.1f});
    Spawn({.type = PT_RAIN, .velocity = {0, -1, 0}});
    // The standing drop outlives its `lifeTime` of 0.1, which does not limit rain, and is still
    // there at 3 s; it goes at 4 s. The falling drop survives at -1, exactly on the plane, and
    // goes at -2. Both limits therefore have to be passed, not just reached.
    Data(PT_RAIN).lifeTimeMax = 3;
    Data(PT_RAIN).killPlaneLevel = -1;
    std::vector<unsigned> fire, rain;
    for (int step = 0; step < 4; ++step) {
        Update(PT_FIRE, 1);
        Update(PT_RAIN, 1);
        fire.push_back(Data(PT_FIRE).buffer.alive);
        rain.push_back(Data(PT_RAIN).buffer.alive);
    }
    // Fire dies on reaching its full age: 2 steps of 1 s make up a lifetime of 2.
    EXPECT_THAT(fire, ElementsAre(1, 0, 0, 0));
    EXPECT_THAT(rain, ElementsAre(2, 1, 1, 0));
    EXPECT_THAT(Living(PT_RAIN), IsEmpty());
    // The highest count seen remains after the particles have died.
    EXPECT_EQ(Data(PT_RAIN).buffer.maxDetected, 2u);

    // Left as they are, the time and the depth at which a particle dies lie ten million seconds and units away.
    Spawn({.type = PT_FOAM, .position = {0, -9e6f, 0}, .size = 1, .lifeTime = 1e30f});
    // The huge lifetime rules out death by age. This particle is too deep and goes in the first
    // update; the other is above the limit and lasts for 9e6 s, then goes when 2e6 more take it
    // past 1e7.
    Spawn({.type = PT_FOAM, .position = {0, -1.1e7f, 0}, .size = 1, .lifeTime = 1e30f});
    Update(PT_FOAM, 9e6f);
    EXPECT_EQ(Data(PT_FOAM).buffer.alive, 1u);
    Update(PT_FOAM, 2e6f);
    EXPECT_EQ(Data(PT_FOAM).buffer.alive, 0u);
}

TEST_F(UpdateTest, APointForcePushesTheChosenTypesWithinItsRadius)
{
    for (const ePARTICLETYPE type : {PT_FIRE, PT_SMOKE})
        Fill(type, 5);
    // The flags are indexed by type, and the one that is set belongs to smoke.
    const bool flags[6] = {false, false, true};
    manager.Ext_ParticlesApplyPointForce(0.5f, {1, 0, 0}, 3, 10, flags);
    std::vector<float> pushes;
    for (const NORMALPARTICLE& p : Living(PT_SMOKE))
        pushes.push_back(p.velocity.x);
    // The push points away from x = 1 and weakens with distance: 10 at one unit, 5 at two and
    // nothing at the radius of 3. A particle right at the centre has no direction to go in and
    // stays at rest.
    EXPECT_THAT(pushes, ElementsAre(-10, 0, 10, 5, 0));
    EXPECT_EQ(Slot(PT_FIRE).velocity.x, 0);
}

TEST_F(UpdateTest, WaterShattersIntoASplash)
{
    manager.ColObjectRegister(PT_WATER, &Floor());
    for (const float life : {2.0f, -2.0f}) {
        Spawn(Water(life));
        const Draws draws;
        Update(PT_WATER, 0.1f);
        // The update's first number. A loss of 0.5 would give the splash a velocity of (2, 5.5,
        // 0): x keeps what is not lost, while the lost share of the fall turns upwards on top of
        // 0.5.
        const float loss = draws(0, 0, 0.95f);
        EXPECT_THAT(Living(PT_WATER), IsEmpty());
        // The newest splash, since the one from the first round is still alive in the second.
        const NORMALPARTICLE splash = Living(PT_SPLASH).back();
        EXPECT_THAT(splash.velocity, IsNear(4 - 4 * loss, 0.5f + 10 * loss, 0));
        // The range runs backwards, so a low number gives the long life of 2 s and a high one the
        // short life of 1 s.
        EXPECT_FLOAT_EQ(1 / splash.inverseLife, draws(1, 2, 1));
        EXPECT_THAT((std::array{splash.size, splash.typeParam0, splash.typeParam1, splash.typeParam2, splash.age}),
                    ElementsAre(3, -1, 3, 2, life > 0 ? 0 : 0.05f));
    }

    // With collisions off for the whole update, the drop falls through the floor. It stays alive
    // below it and takes no part in the splash counted next.
    Spawn(Water());
    manager.ParticlesUpdate(PT_WATER, 0.1f, kZeroVector, /*collide=*/0);
    EXPECT_LT(Living(PT_WATER).at(0).velocity.y, 0);

    // With a life of 0 the splash is still created, as the third one, but does not survive its own
    // first update.
    Spawn(Water(0));
    Update(PT_WATER, 0.1f);
    ASSERT_EQ(Living(PT_SPLASH).size(), 3u);
    Update(PT_SPLASH, 0.01f);
    EXPECT_EQ(Living(PT_SPLASH).size(), 2u);
}

TEST_F(UpdateTest, WaterAndSmokeLookAheadByTheirSize)
{
    // Size 2 and a step of 1 unit: water reaches 2.6 units, smoke 8.
    const std::pair<ePARTICLETYPE, float> cases[] = {{PT_WATER, 2.6f}, {PT_SMOKE, 8}};
    for (const auto& [type, reach] : cases) {
        manager.ColObjectRegister(type, &Floor());
        ADDPARTICLE_INPUT falling{
            .type = type, .velocity = {0, -10, 0}, .size = 2, .lifeTime = 9, .typeParam0 = 2, .typeParam1 = 2};
        // The first drop starts just out of reach and keeps falling; the second starts just within
        // reach and is turned back. A third one is spawned at the second's height, which `falling`
        // still has, with its own collisions switched off, and falls on.
        for (const float height : {reach + 0.05f, reach - 0.05f}) {
            falling.position.y = height;
            Spawn(falling);
        }
        falling.collides = 0;
        Spawn(falling);
        Update(type, 0.1f);
        EXPECT_EQ(Slot(type, 0).velocity.y, -10);
        EXPECT_GT(Slot(type, 1).velocity.y, 0);
        EXPECT_EQ(Slot(type, 2).velocity.y, -10);
    }
    EXPECT_THAT(Slot(PT_SMOKE, 1).velocity, IsNear(0, 2, 0));
}

TEST_F(UpdateTest, RainDiesOnASurfaceAndSplashesIfItHasBothValuesForIt)
{
    manager.ColObjectRegister(PT_RAIN, &Floor());
    // Rain has no use for a lifetime or a rotation speed of its own, so these fields carry the
    // inverse life and the size factor of its splash. A drop with 0 in either one dies without a
    // splash.
    for (const auto& [inverseLife, sizeFactor] : {std::pair{2.0f, 0.0f}, {0.0f, 3.0f}, {2.0f, 3.0f}})
        Spawn({.type = PT_RAIN,
               .position = {5, 0.5f, 0},
               .velocity = {0, -10, 0},
               .size = 2,
               .lifeTime = inverseLife,
               .rotationSpeed = sizeFactor,
               .colour = {0.25f, 1, 1}});
    Update(PT_RAIN, 0.1f);
    // Stands between the updates because the splash is made, and its numbers are taken, in the
    // second one.
    const Draws draws;
    Update(PT_RAIN, 0.1f);

    EXPECT_THAT(Living(PT_RAIN), IsEmpty());
    ASSERT_EQ(Living(PT_SPLASH).size(), 1u);
    const NORMALPARTICLE& splash = Slot(PT_SPLASH);
    const float jitter = draws(0, -0.1f, 0.1f);
    EXPECT_THAT(splash.position, IsNear(5, 0, 0));
    // One number serves all three axes, so the splash strays along a diagonal around (0, 1, 0).
    EXPECT_THAT(splash.velocity, IsNear(jitter, 1 + jitter, jitter));
    EXPECT_FLOAT_EQ(splash.inverseLife, draws(1, 1.8f, 2.2f));
    EXPECT_NEAR(splash.rotationSpeed, draws(2, -2, 2), 1e-5);
    // Size 2 times the factor of 3 gives 6, and the 0.25 is the drop's red.
    EXPECT_THAT((std::array{splash.size, splash.typeParam0, splash.typeParam1, splash.typeParam2}),
                ElementsAre(6, 0.25f, 0, 2));
}

TEST_F(UpdateTest, ASplashGrowsItsBufferOrStaysWater)
{
    manager.ColObjectRegister(PT_WATER, &Floor());
    // Leaves room for a single splash beyond the 500 that are there. The first drop takes it; the
    // second cannot, so it bounces and stays water.
    manager.Ext_ParticlesSetDBMP(PT_SPLASH, 501, 100, 500, 500, 10);
    Fill(PT_SPLASH, 500);
    Spawn(Water());
    Spawn(Water());
    const Draws draws;
    Update(PT_WATER, 0.1f);
    EXPECT_EQ(Living(PT_SPLASH).size(), 501u);
    // Two numbers have been taken before the growth draws its countdown, which is 10 give or take
    // 1.
    EXPECT_FLOAT_EQ(Data(PT_SPLASH).buffer.countdown, draws(2, 9, 11));
    EXPECT_GT(Living(PT_WATER).at(0).velocity.y, 0);
}

TEST_F(UpdateTest, ADropThatFindsNoMemoryForItsSplashSaysSoAndStaysInItsBuffer)
{
    MeshCollisionObject& floor = Floor();
    manager.ColObjectRegister(PT_WATER, &floor);
    manager.ColObjectRegister(PT_RAIN, &floor);
    Fill(PT_SPLASH, 500);
    Spawn(Water());
    // Both values for a splash are set, as without them this drop would never ask for memory.
    Spawn({.type = PT_RAIN, .position = {5, 0.5f, 0}, .velocity = {0, -10, 0}, .lifeTime = 2, .rotationSpeed = 3});
    {
        // The shortage is confined to this block, so the checks after it can allocate again. Rain
        // needs its second update to get as far as the splash.
        const heap::Shortage none;
        Update(PT_WATER, 0.1f);
        Update(PT_RAIN, 0.1f);
        Update(PT_RAIN, 0.1f);
    }
    // Each drop leaves two entries, first from the resize that failed and then from the function
    // that wanted it.
    EXPECT_EQ(TakeErrorLog(), "EPM:NP::ParticlesResizeBuffer().OutOfMemory\r\n"
                              "EPM_NormalParticles::WaterIntoSplash().ParticlesResizeBufferFailed\r\n"
                              "EPM:NP::ParticlesResizeBuffer().OutOfMemory\r\n"
                              "EPM_NormalParticles::RainIntoSplash().ParticlesResizeBufferFailed\r\n");
    EXPECT_EQ(Living(PT_SPLASH).size(), 500u);
    EXPECT_THAT((std::array{Living(PT_WATER).size(), Living(PT_RAIN).size()}), ElementsAre(1, 1));
}

TEST_F(UpdateTest, WaterHitsOnlyTheFirstThingInItsWay)
{
    MeshCollisionObject& floor = Floor();
    Vor_ArcadeFire &arcade = Add<Vor_ArcadeFire>(), &neighbour = Add<Vor_ArcadeFire>();
    // The arcade fire is registered twice for the same floor, but must receive a drop's 7 units
    // once, not 14.
    for (Vor_ArcadeFire* fire : {&arcade, &neighbour, &arcade})
        manager.Ext_AF_RegisterAF(&floor, fire);
    const auto pour = [&](const ADDPARTICLE_INPUT& water) {
        Spawn(water);
        Update(PT_WATER, 0.1f);
        Update(PT_WATER, 0.1f);
    };
    // Starts below the surface and rises through it at the same place, x = 1, where the other drop
    // comes down.
    ADDPARTICLE_INPUT fromInside = Water();
    fromInside.position.y = -0.5f;
    fromInside.velocity.y = 10;
    {
        const StubFire first(manager, floor, kZeroVector), second(manager, floor, kZeroVector);
        manager.ColObjectRegister(PT_WATER, &floor);
        pour(Water());
        manager.ColObjectUnregister(PT_WATER, &floor);
        pour(fromInside);
        pour(Water());
        // Three pours leave a single hit, with the drop's 7 units at the point where it crosses
        // height 0. The second model on the same mesh and the arcade fires get nothing.
        EXPECT_THAT(first.hits, ElementsAre(FieldsAre(IsNear(0.8f + 0.2f, 0, 0), 1.5f, 7, 1)));
        EXPECT_THAT(second.hits, IsEmpty());
        EXPECT_EQ(arcade.GetHitCount(), 0u);
    }
    // With both models gone the arcade fires have their turn. Unlike the models, all those on the
    // mesh share the hit: each gets the full 7, from one of these two pours.
    pour(fromInside);
    pour(Water());
    EXPECT_THAT((std::array{arcade.GetWaterReceived(), neighbour.GetWaterReceived()}), Each(7));
    EXPECT_EQ(Living(PT_SPLASH).size(), 3u);

    manager.Ext_AF_UnregisterCO(&floor);
    // Without its mesh the arcade fire is out of reach, so its count stays at 1.
    pour(Water());
    EXPECT_EQ(arcade.GetHitCount(), 1u);
}

TEST_F(UpdateTest, ChannelsThatAreDestroyedLeaveTheRegistries)
{
    MeshCollisionObject &doomed = Floor(), &kept = Floor();
    Vor_ArcadeFire &doomedFire = Add<Vor_ArcadeFire>(), &keptFire = Add<Vor_ArcadeFire>();
    // Tied to the mesh that is about to be destroyed, so it must miss the first drop and receives
    // one only after being registered again with the other mesh.
    StubFire model(manager, doomed, kZeroVector);
    manager.ColObjectRegister(PT_WATER, &doomed);
    manager.Ext_AF_RegisterAF(&doomed, &keptFire);
    manager.Ext_AF_RegisterAF(&kept, &doomedFire);
    GetProject().Destroy(doomed);
    GetProject().Destroy(doomedFire);
    // A registration made after the losses, to go through the entries they left behind. At -50 the
    // floor is far below the drop, which gets no lower than -0.5.
    manager.Ext_AF_RegisterAF(&Floor(-50), &Add<Vor_ArcadeFire>());

    Spawn(Water());
    Update(PT_WATER, 0.1f);
    // The drop still shatters, on the mesh that was kept, although the only fire registered with
    // it has been destroyed.
    EXPECT_EQ(Living(PT_SPLASH).size(), 1u);
    EXPECT_EQ(manager.GetColObjects(PT_WATER), 0u);
    EXPECT_EQ(manager.ArcadeFireEntries()[0].fires[1], nullptr);
    EXPECT_EQ(keptFire.GetHitCount(), 0u);

    manager.RegisterFDM(&model, &kept, 0);
    Spawn(Water());
    Update(PT_WATER, 0.1f);
    EXPECT_THAT(model.hits, SizeIs(1));
}

} // namespace

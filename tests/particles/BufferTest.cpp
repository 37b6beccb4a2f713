#include "particles/Random.h"
#include "tests/heap/GuardedHeap.h"
#include "tests/particles/ParticleTest.h"

#include <set>

using namespace testing;

namespace {

using BufferTest = ParticleTest;

TEST(RandomTest, ReachesBothEndsAndDrawsOnceForEachNumber)
{
    std::srand(1);
    float lowest = 1, highest = 0;
    for (int i = 0; i < 500000; ++i) {
        const float value = RandFloat(0, 0.95f);
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
    }
    EXPECT_THAT((std::array{lowest, highest}), ElementsAre(0, 0.95f));

    const Draws draws;
    EXPECT_EQ(RandomSpread(10, 0), 10);
    EXPECT_THAT(RandomSpread({1, 2, 3}, D3DXVECTOR3(1, 2, 3)), IsNear(draws(1, 0, 2), draws(2, 0, 4), draws(3, 0, 6)));
    EXPECT_TRUE(draws.Taken(4));
}

TEST_F(BufferTest, OnlyWaterAndRainDoWithoutALifeAndASize)
{
    for (const ePARTICLETYPE type : kParticleTypes) {
        const int expected = type == PT_WATER || type == PT_RAIN ? 0 : 3;
        EXPECT_EQ(Spawn({.type = type, .size = 1}), expected);
        EXPECT_EQ(Spawn({.type = type, .lifeTime = 1}), expected);
        EXPECT_EQ(Living(type).size(), expected == 0 ? 2u : 0u);
    }
    for (const int type : {-1, 6})
        EXPECT_EQ(Spawn({.type = static_cast<ePARTICLETYPE>(type), .size = 1, .lifeTime = 1}), 3);
}

TEST_F(BufferTest, AWaterRequestIsCompletedInPlace)
{
    ADDPARTICLE_INPUT grows{.type = PT_WATER, .size = 2, .lifeTime = 9, .typeParam2 = 3, .opacity = 1.5f};
    manager.AddParticle(grows);
    EXPECT_THAT((std::array{grows.size, grows.typeParam0, grows.lifeTime}), ElementsAre(0, 2, 0));
    const NORMALPARTICLE& first = Slot(PT_WATER);
    EXPECT_THAT((std::array{first.currentSize, first.typeParam0, first.inverseLife, first.opacity, first.collides}),
                ElementsAre(0, 2, 0, 1, 1));

    Spawn({.type = PT_WATER, .size = 2, .lifeTime = 9, .typeParam0 = 5, .typeParam2 = -4});
    Spawn({.type = PT_WATER, .lifeTime = 8});
    EXPECT_EQ(Slot(PT_WATER, 1).currentSize, 2);
    EXPECT_EQ(Slot(PT_WATER, 1).inverseLife, 0.25f);
    EXPECT_EQ(Slot(PT_WATER, 2).inverseLife, 0.125f);
}

TEST_F(BufferTest, TheSearchGoesRoundFromTheLastSlotFilled)
{
    manager.Ext_ParticlesSetDBMP(PT_FOAM, 5, 5, 500, 500, 15);
    manager.ParticlesResizeBuffer(PT_FOAM, 5);
    Fill(PT_FOAM, 3);
    Slot(PT_FOAM, 0).age = 1;
    Slot(PT_FOAM, 2).age = NAN;
    std::vector<unsigned> chosen;
    while (Spawn({.type = PT_FOAM, .size = 1, .lifeTime = 1}) == 0)
        chosen.push_back(Data(PT_FOAM).particles.Hint());
    EXPECT_THAT(chosen, ElementsAre(2, 3, 4, 0));

    // Having been full must not hide a slot that an update or a kill frees.
    Update(PT_FOAM, 1);
    Fill(PT_FOAM, 4);
    EXPECT_EQ(Spawn({.type = PT_FOAM, .size = 1, .lifeTime = 1}), 4);
    manager.Ext_ParticlesKill(PT_FOAM);
    Fill(PT_FOAM, 5);
}

TEST_F(BufferTest, AFullBufferGrowsUpToItsMax)
{
    const ADDPARTICLE_INPUT one{.type = PT_SMOKE, .size = 1, .lifeTime = 1};
    Fill(PT_SMOKE, 500);
    const Draws draws;
    EXPECT_EQ(Spawn(one), 0);
    EXPECT_EQ(Living(PT_SMOKE).size(), 501u);
    EXPECT_FLOAT_EQ(Data(PT_SMOKE).buffer.countdown, draws(0, 12, 18));
    EXPECT_THAT(TakeQuickLog(),
                ElementsAre("EPM:NP::ParticlesResizeBuffer()...", "EPM::NP::ParticlesResizeBuffer().smoke.[500->1000]",
                            "EPM:NP::ParticlesResizeBuffer().Copied[500]", "EPM:NP::ParticlesResizeBuffer().OK"));

    Fill(PT_SMOKE, 499);
    const struct {
        unsigned max, grow;
        bool autoResize;
        int result;
        unsigned size;
    } cases[] = {{1000, 500, true, 4, 1000},
                 {600, 500, true, 4, 1000},
                 {5000, 0, true, 4, 1000},
                 {5000, 500, false, 0, 1000},
                 {1001, UINT_MAX, true, 0, 1001}};
    for (const auto& c : cases) {
        manager.Ext_ParticlesSetDBMP(PT_SMOKE, c.max, 100, c.grow, 500, 15);
        Data(PT_SMOKE).buffer.autoResize = c.autoResize;
        EXPECT_EQ(Spawn(one), c.result) << c.max;
        EXPECT_EQ(Living(PT_SMOKE).size(), c.size) << c.max;
    }
}

TEST_F(BufferTest, AResizeKeepsTheFirstLivingAndLeavesNothingPointingAtTheOldArray)
{
    Fill(PT_FIRE, 400);
    Slot(PT_FIRE, 1).Kill();
    const int flags[6] = {1};
    manager.SortFDMs(0, kIdentityMatrix, 100, 0, 0);
    manager.Ext_ParticlesSort(0, kIdentityMatrix, 100, flags);
    ASSERT_EQ(Data(PT_FIRE).sort.counts[0], 399u);

    EXPECT_EQ(manager.ParticlesResizeBuffer(PT_FIRE, 3), 0);
    EXPECT_THAT((std::array{Slot(PT_FIRE, 0).position.x, Slot(PT_FIRE, 1).position.x, Slot(PT_FIRE, 2).position.x}),
                ElementsAre(0, 2, 3));
    EXPECT_THAT(Data(PT_FIRE).sort.counts, Each(0u));
    Fill(PT_FIRE, 1);

    EXPECT_EQ(manager.ParticlesResizeBuffer(PT_NONE, 5), 3);
    EXPECT_EQ(manager.ParticlesResizeBuffer(PT_FIRE, 0), 3);
    EXPECT_EQ(TakeErrorLog(), "EPM:NP::ParticlesResizeBuffer().InvalidType[6]\r\n"
                              "EPM:NP:NPalParticles::ParticlesResizeBuffer().InvalidNewSize[0]\r\n");
}

TEST_F(BufferTest, ABufferLeftAsItIsHolds5000AndGivesBack500SlotsAtEachTestDownTo100)
{
    Fill(PT_SMOKE, 5000);
    EXPECT_EQ(Spawn({.type = PT_SMOKE, .size = 1, .lifeTime = 1}), 4);
    EXPECT_EQ(Living(PT_SMOKE).size(), 5000u);

    manager.Ext_ParticlesKill(PT_SMOKE);
    std::vector<std::size_t> sizes;
    for (int step = 0; step < 11; ++step) {
        Update(PT_SMOKE, 20); // one test each, as they come between 12 and 18 s apart
        sizes.push_back(Data(PT_SMOKE).particles.Slots().size());
    }
    EXPECT_THAT(sizes, ElementsAre(4500, 4000, 3500, 3000, 2500, 2000, 1500, 1000, 500, 100, 100));
}

TEST_F(BufferTest, RunningOutOfMemoryAtAnyPointLosesOnlyTheRequest)
{
    Fill(PT_RAIN, 500);
    for (std::size_t granted = 0;; ++granted) {
        const int result = (heap::Shortage(granted), Spawn({.type = PT_RAIN}));
        if (result == 0)
            break;
        ASSERT_EQ(result, 2);
        ASSERT_EQ(Living(PT_RAIN).size(), 500u);
        ASSERT_EQ(TakeErrorLog(), "EPM:NP::ParticlesResizeBuffer().OutOfMemory\r\n"
                                  "EPM_NormalParticles::AddParticle().ParticlesResizeBufferFailed\r\n");
    }
    for (std::size_t granted = 0; manager.ReleaseBuffers(), (heap::Shortage(granted), Spawn({.type = PT_RAIN}));
         ++granted)
        manager.ParticlesUpdate(PT_FOAM, 1, kZeroVector, 0);
    EXPECT_EQ(Living(PT_RAIN).size(), 1u);
}

TEST_F(BufferTest, PreparingTheBuffersNamesWhatFoundNoMemory)
{
    std::set<std::string> logs;
    for (std::size_t granted = 0;
         manager.ReleaseBuffers(), (heap::Shortage(granted), manager.EPM_NormalParticles::Init()) != 0; ++granted)
        logs.insert(TakeErrorLog());
    EXPECT_THAT(logs, UnorderedElementsAre("EPM:NP::ParticlesResizeBuffer().OutOfMemory\r\n"
                                           "EPM_NormalParticles::Init().ParticlesResizeBufferFailed\r\n",
                                           "EPM_NormalParticles::Init().OutOfMemory.EnvBehaviorAlpha\r\n",
                                           "EPM_NormalParticles::Init().OutOfMemory.EnvBehaviorSize\r\n"));
}

TEST_F(BufferTest, TheTimerShrinksABufferThatWasTooLarge)
{
    const struct {
        unsigned min, shrink, alive, size;
    } cases[] = {{100, 150, 350, 350}, {100, 150, 351, 500}, {100, 1000, 100, 100}, {0, 500, 0, 1}, {500, 100, 0, 500}};
    for (const auto& c : cases) {
        manager.Ext_ParticlesKill(PT_FOAM);
        manager.ParticlesResizeBuffer(PT_FOAM, 500);
        Data(PT_FOAM).buffer = {.min = c.min, .shrink = c.shrink, .interval = 20, .countdown = 1};
        Fill(PT_FOAM, c.alive);
        Update(PT_FOAM, 1);
        ASSERT_EQ(Data(PT_FOAM).buffer.size, 500u);

        manager.Ext_ParticlesKill(PT_FOAM);
        const Draws draws;
        EXPECT_EQ(Update(PT_FOAM, 0.1f), 0);
        EXPECT_EQ(Data(PT_FOAM).particles.Slots().size(), c.size) << c.alive;
        EXPECT_EQ(Data(PT_FOAM).buffer.maxDetected, 0u);
        EXPECT_FLOAT_EQ(Data(PT_FOAM).buffer.countdown, draws(0, 18, 22));
        EXPECT_THAT(TakeQuickLog(), Contains("EPM_NP::BufferResizeTest.foam"));
    }
}

TEST_F(BufferTest, AnUpdateThatInitialisesOrFailsToShrinkGoesNoFurther)
{
    const int all[6] = {1, 1, 1, 1, 1, 1};
    manager.ReleaseBuffers();
    EXPECT_EQ(manager.Ext_ParticlesUpdate(1, kZeroVector, all, all), 0);
    EXPECT_EQ(Data(PT_FIRE).buffer.countdown, 15);

    Data(PT_WATER).buffer.countdown = 0;
    EXPECT_EQ((heap::Shortage(), manager.Ext_ParticlesUpdate(1, kZeroVector, all, all)), 2);
    EXPECT_THAT((std::array{Data(PT_FIRE).buffer.countdown, Data(PT_SMOKE).buffer.countdown}), ElementsAre(14, 15));
    EXPECT_THAT(TakeErrorLog(), EndsWith("EPM_NormalParticles::Ext_ParticlesUpdate().ParticlesResizeBufferFailed\r\n"));
}

TEST(EnvelopeTest, ALookupAveragesNeighboursExceptAtTheEnd)
{
    EnvelopeSampler sampler;
    EXPECT_EQ(sampler.Lookup(0.5f), 0);
    EXPECT_EQ(sampler.SetSample(0, 1), -1);
    ASSERT_EQ(sampler.Create(2, 4, 0.5f), 0);
    EXPECT_EQ(sampler.Lookup(3), 1);
    for (unsigned i = 0; i < 4; ++i)
        sampler.SetSample(i, static_cast<float>(10 * i));
    EXPECT_EQ(sampler.SetSample(4, 99), -1);

    EXPECT_THAT((std::array{sampler.Create(1, 1, 1), sampler.Create(0, 1, 0), sampler.Create(0, 1, NAN),
                            sampler.Create(0, 1, 1e-30f), sampler.Create(0, 1, 1e-7f)}),
                ElementsAre(-1, -2, -2, -3, -3));
    EXPECT_THAT((std::array{sampler.Lookup(-5), sampler.Lookup(2.6f), sampler.Lookup(3.4f), sampler.Lookup(3.6f),
                            sampler.Lookup(9)}),
                ElementsAre(5, 15, 25, 30, 30));

    ASSERT_EQ(sampler.Create(0, 1, 7), 0); // a step wider than the range leaves a single sample
    EXPECT_EQ(sampler.Lookup(0.5f), 1);
}

} // namespace

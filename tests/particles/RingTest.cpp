/*
 * Follows simple particles from the manager or the emit command through the upload command into
 * the ring's vertex buffer, which the tests lock to see what arrived. The fixture gives each
 * particle a running number as its size, so a slot's size tells which particle is in it. Reading
 * the uploads also wipes them, so that every look shows only what came since the one before.
 */
#include "tests/particles/ParticleTest.h"
#include "tests/support/MethodHook.h"

using namespace testing;

namespace {

class RingTest : public ParticleDeviceTest {
protected:
    using Quad = CSimpleParticlesBuffer::Quad;

    /// The particles are numbered from 1 in their size.
    void AddNumbered(int count)
    {
        while (count-- > 0) {
            SIMPLEPARTICLE particle{.size = ++lastNumber};
            manager.AddParticle(particle, SPT_FIREFLAME);
        }
    }

    float Upload() { return Run("simple particles :: update gpu buffer", {0, 1}); }

    // Locks the whole buffer. The caller has to unlock it, and the span must not be used after
    // that.
    std::span<Quad> Lock()
    {
        void* quads = nullptr;
        ring.AtGPUVB()->Lock(0, 0, &quads, 0);
        return {static_cast<Quad*>(quads), ring.GetSize()};
    }

    /// The numbers that the device has been given since the last call; 0 for a quad that was left alone.
    std::vector<float> TakeUploaded()
    {
        std::vector<float> numbers;
        for (Quad& quad : Lock())
            numbers.push_back(std::exchange(quad[3].size, 0));
        ring.AtGPUVB()->Unlock();
        return numbers;
    }

    CSimpleParticlesBuffer& ring = *manager.AtSPB(SPT_FIREFLAME);
    float lastNumber = 0;
};

TEST_F(RingTest, AnUploadBringsWhatIsNewAndNothingElse)
{
    ASSERT_EQ(Run("simple particles :: buffer set size", {1, 4}), 0);
    // With 4 slots, particle n lands in slot (n - 1) % 4. The step that adds 5 brings 11 to 15: 11
    // goes to slot 2, where 15 replaces it before the upload, which leaves {13, 14, 15, 12}.
    const std::pair<int, std::vector<float>> steps[] = {{3, {1, 2, 3, 0}},  {0, {0, 0, 0, 0}},     {3, {5, 6, 0, 4}},
                                                        {4, {9, 10, 7, 8}}, {5, {13, 14, 15, 12}}, {1, {0, 0, 0, 16}}};
    for (const auto& [added, uploaded] : steps) {
        AddNumbered(added);
        EXPECT_EQ(Upload(), 0);
        EXPECT_EQ(TakeUploaded(), uploaded);
    }

    EXPECT_EQ(ring.CreateParticlesDataBuffer(0), 3);
    // Uploads report 4 while the device is lost. The restored buffer has to hold the whole ring
    // again, 13 to 16, and not just the 16 that was added last.
    ring.OnDeviceLost();
    EXPECT_EQ(Upload(), 4);
    ASSERT_EQ(ring.OnRestore(device), S_OK);
    EXPECT_THAT(TakeUploaded(), ElementsAre(13, 14, 15, 16));
}

TEST_F(RingTest, ASizeThatTheDeviceRefusesIsNotKept)
{
    using Hook = MethodHook<&IDirect3DDevice9::CreateVertexBuffer>;
    // 20000 quads pass this limit once a quad takes more than 250 bytes. After the refusal,
    // uploading and restoring still have to succeed.
    const Hook hook(device, [](UINT bytes, auto... rest) {
        return bytes > 5'000'000 ? D3DERR_OUTOFVIDEOMEMORY : Hook::CallOriginal(bytes, rest...);
    });
    EXPECT_EQ(Run("simple particles :: buffer set size", {1, 20000}), 4);
    EXPECT_EQ(Upload(), 0);
    EXPECT_EQ(manager.RestoreObjects(), 0);
}

TEST_F(RingTest, AnEmissionDrawsItsNumbersInOrderAndStampsThem)
{
    Run("simple particles :: update current stamp", {-1});
    Run("simple particles :: update current stamp", {3});
    const auto emit = [&](float rotationSpeed) {
        const V spread(1, 2, 3);
        Run("simple particles :: emit particles",
            {1, 1, V(10, 10, 10), spread, V(20, 20, 20), spread, V(30, 30, 30), spread, 4, 50, 10, 20, V(5, 5, 5),
             spread, 2, 100, rotationSpeed, 25});
    };
    // This seeds `rand`, so it has to stand before the first emission for index 0 to be that
    // emission's first number.
    const Draws draws;
    emit(8);
    emit(0);
    EXPECT_THAT((std::array{manager.AtSPB(0)->GetIdleTime(), ring.GetIdleTime()}), ElementsAre(3, 0));
    Upload();
    const std::span quads = Lock();
    // A reference into the locked memory, which is why the unlocking waits until the last check.
    const SIMPLEPARTICLE& p = quads[0][2];
    EXPECT_THAT(p.acceleration, IsNear(draws(0, 29, 31), draws(1, 28, 32), draws(2, 27, 33)));
    EXPECT_THAT(p.position, IsNear(draws(4, 9, 11), draws(5, 8, 12), draws(6, 7, 13)));
    EXPECT_THAT(p.velocity, IsNear(draws(7, 19, 21), draws(8, 18, 22), draws(9, 17, 23)));
    EXPECT_THAT(p.colour, IsNear(draws(11, 4, 6), draws(12, 3, 7), draws(13, 2, 8)));
    EXPECT_THAT(V(p.lifeTime, p.size, p.alpha), IsNear(draws(3, 8, 12), draws(10, 2, 6), draws(14, 0, 4)));
    EXPECT_THAT(V(p.rotationSpeed, p.birthStamp, p.cornerAngle), IsNear(draws(15, 6, 10), 2, 0.75 * D3DX_PI));
    // A particle takes 16 draws, so the last one of the second particle is 15 + 16 = 31. Around a
    // speed of 0 the 25 is the spread itself; around 8 it was a percentage, giving 6 to 10.
    EXPECT_NEAR(quads[1][0].rotationSpeed, draws(31, -25, 25), 1e-4);
    ring.AtGPUVB()->Unlock();
}

} // namespace

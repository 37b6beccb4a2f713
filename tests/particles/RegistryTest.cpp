/*
 * Checks which fire models, obstacles and arcade fires find a place in the manager's tables, and
 * how the depth of view is cut into stages. SortFDMs makes the cut, from the fires in view or else
 * evenly, and Ext_ParticlesSort then counts particles into the stages it left. The stage table is
 * static, so a result has to be read before the next cut replaces it. Registrations are followed
 * through return codes and the quick log.
 */
#include "tests/particles/ParticleTest.h"

#include <deque>

using namespace testing;

namespace {

class RegistryTest : public ParticleTest {
protected:
    /// The far end of each stage, having checked that the next starts there.
    static std::vector<float> Borders()
    {
        const StageTable& table = DepthStages();
        std::vector<float> borders;
        for (unsigned s = 0; s <= table.lastStage; ++s) {
            EXPECT_EQ(table.stages[s].nearDistance, s == 0 ? 0 : borders.back());
            borders.push_back(table.stages[s].farDistance);
        }
        return borders;
    }

    static std::vector<const TriggerTarget*> ModelsIn(unsigned stage)
    {
        std::vector<const TriggerTarget*> models;
        for (const FDMENTRY* entry : DepthStages().stages[stage].fdms.Entries())
            models.push_back(entry->model);
        return models;
    }

    StubFire& FireAt(float depth) { return fires.emplace_back(manager, shape, V(3, 4, depth)); }

    MeshCollisionObject& shape = Floor();
    // A deque leaves its elements where they are as it grows, which matters because each fire has
    // registered its own address.
    std::deque<StubFire> fires;
};

TEST_F(RegistryTest, TwentyFireModelsFitAmongAllManagers)
{
    const std::string registering = "EPM::FDM::RegisterFDM()...", unregistering = "EPM::FDM::UnregisterFDM()...";
    TakeQuickLog();
    // This object has no mesh, which gives 3. The temporary ends with the statement, so its
    // destructor has already logged when the next line looks.
    EXPECT_EQ(StubFire(manager, Add<MeshCollisionObject>(), kZeroVector).registration, 3);
    EXPECT_THAT(TakeQuickLog(),
                ElementsAre(registering, unregistering, "EPM::FDM::UnregisterFDM().NotUnregistered.OK"));
    for (int i = 0; i < 20; ++i)
        ASSERT_EQ(FireAt(0).registration, 0);
    TakeQuickLog();
    EXPECT_EQ(FireAt(0).registration, 4);
    EXPECT_EQ(manager.RegisterFDM(&fires[3], &shape, 0), 0);
    EXPECT_EQ(manager.GetRegisteredFDMs(), 20u);
    EXPECT_THAT(TakeQuickLog(), ElementsAre(registering, registering, "EPM::FDM::RegisterFDM().AlreadyRegistered.OK"));

    auto& other = Add<Vor_ParticleManager>();
    // The 20 places are shared, so this manager is refused although it holds none; the fire at
    // index 20 exists despite its own refusal above. Removing fires[3] here frees a place,
    // although the first manager registered it.
    EXPECT_EQ(other.RegisterFDM(&fires[20], &shape, 0), 4);
    other.UnregisterFDM(&fires[3]);
    EXPECT_EQ(other.GetRegisteredFDMs(), 0u);
    EXPECT_EQ(other.RegisterFDM(&fires[20], &shape, 0), 0);
    EXPECT_THAT(TakeQuickLog(), ElementsAre(registering, "EPM::FDM::RegisterFDM().NotRegistered.OK", unregistering,
                                            "EPM::FDM::UnregisterFDM().Unregistering.OK", registering,
                                            "EPM::FDM::RegisterFDM().RegisteredAsNew.OK"));
}

TEST_F(RegistryTest, AnArcadeFireJoinsTheEntryOfItsObjectOrTheFirstFreeOneAndSaysWhich)
{
    MeshCollisionObject& other = Floor(-5);
    TakeQuickLog();
    manager.Ext_AF_RegisterAF(&shape, &Add<Vor_ArcadeFire>());
    manager.Ext_AF_RegisterAF(&shape, &Add<Vor_ArcadeFire>());
    manager.Ext_AF_RegisterAF(&other, &Add<Vor_ArcadeFire>());
    manager.Ext_AF_UnregisterCO(&shape);
    const std::string registering = "EPM_ArcadeFires::Ext_AF_RegisterAF()";
    EXPECT_THAT(TakeQuickLog(),
                ElementsAre(registering + "...", registering + ".RegisterAsNew", registering + ".OK",
                            registering + "...", registering + ".AddedToExistingCO.OK", registering + "...",
                            registering + ".RegisterAsNew", registering + ".OK", registering + "...",
                            registering + ".UnregisteringAF", registering + ".OK"));
    EXPECT_EQ(manager.ArcadeFireEntries()[1].collisionObject, &other);
}

TEST_F(RegistryTest, ObstaclesAndArcadeFiresBeyondTheLimitsAreIgnored)
{
    std::vector<Vor_DX8_CollisionObject*> objects;
    for (int i = 0; i < 21; ++i) {
        objects.push_back(&Floor());
        manager.ColObjectRegister(PT_SMOKE, objects.back());
        // The first object is offered again in each round, so a count of 20 shows both that
        // repeats are not counted and that the 21st object was refused.
        manager.ColObjectRegister(PT_SMOKE, objects.front());
        manager.Ext_AF_RegisterAF(objects.back(), &Add<Vor_ArcadeFire>());
        manager.Ext_AF_RegisterAF(objects.front(), &Add<Vor_ArcadeFire>());
    }
    EXPECT_EQ(manager.GetColObjects(PT_SMOKE), 20u);
    manager.ColObjectUnregister(PT_SMOKE, objects[0]);
    EXPECT_EQ(manager.GetColObjects(PT_SMOKE), 19u);
    // The last obstacle fills the gap of a removed one, so their order is not kept.
    EXPECT_EQ(manager.ColObjectsOf(PT_SMOKE)[0], objects[19]);
    EXPECT_EQ(manager.GetColObjects(PT_WATER), 0u);
    EXPECT_EQ(manager.ArcadeFireEntries()[9].collisionObject, objects[9]);
    EXPECT_NE(manager.ArcadeFireEntries()[0].fires[9], nullptr);
}

TEST_F(RegistryTest, WithoutFiresTheStagesAreEvenUpToTheSortingDistance)
{
    const auto cut = [](float sortingDistance, float width) {
        EPM_FireDataModels::SortFDMs(0, kIdentityMatrix, 500, sortingDistance, width);
        return Borders();
    };
    // Stages of 30 go on until one ends at or beyond 100, here at 120, and a last one takes the
    // rest up to 500.
    EXPECT_THAT(cut(100, 30), ElementsAre(30, 60, 90, 120, 500));
    EXPECT_THAT(cut(-1, 5), SizeIs(5));
    EXPECT_THAT(cut(0, 30), ElementsAre(500));
    // The second even stage already ends past the 500 of sight, so the last one starts and ends at
    // 600.
    EXPECT_THAT(cut(600, 300), ElementsAre(300, 600, 600));
    EXPECT_THAT(cut(100, 0), SizeIs(11));
}

TEST_F(RegistryTest, EveryVisibleFireEndsAStage)
{
    StubFire &distant = FireAt(100), &close = FireAt(75);
    FireAt(-1);
    FireAt(501);
    StubFire& cold = FireAt(10);
    // A fire counts as out once both its rings have been idle for more than 5 s. This one is; the
    // distant one still has smoke at exactly 5.
    cold.flames.UpdateIdleTime(5.1f);
    cold.smoke.UpdateIdleTime(5.1f);
    distant.flames.UpdateIdleTime(9);
    distant.smoke.UpdateIdleTime(5);

    manager.SortFDMs(0, kIdentityMatrix, 500, 400, 30);
    // 75 / 30 is 2.5, so three stages of 25 lead to the close fire; the distant one is a further
    // 25 away and needs one.
    EXPECT_THAT(Borders(), ElementsAre(25, 50, 75, 100, 500));
    EXPECT_THAT(ModelsIn(2), ElementsAre(&close));
    EXPECT_THAT(ModelsIn(3), ElementsAre(&distant));

    // Widths this small would need more stages than the 11 there are, so both fires end up in the
    // last, farthest first.
    for (const float width : {0.0f, 1e-30f, 1.0f}) {
        manager.SortFDMs(0, kIdentityMatrix, 500, 400, width);
        EXPECT_THAT(Borders(), SizeIs(11));
        EXPECT_THAT(ModelsIn(10), ElementsAre(&distant, &close));
    }
}

TEST_F(RegistryTest, AFireMoreThanAStageWidthBeyondTheStartOfItsStageIsReachedInEvenStages)
{
    constexpr float kWidth = 32, kNear = 16, kLess = 0.25f, kBeyondSight = 600; // all exact in a float
    StubFire &first = FireAt(0), &second = FireAt(0);
    const auto cut = [&](float firstDepth, float secondDepth) {
        D3DXMatrixTranslation(&first.matrix, 3, 4, firstDepth);
        D3DXMatrixTranslation(&second.matrix, 3, 4, secondDepth);
        manager.SortFDMs(0, kIdentityMatrix, 500, 400, kWidth);
        return Borders();
    };
    // From the camera, the start of the first stage, and from the fire before.
    EXPECT_THAT(cut(kBeyondSight, kWidth - kLess), ElementsAre(kWidth - kLess, 500));
    EXPECT_THAT(cut(kBeyondSight, kWidth), ElementsAre(kWidth, 500));
    // 32.25 is over one width, so two stages of 16.125 reach the fire.
    EXPECT_THAT(cut(kBeyondSight, kWidth + kLess), ElementsAre((kWidth + kLess) / 2, kWidth + kLess, 500));
    EXPECT_THAT(cut(kNear, kNear + kWidth - kLess), ElementsAre(kNear, kNear + kWidth - kLess, 500));
    EXPECT_THAT(cut(kNear, kNear + kWidth), ElementsAre(kNear, kNear + kWidth, 500));
    EXPECT_THAT(cut(kNear, kNear + kWidth + kLess),
                ElementsAre(kNear, kNear + (kWidth + kLess) / 2, kNear + kWidth + kLess, 500));
    EXPECT_THAT(ModelsIn(2), ElementsAre(&second));
}

TEST_F(RegistryTest, ParticlesGoToTheLastStageThatStartsBeforeThem)
{
    // Stands at x = 100 and looks along -x.
    const D3DXMATRIX camera = MatrixFromRows({0, 0, 1}, {0, 1, 0}, {-1, 0, 0}, {100, 0, 0});
    // Depth is 100 - x here, and y and z do not count. The borders are 10, 20 and so on to 100,
    // then 200: a depth of 10 still belongs to stage 0 and 10.5 to stage 1, while -0.5 and 201 lie
    // outside the view and are left out.
    for (const float distance : {0.0f, -0.5f, 10.0f, 10.5f, 200.0f, 201.0f, 95.0f})
        Spawn({.type = PT_WATER, .position = {100 - distance, 7, 7}});
    Spawn({.type = PT_RAIN, .position = {100, 0, 0}});
    Spawn({.type = PT_SMOKE, .size = 1, .lifeTime = 1});
    const int flags[6] = {0, 1, 0, 0, 1, 0};
    manager.SortFDMs(0, camera, 200, 100, 10);
    manager.Ext_ParticlesSort(1, camera, 200, flags);
    // A second sort replaces the counts of the first instead of adding to them.
    manager.Ext_ParticlesSort(0, camera, 200, flags);

    EXPECT_THAT(Data(PT_WATER).sort.counts, ElementsAre(2, 1, 0, 0, 0, 0, 0, 0, 0, 1, 1));
    EXPECT_THAT(Data(PT_WATER).sort.InStage(1), ElementsAre(&Slot(PT_WATER, 3)));
    EXPECT_EQ(Data(PT_RAIN).sort.counts[9], 1u);
    EXPECT_EQ(DepthStages().stages[9].particleCount, 2);
    EXPECT_EQ(manager.AtLastSortParams(0)->camera, camera);
}

} // namespace

/*
 * Checks how a model comes into being, changes and answers questions. A creation lays a lattice
 * over the collision object, keeps the cells that touch it, links neighbours and hands out
 * vertices; later changes are queued and applied together, which can renumber the spheres. Lists
 * are compared with their order, so a different numbering or linking order shows up. Where values
 * are too many to work out by hand, a plain search over the spheres supplies them.
 */
#include "tests/fire/FireTest.h"

using namespace testing;

namespace {

using ModelTest = FireTest;
using Sphere = HEATSPHEREPARAMS;

TEST_F(ModelTest, CreationKeepsTheCellsThatTouchTheObjectAndLinksThem)
{
    // This first model gets a fire and an applied change, so that the second creation has
    // something to reset.
    Model& model = AddRow(1);
    manager.AtSubstance(3)->fuel = 5;
    model.AtVisualFlamesParams()->defaultPositionSpreadScale = {1, 2, 3};
    model.AtVisualLocalSmokeParams()->defaultPositionSpreadScale = {4, 5, 6};
    model.AtVisualSmokeParams()->defaultPositionSpreadScale = {7, 8, 9};
    SetState(model, 0, HSS_ONFIRE);
    Run("changes :: set sphere radius", {&model, 0, 2});

    // Centred, three spheres fit along each edge, half a unit inside. The one in the middle touches no face.
    shape->SetMesh(MakeBox({10, 0, 0}, {15, 5, 5}));
    Wire(*shape, {At({0, 0, 100})});
    // A substance of 3.5 selects number 3. The volume of 52 over 26 spheres gives each a share of
    // 2, hence 2 * 5 = 10 units of fuel.
    ASSERT_EQ(Run("model :: create", {&model, shape, At({0, 0, 100}), object, 1, 3.5f, V(0, 0.25f, 0), 1, 52}), 0);
    EXPECT_THAT(TakeQuickLog(), ElementsAre("Vor_FP_FireDataModel::Ext_ModelCreate()...",
                                            "Vor_FP_FireDataModel::Ext_ModelCreate().OK"));
    EXPECT_THAT(Ask("model :: info", {&model}, 4), ElementsAre(26, 1, AllOf(Ge(0), Lt(5)), 0));

    // Numbers run along x first, then y, then z, so sphere 5 is third in x and second in y: 10.5 +
    // 4, 0.5 + 2 + 0.25 and 0.5. Grid keys count from 1.
    const Sphere& s = *model.AtSphereParams(5);
    EXPECT_THAT(s.position, IsNear(14.5, 2.75, 0.5));
    EXPECT_THAT(s.gridKey, IsNear(3, 2, 1));
    EXPECT_THAT((std::vector{s.radius, s.volumeShare, s.fuel, s.fuelPhase}), AreAbout({1, 2, 10, 1}));
    EXPECT_EQ(s.substanceId, 3u);
    EXPECT_THAT((std::vector{s.flameScale.x, s.localSmokeScale.x, s.smokeScale.x}), AreAbout({1, 4, 7}));
    // Links are listed as +x, -x, +y, -y, +z, -z. Sphere 4 faces the gap in the middle and so has
    // no +z link. The gap also shifts the numbers after it, which puts 13 directly behind 5.
    EXPECT_THAT(NeighboursOf(model, 4), ElementsAre(5, 3, 7, 1));
    EXPECT_THAT(NeighboursOf(model, 13), ElementsAre(16, 11, 22, 5));
    EXPECT_THAT(NeighboursOf(model, 25), ElementsAre(24, 22, 16));

    const Model::PARAMS& params = *model.AtParams();
    EXPECT_THAT(params.boundingCentre, IsNear(12.5, 2.75, 2.5));
    // From the middle to the centre of a corner sphere, 2 away along each axis, plus that sphere's
    // own radius.
    EXPECT_NEAR(params.boundingRadius, 1 + std::sqrt(12.0f), 1e-4);
    // Neither the fire nor the radius change survives the new creation.
    EXPECT_EQ(params.burningCount + model.Ext_GetAppliedChanges(), 0u);
    D3DXMATRIX world;
    deviceChannel.GetDevice()->GetTransform(D3DTS_WORLD, &world);
    EXPECT_EQ(world._43, 100);
}

TEST_F(ModelTest, TheLatticeEndsThreeCellsPastTheExtentInRadii)
{
    // Touches every sphere, so no cell is left out and the count shows the size of the lattice
    // itself.
    struct Everywhere : Vor_DX8_CollisionObject {
        float TestSegment(const V&, const V&, V*, V*, int) override { return kNoHit; }
        bool TestSphere(V, float) override { return true; }
        bool IsReady() override { return true; }
        V GetBoundsMin() override { return kZeroVector; }
        V GetBoundsMax() override { return {10, 1.9f, 0}; }
    } everywhere;
    Model& model = AddRow(1);
    ASSERT_EQ(model.Ext_ModelCreate(particles.GetDevice(), &everywhere, kIdentityMatrix, object, 1, 0, 0, &stuff,
                                    kZeroVector, 0, 1),
              0);
    // Extents of 10, 1.9 and 0 hold 10, 1 and 0 whole radii; two more each make 12, 3 and 2 cells.
    ASSERT_EQ(model.GetSpheres(), 12u * 3 * 2);
    // The last sphere is 11 + 2 * 12 + 1 * 36 = 71. Its links all lead to lower cells: 1, 12 and
    // 36 back.
    EXPECT_THAT(model.AtSphereParams(71)->position, IsNear(22, 4, 2));
    EXPECT_THAT(NeighboursOf(model, 71), ElementsAre(70, 59, 35));
    EXPECT_THAT(NeighboursOf(model, 35), ElementsAre(34, 23, 71));
}

TEST_F(ModelTest, ACreationThatFailsSaysWhyAndKeepsTheOldSpheres)
{
    Model& model = AddRow(3);
    auto* unready = &Add<MeshCollisionObject>();
    // The arguments start out wrong and are put right one at a time. As the later ones are still
    // wrong, each reason also pins the order of the checks.
    struct Arguments {
        IDirect3DDevice9* device;
        unsigned id;
        SUBSTANCEPARAMS* substance;
        Vor_DX8_ObjectDataChannel* object;
        Vor_DX8_CollisionObject* shape;
        float radius;
        V offset;
    } in{nullptr, 10, nullptr, nullptr, nullptr, 0, {0, 500, 0}};
    // A single log entry means that the creation began but did not report success. The links of
    // sphere 1 show that the old row is still in place.
    const auto expectFailure = [&](int code, const std::string& reason) {
        EXPECT_EQ(model.Ext_ModelCreate(in.device, in.shape, kIdentityMatrix, in.object, in.radius, 0, in.id,
                                        in.substance, in.offset, 0, 1),
                  code);
        EXPECT_EQ(TakeErrorLog(), reason.empty() ? "" : "FDM::Ext_ModelCreate()." + reason + "\r\n");
        EXPECT_THAT(TakeQuickLog(), SizeIs(1));
        EXPECT_THAT(NeighboursOf(model, 1), ElementsAre(2, 0));
    };
    expectFailure(1, "NoDevice");
    in.device = particles.GetDevice();
    expectFailure(3, "InvalidSubstance");
    in.id = 9;
    expectFailure(3, "NoSubstanceParams");
    in.substance = &stuff;
    expectFailure(3, "NoObjectData");
    in.object = object;
    expectFailure(3, "NoColObject");
    in.shape = unready;
    expectFailure(3, "ColObjectNotInitialized");
    in.shape = shape;
    expectFailure(3, "InvalidSphereRadius");
    in.radius = 1;
    // The arguments now pass, but the offset of 500 lifts the lattice clear of the shape and no
    // sphere touches it. That has its own code and logs no reason.
    expectFailure(4, "");
    for (const float tooSmall : {1e-30f, 1e-5f, 4e-4f}) { // for an int, for the product of three, for the heap
        in.radius = tooSmall;
        expectFailure(-1, "");
    }
    in.radius = 1;
    // A float cannot count in steps of one past 16777216.
    in.shape = AddMesh<MeshCollisionObject>(MakeBox(kZeroVector, {2e7f, 0.1f, 0.1f})); // beyond 2^24 cells along x
    expectFailure(-1, "");
}

TEST_F(ModelTest, AModelStaysUsableWhereverMemoryRunsOut)
{
    Model& model = AddRow(4);
    // Each round grants one allocation more, so the shortage strikes a little later each time,
    // until all three commands succeed.
    for (std::size_t granted = 0, done = 0; !done; ++granted) {
        auto& fresh = Add<Model>();
        // The commands are made beforehand, so that the shortage hits their work and not their
        // setup.
        CommandChannel& create =
            Make("model :: create", {&fresh, shape, kIdentityMatrix, object, 1, 0, NoLink{}, 0, 1});
        CommandChannel& link = Make("changes :: link two spheres", {&fresh, 0, 3});
        CommandChannel& remove = Make("changes :: delete sphere", {&fresh, 1});
        {
            const heap::Shortage shortage(granted);
            for (CommandChannel* command : {&create, &link, &remove})
                command->CallChannel();
        }
        // A creation either succeeds with spheres or fails without any.
        EXPECT_EQ(create.GetFloat(), fresh.GetSpheres() > 0 ? 0 : -1);
        done = create.GetFloat() == 0 && link.GetFloat() == 0 && remove.GetFloat() == 0;
        if (done) {
            // Sphere 0 has lost its link to 1, and the linked sphere 3 has become 2.
            EXPECT_THAT(NeighboursOf(fresh, 0), ElementsAre(2));
        }
        // Whatever was or was not created must still take a fire, updates and an exchange with a
        // complete model.
        Run("model :: set state [whole model]", {&fresh, 1});
        fresh.Ext_ModelUpdate(1, &air, nullptr);
        fresh.Ext_ModelUpdateObjectData();
        model.Ext_ModelInteract(&fresh, 1);
        GetProject().Destroy(fresh);
        // Ends the loop should the commands never succeed.
        ASSERT_LT(granted, 100u);
    }
}

TEST_F(ModelTest, AQueueOfChangesGoesByTheOldNumbersAndIsRecordedWhole)
{
    Model& model = AddRow(6);
    // Lists the burning spheres as 5, 2, 1, 0. Sphere 2 then goes out but stays listed for the
    // time being.
    for (const unsigned index : {5, 2, 1, 0})
        SetState(model, index, HSS_ONFIRE);
    SetState(model, 2, HSS_NEUTRAL);

    const V none = kZeroVector;
    // Numbers mean the spheres as they were before the queue: 3.9 stands for 3, repeats have no
    // further effect, and 6, NAN and the unknown type 8 do nothing. Old 0, 2, 4 and 5 remain and
    // become 0 to 3.
    const FDMCHANGE changes[] = {
        {FDMC_SPHDELETE, 1},           {FDMC_SPHDELETE, 3.9f},     {FDMC_SPHDELETE, 1},
        {FDMC_SPHMOVE, 4, {0, 30, 0}}, {FDMC_SPHLINK, 0, none, 5}, {FDMC_SPHLINK, 5, none, 0},
        {FDMC_SPHLINK, 2, none, 2.5f}, {FDMC_SPHLINK, 2, none, 6}, {FDMC_SPHDELETE, 6},
        {FDMC_SPHDELETE, NAN},         {8, 0, {9, 9, 9}, 9},
    };
    for (const FDMCHANGE& change : changes)
        model.Ext_ModelChangesAddChangeToApply(change);
    model.Ext_ModelChangesApply(1);

    EXPECT_THAT(Each(model, &Sphere::position),
                ElementsAre(IsNear(0, 0, 0), IsNear(4, 0, 0), IsNear(8, 30, 0), IsNear(10, 0, 0)));
    EXPECT_THAT(Each(model, &Sphere::index), ElementsAre(0, 1, 2, 3));
    EXPECT_THAT(NeighboursOf(model, 0), ElementsAre(3));
    EXPECT_THAT(NeighboursOf(model, 1), ElementsAre(1)); // 2.5 is not 2, though it names sphere 2
    // Old 5 keeps its link to old 4 and gains one to 0, a single one though it was asked for
    // twice.
    EXPECT_THAT(NeighboursOf(model, 3), ElementsAre(2, 0));
    // After a deletion the list follows the order of the spheres and no longer holds those that
    // have gone out.
    EXPECT_THAT(Burning(model), ElementsAre(0, 3));
    // The centre stays where the creation put it, though a sphere has moved 30 up.
    EXPECT_THAT(model.AtParams()->boundingCentre, IsNear(5, 0, 0));
    // Changes without effect are recorded too.
    EXPECT_EQ(model.Ext_GetAppliedChanges(), std::size(changes));

    // Left in the queue, it is applied again, until the last sphere would have to go.
    model.Ext_ModelChangesAddChangeToApply({FDMC_SPHDELETE, 0});
    // An argument of 0 keeps the queue. Three rounds remove a sphere each and the last two spare
    // the one that is left, yet all five are recorded.
    for (int round = 0; round < 5; ++round)
        model.Ext_ModelChangesApply(0);
    EXPECT_THAT(Each(model, &Sphere::position), ElementsAre(IsNear(10, 0, 0)));
    EXPECT_EQ(model.Ext_GetAppliedChanges(), std::size(changes) + 5);
}

TEST_F(ModelTest, AfterADeletionLinksAndVerticesAreThoseOfThePlainSearch)
{
    // Whole coordinates, so that most vertices are equally far from several spheres.
    std::vector<V> vertices = {{20000, 0, 0}, {9000, 9, 9}};
    // The fixed seed makes a failure repeatable.
    std::srand(2);
    const auto coordinate = [] { return static_cast<float>(std::rand() % 19 - 4); };
    while (vertices.size() < 1500)
        vertices.push_back({coordinate(), coordinate(), coordinate()});
    Model& model = AddBox({10, 8, 12}, vertices);

    for (int change = 0; change < 60; ++change) {
        const auto any = [&] { return static_cast<float>(std::rand() % model.GetSpheres()); };
        model.Ext_ModelChangesAddChangeToApply(
            {static_cast<unsigned>(change % 2 + 1), any(), {coordinate(), 0, -3}, any()});
    }
    model.Ext_ModelChangesApply(1);
    // Deleting renumbers the spheres but leaves their grid keys, so the links are noted by key.
    // Within the loop deletions are just queued, which keeps the spheres it walks over in place.
    std::map<std::array<float, 3>, std::vector<V>> keysAround;
    const auto keyOf = [](const Sphere& s) { return std::array{s.gridKey.x, s.gridKey.y, s.gridKey.z}; };
    for (const CHeatSphere& sphere : model.Spheres()) {
        for (const Sphere* neighbour : sphere.params.Neighbours())
            keysAround[keyOf(sphere.params)].push_back(neighbour->gridKey);
        if (std::rand() % 4 == 0)
            model.Ext_ModelChangesAddChangeToApply({FDMC_SPHDELETE, static_cast<float>(sphere.params.index)});
    }
    model.Ext_ModelChangesApply(1);
    ASSERT_THAT(model.GetSpheres(), AllOf(Gt(90u), Lt(140u)));

    std::vector<std::vector<int>> verticesOf(model.GetSpheres());
    for (int vertex = 0; vertex < std::ssize(vertices); ++vertex) {
        unsigned nearest = 0;
        // The search starts from 1e8, so the vertex 20000 away, about 4e8 when squared, finds
        // nothing nearer and falls to sphere 0; the one at 9000 is still compared. With < the
        // lowest index wins a tie.
        for (float best = 1e8f; const CHeatSphere& sphere : model.Spheres()) {
            if (const float distance = SquaredDistance(vertices[vertex], sphere.params.position); distance < best) {
                best = distance;
                nearest = sphere.params.index;
            }
        }
        verticesOf[nearest].push_back(vertex);
    }
    for (const CHeatSphere& sphere : model.Spheres()) {
        const Sphere& s = sphere.params;
        std::vector<unsigned> neighbours;
        // Keys of deleted spheres match nothing and drop out; the others keep their order.
        for (const V& key : keysAround[keyOf(s)])
            for (const CHeatSphere& other : model.Spheres())
                if (other.params.gridKey == key)
                    neighbours.push_back(other.params.index);
        EXPECT_EQ(NeighboursOf(model, s.index), neighbours);
        ASSERT_THAT(std::vector(s.vertexIndices.get(), s.vertexIndices.get() + s.vertexCount), verticesOf[s.index]);
        for (unsigned i = 0; i < s.vertexCount; ++i)
            EXPECT_EQ(s.vertexPositions[i], vertices[s.vertexIndices[i]]);
    }
}

TEST_F(ModelTest, VerticesShowFuelAndWaterUntilTheirObjectIsGone)
{
    // The nearest spheres of the four vertices are 2, 0, 1 and 2.
    Model& model = AddRow(3, {{4, 0, 0}, {0, 1, 0}, {2.5f, 0, 0}, {5, 0, 0}});
    Run("sphere :: set state", {&model, 1, NoLink{}, 0});
    Run("sphere :: set state", {&model, 2, NoLink{}, 25, NoLink{}, 50});
    Run("model :: update object data", {&model});
    // Red is the fuel left, green the fuel spent and blue the water. Sphere 2, with 25 % fuel and
    // 50 % water, gives 63.75, 191.25 and 127.5, cut to 0x3F, 0xBF and 0x7F.
    EXPECT_THAT(std::vector(object->GetColors().begin(), object->GetColors().end()),
                ElementsAre(0xFF3FBF7F, 0xFFFF0000, 0xFF00FF00, 0xFF3FBF7F));

    GetProject().Destroy(*object);
    // Without its object the model refuses the update, and the deletion that follows leaves the
    // spheres without vertices.
    EXPECT_EQ(model.Ext_ModelUpdateObjectData(), -1);
    Run("changes :: delete sphere", {&model, 0});
    EXPECT_THAT(Each(model, &Sphere::vertexCount), ElementsAre(0, 0));
}

TEST_F(ModelTest, ARayFindsTheNearestSphereByTheModelsRadius)
{
    Model& model = AddRow(3);
    Run("model :: set matrix", {&model, At({0, 10, 0}), 0});
    // A hit reports this radius but is found with the model's radius of 1; with 7, the ray of
    // length 3.9 below would start inside sphere 2 and hit it.
    Run("changes :: set sphere radius", {&model, 2, 7});
    Vor_VectorChannel& place = Vector(kZeroVector);
    Vor_FloatChannel &index = Float(), &radius = Float();
    const auto cast = [&](const V& start, const V& dir, float length) {
        index.SetFloat(kUnchanged);
        Run("model :: ray test", {&model, start, dir, length, &index, &place, &radius});
        return index.GetFloat();
    };
    // Spheres 0 and 1 both lie 1 away from the line x = 1, and the lower index wins.
    EXPECT_EQ(cast({1, 15, 0}, {0, -1, 0}, 9), 0); // it grazes two
    EXPECT_EQ(cast({9, 10, 0}, {-1, 0, 0}, 9), 2);
    EXPECT_EQ(cast({9, 10, 0}, {-1, 0, 0}, 3.9f), -1);
    // A length of 0 tests nothing and leaves the index as it was. Place and radius still hold the
    // earlier hit on sphere 2, as the miss did not touch them either.
    EXPECT_EQ(cast({9, 10, 0}, {-1, 0, 0}, 0), kUnchanged);
    EXPECT_THAT(place.GetVector(), IsNear(4, 10, 0));
    EXPECT_EQ(radius.GetFloat(), 7);
}

} // namespace

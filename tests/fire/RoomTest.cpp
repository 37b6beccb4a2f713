/*
 * Sets up rooms, openings and small models through commands, then checks how the fire manager
 * shares out oxygen and heat among them. Each room's temperature is 20 plus its index, so a
 * model's temperature tells which room it was stepped in. An opening only notes what should flow,
 * and the room's own update applies it, so tests must run the two in that order. Static models are
 * filed in the room around them, while dynamic ones look for their room at each update.
 */
#include "tests/fire/FireTest.h"

using namespace testing;

namespace {

class RoomTest : public FireTest {
protected:
    /// A box that reaches `reach` units from its centre, at the temperature 20 + its index.
    void AddRoom(float oxygen, float oxygenMax, float volume = 1, const V& centre = kZeroVector, float reach = 10)
    {
        const float index = Ask("room :: add to manager", {}, 1)[0];
        Run("room :: set state", {index, oxygen, oxygenMax, 8, 20 + index, volume});
        Run("room :: set matrix", {index, MatrixFromRows({reach, 0, 0}, {0, reach, 0}, {0, 0, reach}, centre)});
    }

    Model& AddModel(const V& origin, int dynamic, int spheres = 1)
    {
        Model& model = AddRow(spheres);
        // The matrix comes first because a static model is filed by its position at the moment it
        // is added.
        Run("model :: set matrix", {&model, At(origin), 0});
        EXPECT_EQ(Run("model :: add to manager", {&model, shape, dynamic}), 0);
        return model;
    }

    float Oxygen(int room) { return Ask("room :: get state", {room}, 5)[0]; }
    float Temperature(Model& model) { return Ask("model :: info", {&model}, 4)[3]; }
};

TEST_F(RoomTest, OnlyTheOpenAirGainsOxygenAndNoRoomHoldsMoreThanItsMost)
{
    // A negative volume marks the open air, and the fourth value, 8, is the oxygen it gains in a
    // second.
    AddRoom(10, 15, -1);
    AddRoom(10, 15);
    manager.AtRoomParams(1)->oxygenDelta = -12;
    manager.AtRoomParams(1)->heatDelta = 3;
    // Room 1 is updated twice, to show that the noted changes are applied once and then cleared:
    // 10 - 12 = -2 and 21 + 3 = 24. Room 2 does not exist, and the call must change nothing.
    for (const int room : {0, 1, 1, 2})
        Run("room :: update", {room, 0.5f});
    // A negative step is ignored, so room 0 stays at 10 + 0.5 * 8 = 14.
    Run("room :: update", {0, -1});
    EXPECT_THAT(Ask("room :: get state", {1}, 5), ElementsAre(-2, 15, 8, 24, 1));
    EXPECT_EQ(Oxygen(0), 14);
    // Another half second would give 18, but the room's most is 15.
    Run("room :: update", {0, 0.5f});
    // Values without a link keep what they had, so only the most and the temperature change.
    Run("room :: set state", {0, NoLink{}, 30, NoLink{}, -5});
    EXPECT_THAT(Ask("room :: get state", {0}, 5), ElementsAre(15, 30, 8, -5, -1));
    EXPECT_EQ(Oxygen(2), kUnchanged);
}

TEST_F(RoomTest, AnOpeningLetsOxygenFlowToThePoorerRoom)
{
    AddRoom(0, 0);
    AddRoom(0, 0);
    Run("opening :: add to manager", {1, 0});
    // Room 2 does not exist, so this opening is refused and the count stays at 1.
    Run("opening :: add to manager", {0, 2});
    EXPECT_THAT(Ask("opening :: get openings", {}, 1), ElementsAre(1));
    EXPECT_THAT(Ask("opening :: get state", {0}, 5), ElementsAre(1, 0, 0, 0, 0));

    struct Case {
        float oxygen0, oxygen1, open, dt, gainOf0;
    };
    // The flow is 6 a second, so half a second moves 3. Being open by 0.1 counts as fully open,
    // and at equal levels room 0 gives. A giver cannot hand over more than it has: 2 instead of 6,
    // or nothing when it is below zero. A receiver at its most, here 60, takes nothing.
    for (const Case& test : {Case{10, 50, 1, 0.5f, 3},
                             {50, 10, 0.1f, 0.5f, -3},
                             {10, 10, 1, 0.5f, -3},
                             {0, 2, 1, 1, 2},
                             {-5, -2, 1, 1, 0},
                             {10, 50, 0, 1, 0},
                             {60, 70, 1, 1, 0},
                             {10, 50, 1, -1, 0}}) {
        Run("room :: set state", {0, test.oxygen0, 60});
        Run("room :: set state", {1, test.oxygen1, 100});
        Run("opening :: set state", {0, 6, 99, test.open});
        Run("opening :: update", {0, test.dt});
        EXPECT_EQ(Oxygen(0), test.oxygen0);
        // A step of 0 applies what the opening has noted and adds no gain of the room's own.
        Run("room :: update", {0, 0});
        Run("room :: update", {1, 0});
        EXPECT_THAT((std::vector{Oxygen(0), Oxygen(1)}),
                    ElementsAre(test.oxygen0 + test.gainOf0, test.oxygen1 - test.gainOf0));
    }
    EXPECT_THAT(Ask("opening :: get state", {0}, 5), ElementsAre(1, 0, 6, 99, 1));
    Run("opening :: remove from manager", {0});
    EXPECT_EQ(manager.GetOpenings(), 0u);
}

TEST_F(RoomTest, AnOpeningKeepsItsIndicesAndItsPointersFollowThem)
{
    for (const float oxygen : {1.0f, 2.0f, 3.0f})
        AddRoom(oxygen, 9);
    Run("opening :: add to manager", {1, 2});
    Run("opening :: set state", {0, 1, 0, 1});
    const OPENINGPARAMS& opening = *manager.AtOpening(0);

    // The rooms behind it move down by one: index 1 now means the room with oxygen 3, and index 2
    // means none, so that pointer becomes null and the update moves nothing.
    Run("room :: remove from manager", {0});
    Run("opening :: update", {0, 1});
    EXPECT_EQ(opening.room1->oxygen, 3);
    EXPECT_EQ(opening.room1->oxygenDelta, 0);
    EXPECT_EQ(opening.room2, nullptr);
    // That makes eleven rooms. Index 2 exists again, with oxygen 4, and the opening finds it by
    // itself: 3 + 4 = 7.
    for (int room = 0; room < 9; ++room)
        AddRoom(4, 9);
    EXPECT_EQ(opening.room1->oxygen + opening.room2->oxygen, 7);

    // The last index is 10, so this removes nothing.
    Run("room :: remove from manager", {11});
    EXPECT_THAT(Ask("room :: get rooms", {}, 1), ElementsAre(11));
    Run("room :: remove from manager", {-0.9f}); // room 0, as every index is truncated
    EXPECT_THAT(Ask("room :: get rooms", {}, 1), ElementsAre(10));
    // An index of -1 removes all rooms at once. The opening loses its pointers but still keeps the
    // indices 1 and 2.
    Run("room :: remove from manager", {-1});
    EXPECT_THAT(Ask("room :: get rooms", {}, 1), ElementsAre(0));
    EXPECT_EQ(opening.room1, nullptr);
    EXPECT_THAT(Ask("opening :: get state", {0}, 2), ElementsAre(1, 2));
}

TEST_F(RoomTest, ADynamicModelIsSteppedInTheLastRoomAroundItAndAStaticOneNever)
{
    stuff.heatingRate = 1; // in one second a sphere takes its room's temperature
    AddRoom(1, 1);
    // This room spans x from 5 to 25 and the first from -10 to 10, so the model at x = 7 is in
    // both and must take 21, the temperature of the later one.
    AddRoom(1, 1, 1, {15, 0, 0});
    Model &inFirst = AddModel({-9, 0, 0}, 1), &inBoth = AddModel({7, 0, 0}, 1), &onTheWall = AddModel({0, 10, 0}, 1);
    Model& fixed = AddModel({20, 0, 0}, 0);
    // Adding a model a second time succeeds but does not list it twice, so the amount stays at 3.
    EXPECT_EQ(Run("model :: add to manager", {&inFirst, shape, 1}), 0);
    EXPECT_THAT(Ask("dynamic fire data models :: get amount", {}, 1), ElementsAre(3));
    EXPECT_EQ(manager.AtRoom(1)->AtFDM(0), &fixed);

    EXPECT_EQ(Run("dynamic fire data models :: update", {1}), 0);
    EXPECT_THAT((std::vector{Temperature(inFirst), Temperature(inBoth), Temperature(onTheWall), Temperature(fixed)}),
                ElementsAre(20, 21, 0, 0));
    // Outside all rooms the model is not heated, yet the clock of its local smoke still runs.
    EXPECT_EQ(onTheWall.AtVisualLocalSmoke()->GetIdleTime(), 1);
    EXPECT_TRUE(fixed.IsRestored());

    // Adding the static model again as a dynamic one moves it: it leaves its room and goes to the
    // end of the dynamic list, which is index 2 once inBoth is gone.
    Run("model :: add to manager", {&fixed, shape, 1});
    Run("model :: remove from manager", {&inBoth});
    EXPECT_EQ(manager.AtRoom(1)->GetFDMs(), 0u);
    EXPECT_EQ(manager.AtDFDM(2), &fixed);
    EXPECT_EQ(particles.GetRegisteredFDMs(), 3u);
}

// On any of the six faces a model lies outside, whether it is filed in a room or stepped in one.
TEST_F(RoomTest, AModelIsInARoomOnlyStrictlyBetweenItsFaces)
{
    stuff.heatingRate = 1;
    constexpr float kReach = 8; // a power of two, so that the faces and the points beside them are exact
    const V centre(16, 32, -8);
    AddRoom(1, 1, 1, centre, kReach);
    for (int axis = 0; axis < 3; ++axis) {
        for (const float side : {-1.0f, 1.0f}) {
            for (const float distance : {kReach - 0.25f, kReach, kReach + 0.25f}) {
                V origin = centre;
                (&origin.x)[axis] += side * distance;
                SCOPED_TRACE(testing::Message() << "at " << origin.x << ", " << origin.y << ", " << origin.z);
                const bool inside = distance < kReach;
                Model &fixed = AddModel(origin, 0), &moving = AddModel(origin, 1);
                EXPECT_EQ(manager.AtRoom(0)->GetFDMs(), inside ? 1u : 0u);
                EXPECT_EQ(Run("dynamic fire data models :: update", {1}), 0);
                EXPECT_EQ(Temperature(moving), inside ? 20 : 0);
                // There are 18 rounds with two models each, and the particle manager takes only 20
                // models, so each round has to clear up after itself.
                Run("model :: remove from manager", {&fixed});
                Run("model :: remove from manager", {&moving});
            }
        }
    }
}

TEST_F(RoomTest, ModelsInteractInPairsInTheOrderTheyWereAdded)
{
    stuff.soakCapacity = stuff.soakConduction = 1000;
    AddRoom(1, 1, -1);
    const std::array models = {&AddModel(kZeroVector, 1), &AddModel(kZeroVector, 1), &AddModel(kZeroVector, 1)};
    // The pairs are 0-1, 0-2 and 1-2. The first turns 512 and 0 into 320 and 192, the second 320
    // and 0 into 200 and 120, the third 192 and 120 into 165 and 147. Another order would give
    // other numbers.
    models[0]->AtSphereParams(0)->soak = 512;
    Run("dynamic fire data models :: update", {0.25f}); // each meeting cuts the difference to a quarter
    EXPECT_THAT(models, ElementsAre(ResultOf([](Model* m) { return m->AtSphereParams(0)->soak; }, 200),
                                    ResultOf([](Model* m) { return m->AtSphereParams(0)->soak; }, 165),
                                    ResultOf([](Model* m) { return m->AtSphereParams(0)->soak; }, 147)));
}

TEST_F(RoomTest, AModelThatTheParticleManagerRefusesSaysSoAndIsSimulatedAllTheSame)
{
    for (int i = 0; i < 20; ++i)
        AddModel(kZeroVector, 1);
    // AddModel expects a result of 0, so the model that will be refused is added by hand.
    Model& surplus = AddRow(1);
    EXPECT_EQ(Run("model :: add to manager", {&surplus, shape, 1}), 4);
    EXPECT_EQ(manager.GetDFDMs(), 21u);
    // Deleting the model must also take it off the manager's list, even though the particle
    // manager never had it.
    GetProject().Destroy(surplus);
    EXPECT_EQ(manager.GetDFDMs(), 20u);
}

} // namespace

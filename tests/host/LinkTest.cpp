/*
 * Connects channels to the links of a parent and checks which are accepted, how children are
 * numbered and when a connection survives. A parent numbers its children across all its links, and
 * a list link takes up a varying share of the numbers. The tests therefore read the children as
 * one row and compare it after each connection or destruction.
 */
#include "tests/samples/Samples.h"
#include "tests/support/SceneTest.h"

using namespace testing;

namespace {

using LinkTest = SceneTest<SampleScene>;

// Numbers with nothing connected give null entries, so gaps and open places show up in the
// comparison.
std::vector<Hx4_Channel*> Children(const Hx4_Channel& parent, int count)
{
    std::vector<Hx4_Channel*> children(count);
    for (int number = 0; number < count; ++number)
        children[number] = parent.GetChild(number);
    return children;
}

TEST_F(LinkTest, AcceptsOnlyChannelsThatFitByTypeOrBaseType)
{
    Hx4_Channel& parent = Add(kSampleChannel);
    Hx4_Channel& command = Add(kSampleCommand);
    EXPECT_TRUE(GetProject().Connect(parent, 0, Float()));
    // A command is accepted where a value is asked for because it descends from one. It also
    // replaces the float connected just before.
    EXPECT_TRUE(GetProject().Connect(parent, 0, command));

    EXPECT_EQ(GetProject().Connect(parent, 0, Text("")).error,
              "link 'before' of 'SampleChannel' takes 'Value', not 'Text'");
    EXPECT_EQ(GetProject().Connect(parent, 3, Float()).error, "'SampleChannel' has no link 3");
    EXPECT_FALSE(GetProject().Connect(parent, -1, Float()));
    EXPECT_FALSE(GetProject().Connect(Command(kSampleCommand, "gather"), 0, Float())) << "a base is not its derivative";
    // A channel of a fitting type is still refused when it belongs to another project.
    Scene other;
    EXPECT_FALSE(GetProject().Connect(parent, 0, other.Float()));
    // None of the refused attempts may have disturbed the existing connection.
    EXPECT_EQ(parent.GetChild(0), &command);

    Project::Disconnect(parent, 0);
    EXPECT_EQ(parent.GetChild(0), nullptr);
}

TEST_F(LinkTest, AListTakesOneChildNumberMoreThanItHasEntries)
{
    Hx4_Channel& parent = Add(kSampleChannel);
    Hx4_Channel *before = &Float(), *after = &Text(""), *first = &Text(""), *second = &Float();
    Wire(parent, {before, NoLink(), after});
    // The empty list still occupies number 1, its open place, so the link behind it is number 2.
    EXPECT_THAT(Children(parent, 4), ElementsAre(before, nullptr, after, nullptr));

    Connect(parent, 1, first);
    Connect(parent, 1, second);
    // With two entries the list covers numbers 1 to 3, the last being open, and the link behind it
    // moves to 4.
    EXPECT_THAT(Children(parent, 6), ElementsAre(before, first, second, nullptr, after, nullptr));
    EXPECT_EQ(parent.GetChildLinkPositionCount(1), 2);
    EXPECT_EQ(parent.GetChildFromLinkPosition(1, 1), second);
    EXPECT_EQ(parent.GetChildFromLinkPosition(1, 2), nullptr);
    EXPECT_EQ(parent.GetChildFromLinkPosition(1, -1), nullptr);
    EXPECT_EQ(parent.GetChild(-1), nullptr);
    // The largest integer must not overflow in the search for the link.
    EXPECT_EQ(parent.GetChild(INT_MAX), nullptr);

    GetProject().Destroy(*first);
    GetProject().Destroy(*before);
    // The destroyed entry leaves a gap, so the second one keeps number 2 and the link behind the
    // list stays at 4.
    EXPECT_THAT(Children(parent, 5), ElementsAre(nullptr, nullptr, second, nullptr, after));
    GetProject().Destroy(*second);
    // Once the last entry goes, the gap before it is dropped as well, and the count falls from 2
    // to 0.
    EXPECT_EQ(parent.GetChildLinkPositionCount(1), 0) << "a list does not end in gaps";
}

TEST_F(LinkTest, ARedeclaredLinkKeepsItsConnectionOnlyOverItsOwnRecordAndWithAFittingType)
{
    CommandChannel& stranger = Command(kSampleCommand, "add", {1});
    // Copies the declaration of link 0, lets the caller alter it, removes both links and declares
    // link 0 again. The record has to be fetched before the count is set to 0, since the parent
    // gives none afterwards. The result tells whether the child is still connected.
    const auto survives = [&](auto change) {
        CommandChannel& parent = Command(kSampleCommand, "add", {1, 2});
        ChildCreation link = Project::LinksOf(parent)[0];
        link.useExistingInfo = true;
        link.existingInfo = parent.GetChildInfo(0);
        change(link);
        parent.SetChildCreationCount(0);
        EXPECT_EQ(parent.GetChildInfo(0), nullptr);
        parent.SetChildCreateType(link, 0);
        // Link 1 was not declared again, so its child must be gone in each case.
        EXPECT_EQ(parent.GetChild(1), nullptr);
        return parent.GetChild(0) != nullptr;
    };

    EXPECT_TRUE(survives([](ChildCreation&) {}));
    EXPECT_FALSE(survives([](ChildCreation& link) { link.useExistingInfo = false; }));
    // The connected float does not fit a link that now takes a matrix.
    EXPECT_FALSE(survives([](ChildCreation& link) { link.childType.typeGuid = Vor_MatrixChannel::kId.guid; }));
    // This record is a real one but belongs to another command, so it must not carry a connection
    // over.
    EXPECT_FALSE(survives([&](ChildCreation& link) { link.existingInfo = stranger.GetChildInfo(0); }));
}

} // namespace

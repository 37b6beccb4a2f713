/*
 * Declares child links on a channel through a ChannelExtension, wires channels to them and moves
 * values both ways. The calls pass a running link index along, and an access moves it on by one
 * whether or not it succeeds. Links therefore have to be declared before they are wired, and
 * accessed in the order of declaration unless the index is reset. A result of 1 means that the
 * value went through, 0 that it did not.
 */
#include "framework/ChannelExtension.h"

#include "tests/support/LinkSummary.h"
#include "tests/support/SceneTest.h"

using namespace testing;

namespace {

class ChannelExtensionTest : public SceneTest<> {
protected:
    Hx4_Channel& owner = Add<Vor_FloatChannel>();
    // Members are initialised in the order they are declared, so the owner has to stay above the
    // extension that takes its address.
    ChannelExtension<ChannelExtensionTest> extension{&owner};
    unsigned index = 0;
};

TEST_F(ChannelExtensionTest, AMissingLinkShiftsNothingAndLeavesTheOutputAlone)
{
    extension.CE_CreateChildLinks({links::Float("a"), links::Float("b"), links::Float("c")});
    EXPECT_THAT(Project::LinksOf(owner), Each(Field(&ChildCreation::createFlag, 1)));
    Wire(owner, {1, NoLink(), 3});

    // The nines mark outputs that nobody has written: the middle one must still be 9 after its
    // read finds no channel.
    float values[] = {9, 9, 9};
    std::vector<int> results;
    for (float& value : values)
        results.push_back(extension.CE_SafeGetValueFromChildLink(value, index));
    EXPECT_THAT(results, ElementsAre(1, 0, 1));
    EXPECT_THAT(values, ElementsAre(1, 9, 3));
    // The failed read of b counts as well; otherwise the third read would land on b again and c
    // would never be reached.
    EXPECT_EQ(index, 3u);
}

TEST_F(ChannelExtensionTest, EveryKindIsWrittenAndReadBackOrSkipped)
{
    extension.CE_CreateChildLinks({links::Float("f"), links::Vector("v"), links::Text("t"), links::Matrix("m")});
    const D3DXMATRIX written(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    float value = 0;
    D3DXVECTOR3 vector(0, 0, 0);
    char text[16] = {};
    D3DXMATRIX matrix = kIdentityMatrix;
    // Runs once without channels and once with them. The braces evaluate their elements from left
    // to right, so the four writes come before the reads that fetch the same values back.
    const auto transfer = [&] {
        unsigned out = 0, in = 0;
        const std::array results{extension.CE_SafeSetValueToChildLink(2.5f, out),
                                 extension.CE_SafeSetVectorToChildLink({1, 2, 3}, out),
                                 extension.CE_SafeSetStringToChildLink("100%s", out),
                                 extension.CE_SafeSetMatrixToChildLink(written, out),
                                 extension.CE_SafeGetValueFromChildLink(value, in),
                                 extension.CE_SafeGetVectorFromChildLink(vector, in),
                                 extension.CE_SafeCopyStringFromChildLink(text, sizeof(text), in),
                                 extension.CE_SafeGetMatrixFromChildLink(matrix, in)};
        EXPECT_EQ(out, 4u);
        EXPECT_EQ(in, 4u);
        return results;
    };

    EXPECT_THAT(transfer(), Each(0));
    Wire(owner, {0, vector, "", matrix});
    EXPECT_THAT(transfer(), Each(1));
    EXPECT_EQ(value, 2.5f);
    EXPECT_THAT(vector, IsNear(1, 2, 3));
    EXPECT_STREQ(text, "100%s");
    EXPECT_EQ(matrix, written);
}

TEST_F(ChannelExtensionTest, TextAccessCopesWithNullsAndShortBuffers)
{
    extension.CE_CreateChildLinks({links::Text("long"), links::Text("unset")});
    Wire(owner, {"abcdef", &Text(nullptr)});
    char text[4] = "old";
    const char* pointer = text;

    // The assignment resets the index and passes it on by reference in one go, so each of these
    // calls starts from the link it names.
    EXPECT_EQ(extension.CE_SafeCopyStringFromChildLink(nullptr, 4, index = 0), 0);
    EXPECT_EQ(extension.CE_SafeCopyStringFromChildLink(text, 0, index = 0), 0);
    // Link 1 has a channel whose text is null. Copying from it fails and leaves the buffer as it
    // was.
    EXPECT_EQ(extension.CE_SafeCopyStringFromChildLink(text, 4, index = 1), 0);
    EXPECT_STREQ(text, "old");
    EXPECT_EQ(extension.CE_SafeSetStringToChildLink(nullptr, index = 0), 0);
    EXPECT_EQ(extension.CE_SafeGetStringPointerFromChildLink(nullptr, index = 0), 0);
    EXPECT_EQ(index, 1u);
    // Fetching the pointer of the same null text succeeds, unlike copying it, so a caller must
    // still check the pointer for null.
    EXPECT_EQ(extension.CE_SafeGetStringPointerFromChildLink(&pointer, index), 1);
    EXPECT_EQ(pointer, nullptr);
    // Four bytes hold "abc" and the terminator; the rest of "abcdef" is cut off, and the call
    // still reports 1.
    EXPECT_EQ(extension.CE_SafeCopyStringFromChildLink(text, 4, index = 0), 1);
    EXPECT_STREQ(text, "abc");
}

TEST_F(ChannelExtensionTest, DeclarationsCarryOverInTheCallersRecord)
{
    ChildCreation cc;
    // The 0 after the label keeps the index where it is, so the next declaration takes the same
    // position and "replaced" disappears.
    extension.CE_CreateFloatChildLink(index, &cc, "replaced", 0, 1, 0);
    extension.CE_CreateVectorChildLink(index, &cc, "first", 1, 1, 1);
    // This stays in the record: the declarations that follow with it become outputs without saying
    // so.
    cc.isInput = 0;
    // A null label keeps the one already in the record, which is why the text link is called
    // "first" too.
    extension.CE_CreateStringChildLink(index, &cc, nullptr, 1, 1, 1);
    extension.CE_CreateMatrixChildLink(index, nullptr, "no record", 1, 1, 0);
    extension.CE_CreateChildLink(kSupportedTypes.guid, nullptr, index, &cc, "no type name", 1, 1, 0);
    extension.CE_CreateMatrixChildLink(index, &cc, "frame", 1, 1, 1);
    // The last 1 makes a list here, whereas the vector, text and matrix calls above pass a 1 there
    // too and get single links.
    extension.CE_CreateChildLink(kSupportedTypes.guid, "supported types", index, &cc, "data", 1, 0, 1);

    EXPECT_EQ(SummarizeLinks(owner),
              "Value Vector first; out Text first; out Matrix frame; out list of supported types data");
    const std::vector<ChildCreation> declared = Project::LinksOf(owner);
    EXPECT_THAT((std::array{declared[2].index, declared[3].index}), ElementsAre(2, -1));
    EXPECT_THAT((std::array{declared[2].createFlag, declared[3].createFlag}), ElementsAre(1, 0));
    EXPECT_EQ(declared[2].childType.baseTypeGuid, kSupportedTypes.guid);

    // A label keeps at most 99 characters, so 101 of these 200 are dropped.
    extension.CE_CreateFloatChildLink(index, &cc, std::string(200, 'l').c_str(), 1, 1, 0);
    EXPECT_EQ(cc.label, std::string(99, 'l'));
}

} // namespace

/*
 * Checks what a plugin library shows to its host: the type description built from the channel's
 * class, the exported functions, and an evaluation that lets no exception out. The samples cover a
 * plain channel and a command, which differ in their base type.
 */
#include "framework/Plugin.h"

#include "tests/heap/GuardedHeap.h"
#include "tests/samples/Samples.h"
#include "tests/support/SceneTest.h"

using namespace testing;

namespace {

using PluginTest = SceneTest<SampleScene>;

TEST_F(PluginTest, DescribesItsTypeFromItsClass)
{
    const ChannelType plain = Add(kSampleChannel).GetChannelType();
    const GUID expected = {0x0A11CE00, 0x0000, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 1}};
    EXPECT_STREQ(plain.typeName, "SampleChannel");
    EXPECT_EQ(plain.typeGuid, expected);
    // A channel without a base type of its own names itself as the base.
    EXPECT_EQ(plain.baseTypeGuid, expected);
    EXPECT_THAT((std::array{plain.category, plain.usesDevice, plain.extraFlag}), ElementsAre(7, 1, 0));

    const ChannelType command = Add(kSampleCommand).GetChannelType();
    const GUID value = {0xBE69CCC4, 0xCFC1, 0x4362, {0xAC, 0x81, 0x76, 0x7D, 0x19, 0x9B, 0xBF, 0xC3}};
    EXPECT_EQ(command.baseTypeGuid, value);
    EXPECT_THAT((std::array{command.category, command.usesDevice}), ElementsAre(9, 0));
    // The base type of the command is also its one dependency.
    EXPECT_THAT(Project::DependenciesOf(Add(kSampleCommand)), ElementsAre(value));

    // A base type given in the description takes precedence over the one the class would supply.
    EXPECT_EQ(DescribeChannel<Vor_VectorChannel>({.category = 1, .baseType = expected})->baseTypeGuid, expected);
}

TEST_F(PluginTest, ACommandExportsTheEditorsOperations)
{
    HMODULE library = GetModuleHandleA("Vor_SampleCommand.dll");
    // The functions are looked up by their mangled names, so renaming the template, the class or a
    // method, or changing the parameter, breaks this lookup even if the code still compiles.
    EXPECT_TRUE(GetProcAddress(library, "_ZN23CommandChannelInterfaceI13SampleCommandE13FillModesListERP6HWND__"));
    EXPECT_TRUE(GetProcAddress(library, "_ZN23CommandChannelInterfaceI13SampleCommandE10SetNewModeERP6HWND__"));
}

TEST_F(PluginTest, NoExceptionLeavesAnEvaluation)
{
    CommandChannel& command = Command(kSampleCommand, "allocate");
    // A fixed array, because the handler runs while memory is short and a string might need to
    // allocate.
    char message[64] = {};
    GetProject().ShowDebugMessage.ShowWith([&](const char* text) {
        std::snprintf(message, sizeof(message), "%s", text);
        throw std::bad_alloc(); // as a handler that allocates would
    });
    {
        // The shortage ends with this block, before the expectations below, which may allocate.
        const heap::Shortage shortage;
        command.CallChannel();
    }
    EXPECT_STREQ(message, "SAMPLE_Allocate ran out of memory");
    EXPECT_EQ(command.GetFloat(), 2.0f);
}

} // namespace

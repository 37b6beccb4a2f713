/*
 * Each fault is run twice in child processes, once with an amount that must leave the process able
 * to exit normally and once with one that must kill it.
 */
#include "tests/samples/Samples.h"

#include <gtest/gtest.h>

namespace {

void Commit(const char* fault, float amount)
{
    SampleScene scene;
    scene.Command(kFaultyCommand, fault, {amount}).CallChannel();
}

struct Fault {
    const char* mode;
    float harmless;
    float fatal;
};

class SafetyNet : public testing::TestWithParam<Fault> {};

TEST_P(SafetyNet, EndsTheProcessOnAFaultInsideAPlugin)
{
    const Fault& fault = GetParam();
    // Commit returns when nothing is caught, so the explicit exit supplies the code 0 that is
    // expected.
    EXPECT_EXIT((Commit(fault.mode, fault.harmless), std::exit(0)), testing::ExitedWithCode(0), "") << fault.mode;
    EXPECT_DEATH(Commit(fault.mode, fault.fatal), "") << fault.mode;
}

// 1e9 fits in an int, whose maximum is 2,147,483,647; 1e10 does not.
INSTANTIATE_TEST_SUITE_P(Faults, SafetyNet,
                         testing::Values(Fault{"write into 20 bytes", 19, 20}, Fault{"read from 32 bytes", 31, 32},
                                         Fault{"read, after freeing if set", 0, 1}, Fault{"index 3 elements", 2, 3},
                                         Fault{"add to INT_MAX", 0, 1}, Fault{"cast to int", 1e9f, 1e10f}));

} // namespace

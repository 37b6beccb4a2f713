/*
 * Times a command's call in its last mode against its first, so that a cost growing with the
 * mode's row shows.
 */
#include "bench/Benchmark.h"
#include "tests/samples/Samples.h"

namespace {

const Benchmark kModeDispatch("command: the last of 65 modes against the first", 1.5, [] {
    SampleScene scene;
    CommandChannel& last = scene.Command(kSampleCommand, "add, from the last row", {1, 2, 0});
    CommandChannel& first = scene.Command(kSampleCommand, "add", {1, 2, 0});
    return Compare([&] { last.CallChannel(); }, [&] { first.CallChannel(); });
});

} // namespace

#include "tests/heap/GuardedHeap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory_resource>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// A 32-bit process would run out of addresses if none were ever handed out twice. One that came back at once would
// hide a read after free.
TEST(GuardedHeap, HandsOutAFreedAddressAgainOnlyAfterAQuarantine)
{
    constexpr std::size_t kSize = 3000; // one page, and the guard page behind it
    constexpr std::size_t kQuarantinedSpans = (128 << 20) / 8192;
    // The map takes no block from the heap, so that only these blocks pass through the quarantine, each with a guard
    // page of its own.
    std::vector<std::byte> storage(8 << 20);
    std::pmr::monotonic_buffer_resource arena(storage.data(), storage.size(), std::pmr::null_memory_resource());
    std::pmr::unordered_map<void*, std::size_t> freedAt(&arena);
    std::size_t reusedAfter = 0;
    for (std::size_t i = 0; i < 2 * kQuarantinedSpans && reusedAfter == 0; ++i) {
        void* block = heap::Allocate(kSize);
        ASSERT_NE(block, nullptr);
        if (const auto freed = freedAt.find(block); freed != freedAt.end())
            reusedAfter = i - freed->second;
        heap::Free(block);
        freedAt[block] = i;
    }
    EXPECT_GE(reusedAfter, kQuarantinedSpans);
}

/// Fills `blocks` with blocks of 4 to 256 bytes, each filled with its number there. False when memory runs out.
bool AllocateNumbered(std::vector<std::uint32_t*>& blocks)
{
    for (std::size_t number = 0; number < blocks.size(); ++number) {
        const std::size_t words = 1 + number % 64;
        blocks[number] = static_cast<std::uint32_t*>(heap::Allocate(words * sizeof(std::uint32_t)));
        if (!blocks[number])
            return false;
        std::fill_n(blocks[number], words, static_cast<std::uint32_t>(number));
    }
    return true;
}

// A block with a guard page of its own takes two of the 65,530 memory mappings that Linux grants a process by default,
// so a heap that gave each one would refuse small blocks at about 32,700.
TEST(GuardedHeap, HoldsTwoHundredThousandLiveSmallBlocks)
{
    std::vector<std::uint32_t*> blocks(200'000);
    const std::size_t before = heap::LiveBlockCount();
    ASSERT_TRUE(AllocateNumbered(blocks));
    EXPECT_EQ(heap::LiveBlockCount(), before + blocks.size());
    std::size_t overwritten = 0;
    for (std::size_t number = 0; number < blocks.size(); ++number)
        overwritten += !std::all_of(blocks[number], blocks[number] + 1 + number % 64,
                                    [number](std::uint32_t word) { return word == number; });
    EXPECT_EQ(overwritten, 0u);
    for (std::uint32_t* block : blocks)
        heap::Free(block);
    EXPECT_EQ(heap::LiveBlockCount(), before);
}

struct PackedFault {
    const char* name;
    void (*commit)(std::uint32_t* block); // of 4 bytes
    const char* report;
};

class FaultBeyondTheGuards : public testing::TestWithParam<PackedFault> {};

// Past the blocks that have guard pages of their own, a fault in a block is still caught, and named. In a block with a
// guard page, all but the write before the start would end the process at once, without a report.
TEST_P(FaultBeyondTheGuards, EndsTheProcessWithAReport)
{
    const PackedFault& fault = GetParam();
    EXPECT_DEATH(
        {
            std::vector<std::uint32_t*> held(40'000); // more than could have guard pages of their own
            std::uint32_t* block = nullptr;
            if (AllocateNumbered(held) && (block = static_cast<std::uint32_t*>(heap::Allocate(4))))
                fault.commit(block);
        },
        fault.report)
        << fault.name;
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultBeyondTheGuards,
                         testing::Values(PackedFault{"write 12 bytes past the end",
                                                     [](std::uint32_t* block) {
                                                         block[4] = 0;
                                                         heap::Free(block);
                                                     },
                                                     "a write past the end of a block"},
                                         PackedFault{"write before the start",
                                                     [](std::uint32_t* block) {
                                                         block[-1] = 0;
                                                         heap::Free(block);
                                                     },
                                                     "a write before the start of a block"},
                                         PackedFault{"free twice",
                                                     [](std::uint32_t* block) {
                                                         heap::Free(block);
                                                         heap::Free(block);
                                                     },
                                                     "a block that was freed before"},
                                         PackedFault{"write after free",
                                                     [](std::uint32_t* block) {
                                                         heap::Free(block);
                                                         block[0] = 0;
                                                         // until its slot has left the quarantine and come back
                                                         for (int cycle = 0; cycle < 1 << 20; ++cycle)
                                                             heap::Free(heap::Allocate(4));
                                                     },
                                                     "a write to a block after it was freed"}),
                         [](const testing::TestParamInfo<PackedFault>& test) {
                             std::string name = test.param.name;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

} // namespace

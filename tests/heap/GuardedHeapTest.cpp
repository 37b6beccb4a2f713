#include "tests/heap/GuardedHeap.h"

#include <gtest/gtest.h>
#include <windows.h>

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
    const std::size_t before = heap::LiveBlockCount(), bytesBefore = heap::LiveBytes();
    ASSERT_TRUE(AllocateNumbered(blocks));
    EXPECT_EQ(heap::LiveBlockCount(), before + blocks.size());
    std::size_t bytes = 0;
    for (std::size_t number = 0; number < blocks.size(); ++number)
        bytes += (1 + number % 64) * sizeof(std::uint32_t);
    EXPECT_EQ(heap::LiveBytes(), bytesBefore + bytes);
    std::size_t overwritten = 0;
    for (std::size_t number = 0; number < blocks.size(); ++number)
        overwritten += !std::all_of(blocks[number], blocks[number] + 1 + number % 64,
                                    [number](std::uint32_t word) { return word == number; });
    EXPECT_EQ(overwritten, 0u);
    for (std::uint32_t* block : blocks)
        heap::Free(block);
    EXPECT_EQ(heap::LiveBlockCount(), before);
    EXPECT_EQ(heap::LiveBytes(), bytesBefore);
}

// Linux refuses a process its 65,531st mapping, and then whatever maps memory next fails: a thread's stack, a file, a
// module. A block of more than a page is never packed, and takes two mappings however many blocks are live, so these
// would take them all. The heap refuses them while it leaves the rest of the process at least 10,000.
TEST(GuardedHeap, RefusesBlocksBeforeTheProcessRunsOutOfMappings)
{
    constexpr std::size_t kLinuxLimit = 65'530;
    constexpr std::size_t kLeftToTheRest = 10'000;
    constexpr std::size_t kSize = 5000; // two pages, and the guard page behind them
    // While the heap is full, nothing here asks it for more.
    std::vector<void*> blocks;
    blocks.reserve(kLinuxLimit / 2);
    std::vector<BYTE*> reservations(kLeftToTheRest / 4);
    constexpr std::size_t kLargestPacked = 4096, kMostPacked = 1000;
    std::vector<void*> packed;
    packed.reserve(kMostPacked + 1);
    const auto fill = [&] {
        for (void* block; blocks.size() < kLinuxLimit / 2 && (block = heap::Allocate(kSize));)
            blocks.push_back(block);
        return blocks.size();
    };
    const auto empty = [&] {
        for (void* block : blocks)
            heap::Free(block);
        blocks.clear();
    };

    const std::size_t held = fill();
    // Past 20,000 blocks with guard pages, a small block is packed, and a new slab takes two mappings of the same
    // budget: small blocks run out once the slabs that there are are full, and the two that a freed block gives back
    // make one slab more.
    for (void* block; packed.size() < kMostPacked && (block = heap::Allocate(kLargestPacked));)
        packed.push_back(block);
    const std::size_t packedWhileFull = packed.size();
    heap::Free(blocks.back());
    blocks.pop_back();
    packed.push_back(heap::Allocate(kLargestPacked));
    void* large = heap::Allocate(kSize);
    // What the rest of the process maps still works: here reservations with a page committed in their middle, each
    // three mappings.
    constexpr std::size_t kPage = 4096;
    std::size_t mapped = 0;
    for (BYTE*& reservation : reservations) {
        reservation = static_cast<BYTE*>(VirtualAlloc(nullptr, 3 * kPage, MEM_RESERVE, PAGE_NOACCESS));
        mapped += reservation && VirtualAlloc(reservation + kPage, kPage, MEM_COMMIT, PAGE_READWRITE);
    }
    for (BYTE* reservation : reservations)
        if (reservation)
            VirtualFree(reservation, 0, MEM_RELEASE);
    empty();
    // Freed blocks give their mappings back. Each arena of spans takes two.
    const std::size_t heldAgain = fill();
    empty();

    const bool packedOneMore = packed.back() != nullptr;
    for (void* block : packed)
        heap::Free(block);
    heap::Free(large);
    EXPECT_LE(2 * held, kLinuxLimit - kLeftToTheRest);
    EXPECT_LT(packedWhileFull, kMostPacked);
    EXPECT_TRUE(packedOneMore);
    EXPECT_EQ(large, nullptr);
    EXPECT_EQ(mapped, reservations.size());
    // The small block's slab still takes two, and the freed spans rest in the quarantine, so new ones may take two more
    // arenas.
    EXPECT_GE(heldAgain, held - 1 - 2);
}

struct Fault {
    const char* name;
    bool packed;                          // else the block has a guard page of its own
    void (*commit)(std::uint32_t* block); // of 4 bytes
    const char* report;
};

class HeapFault : public testing::TestWithParam<Fault> {};

// A fault in a block is caught, and named with the block, whether it has a guard page or is packed. In a block with a
// guard page, a write beyond its slack, a read after free or a second free end the process at once, without a report.
TEST_P(HeapFault, EndsTheProcessWithAReportOfTheBlock)
{
    const Fault& fault = GetParam();
    EXPECT_DEATH(
        {
            std::vector<std::uint32_t*> held(fault.packed ? 40'000
                                                          : 0); // more than could have guard pages of their own
            std::uint32_t* block = nullptr;
            if (AllocateNumbered(held) && (block = static_cast<std::uint32_t*>(heap::Allocate(4))))
                fault.commit(block);
        },
        fault.report)
        << fault.name;
}

void WritePastTheEnd(std::uint32_t* block)
{
    block[3] = 0; // inside the slack that rounds it up to 16 bytes
    heap::Free(block);
}

void WriteBeforeTheStart(std::uint32_t* block)
{
    block[-1] = 0;
    heap::Free(block);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, HeapFault,
    testing::Values(
        Fault{"write past the end of a guarded block", false, WritePastTheEnd,
              "a write past the end of a block: the block of 4 bytes at 0x\\w+, with a guard page of its own"},
        Fault{"write before the start of a guarded block", false, WriteBeforeTheStart,
              "a write before the start of a block: the block of 4 bytes at 0x\\w+, with a guard page of its own "
              "\\(its header is overwritten"},
        Fault{"write past the end of a packed block", true, WritePastTheEnd,
              "a write past the end of a block: the block of 4 bytes at 0x\\w+, packed in a slab"},
        Fault{"write before the start of a packed block", true, WriteBeforeTheStart,
              "a write before the start of a block: the block of 4 bytes at 0x\\w+, packed in a slab \\(its header"},
        Fault{"free a packed block twice", true,
              [](std::uint32_t* block) {
                  heap::Free(block);
                  heap::Free(block);
              },
              "a block that was freed before: the block of 4 bytes at 0x\\w+, packed in a slab, freed and "
              "quarantined"},
        Fault{"write to a packed block after freeing it", true,
              [](std::uint32_t* block) {
                  heap::Free(block);
                  block[0] = 0;
                  // until its slot has left the quarantine and come back
                  for (int cycle = 0; cycle < 1 << 20; ++cycle)
                      heap::Free(heap::Allocate(4));
              },
              "a write to a block after it was freed: the block of 4 bytes at 0x\\w+, packed in a slab, freed "
              "and out of the quarantine"}),
    [](const testing::TestParamInfo<Fault>& test) {
        std::string name = test.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

} // namespace

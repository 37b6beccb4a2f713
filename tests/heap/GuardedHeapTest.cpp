#include "tests/heap/GuardedHeap.h"

#include <gtest/gtest.h>

#include <memory_resource>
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

} // namespace

//     | unused | header | block | slack | no-access page |
//
// The slack rounds the block up to the alignment that `new` promises. An overrun that stays inside it cannot fault, so
// it holds a pattern that is checked when the block is freed.

#include "tests/heap/GuardedHeap.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <mutex>

namespace {

constexpr std::size_t kPage = 4096;
constexpr std::size_t kAlignment = __STDCPP_DEFAULT_NEW_ALIGNMENT__;
constexpr std::size_t kArenaSize = 256 << 20;
constexpr std::size_t kLargestBlock = 1 << 30; // more counts as out of memory, as it would in a 32-bit process
constexpr BYTE kFreshByte = 0xCD;
constexpr BYTE kSlackByte = 0xFD;

struct alignas(kAlignment) Header {
    std::size_t size;
    std::size_t invertedSize;
};

std::atomic<std::size_t> allocationCount = 0;
std::atomic<std::size_t> firstRefused = SIZE_MAX;
std::atomic<std::size_t> largestRequest = 0;

constexpr std::size_t RoundUp(std::size_t size, std::size_t unit)
{
    return (size + unit - 1) / unit * unit;
}

constexpr std::size_t CommittedSize(std::size_t size)
{
    return RoundUp(sizeof(Header) + RoundUp(size, kAlignment), kPage);
}

/// Addresses that have never been handed out, or null.
BYTE* ReserveAddresses(std::size_t size)
{
    static std::mutex mutex;
    static BYTE* next = nullptr;
    static std::size_t left = 0;

    const std::scoped_lock lock(mutex);
    if (size > left) {
        const std::size_t arenaSize = std::max(size, kArenaSize);
        void* arena = VirtualAlloc(nullptr, arenaSize, MEM_RESERVE, PAGE_NOACCESS);
        if (!arena)
            return nullptr;
        next = static_cast<BYTE*>(arena);
        left = arenaSize;
    }
    left -= size;
    next += size;
    return next - size;
}

[[noreturn]] void Fail(const char* reason)
{
    std::fprintf(stderr, "guarded heap: %s\n", reason);
    std::fflush(stderr);
    __builtin_trap();
}

} // namespace

namespace heap {

void* Allocate(std::size_t size)
{
    for (std::size_t largest = largestRequest; size > largest;)
        if (largestRequest.compare_exchange_weak(largest, size))
            break;
    if (allocationCount++ >= firstRefused || size > kLargestBlock)
        return nullptr;
    const std::size_t committed = CommittedSize(size);
    BYTE* pages = ReserveAddresses(committed + kPage);
    if (!pages || !VirtualAlloc(pages, committed, MEM_COMMIT, PAGE_READWRITE))
        return nullptr;

    BYTE* end = pages + committed;
    BYTE* block = end - RoundUp(size, kAlignment);
    reinterpret_cast<Header*>(block)[-1] = {size, ~size};
    std::fill(block, block + size, kFreshByte);
    std::fill(block + size, end, kSlackByte);
    return block;
}

void Free(void* block)
{
    if (!block)
        return;
    const Header header = static_cast<Header*>(block)[-1]; // faults when the block was freed before
    if (header.invertedSize != ~header.size)
        Fail("a write before the start of a block");
    BYTE* slack = static_cast<BYTE*>(block) + header.size;
    BYTE* end = static_cast<BYTE*>(block) + RoundUp(header.size, kAlignment);
    if (std::any_of(slack, end, [](BYTE byte) { return byte != kSlackByte; }))
        Fail("a write past the end of a block");
    VirtualFree(end - CommittedSize(header.size), CommittedSize(header.size), MEM_DECOMMIT);
}

std::size_t AllocationCount()
{
    return allocationCount;
}

std::size_t TakeLargestRequest()
{
    return largestRequest.exchange(0);
}

Shortage::Shortage(std::size_t granted)
{
    firstRefused = allocationCount + granted;
}

Shortage::~Shortage()
{
    firstRefused = SIZE_MAX;
}

} // namespace heap

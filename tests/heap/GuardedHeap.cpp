//     | unused | header | block | slack | no-access page |
//
// The slack rounds the block up to the alignment that `new` promises. An overrun that stays inside it cannot fault, so
// it holds a pattern that is checked when the block is freed.
//
// A freed block's pages are decommitted at once and its addresses rest in a quarantine. Only once a bounded amount of
// later frees has pushed them out are they handed out again, so a read after a recent free still faults, while a 32-bit
// process does not run out of addresses after 2 GB of allocation in all.

#include "tests/heap/GuardedHeap.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <mutex>
#include <vector>

namespace {

constexpr std::size_t kPage = 4096;
constexpr std::size_t kAlignment = __STDCPP_DEFAULT_NEW_ALIGNMENT__;
constexpr std::size_t kLargestBlock = 1 << 30; // more counts as out of memory, as it would in a 32-bit process
constexpr BYTE kFreshByte = 0xCD;
constexpr BYTE kSlackByte = 0xFD;

// Spans of up to this many pages, guard page included, are cut from shared arenas and reused by size. Larger ones get
// a reservation of their own, which is given back to the system when it leaves the quarantine.
constexpr std::size_t kSmallSpanPages = 16;
constexpr std::size_t kArenaSize = 64 << 20;
constexpr std::size_t kQuarantineSize = 128 << 20; // bytes of address space that freed spans hold before reuse

struct alignas(kAlignment) Header {
    std::size_t size;
    std::size_t invertedSize;
};

/// Pages from a block's first committed page to its guard page, inclusive.
struct Span {
    BYTE* start;
    std::size_t pages;
};

std::atomic<std::size_t> allocationCount = 0;
std::atomic<std::size_t> liveBlockCount = 0;
std::atomic<std::size_t> largestRequest = 0;

/// What the calling thread has asked for, and from which of its allocations on it is refused.
struct ThreadAllocations {
    std::size_t count = 0;
    std::size_t firstRefused = SIZE_MAX;
    std::size_t refused = 0;
};

thread_local ThreadAllocations thisThread;

constexpr std::size_t RoundUp(std::size_t size, std::size_t unit)
{
    return (size + unit - 1) / unit * unit;
}

constexpr std::size_t CommittedSize(std::size_t size)
{
    return RoundUp(sizeof(Header) + RoundUp(size, kAlignment), kPage);
}

constexpr std::size_t SpanPages(std::size_t size)
{
    return CommittedSize(size) / kPage + 1;
}

/// Owns every address range that the heap has reserved. All of it is reached under one lock.
class AddressSpace {
public:
    /// Null when no addresses are left.
    BYTE* Take(std::size_t pages)
    {
        const std::scoped_lock lock(mutex_);
        if (pages > kSmallSpanPages)
            return static_cast<BYTE*>(VirtualAlloc(nullptr, pages * kPage, MEM_RESERVE, PAGE_NOACCESS));
        std::vector<BYTE*>& reusable = reusable_[pages];
        if (!reusable.empty()) {
            BYTE* start = reusable.back();
            reusable.pop_back();
            return start;
        }
        return CutFromArena(pages * kPage);
    }

    /// `span` has no committed page left.
    void Give(Span span)
    {
        const std::scoped_lock lock(mutex_);
        quarantine_.push_back(span);
        quarantined_ += span.pages * kPage;
        while (quarantined_ > kQuarantineSize) {
            const Span oldest = quarantine_.front();
            quarantine_.pop_front();
            quarantined_ -= oldest.pages * kPage;
            if (oldest.pages > kSmallSpanPages)
                VirtualFree(oldest.start, 0, MEM_RELEASE);
            else
                reusable_[oldest.pages].push_back(oldest.start);
        }
    }

private:
    BYTE* CutFromArena(std::size_t size)
    {
        if (size > left_) {
            void* arena = VirtualAlloc(nullptr, kArenaSize, MEM_RESERVE, PAGE_NOACCESS);
            if (!arena)
                return nullptr;
            next_ = static_cast<BYTE*>(arena);
            left_ = kArenaSize;
        }
        left_ -= size;
        next_ += size;
        return next_ - size;
    }

    std::mutex mutex_;
    BYTE* next_ = nullptr;
    std::size_t left_ = 0;
    std::deque<Span> quarantine_;
    std::size_t quarantined_ = 0;
    std::array<std::vector<BYTE*>, kSmallSpanPages + 1> reusable_; // by page count
};

AddressSpace& Addresses()
{
    static AddressSpace* addresses = new AddressSpace; // outlives every module's static destructors
    return *addresses;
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
    ++allocationCount;
    ThreadAllocations& thread = thisThread;
    if (thread.count++ >= thread.firstRefused) {
        ++thread.refused;
        return nullptr;
    }
    if (size > kLargestBlock)
        return nullptr;
    const std::size_t committed = CommittedSize(size);
    BYTE* pages = Addresses().Take(SpanPages(size));
    if (!pages)
        return nullptr;
    if (!VirtualAlloc(pages, committed, MEM_COMMIT, PAGE_READWRITE)) {
        Addresses().Give({pages, SpanPages(size)});
        return nullptr;
    }

    BYTE* end = pages + committed;
    BYTE* block = end - RoundUp(size, kAlignment);
    reinterpret_cast<Header*>(block)[-1] = {size, ~size};
    std::fill(block, block + size, kFreshByte);
    std::fill(block + size, end, kSlackByte);
    ++liveBlockCount;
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
    BYTE* pages = end - CommittedSize(header.size);
    VirtualFree(pages, CommittedSize(header.size), MEM_DECOMMIT);
    Addresses().Give({pages, SpanPages(header.size)});
    --liveBlockCount;
}

std::size_t AllocationCount()
{
    return thisThread.count;
}

std::size_t AllocationCountOfAllThreads()
{
    return allocationCount;
}

std::size_t LiveBlockCount()
{
    return liveBlockCount;
}

std::size_t TakeLargestRequest()
{
    return largestRequest.exchange(0);
}

Shortage::Shortage(std::size_t granted)
    : outerFirstRefused_(thisThread.firstRefused), refusedBefore_(thisThread.refused)
{
    const std::size_t count = thisThread.count;
    thisThread.firstRefused = std::min(outerFirstRefused_, granted > SIZE_MAX - count ? SIZE_MAX : count + granted);
}

Shortage::~Shortage()
{
    thisThread.firstRefused = outerFirstRefused_;
}

std::size_t Shortage::Refused() const
{
    return thisThread.refused - refusedBefore_;
}

} // namespace heap

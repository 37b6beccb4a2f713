// A block normally has pages of its own, which end at a guard page:
//
//     | unused | header | block | slack | no-access page |
//
// The slack rounds the block up to the alignment that `new` promises. An overrun that stays inside it cannot fault, so
// it holds a pattern that is checked when the block is freed. A freed block's pages are decommitted at once and its
// addresses rest in a quarantine. Only once a bounded amount of later frees has pushed them out are they handed out
// again, so a read after a recent free still faults, while a 32-bit process does not run out of addresses.
//
// Freeing never needs memory: the heap's books are fixed arrays and pages that it reserves for them.

#include "tests/heap/GuardedHeap.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstdio>

namespace {

constexpr std::size_t kPage = 4096;
constexpr std::size_t kGranularity = 64 << 10; // a reservation of its own takes a multiple of this
constexpr std::size_t kAlignment = __STDCPP_DEFAULT_NEW_ALIGNMENT__;
constexpr std::size_t kLargestBlock = 1 << 30; // more counts as out of memory, as it would in a 32-bit process
constexpr BYTE kFreshByte = 0xCD;
constexpr BYTE kSlackByte = 0xFD;

// Spans of up to this many pages, guard page included, are cut from shared arenas and reused by size. Larger ones get
// a reservation of their own, which is given back to the system when it leaves the quarantine.
constexpr std::size_t kSmallSpanPages = 16;
constexpr std::size_t kArenaPages = 16384; // 64 MB
constexpr std::size_t kMostArenas = 1024;
constexpr std::size_t kQuarantineSize = 128 << 20; // bytes of address space that freed spans hold before reuse

constexpr std::size_t RoundUp(std::size_t size, std::size_t unit)
{
    return (size + unit - 1) / unit * unit;
}

/// Where a small span starts: its arena's number times kArenaPages, plus its first page there.
using Place = std::uint32_t;
/// A span of its own. The first pages of an arena hold its books, so no small span starts at place 0.
constexpr Place kNowhere = 0;

struct alignas(kAlignment) Header {
    std::uint32_t size; // asked for
    Place place;        // of its span
    std::uint32_t seal; // of the other two, so that a write before the block shows

    [[nodiscard]] std::uint32_t Seal() const { return ~(size ^ std::rotl(place, 11)); }
};
static_assert(sizeof(Header) == kAlignment);

[[noreturn]] void Fail(const char* reason)
{
    std::fprintf(stderr, "guarded heap: %s\n", reason);
    std::fflush(stderr);
    __builtin_trap();
}

/// The address space is reached under this lock, which needs no memory of its own.
SRWLOCK lock = SRWLOCK_INIT;

class Locked {
public:
    Locked() { AcquireSRWLockExclusive(&lock); }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;
    ~Locked() { ReleaseSRWLockExclusive(&lock); }
};

/// Pages from a block's first committed page to its guard page, inclusive.
struct Span {
    BYTE* start;
    std::size_t pages;
    Place place;
};

/// Owns every address range that the heap has reserved.
class AddressSpace {
public:
    /// A span of its own for more than kSmallSpanPages pages. Takes no lock.
    static Span Reserve(std::size_t pages)
    {
        return {static_cast<BYTE*>(VirtualAlloc(nullptr, pages * kPage, MEM_RESERVE, PAGE_NOACCESS)), pages, kNowhere};
    }

    /// Null when no addresses are left.
    Span Take(std::size_t pages)
    {
        if (Place& reusable = reusable_[pages]; reusable != kNowhere) {
            const Place place = reusable;
            reusable = NextReusable(place);
            return {At(place), pages, place};
        }
        if (arenas_ == 0 || spare_ < pages)
            if (!AddArena())
                return {nullptr, pages, kNowhere};
        const Place place = static_cast<Place>(arenas_ * kArenaPages - spare_);
        spare_ -= pages;
        return {At(place), pages, place};
    }

    /// `span` has no committed page left.
    void Give(Span span)
    {
        while (count_ == quarantine_.size() || (count_ > 0 && quarantined_ + Reserved(span) > kQuarantineSize))
            ReleaseOldest();
        quarantine_[(oldest_ + count_++) % quarantine_.size()] = span;
        quarantined_ += Reserved(span);
    }

private:
    /// Each arena starts with this many pages of books, and one that is never committed.
    static constexpr std::size_t kBookPages = kArenaPages * sizeof(Place) / kPage;

    /// What a span really takes of the address space.
    static std::size_t Reserved(Span span)
    {
        return span.place == kNowhere ? RoundUp(span.pages * kPage, kGranularity) : span.pages * kPage;
    }

    BYTE* At(Place place) { return reinterpret_cast<BYTE*>(books_[place / kArenaPages]) + place % kArenaPages * kPage; }

    /// The span that comes after the one at `place` in the list of reusable spans of its size.
    Place& NextReusable(Place place) { return books_[place / kArenaPages][place % kArenaPages]; }

    bool AddArena()
    {
        if (arenas_ == kMostArenas)
            return false;
        void* arena = VirtualAlloc(nullptr, kArenaPages * kPage, MEM_RESERVE, PAGE_NOACCESS);
        if (!arena)
            return false;
        if (!VirtualAlloc(arena, kBookPages * kPage, MEM_COMMIT, PAGE_READWRITE)) {
            VirtualFree(arena, 0, MEM_RELEASE);
            return false;
        }
        books_[arenas_++] = static_cast<Place*>(arena);
        spare_ = kArenaPages - kBookPages - 1;
        return true;
    }

    void ReleaseOldest()
    {
        const Span oldest = quarantine_[oldest_];
        oldest_ = (oldest_ + 1) % quarantine_.size();
        --count_;
        quarantined_ -= Reserved(oldest);
        if (oldest.place == kNowhere) {
            VirtualFree(oldest.start, 0, MEM_RELEASE);
        } else {
            NextReusable(oldest.place) = reusable_[oldest.pages];
            reusable_[oldest.pages] = oldest.place;
        }
    }

    std::array<Place*, kMostArenas> books_; // each arena's first pages, where its books are
    std::size_t arenas_;
    std::size_t spare_;                                          // pages at the end of the newest arena
    std::array<Place, kSmallSpanPages + 1> reusable_;            // by page count, each the first of a list
    std::array<Span, kQuarantineSize / (2 * kPage)> quarantine_; // the smallest span has 2 pages
    std::size_t oldest_;
    std::size_t count_;
    std::size_t quarantined_; // bytes
};

// All zero at first, so that it takes no room in the DLL's file.
AddressSpace addresses;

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

constexpr std::size_t CommittedSize(std::size_t size)
{
    return RoundUp(sizeof(Header) + RoundUp(size, kAlignment), kPage);
}

constexpr std::size_t SpanPages(std::size_t size)
{
    return CommittedSize(size) / kPage + 1;
}

void* AllocateGuarded(std::size_t size)
{
    const std::size_t committed = CommittedSize(size);
    const std::size_t pages = SpanPages(size);
    Span span;
    if (pages > kSmallSpanPages) {
        span = AddressSpace::Reserve(pages);
    } else {
        const Locked locked;
        span = addresses.Take(pages);
    }
    if (!span.start)
        return nullptr;
    if (!VirtualAlloc(span.start, committed, MEM_COMMIT, PAGE_READWRITE)) {
        const Locked locked;
        addresses.Give(span);
        return nullptr;
    }

    BYTE* end = span.start + committed;
    BYTE* block = end - RoundUp(size, kAlignment);
    Header& header = reinterpret_cast<Header*>(block)[-1];
    header = {static_cast<std::uint32_t>(size), span.place, 0};
    header.seal = header.Seal();
    std::fill(block, block + size, kFreshByte);
    std::fill(block + size, end, kSlackByte);
    return block;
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
    void* block = AllocateGuarded(size);
    if (block)
        ++liveBlockCount;
    return block;
}

void Free(void* block)
{
    if (!block)
        return;
    const Header header = static_cast<Header*>(block)[-1]; // faults when the block was freed before
    if (header.seal != header.Seal())
        Fail("a write before the start of a block");
    BYTE* slack = static_cast<BYTE*>(block) + header.size;
    BYTE* end = static_cast<BYTE*>(block) + RoundUp(header.size, kAlignment);
    if (std::any_of(slack, end, [](BYTE byte) { return byte != kSlackByte; }))
        Fail("a write past the end of a block");
    BYTE* pages = end - CommittedSize(header.size);
    VirtualFree(pages, CommittedSize(header.size), MEM_DECOMMIT);
    {
        const Locked locked;
        addresses.Give({pages, SpanPages(header.size), header.place});
    }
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

// A block normally has pages of its own, which end at a guard page:
//
//     | unused | header | block | slack | no-access page |
//
// The slack rounds the block up to the alignment that `new` promises. An overrun that stays inside it cannot fault, so
// it holds a pattern that is checked when the block is freed. A freed block's pages are decommitted at once and its
// addresses rest in a quarantine. Only once a bounded amount of later frees has pushed them out are they handed out
// again, so a read after a recent free still faults, while a 32-bit process does not run out of addresses.
//
// Under Wine such a block costs the process two memory mappings of Linux, its pages and its guard, and Linux grants a
// process 65,530 by default. So once kGuardedBlocks blocks with a guard of their own are live, a further block of up
// to kLargestPacked bytes is packed into a slab, with many others to a page:
//
//     slab: | slot | slot | ... | slot | no-access page |        slot: | header | block | red zone |
//
// The red zone holds a pattern that is checked when the block is freed. A freed slot is filled with another pattern
// and rests in a quarantine of its own; the pattern is checked again before the slot is handed out, which catches a
// write after free. A slab whose slots are all free is decommitted, and its span joins the quarantine of spans.
//
// Every mapping that the heap takes is counted, and past kMostMappings it refuses a block rather than take Linux's
// last ones, which would make whatever maps memory next fail instead: a thread, a file, a module.
//
// A fault that the heap finds ends the process with a report of the block's address, its size and how it was kept.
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
constexpr BYTE kSlackByte = 0xFD; // also fills the red zones
constexpr BYTE kFreedByte = 0xDD;

// Spans of up to this many pages, guard page included, are cut from shared arenas and reused by size. Larger ones get
// a reservation of their own, which is given back to the system when it leaves the quarantine.
constexpr std::size_t kSmallSpanPages = 16;
constexpr std::size_t kArenaPages = 16384; // 64 MB
constexpr std::size_t kMostArenas = 1024;
constexpr std::size_t kQuarantineSize = 128 << 20; // bytes of address space that freed spans hold before reuse

// The heap leaves the rest of a test process, which is Wine, Mesa, RakNet's threads and our DLLs, at least 10,530 of
// Linux's 65,530 mappings. Of its own, the guarded blocks take 40,000, which leaves 15,000 for the slabs, the arenas,
// larger blocks and the reservations in the quarantine.
constexpr std::size_t kMostMappings = 55'000;
constexpr std::size_t kGuardedBlocks = 20'000;
constexpr std::size_t kLargestPacked = 4096;
constexpr std::size_t kRedZone = 16;                        // bytes, at least
constexpr std::size_t kSlabSpanPages = (256 << 10) / kPage; // a reservation of its own, guard page included
constexpr std::size_t kSlabPages = kSlabSpanPages - 1;
constexpr std::size_t kMostSlabs = kMostMappings / 2; // records; each live slab takes two mappings
constexpr std::size_t kQuarantinedSlots = 1 << 16;
constexpr std::size_t kQuarantinedSlotsSize = 16 << 20; // bytes of slots that rest before reuse, at most

constexpr std::size_t RoundUp(std::size_t size, std::size_t unit)
{
    return (size + unit - 1) / unit * unit;
}

/// Where a small span starts: its arena's number times kArenaPages, plus its first page there.
using Place = std::uint32_t;
/// A span of its own, or no span. The first pages of an arena hold its books, so no small span starts at place 0.
constexpr Place kNowhere = 0;

enum class Kind : std::uint32_t {
    kGuarded = 0x6A09E667,
    kPacked = 0xBB67AE85,
    kQuarantined = 0xA54FF53A, // a free slot that rests in the quarantine
    kFreed = 0x3C6EF372,       // a free slot that has left it
};

/// The `size` of a free slot: the size of the block that was freed there, and 1 + the next free slot of its slab, or 0.
constexpr std::uint32_t FreeSlotSize(std::size_t blockSize, std::size_t next)
{
    return static_cast<std::uint32_t>(next << 16 | blockSize);
}

constexpr std::size_t kNoSlot = 0;

struct alignas(kAlignment) Header {
    std::uint32_t size;  // asked for; in a free slot, see FreeSlotSize
    std::uint32_t owner; // the Place of a guarded block's span, or the number of a packed block's slab
    Kind kind;
    std::uint32_t seal; // of the other three, so that a write before the block shows

    [[nodiscard]] std::uint32_t Seal() const
    {
        return ~(size ^ std::rotl(owner, 11) ^ std::rotl(static_cast<std::uint32_t>(kind), 22));
    }

    void Set(std::size_t newSize, std::uint32_t newOwner, Kind newKind)
    {
        size = static_cast<std::uint32_t>(newSize);
        owner = newOwner;
        kind = newKind;
        seal = Seal();
    }
};
static_assert(sizeof(Header) == 16);
static_assert(kLargestPacked < 1 << 16);

/// The bytes that the block behind `header` was asked for, as far as the header tells.
std::size_t BlockSize(const Header& header)
{
    const bool free = header.kind == Kind::kQuarantined || header.kind == Kind::kFreed;
    return free ? header.size & 0xFFFFu : header.size;
}

const char* KeptAs(Kind kind)
{
    switch (kind) {
    case Kind::kGuarded:
        return "with a guard page of its own";
    case Kind::kPacked:
        return "packed in a slab";
    case Kind::kQuarantined:
        return "packed in a slab, freed and quarantined";
    case Kind::kFreed:
        return "packed in a slab, freed and out of the quarantine";
    }
    return "kept as its overwritten header no longer tells";
}

/// Ends the process with a report. Its header is a copy, since the block's own may be gone.
[[noreturn]] void Fail(const char* fault, const void* block, const Header& header)
{
    std::fprintf(stderr, "guarded heap: %s: the block of %llu bytes at 0x%llx, %s%s\n", fault,
                 static_cast<unsigned long long>(BlockSize(header)),
                 static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(block)), KeptAs(header.kind),
                 header.seal == header.Seal() ? "" : " (its header is overwritten, so these may be wrong)");
    std::fflush(stderr);
    __builtin_trap();
}

/// The mappings that the heap holds. Each holder gives back what it took.
std::atomic<std::size_t> mappings = 0;

/// False, taking none, when `count` more would pass kMostMappings.
bool TakeMappings(std::size_t count)
{
    for (std::size_t held = mappings; held + count <= kMostMappings;)
        if (mappings.compare_exchange_weak(held, held + count))
            return true;
    return false;
}

void GiveMappings(std::size_t count)
{
    mappings -= count;
}

bool Holds(const BYTE* begin, const BYTE* end, BYTE pattern)
{
    return std::all_of(begin, end, [pattern](BYTE byte) { return byte == pattern; });
}

/// The address space and the slabs are reached under this lock, which needs no memory of its own.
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
///
/// Its mappings: an arena takes two for good, its books and the rest, and a span that is committed in it two more, its
/// pages and its guard page, until it is decommitted. A reservation of its own takes one, and two while its pages are
/// committed; it keeps the one while it rests in the quarantine.
class AddressSpace {
public:
    /// A span of its own for more than kSmallSpanPages pages, uncommitted, and its mapping. Takes no lock.
    static Span Reserve(std::size_t pages)
    {
        if (!TakeMappings(1))
            return {nullptr, pages, kNowhere};
        void* start = VirtualAlloc(nullptr, pages * kPage, MEM_RESERVE, PAGE_NOACCESS);
        if (!start)
            GiveMappings(1);
        return {static_cast<BYTE*>(start), pages, kNowhere};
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
        if (arenas_ == kMostArenas || !TakeMappings(2))
            return false;
        void* arena = VirtualAlloc(nullptr, kArenaPages * kPage, MEM_RESERVE, PAGE_NOACCESS);
        if (arena && !VirtualAlloc(arena, kBookPages * kPage, MEM_COMMIT, PAGE_READWRITE)) {
            VirtualFree(arena, 0, MEM_RELEASE);
            arena = nullptr;
        }
        if (!arena) {
            GiveMappings(2);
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
            GiveMappings(1);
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

/// The bytes that packed blocks of each class may hold.
constexpr std::array<std::uint16_t, 32> kCapacities = {16,  32,   48,   64,   80,   96,   112,  128,  144,  160, 176,
                                                       192, 208,  224,  240,  256,  320,  384,  448,  512,  640, 768,
                                                       896, 1024, 1280, 1536, 1792, 2048, 2560, 3072, 3584, 4096};
static_assert(kCapacities.back() == kLargestPacked);

/// By bytes asked for, in steps of 16.
constexpr auto kClassOf = [] {
    std::array<std::uint8_t, kLargestPacked / 16 + 1> classes{};
    std::uint8_t sizeClass = 0;
    for (std::size_t step = 0; step < classes.size(); ++step) {
        while (kCapacities[sizeClass] < step * 16)
            ++sizeClass;
        classes[step] = sizeClass;
    }
    return classes;
}();

constexpr std::size_t SlotSize(std::size_t sizeClass)
{
    return sizeof(Header) + kCapacities[sizeClass] + kRedZone;
}

constexpr std::size_t SlotsOf(std::size_t sizeClass)
{
    return kSlabPages * kPage / SlotSize(sizeClass);
}

struct Slab {
    BYTE* start;
    std::uint16_t sizeClass;
    std::uint16_t fresh;     // the slots from here on have never been handed out
    std::uint16_t firstFree; // 1 + the first of its free slots that have left the quarantine, or kNoSlot
    std::uint16_t live;
    std::uint16_t quarantined;
    // The numbers of its neighbours among the slabs of its class that have room, or 0. `next` also links the records
    // that are unused.
    std::uint32_t previous;
    std::uint32_t next;

    [[nodiscard]] bool HasRoom() const { return firstFree != kNoSlot || fresh < SlotsOf(sizeClass); }
    [[nodiscard]] BYTE* Slot(std::size_t index) const { return start + index * SlotSize(sizeClass); }
    [[nodiscard]] std::size_t IndexOf(const BYTE* slot) const
    {
        return static_cast<std::size_t>(slot - start) / SlotSize(sizeClass);
    }
};

/// Owns the slabs and the quarantine of their slots. A slab is known by its number, 1 + its index in `slabs_`.
class Slabs {
public:
    /// Null when no slab has room and none can be made.
    Header* Take(AddressSpace& addresses, std::size_t size)
    {
        const std::size_t sizeClass = kClassOf[(size + 15) / 16];
        std::uint32_t number = roomy_[sizeClass];
        if (number == 0 && (number = Make(addresses, sizeClass)) == 0)
            return nullptr;
        Slab& slab = At(number);
        Header* header;
        if (slab.firstFree != kNoSlot) {
            header = reinterpret_cast<Header*>(slab.Slot(slab.firstFree - 1u));
            ExpectFree(*header, number, slab.sizeClass);
            slab.firstFree = static_cast<std::uint16_t>(header->size >> 16);
        } else {
            header = reinterpret_cast<Header*>(slab.Slot(slab.fresh++));
        }
        ++slab.live;
        if (!slab.HasRoom())
            Unlink(number);
        header->Set(size, number, Kind::kPacked);
        return header;
    }

    /// The bytes from a packed block's first to the end of its slot.
    std::size_t Room(const Header& header) const { return kCapacities[At(header.owner).sizeClass] + kRedZone; }

    /// `header` has been filled behind with kFreedByte.
    void Give(AddressSpace& addresses, Header& header)
    {
        Slab& slab = At(header.owner);
        header.Set(FreeSlotSize(header.size, kNoSlot), header.owner, Kind::kQuarantined);
        --slab.live;
        ++slab.quarantined;
        const std::size_t size = SlotSize(slab.sizeClass);
        while (count_ == quarantine_.size() || (count_ > 0 && quarantined_ + size > kQuarantinedSlotsSize))
            ReleaseOldest(addresses);
        quarantine_[(oldest_ + count_++) % quarantine_.size()] = &header;
        quarantined_ += size;
    }

private:
    Slab& At(std::uint32_t number) { return slabs_[number - 1]; }
    const Slab& At(std::uint32_t number) const { return slabs_[number - 1]; }

    static void ExpectFree(const Header& header, std::uint32_t number, std::size_t sizeClass)
    {
        const BYTE* block = reinterpret_cast<const BYTE*>(&header + 1);
        if (header.seal != header.Seal() || header.kind != Kind::kFreed || header.owner != number ||
            !Holds(block, block + kCapacities[sizeClass] + kRedZone, kFreedByte))
            Fail("a write to a block after it was freed", block, header);
    }

    /// Returns the new slab's number, or 0.
    std::uint32_t Make(AddressSpace& addresses, std::size_t sizeClass)
    {
        std::uint32_t number = unused_;
        if (number == 0 && made_ == kMostSlabs)
            return 0;
        if (!TakeMappings(1)) // its slots; the reservation takes the other
            return 0;
        const Span span = AddressSpace::Reserve(kSlabSpanPages);
        if (!span.start) {
            GiveMappings(1);
            return 0;
        }
        if (!VirtualAlloc(span.start, kSlabPages * kPage, MEM_COMMIT, PAGE_READWRITE)) {
            GiveMappings(1);
            addresses.Give(span);
            return 0;
        }
        if (number != 0)
            unused_ = At(number).next;
        else
            number = static_cast<std::uint32_t>(++made_);
        At(number) = {.start = span.start,
                      .sizeClass = static_cast<std::uint16_t>(sizeClass),
                      .fresh = 0,
                      .firstFree = 0,
                      .live = 0,
                      .quarantined = 0,
                      .previous = 0,
                      .next = 0};
        Link(number);
        return number;
    }

    void Link(std::uint32_t number)
    {
        Slab& slab = At(number);
        std::uint32_t& first = roomy_[slab.sizeClass];
        slab.previous = 0;
        slab.next = first;
        if (first != 0)
            At(first).previous = number;
        first = number;
    }

    void Unlink(std::uint32_t number)
    {
        const Slab& slab = At(number);
        (slab.previous != 0 ? At(slab.previous).next : roomy_[slab.sizeClass]) = slab.next;
        if (slab.next != 0)
            At(slab.next).previous = slab.previous;
    }

    void ReleaseOldest(AddressSpace& addresses)
    {
        Header& header = *quarantine_[oldest_];
        oldest_ = (oldest_ + 1) % quarantine_.size();
        --count_;
        const std::uint32_t number = header.owner;
        Slab& slab = At(number);
        quarantined_ -= SlotSize(slab.sizeClass);
        --slab.quarantined;
        const bool hadRoom = slab.HasRoom();
        header.Set(FreeSlotSize(header.size & 0xFFFFu, slab.firstFree), number, Kind::kFreed);
        slab.firstFree = static_cast<std::uint16_t>(slab.IndexOf(reinterpret_cast<BYTE*>(&header)) + 1);
        if (!hadRoom)
            Link(number);
        if (slab.live == 0 && slab.quarantined == 0)
            Release(addresses, number);
    }

    /// The slab is in the list of those with room, and all its slots are free and out of the quarantine.
    void Release(AddressSpace& addresses, std::uint32_t number)
    {
        Slab& slab = At(number);
        for (std::size_t slot = 0; slot < slab.fresh; ++slot)
            ExpectFree(*reinterpret_cast<const Header*>(slab.Slot(slot)), number, slab.sizeClass);
        Unlink(number);
        VirtualFree(slab.start, kSlabPages * kPage, MEM_DECOMMIT);
        GiveMappings(1);
        addresses.Give({slab.start, kSlabSpanPages, kNowhere});
        slab.next = unused_;
        unused_ = number;
    }

    std::array<Slab, kMostSlabs> slabs_;
    std::size_t made_;     // records of `slabs_` that have ever been used
    std::uint32_t unused_; // the first of the records that were used and are no more, or 0
    std::array<std::uint32_t, kCapacities.size()> roomy_; // by class, the first slab that has room, or 0
    std::array<Header*, kQuarantinedSlots> quarantine_;
    std::size_t oldest_;
    std::size_t count_;
    std::size_t quarantined_; // bytes
};

// All zero at first, so that they take no room in the DLL's file.
AddressSpace addresses;
Slabs slabs;

std::atomic<std::size_t> allocationCount = 0;
std::atomic<std::size_t> liveBlockCount = 0;
std::atomic<std::size_t> liveBytes = 0; // as asked for
std::atomic<std::size_t> liveGuardedCount = 0;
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

/// The mappings that committing a span adds to what it takes uncommitted.
constexpr std::size_t CommittedMappings(bool ofItsOwn)
{
    return ofItsOwn ? 1 : 2;
}

void* AllocateGuarded(std::size_t size)
{
    const std::size_t committed = CommittedSize(size);
    const std::size_t pages = SpanPages(size);
    const bool ofItsOwn = pages > kSmallSpanPages;
    const std::size_t committing = CommittedMappings(ofItsOwn);
    if (!TakeMappings(committing))
        return nullptr;
    Span span;
    if (ofItsOwn) {
        span = AddressSpace::Reserve(pages);
    } else {
        const Locked locked;
        span = addresses.Take(pages);
    }
    if (!span.start) {
        GiveMappings(committing);
        return nullptr;
    }
    if (!VirtualAlloc(span.start, committed, MEM_COMMIT, PAGE_READWRITE)) {
        GiveMappings(committing);
        const Locked locked;
        addresses.Give(span);
        return nullptr;
    }

    BYTE* end = span.start + committed;
    BYTE* block = end - RoundUp(size, kAlignment);
    reinterpret_cast<Header*>(block)[-1].Set(size, span.place, Kind::kGuarded);
    std::fill(block, block + size, kFreshByte);
    std::fill(block + size, end, kSlackByte);
    ++liveGuardedCount;
    return block;
}

void* AllocatePacked(std::size_t size)
{
    Header* header;
    std::size_t room;
    {
        const Locked locked;
        header = slabs.Take(addresses, size);
        if (!header)
            return nullptr;
        room = slabs.Room(*header);
    }
    BYTE* block = reinterpret_cast<BYTE*>(header + 1);
    std::fill(block, block + size, kFreshByte);
    std::fill(block + size, block + room, kSlackByte);
    return block;
}

void FreeGuarded(BYTE* block, Header header) // a copy, which outlives the pages
{
    BYTE* end = block + RoundUp(header.size, kAlignment);
    if (!Holds(block + header.size, end, kSlackByte))
        Fail("a write past the end of a block", block, header);
    BYTE* pages = end - CommittedSize(header.size);
    VirtualFree(pages, CommittedSize(header.size), MEM_DECOMMIT);
    GiveMappings(CommittedMappings(header.owner == kNowhere));
    {
        const Locked locked;
        addresses.Give({pages, SpanPages(header.size), header.owner});
    }
    --liveGuardedCount;
}

void FreePacked(BYTE* block, Header& header)
{
    BYTE* end = block + slabs.Room(header);
    if (!Holds(block + header.size, end, kSlackByte))
        Fail("a write past the end of a block", block, header);
    std::fill(block, end, kFreedByte);
    const Locked locked;
    slabs.Give(addresses, header);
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
    void* block = nullptr;
    if (size <= kLargestPacked && liveGuardedCount >= kGuardedBlocks)
        block = AllocatePacked(size);
    if (!block)
        block = AllocateGuarded(size);
    if (block) {
        ++liveBlockCount;
        liveBytes += size;
    }
    return block;
}

void Free(void* block)
{
    if (!block)
        return;
    Header& header = static_cast<Header*>(block)[-1];
    const Header copy = header; // faults when a guarded block was freed before
    if (copy.seal != copy.Seal())
        Fail("a write before the start of a block", block, copy);
    switch (copy.kind) {
    case Kind::kGuarded:
        FreeGuarded(static_cast<BYTE*>(block), copy);
        break;
    case Kind::kPacked:
        FreePacked(static_cast<BYTE*>(block), header);
        break;
    case Kind::kQuarantined:
    case Kind::kFreed:
        Fail("a block that was freed before", block, copy);
    default:
        Fail("a write before the start of a block", block, copy);
    }
    --liveBlockCount;
    liveBytes -= BlockSize(copy);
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

std::size_t LiveBytes()
{
    return liveBytes;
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

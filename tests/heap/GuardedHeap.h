// The heap behind `new` in every module of the tested build. MinGW has no address sanitizer; this stands in for one.
// A block ends at a page that cannot be touched, and its addresses are used again only after a long quarantine. Past
// 20,000 such blocks, which cost the process two of the 65,530 memory mappings that Linux grants it each, further small
// blocks are packed many to a page, each followed by a red zone that is checked when it is freed. The heap takes at
// most 55,000 mappings in all, and refuses a block that would take more, so that the rest of the process can still map
// memory. A fault that it finds ends the process with the block's address, its size and how it was kept.

#pragma once

#include <cstddef>

#ifdef GuardedHeap_EXPORTS
#define GUARDED_HEAP_API __declspec(dllexport)
#else
#define GUARDED_HEAP_API __declspec(dllimport)
#endif

namespace heap {

/// Null when memory runs out.
GUARDED_HEAP_API void* Allocate(std::size_t size);
GUARDED_HEAP_API void Free(void* block);

/// How many blocks the calling thread has asked for so far, granted or not.
GUARDED_HEAP_API std::size_t AllocationCount();

/// How many blocks all threads of all modules together have asked for so far, granted or not.
GUARDED_HEAP_API std::size_t AllocationCountOfAllThreads();

/// How many blocks are allocated and not yet freed, in all modules together.
GUARDED_HEAP_API std::size_t LiveBlockCount();
/// The bytes that those blocks were asked for with.
GUARDED_HEAP_API std::size_t LiveBytes();

/// The size of the largest block that any thread asked for since the last call, granted or not.
GUARDED_HEAP_API std::size_t TakeLargestRequest();

/// While one exists, the thread that made it is granted only its next `granted` allocations. Other threads, such as
/// RakNet's or Wine's, are refused nothing. Shortages on one thread nest; the tighter one holds.
class GUARDED_HEAP_API Shortage {
public:
    explicit Shortage(std::size_t granted = 0);
    Shortage(const Shortage&) = delete;
    Shortage& operator=(const Shortage&) = delete;
    ~Shortage();

    /// How many allocations it has refused so far. Asked on the thread that made it.
    std::size_t Refused() const;

private:
    std::size_t outerFirstRefused_;
    std::size_t refusedBefore_;
};

/// How many blocks `work` asks for on the calling thread.
template <class Work>
std::size_t CountAllocations(Work work)
{
    const std::size_t before = AllocationCount();
    work();
    return AllocationCount() - before;
}

/// How many blocks all threads ask for while `work` runs, for work that other threads do, such as RakNet's.
template <class Work>
std::size_t CountAllocationsOfAllThreads(Work work)
{
    const std::size_t before = AllocationCountOfAllThreads();
    work();
    return AllocationCountOfAllThreads() - before;
}

} // namespace heap

// Linked into every module of the tested build. The array and non-throwing forms end up in these.

#include "tests/heap/GuardedHeap.h"

#include <new>

void* operator new(std::size_t size)
{
    if (void* block = heap::Allocate(size))
        return block;
    throw std::bad_alloc();
}

void operator delete(void* block) noexcept
{
    heap::Free(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    heap::Free(block);
}

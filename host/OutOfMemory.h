#pragma once

#include <new>
#include <stdexcept>

/// Runs `work` and returns false if it ran out of memory.
///
/// Every module carries its own C++ runtime, and on x86 an exception cannot unwind from one into another. Whatever
/// allocates on behalf of another module therefore does so in here, and reports failure by other means.
template <class Work>
bool TryAllocating(Work&& work) noexcept
{
    try {
        work();
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
}

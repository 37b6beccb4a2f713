/*
 * Redirects one library's import of `rand` to a function that returns a stored number.
 */
#include "tests/support/FixedRand.h"

#include <cstdlib>

namespace {

// Shared by all instances: the one made last sets the number for every hooked library.
int fixedValue = 0;

int Fixed()
{
    return fixedValue;
}

} // namespace

FixedRand::FixedRand(const char* library, float share) : hook(library, "msvcrt.dll", "rand", &std::rand, &Fixed)
{
    // A share of 0.5 gives 16383 where RAND_MAX is 32767.
    fixedValue = static_cast<int>(share * RAND_MAX);
}

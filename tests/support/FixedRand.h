#pragma once

#include "tests/support/ImportHook.h"

/// While one exists, `rand` gives one plug-in the same number every time.
class FixedRand {
public:
    /// `share` is 0 for the low end of every range, and 1 for the high end.
    FixedRand(const char* library, float share);

private:
    ImportHook hook;
};

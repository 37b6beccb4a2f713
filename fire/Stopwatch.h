#pragma once

#include <windows.h>

#include <mmsystem.h>

/// Counts whole milliseconds from its construction.
class Stopwatch {
public:
    float Seconds() const { return static_cast<float>(timeGetTime() - start) * 0.001f; }

private:
    DWORD start = timeGetTime();
};

#include "demo/Waiting.h"

#include <windows.h>

#include <chrono>

bool WaitUntil(const std::function<bool()>& poll, unsigned long long patience)
{
    // The tick count moves in steps of up to 16 ms on Windows, too coarse for a wait of a few milliseconds.
    using Clock = std::chrono::steady_clock;
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(patience);
    for (; Clock::now() < end; Sleep(1))
        if (poll())
            return true;
    return poll();
}

#include "demo/Waiting.h"

#include <windows.h>

bool WaitUntil(const std::function<bool()>& poll)
{
    for (const ULONGLONG start = GetTickCount64(); GetTickCount64() - start < kPatience; Sleep(1))
        if (poll())
            return true;
    return poll();
}

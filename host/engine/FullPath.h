#pragma once

#include <windows.h>

#include <string>

/// The path from the drive on, with backslashes; `path` itself if Windows cannot make sense of it.
inline std::string FullPath(const std::string& path)
{
    std::string full(GetFullPathNameA(path.c_str(), 0, nullptr, nullptr), '\0');
    full.resize(GetFullPathNameA(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr));
    return full.empty() ? path : full;
}

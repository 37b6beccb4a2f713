#pragma once

#include <windows.h>

#include <vector>

/// What a channel's `DoDependencyInit` fills.
struct Hx4_List {
    std::vector<GUID> types;
};

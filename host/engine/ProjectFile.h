#pragma once

#include "host/SavedBlocks.h"
#include "host/engine/Status.h"

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

/// A channel as a project file holds it.
struct SavedChannel {
    static constexpr std::uint32_t kNoChild = 0xFFFFFFFF;

    GUID typeGuid{};
    std::vector<std::vector<std::uint32_t>> links; // for each position, its children as indices into the project
    std::vector<SavedBlock> blocks;

    bool operator==(const SavedChannel&) const = default;
};

/// In order of creation.
using SavedProject = std::vector<SavedChannel>;

/// Replaces the file only once the new one is complete.
ZENTILE_API Status WriteProjectFile(const std::string& path, const SavedProject& project);
/// Checks the file's structure and checksum; what the indices and blocks mean is for the caller to check.
ZENTILE_API Status ReadProjectFile(const std::string& path, SavedProject& project);

#pragma once

#include "host/Channel.h"
#include "host/engine/Status.h"

#include <deque>
#include <string>

/// The channel types that can be created: the engine's own and those of the loaded plug-ins.
class ZENTILE_API ChannelRegistry {
public:
    struct Entry {
        ChannelType type;
        DllInterface* (*create)(); // null when memory runs out
    };

    ChannelRegistry();

    /// A plug-in stays loaded until the process ends, because some keep process-wide state. Loading it again is fine.
    Status LoadPlugin(const std::string& path);
    /// Loads every Vor_*.dll in the folder, and reports all that fail.
    Status LoadPlugins(const std::string& folder);

    const Entry* Find(const GUID& typeGuid) const;
    const std::deque<Entry>& GetEntries() const { return entries; }

private:
    Status Register(HMODULE library);

    std::deque<Entry> entries; // channels point at their entry's type, so entries must not move
};

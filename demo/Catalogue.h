// What the loaded plug-ins offer, as they tell it themselves.

#pragma once

#include "demo/Scene.h"

struct PluginListing {
    std::string dllName; // the file's, without ".dll"
    ChannelType type;
    std::vector<GUID> dependencies;
    std::vector<std::string> modes; // the descriptions; none unless it is a command

    ChannelId Id() const { return {type.typeName, type.typeGuid}; }
};

/// By name. The engine's own channels are not among them.
std::vector<PluginListing> ListPlugins(Scene& scene);

/*
 * Builds the plug-in list by creating one channel of each registered type in the scene, asking it
 * for its dependencies and modes, and destroying it again.
 */
#include "demo/Catalogue.h"

#include <filesystem>

namespace {

std::string DllNameOf(const ChannelRegistry::Entry& entry)
{
    // The DLL is the module that holds the type's create function. Its reference count is
    // untouched, so there is nothing to free.
    HMODULE module = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<const char*>(entry.create), &module);
    char path[MAX_PATH] = {};
    GetModuleFileNameA(module, path, sizeof(path));
    return std::filesystem::path(path).stem().string();
}

} // namespace

std::vector<PluginListing> ListPlugins(Scene& scene)
{
    std::vector<PluginListing> plugins;
    for (const ChannelRegistry::Entry& entry : scene.GetEngine().GetRegistry().GetEntries()) {
        if (entry.type.category == 0) // only the engine's have none
            continue;
        Hx4_Channel& channel = scene.Add({entry.type.typeName, entry.type.typeGuid});
        plugins.push_back({DllNameOf(entry), entry.type, Project::DependenciesOf(channel), {}});
        // Modes count from 1, so the last one equals CCI_GetModes.
        if (const auto* command = dynamic_cast<CommandChannel*>(&channel))
            for (unsigned mode = 1; mode <= command->CCI_GetModes(); ++mode)
                plugins.back().modes.emplace_back(command->GetModeDesc(mode));
        scene.GetProject().Destroy(channel);
    }
    return plugins;
}

// Asks the DLLs for their types, modes and links, and writes them down: write_reference OUTPUT

#include "demo/Catalogue.h"
#include "framework/Format.h"
#include "host/DeviceChannel.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace {

constexpr const char* kIntroduction = R"(# Reference

`./run reference` writes this page from the DLLs, and `./run test` fails when it is out of date.

A mode's heading is its description, which the editor shows and `CCI_SetMode` takes. Below it is the name that projects
store. Links are numbered by position. "Out" is how a link is declared: a few that are written count as inputs, and the
other way round, because stored projects have them so.

)";

// Writes the whole page while it is constructed; the object has no further use afterwards. It
// needs a scene of its own, because links and stored names are read from live channels.
class Reference {
public:
    explicit Reference(std::ostream& page) : page(page)
    {
        const std::vector<PluginListing> plugins = ListPlugins(scene);
        page << kIntroduction;
        for (const PluginListing& plugin : plugins) {
            std::string anchor = plugin.dllName;
            // Lower case, to match the anchors that Markdown viewers make from the headings.
            std::ranges::transform(anchor, anchor.begin(), [](char c) { return static_cast<char>(std::tolower(c)); });
            page << "- [" << plugin.dllName << "](#" << anchor << ")\n";
        }
        for (const PluginListing& plugin : plugins)
            Describe(plugin);
    }

private:
    // Prefers the registered type name. The device library gets a wording of its own when the
    // registry has no entry for it, and any other unknown type appears as its bare GUID.
    std::string NameOf(const GUID& type)
    {
        if (const ChannelRegistry::Entry* entry = scene.GetEngine().GetRegistry().Find(type))
            return std::string("`") + entry->type.typeName + '`';
        return type == Vor_DX8_D3DDeviceUse::kLibraryGuid ? "the engine's device library" : GuidText(type);
    }

    void Describe(const PluginListing& plugin)
    {
        const ChannelType& type = plugin.type;
        page << "\n## " << plugin.dllName << "\n\n";
        page << "- Type `" << type.typeName << "`, " << GuidText(type.typeGuid) << ", category " << type.category
             << '\n';
        // A type that names itself as its base has nothing more to tell.
        if (type.baseTypeGuid != type.typeGuid)
            page << "- Also fits links of type " << NameOf(type.baseTypeGuid) << '\n';
        if (type.usesDevice)
            page << "- Hears of a lost device\n";
        for (const GUID& needed : plugin.dependencies)
            page << "- Needs " << NameOf(needed) << '\n';

        // A plug-in without modes has a single set of links, read from a plain channel. Otherwise
        // each mode is set on a fresh command, as the links depend on it.
        if (plugin.modes.empty())
            ListLinks(scene.Add(plugin.Id()));
        for (const std::string& mode : plugin.modes) {
            CommandChannel& command = scene.Command(plugin.Id(), mode.c_str());
            page << "\n### `" << mode << "`\n\nStored as `" << command.GetCurrModeName() << "`; the channel is named `"
                 << command.GetChannelName() << "`.\n";
            ListLinks(command);
            // Only after the names and links have been read from it. This way commands don't pile
            // up in the project.
            scene.GetProject().Destroy(command);
        }
    }

    void ListLinks(const Hx4_Channel& channel)
    {
        for (int position = 0; const ChildCreation& link : Project::LinksOf(channel)) {
            // This GUID stands for a link that accepts every type, so its type name would tell the
            // reader nothing.
            const bool takesAll = link.childType.typeGuid == kSupportedTypes.guid;
            // The blank line that Markdown wants before a list comes with the first link, so a
            // channel without links adds nothing. An output list reads "0. `label`: out, list of
            // type".
            page << (position == 0 ? "\n" : "") << position << ". `" << link.label
                 << "`: " << (link.isInput ? "" : "out, ") << (link.index == ChildCreation::kList ? "list of " : "")
                 << (takesAll ? "any type" : link.childType.typeName) << '\n';
            ++position;
        }
    }

    // Declared first, so it exists before the constructor's body asks it for the plug-ins.
    Scene scene;
    std::ostream& page;
};

} // namespace

int main(int argc, char** argv)
{
    try {
        if (argc != 2)
            throw std::runtime_error("usage: write_reference OUTPUT");
        // Binary keeps line ends the same on every platform, so that pages can be compared byte
        // for byte.
        std::ofstream page(argv[1], std::ios::binary);
        const Reference reference(page);
        // A file that failed to open leaves the stream in a failed state, so this one check covers
        // opening as well as writing. The flush brings out errors that the buffer would hide until
        // the stream closes.
        if (!page.flush())
            throw std::runtime_error(std::string("cannot write ") + argv[1]);
        return 0;
    } catch (const std::exception& error) {
        // Failures end up here as one line on stderr and exit code 1, which a calling script can
        // test.
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}

/*
 * Keeps the creatable channel types, each as a type description paired with a function that makes
 * an instance. The constructor enters the built-in types. LoadPlugins collects matching DLL names
 * and passes them one by one to LoadPlugin, which loads the DLL and has Register read its two
 * exports. Entries are looked up by type GUID, and failures travel back as text in a Status.
 */
#include "host/engine/ChannelRegistry.h"

#include "host/ArcadeFire.h"
#include "host/FixedText.h"
#include "host/ValueChannels.h"
#include "host/engine/EnvelopeChannel.h"
#include "host/engine/FullPath.h"
#include "host/engine/ImageTexture.h"
#include "host/engine/MeshCollisionObject.h"
#include "host/engine/MeshObjectData.h"
#include "host/engine/WindowDevice.h"

#include <algorithm>
#include <set>

namespace {

template <class T>
ChannelRegistry::Entry BuiltIn()
{
    ChannelType type;
    CopyText(type.typeName, T::kId.name);
    type.typeGuid = T::kId.guid;
    // A type derived from the float channel, such as EnvelopeChannel, names it as its base, so
    // links that ask for a float accept it. Other types are their own base.
    type.baseTypeGuid = std::is_base_of_v<Vor_FloatChannel, T> ? Vor_FloatChannel::kId.guid : T::kId.guid;
    type.usesDevice = std::is_base_of_v<Vor_DX8_D3DDeviceUse, T>;
    return {type, []() -> DllInterface* {
                T* channel = new (std::nothrow) T;
                if (channel)
                    channel->SetChannelName(T::kId.name);
                return channel;
            }};
}

template <class Function>
Function* FindExport(HMODULE library, const char* name)
{
    // The detour through void* keeps compilers from warning about a cast between unrelated
    // function types.
    return reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

/// Sorted, so that plug-ins load in the same order everywhere.
std::set<std::string> FileNamesMatching(const std::string& pattern)
{
    std::set<std::string> names;
    WIN32_FIND_DATAA file;
    HANDLE search = FindFirstFileA(pattern.c_str(), &file);
    // No match ends here too, so it gives an empty set and not an error.
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do
        names.insert(file.cFileName);
    while (FindNextFileA(search, &file));
    FindClose(search);
    return names;
}

bool Exists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

} // namespace

ChannelRegistry::ChannelRegistry()
    : entries{BuiltIn<Vor_FloatChannel>(),  BuiltIn<Vor_VectorChannel>(), BuiltIn<Vor_MatrixChannel>(),
              BuiltIn<Vor_StringChannel>(), BuiltIn<ImageTexture>(),      BuiltIn<MeshCollisionObject>(),
              BuiltIn<MeshObjectData>(),    BuiltIn<Vor_ArcadeFire>(),    BuiltIn<WindowDevice>(),
              BuiltIn<EnvelopeChannel>()}
{
}

Status ChannelRegistry::LoadPlugin(const std::string& path)
{
    if (!Exists(path))
        return {path + ": no such file"};

    // The altered search path finds the DLLs that a plug-in imports beside it. No dialog may report a failure.
    DWORD errorMode = 0;
    SetThreadErrorMode(SEM_FAILCRITICALERRORS, &errorMode);
    // The altered search path is only defined for an absolute path, hence FullPath.
    HMODULE library = LoadLibraryExA(FullPath(path).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    // Read at once, because restoring the error mode may overwrite the thread's last error.
    const DWORD error = GetLastError();
    SetThreadErrorMode(errorMode, nullptr);
    if (!library)
        return {path + ": not a DLL for this architecture, or one that it imports is missing (Windows error " +
                std::to_string(error) + ")"};

    if (const Status status = Register(library); !status) {
        // Register adds an entry only when it succeeds, so no entry points into the DLL that is
        // unloaded here.
        FreeLibrary(library);
        return {path + ": " + status.error};
    }
    return {};
}

Status ChannelRegistry::LoadPlugins(const std::string& folder)
{
    if (!Exists(folder) || !(GetFileAttributesA(folder.c_str()) & FILE_ATTRIBUTE_DIRECTORY))
        return {folder + ": no such folder"};

    const std::string prefix = folder + '\\';
    Status all;
    // A failure does not stop the loop. Messages are joined by line breaks, with none before the
    // first, since the status still counts as good then.
    for (const std::string& name : FileNamesMatching(prefix + "Vor_*.dll"))
        if (const Status status = LoadPlugin(prefix + name); !status)
            all.error.append(all ? "" : "\n").append(status.error);
    return all;
}

const ChannelRegistry::Entry* ChannelRegistry::Find(const GUID& typeGuid) const
{
    const auto found =
        std::ranges::find_if(entries, [&](const Entry& entry) { return entry.type.typeGuid == typeGuid; });
    return found == entries.end() ? nullptr : &*found;
}

Status ChannelRegistry::Register(HMODULE library)
{
    const auto getType = FindExport<ChannelType*()>(library, "GetType");
    const auto create = FindExport<DllInterface*()>(library, "InitDLL");
    if (!getType || !create)
        return {"not a plug-in: it does not export GetType and InitDLL"};
    const ChannelType* type = getType();
    if (!type)
        return {"not a plug-in: its GetType gives no type"};

    const Entry* known = Find(type->typeGuid);
    // Loading the same DLL twice yields the same function address, which passes without a second
    // entry. Another DLL with the same GUID has a different address and is refused.
    if (!known)
        entries.push_back({*type, create});
    else if (known->create != create)
        return {std::string("its type identifier already belongs to ") + known->type.typeName};
    return {};
}

// The two entry points of a plug-in DLL. Exactly one of its sources says, outside any namespace:
//
//     DEFINE_PLUGIN(Vor_Example, .category = 8)

#pragma once

#include "host/DeviceChannel.h"
#include "host/FixedText.h"
#include "host/OutOfMemory.h"
#include "host/ValueChannels.h"

#include <algorithm>
#include <optional>
#include <type_traits>

/// What the engine is told about a channel class beyond its `kId` and what follows from its bases.
struct PluginOptions {
    int category;
    /// The type whose links the channel fits too. Without one, a float channel fits "Value" and others only their own.
    std::optional<GUID> baseType = std::nullopt;
};

template <class T>
ChannelType* DescribeChannel(const PluginOptions& options)
{
    constexpr std::size_t kMaxNameLength = 78;
    constexpr GUID kUsualBase = std::is_base_of_v<Vor_FloatChannel, T> ? Vor_FloatChannel::kId.guid : T::kId.guid;

    static ChannelType type;
    std::ranges::fill(type.typeName, '\0');
    CopyText(type.typeName, std::string_view(T::kId.name).substr(0, kMaxNameLength));
    type.typeGuid = T::kId.guid;
    type.baseTypeGuid = options.baseType.value_or(kUsualBase);
    type.category = options.category;
    type.usesDevice = std::is_base_of_v<Vor_DX8_D3DDeviceUse, T>;
    type.extraFlag = 0;
    return &type;
}

/// Null when memory runs out.
template <class T>
Hx4_Channel* CreateChannel() noexcept
{
    T* channel = nullptr;
    TryAllocating([&] { channel = new T; }); // NOLINT(bugprone-unhandled-exception-at-new)
    return channel;
}

#define DEFINE_PLUGIN(Class, ...)                                                                                      \
    extern "C" __declspec(dllexport) ChannelType* GetType()                                                            \
    {                                                                                                                  \
        return DescribeChannel<Class>({__VA_ARGS__});                                                                  \
    }                                                                                                                  \
    extern "C" __declspec(dllexport) DllInterface* InitDLL()                                                           \
    {                                                                                                                  \
        return CreateChannel<Class>();                                                                                 \
    }

/// The same for a command channel, whose DLL also exports the operations that the editor calls.
#define DEFINE_COMMAND_PLUGIN(Class, ...)                                                                              \
    template __declspec(dllexport) void CommandChannelInterface<Class>::FillModesList(HWND&);                          \
    template __declspec(dllexport) int CommandChannelInterface<Class>::SetNewMode(HWND&);                              \
    DEFINE_PLUGIN(Class, __VA_ARGS__)

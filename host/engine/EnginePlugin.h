#pragma once

#include "host/Channel.h"
#include "host/FixedText.h"

#include <new>

/// The two entry points of a DLL that holds a channel of the engine. The channel's constructor must not throw.
#define DEFINE_ENGINE_PLUGIN(Class)                                                                                    \
    extern "C" __declspec(dllexport) ChannelType* GetType()                                                            \
    {                                                                                                                  \
        static ChannelType type;                                                                                       \
        CopyText(type.typeName, Class::kId.name);                                                                      \
        type.typeGuid = type.baseTypeGuid = Class::kId.guid;                                                           \
        return &type;                                                                                                  \
    }                                                                                                                  \
    extern "C" __declspec(dllexport) DllInterface* InitDLL()                                                           \
    {                                                                                                                  \
        return new (std::nothrow) Class;                                                                               \
    }

#pragma once

#include "host/Guid.h"

#include <cstddef>

class Hx4_Channel;
struct ChildInfo;

/// Names a channel type. Every channel class has one as its `kId`.
struct ChannelId {
    const char* name;
    GUID guid;
};

/// This module's own copy of `T::kId`. A reference to the member itself would need `T`'s DLL at link time.
template <class T>
inline constexpr ChannelId kIdOf = T::kId;

/// The wildcard: every channel fits a link of this type.
inline constexpr ChannelId kSupportedTypes{"supported types", MakeGuid("11111111-1111-1111-1111-111111111111")};

/// What a plug-in's `GetType` tells the engine.
struct ChannelType {
    char typeName[80] = {};
    GUID typeGuid = kSupportedTypes.guid;
    GUID baseTypeGuid = kSupportedTypes.guid; // the type that the channel also fits links of
    int reserved[2] = {};                     // the engine's; plug-ins leave them alone
    int category = 0;
    int usesDevice = 0;
    int extraFlag = 0;
};
static_assert(sizeof(ChannelType) == 132 && offsetof(ChannelType, category) == 120);

/// Declares one child link.
struct ChildCreation {
    static constexpr int kList = -1;

    ChannelType childType;        // `typeName` and `typeGuid` say what the link accepts
    int index = kList;            // the link's position; kList makes it a list
    bool useExistingInfo = false; // declare over `existingInfo`, which keeps that link's connection
    unsigned char createFlag = 0;
    char label[100] = {};
    GUID auxGuid = {};
    ChildInfo* existingInfo = nullptr;
    int isInput = 1; // 0 for a link that the channel writes
};

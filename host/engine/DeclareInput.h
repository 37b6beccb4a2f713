#pragma once

#include "host/Channel.h"
#include "host/FixedText.h"

/// How the engine's own channels declare a link. Plug-ins have the framework for that.
inline void DeclareInput(Hx4_Channel& channel, int position, const ChannelId& type, const char* label,
                         bool isList = false)
{
    ChildCreation link;
    CopyText(link.childType.typeName, type.name);
    link.childType.typeGuid = type.guid;
    link.index = isList ? -1 : position;
    CopyText(link.label, label);
    channel.SetChildCreateType(link, position);
}

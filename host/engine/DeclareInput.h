#pragma once

#include "host/Channel.h"
#include "host/FixedText.h"

/// `index` is the link's position, or `ChildCreation::kList`.
inline ChildCreation DescribeLink(int index, const ChannelId& type, const char* label)
{
    ChildCreation link;
    CopyText(link.childType.typeName, type.name);
    link.childType.typeGuid = type.guid;
    link.index = index;
    CopyText(link.label, label);
    return link;
}

/// How the engine's own channels declare a link. Plug-ins have the framework for that.
inline void DeclareInput(Hx4_Channel& channel, int position, const ChannelId& type, const char* label)
{
    channel.SetChildCreateType(DescribeLink(position, type, label), position);
}

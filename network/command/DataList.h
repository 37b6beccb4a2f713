// The link "data": a list of channels of any type, whose values go into a packet or a block of static data.

#pragma once

#include "framework/Links.h"
#include "host/Channel.h"

inline Links DataList()
{
    return links::List(links::Any("data"));
}

/// By the base type, so that a command counts as a float.
inline int IsChannelOfType(Hx4_Channel* channel, const GUID* baseGuid)
{
    return channel->GetChannelType().baseTypeGuid == *baseGuid;
}

/// Calls `visit` with each channel of the list that is one of `Types`, as that type. The gap that a destroyed entry
/// leaves ends the list, since the values behind it would be out of place.
template <class... Types, class Visit>
void ForEachEntry(const Hx4_Channel& command, int position, Visit visit)
{
    for (int entry = 0; Hx4_Channel* channel = command.GetChildFromLinkPosition(position, entry); ++entry)
        (void)((IsChannelOfType(channel, &kIdOf<Types>.guid) && (visit(static_cast<Types*>(channel)), true)) || ...);
}

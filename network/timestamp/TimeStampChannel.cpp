/*
 * Names the marker channel and hands out RakNet's millisecond clock for the stamps.
 */
#include "network/timestamp/TimeStampChannel.h"

#include "framework/Plugin.h"

#include <GetTime.h>

Vor_RN_TimeStamp::Vor_RN_TimeStamp()
{
    SetChannelName(kId.name);
}

std::uint32_t Vor_RN_TimeStamp::GetTime()
{
    return RakNet::GetTimeMS();
}

DEFINE_PLUGIN(Vor_RN_TimeStamp, .category = 11)

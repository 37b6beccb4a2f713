// A block of static data holds the floats and texts of a list in order, and nothing of its other channels:
//
//     float    4 bytes
//     text     the count of its bytes as a 32-bit integer, then the bytes; both include the terminator, and a channel
//              without a text has the count 0

#pragma once

#include "host/Channel.h"

#include <BitStream.h>

#include <string>

using StaticDataBlob = std::string;

/// From the list at `position`. Empty if that has neither a float nor a text.
StaticDataBlob BuildStaticData(const Hx4_Channel& command, int position);

/// Into the list at `position`, which an empty block leaves alone. Where a block ends early, the remaining floats
/// become 0 and the remaining texts stay.
void DecodeStaticData(RakNet::BitStream& block, const Hx4_Channel& command, int position);

/// Gives the list the values that tell a project that there is no block: -1 and "FAKEDATA".
void MarkStaticDataMissing(const Hx4_Channel& command, int position);

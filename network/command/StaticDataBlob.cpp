/*
 * Packs the floats and texts of a list into one block of bytes and unpacks such a block into a
 * list. ForEachValue visits the entries, and the channel's type selects the overload of Append,
 * Decode or MarkMissing. The block holds no types, so the reading list needs the same sequence of
 * floats and texts as the writing one.
 */
#include "network/command/StaticDataBlob.h"

#include "host/ValueChannels.h"
#include "network/RawValues.h"
#include "network/command/DataList.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr std::int32_t kMaxTextLength = 1'000'000;

template <class Visit>
void ForEachValue(const Hx4_Channel& command, int position, Visit visit)
{
    ForEachEntry<Vor_FloatChannel, Vor_StringChannel>(command, position, visit);
}

void Append(StaticDataBlob& block, Vor_FloatChannel& source)
{
    block += BytesOf(source.GetFloat());
}

void Append(StaticDataBlob& block, Vor_StringChannel& source)
{
    const char* text = source.GetString();
    // "abc" gives the count 4 and four bytes. Null gives the count 0, and the view of length 0
    // then adds nothing.
    const std::size_t length = text ? std::strlen(text) + 1 : 0;
    block += BytesOf(static_cast<std::int32_t>(length));
    block += std::string_view(text, length);
}

void Decode(RakNet::BitStream& block, Vor_FloatChannel& target)
{
    target.SetFloat(ReadRaw<float>(block));
}

void Decode(RakNet::BitStream& block, Vor_StringChannel& target)
{
    const auto length = ReadRaw<std::int32_t>(block);
    // The count comes from the block, so it is checked before any bytes are read. A count of 0
    // leaves the target's text alone.
    if (length >= 1 && length <= kMaxTextLength)
        target.SetString(std::string(ReadBytes(block, length).value_or("")).c_str());
}

void MarkMissing(Vor_FloatChannel& target)
{
    target.SetFloat(-1.0f);
}

void MarkMissing(Vor_StringChannel& target)
{
    target.SetString("FAKEDATA");
}

} // namespace

StaticDataBlob BuildStaticData(const Hx4_Channel& command, int position)
{
    StaticDataBlob block;
    ForEachValue(command, position, [&](auto* source) { Append(block, *source); });
    return block;
}

void DecodeStaticData(RakNet::BitStream& block, const Hx4_Channel& command, int position)
{
    if (block.GetNumberOfBitsUsed() == 0)
        return;
    // Starts at the front, so a block that was read before can be decoded again.
    block.ResetReadPointer();
    ForEachValue(command, position, [&](auto* target) { Decode(block, *target); });
}

void MarkStaticDataMissing(const Hx4_Channel& command, int position)
{
    ForEachValue(command, position, [](auto* target) { MarkMissing(*target); });
}

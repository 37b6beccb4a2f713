// Values travel as they lie in memory, little-endian. RakNet's typed operations would swap their bytes.

#pragma once

#include <BitStream.h>

#include <cstddef>
#include <optional>
#include <string_view>

/// 0 if too few bytes are left, and then the read position stays.
template <class Value>
Value ReadRaw(RakNet::BitStream& stream)
{
    Value value{};
    stream.Read(reinterpret_cast<char*>(&value), sizeof(value));
    return value;
}

/// The next `count` bytes where they lie, or nothing if there are fewer. `count` may be a peer's unchecked claim.
inline std::optional<std::string_view> ReadBytes(RakNet::BitStream& stream, std::size_t count)
{
    const std::size_t position = BITS_TO_BYTES(stream.GetReadOffset());
    const std::size_t size = stream.GetNumberOfBytesUsed();
    if (position > size || count > size - position)
        return std::nullopt;
    stream.IgnoreBytes(static_cast<unsigned>(count));
    return std::string_view(reinterpret_cast<const char*>(stream.GetData()) + position, count);
}

template <class Value>
std::string_view BytesOf(const Value& value)
{
    return {reinterpret_cast<const char*>(&value), sizeof(value)};
}

// The file is little-endian. A list or text is its 32-bit length, then its elements.
//
//     "ZENTILE1", list of channels, CRC-32 of all that came before
//     channel: type GUID, list of links, list of blocks
//     link:    list of 32-bit channel indices
//     block:   tag text, data text

#include "host/engine/ProjectFile.h"

#include <array>
#include <cstring>
#include <fstream>
#include <string_view>

namespace {

constexpr std::string_view kSignature = "ZENTILE1";
// GUIDs are written as they lie in memory, so their size is part of the file format.
static_assert(sizeof(GUID) == 16);

// The common reflected CRC-32, taken a byte at a time: the low byte of the running value, mixed
// with the input byte, picks the table entry. The text "123456789" gives 0xCBF43926.
std::uint32_t Crc32(std::string_view bytes)
{
    // Each entry is the effect of eight single-bit steps on one byte value. For 128, seven shifts
    // leave 1, and the eighth shifts that out and leaves 0xEDB88320.
    static constexpr auto kTable = [] {
        std::array<std::uint32_t, 256> table{};
        for (std::uint32_t byte = 0; byte < table.size(); ++byte) {
            table[byte] = byte;
            for (int bit = 0; bit < 8; ++bit)
                table[byte] = table[byte] >> 1 ^ (table[byte] & 1 ? 0xEDB88320 : 0);
        }
        return table;
    }();
    std::uint32_t crc = 0xFFFFFFFF;
    for (const unsigned char byte : bytes)
        crc = crc >> 8 ^ kTable[(crc ^ byte) & 0xFF];
    return ~crc;
}

// Appends values to `bytes`, with the overload chosen by type, so lists and records break down
// into plain values and texts. The order of the writes is the file format and has to match
// Decoder.
struct Encoder {
    template <PlainData T>
    void Write(const T& value)
    {
        bytes.append(reinterpret_cast<const char*>(&value), sizeof(value));
    }

    void Write(const std::string& text)
    {
        // The text "VERT" becomes 04 00 00 00 and then its four letters, eight bytes in all.
        Write(static_cast<std::uint32_t>(text.size()));
        bytes += text;
    }

    template <class T>
    void Write(const std::vector<T>& list)
    {
        Write(static_cast<std::uint32_t>(list.size()));
        for (const T& element : list)
            Write(element);
    }

    void Write(const SavedBlock& block)
    {
        Write(block.tag);
        Write(block.bytes);
    }

    void Write(const SavedChannel& channel)
    {
        Write(channel.typeGuid);
        Write(channel.links);
        Write(channel.blocks);
    }

    std::string bytes;
};

// Takes values off the front of `rest`, in the order in which Encoder wrote them. A failed read
// can leave its target partly filled, so the result is usable only if the whole read succeeds.
struct Decoder {
    template <PlainData T>
    bool Read(T& value)
    {
        if (rest.size() < sizeof(value))
            return false;
        std::memcpy(&value, rest.data(), sizeof(value));
        rest.remove_prefix(sizeof(value));
        return true;
    }

    bool Read(std::string& text)
    {
        std::uint32_t size = 0;
        // The length comes from the file, so it is compared with what is left before any text is
        // taken.
        if (!Read(size) || rest.size() < size)
            return false;
        text = rest.substr(0, size);
        rest.remove_prefix(size);
        return true;
    }

    /// Grows element by element, so a false count runs out of bytes and not of memory.
    template <class T>
    bool Read(std::vector<T>& list)
    {
        std::uint32_t count = 0;
        if (!Read(count))
            return false;
        // With eight bytes left, a list of indices that claims a million entries reads two and
        // fails on the third. The list has to be empty at the start, since existing elements would
        // count towards the total.
        while (list.size() < count)
            if (!Read(list.emplace_back()))
                return false;
        return true;
    }

    bool Read(SavedBlock& block) { return Read(block.tag) && Read(block.bytes); }
    bool Read(SavedChannel& channel) { return Read(channel.typeGuid) && Read(channel.links) && Read(channel.blocks); }

    std::string_view rest;
};

} // namespace

Status WriteProjectFile(const std::string& path, const SavedProject& project)
{
    Encoder encoder{std::string(kSignature)};
    encoder.Write(project);
    // The checksum is computed before it is appended, so it covers the signature and all the
    // content but not itself. An empty project takes 8 + 4 + 4 = 16 bytes.
    encoder.Write(Crc32(encoder.bytes));

    // The draft lies beside the target, so a failed write leaves the earlier file as it was and
    // the finished one only has to be renamed.
    const std::string draft = path + ".saving";
    std::ofstream file(draft, std::ios::binary);
    file << encoder.bytes;
    // Closing flushes the last bytes, so the test below also sees a late write error, and the file
    // is no longer open when it is moved.
    file.close();
    if (file && MoveFileExA(draft.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING))
        return {};
    DeleteFileA(draft.c_str());
    return {"cannot write the file"};
}

Status ReadProjectFile(const std::string& path, SavedProject& project)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return {"cannot open the file"};
    std::string content;
    // The count decides, not the stream's state, because the last, short read also sets the
    // failure flag. A file of 5000 bytes arrives as 4096, then 904, then 0.
    for (char chunk[4096]; file.read(chunk, sizeof(chunk)).gcount() > 0;)
        content.append(chunk, static_cast<std::size_t>(file.gcount()));
    const std::string_view bytes = content;
    if (!bytes.starts_with(kSignature))
        return {"not a project file"};

    Decoder decoder{bytes.substr(kSignature.size())};
    // Decoded aside, so the caller's project stays unchanged on failure.
    SavedProject decoded;
    std::uint32_t checksum = 0;
    // The order matters: once the checksum has been read there are at least four bytes to
    // subtract. Bytes left over after it also count as damage.
    if (!decoder.Read(decoded) || !decoder.Read(checksum) || !decoder.rest.empty() ||
        checksum != Crc32(bytes.substr(0, bytes.size() - sizeof(checksum))))
        return {"the file is truncated or damaged"};
    project = std::move(decoded);
    return {};
}

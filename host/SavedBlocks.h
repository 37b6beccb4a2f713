#pragma once

#include "host/Export.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

/// One tagged piece of a channel's saved state.
struct SavedBlock {
    std::string tag;
    std::string bytes;

    bool operator==(const SavedBlock&) const = default;
};

/// Collects the blocks of one channel. A block is a tag, a size and that many bytes, in this order.
class ZENTILE_API Hx4FileSaver {
public:
    void SaveTag(const char* tag);
    void SaveBlockSize(unsigned long size);
    void SaveDataToFile(const void* data, unsigned long size);

    /// False when memory ran out or a block did not get the bytes it announced.
    bool IsComplete() const { return !failed && bytesDue == 0; }
    const std::vector<SavedBlock>& GetBlocks() const { return blocks; }

private:
    std::vector<SavedBlock> blocks;
    unsigned long bytesDue = 0;
    bool failed = false;
};

/// Offers the blocks of one channel. They come from a file: check a block's size before copying it.
class ZENTILE_API Hx4FileLoader {
public:
    explicit Hx4FileLoader(std::span<const SavedBlock> saved) : blocks(saved) {}

    /// Selects the first block with that tag, if there is one.
    bool GetInfoIfTag(const char* tag);
    /// The same among the blocks behind the selected one, for a tag that occurs more than once.
    bool GetInfoIfNextTag(const char* tag);
    /// The size of the selected block in bytes.
    unsigned long GetTagDataSize() const;
    /// Copies the whole selected block.
    void CopyTagDataToPointer(void* destination) const;

private:
    bool Select(const char* tag, std::span<const SavedBlock> candidates);

    std::span<const SavedBlock> blocks;
    const SavedBlock* selected = nullptr;
};

template <class T>
concept PlainData = std::is_standard_layout_v<T> && std::is_trivially_destructible_v<T> && !std::is_pointer_v<T>;

/// Saves the elements of a vector, string or span as one block.
template <class Array>
void SaveArray(Hx4FileSaver& saver, const char* tag, const Array& elements)
{
    static_assert(PlainData<typename Array::value_type>);
    const auto size = static_cast<unsigned long>(std::span(elements).size_bytes());
    saver.SaveTag(tag);
    saver.SaveBlockSize(size);
    saver.SaveDataToFile(elements.data(), size);
}

template <PlainData T>
void SaveValue(Hx4FileSaver& saver, const char* tag, const T& value)
{
    SaveArray(saver, tag, std::span(&value, 1));
}

/// Fills `value` from its block. A block that is absent or has another size leaves it alone and gives false.
template <PlainData T>
bool LoadValue(Hx4FileLoader& loader, const char* tag, T& value)
{
    if (!loader.GetInfoIfTag(tag) || loader.GetTagDataSize() != sizeof(T))
        return false;
    loader.CopyTagDataToPointer(&value);
    return true;
}

/// The block as a vector or string; nothing when it is absent or no whole number of elements.
template <class Array>
std::optional<Array> LoadArray(Hx4FileLoader& loader, const char* tag)
{
    using Element = typename Array::value_type;
    static_assert(PlainData<Element>);
    if (!loader.GetInfoIfTag(tag) || loader.GetTagDataSize() % sizeof(Element) != 0)
        return std::nullopt;
    Array elements;
    elements.resize(loader.GetTagDataSize() / sizeof(Element));
    loader.CopyTagDataToPointer(elements.data());
    return elements;
}

/// Fills a text field from the selected block, which holds no terminator. False, and nothing copied, if it is too long.
inline bool CopyTagText(const Hx4FileLoader& loader, std::span<char> field)
{
    if (loader.GetTagDataSize() >= field.size())
        return false;
    loader.CopyTagDataToPointer(field.data());
    field[loader.GetTagDataSize()] = '\0';
    return true;
}

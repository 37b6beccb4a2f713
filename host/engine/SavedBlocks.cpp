/*
 * Writes a channel's data as tagged blocks and finds them again. The saver expects a tag, then a
 * size, then the data, in one or more pieces that together stay within that size. The loader first
 * selects a block by tag, and the size and copy calls then refer to it.
 */
#include "host/SavedBlocks.h"

#include "host/OutOfMemory.h"

#include <algorithm>

void Hx4FileSaver::SaveTag(const char* tag)
{
    failed = !IsComplete() || !tag || !TryAllocating([&] { blocks.push_back({tag, {}}); });
}

void Hx4FileSaver::SaveBlockSize(unsigned long size)
{
    failed = !IsComplete() || blocks.empty();
    bytesDue = size;
}

void Hx4FileSaver::SaveDataToFile(const void* data, unsigned long size)
{
    if (failed || size == 0)
        return;
    failed = !data || size > bytesDue ||
             !TryAllocating([&] { blocks.back().bytes.append(static_cast<const char*>(data), size); });
    bytesDue -= size;
}

bool Hx4FileLoader::GetInfoIfTag(const char* tag)
{
    return Select(tag, blocks);
}

bool Hx4FileLoader::GetInfoIfNextTag(const char* tag)
{
    // Searches after the selected block, so repeated calls step through blocks with the same tag.
    return Select(tag, selected ? blocks.subspan(selected - blocks.data() + 1) : blocks);
}

unsigned long Hx4FileLoader::GetTagDataSize() const
{
    return selected ? static_cast<unsigned long>(selected->bytes.size()) : 0;
}

void Hx4FileLoader::CopyTagDataToPointer(void* destination) const
{
    // The destination needs room for GetTagDataSize() bytes.
    if (selected)
        std::ranges::copy(selected->bytes, static_cast<char*>(destination));
}

bool Hx4FileLoader::Select(const char* tag, std::span<const SavedBlock> candidates)
{
    const auto found = std::ranges::find(candidates, std::string_view(tag), &SavedBlock::tag);
    // A failed search keeps the earlier selection.
    if (found == candidates.end())
        return false;
    selected = &*found;
    return true;
}

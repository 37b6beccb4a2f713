#pragma once

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <vector>

/// A growing run of 32-bit words, which is what compiled effects and shaders are made of.
/// Each `Add` returns the byte offset of what it added.
class Words {
public:
    /// Pads with zeros to a whole word.
    DWORD AddBytes(const void* bytes, std::size_t count)
    {
        const DWORD offset = ByteCount();
        words.resize(words.size() + (count + sizeof(DWORD) - 1) / sizeof(DWORD));
        std::copy_n(static_cast<const BYTE*>(bytes), count, reinterpret_cast<BYTE*>(words.data()) + offset);
        return offset;
    }

    DWORD Add(std::initializer_list<DWORD> more) { return AddBytes(more.begin(), more.size() * sizeof(DWORD)); }
    DWORD Add(const Words& more) { return AddBytes(more.words.data(), more.ByteCount()); }
    DWORD AddText(const char* text) { return AddBytes(text, std::strlen(text) + 1); }

    /// The byte count, then the bytes.
    DWORD AddCounted(const void* bytes, std::size_t count)
    {
        const DWORD offset = Add({static_cast<DWORD>(count)});
        AddBytes(bytes, count);
        return offset;
    }

    DWORD AddCounted(const Words& more) { return AddCounted(more.words.data(), more.ByteCount()); }
    DWORD AddCounted(const char* text) { return AddCounted(text, std::strlen(text) + 1); }

    const void* Bytes() const { return words.data(); }
    DWORD ByteCount() const { return static_cast<DWORD>(words.size() * sizeof(DWORD)); }

private:
    std::vector<DWORD> words;
};

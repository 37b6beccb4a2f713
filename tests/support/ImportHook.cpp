/*
 * Finds the slot in a loaded module's import address table that holds a given function, and swaps
 * the pointer in it. The constructor looks up the slot and redirects it; the destructor redirects
 * it back.
 */
#include "tests/support/ImportHook.h"

#include <windows.h>

#include <cstring>
#include <stdexcept>
#include <string>

void* ImportHook::FindImport(const char* library, const char* exporter, const char* name)
{
    auto* image = reinterpret_cast<BYTE*>(GetModuleHandleA(library));
    const auto* headers =
        reinterpret_cast<IMAGE_NT_HEADERS*>(image + reinterpret_cast<IMAGE_DOS_HEADER*>(image)->e_lfanew);
    const IMAGE_DATA_DIRECTORY& table = headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IAT];
    auto* wanted = reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA(exporter), name));
    // Slots are compared by address, not by name. Without the test of `wanted`, an unknown export
    // would match a null entry that ends a library's part of the table.
    for (DWORD offset = 0; wanted && offset < table.Size; offset += sizeof(void*))
        if (BYTE* entry = image + table.VirtualAddress + offset; std::memcmp(entry, &wanted, sizeof(wanted)) == 0)
            return entry;
    throw std::runtime_error(std::string(library) + " does not import " + name);
}

void* ImportHook::Redirect(void* function) const
{
    void* before = nullptr;
    std::memcpy(&before, import, sizeof(before)); // the linker aligns the table to 4 bytes only
    WriteProcessMemory(GetCurrentProcess(), import, &function, sizeof(function), nullptr);
    return before;
}

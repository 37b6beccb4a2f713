#include "tests/support/FixedRand.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace {

int fixedValue = 0;

int Fixed()
{
    return fixedValue;
}

void* FindRandImport(const char* library)
{
    auto* image = reinterpret_cast<BYTE*>(GetModuleHandleA(library));
    const auto* headers =
        reinterpret_cast<IMAGE_NT_HEADERS*>(image + reinterpret_cast<IMAGE_DOS_HEADER*>(image)->e_lfanew);
    const IMAGE_DATA_DIRECTORY& table = headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IAT];
    auto* wanted = reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("msvcrt.dll"), "rand"));
    for (DWORD offset = 0; offset < table.Size; offset += sizeof(void*))
        if (BYTE* entry = image + table.VirtualAddress + offset; std::memcmp(entry, &wanted, sizeof(wanted)) == 0)
            return entry;
    throw std::runtime_error("the library does not import rand");
}

void* Redirect(void* import, void* function)
{
    void* before = nullptr;
    std::memcpy(&before, import, sizeof(before)); // the linker aligns the table to 4 bytes only
    WriteProcessMemory(GetCurrentProcess(), import, &function, sizeof(function), nullptr);
    return before;
}

} // namespace

FixedRand::FixedRand(const char* library, float share)
    : import(FindRandImport(library)), original(Redirect(import, reinterpret_cast<void*>(&Fixed)))
{
    fixedValue = static_cast<int>(share * RAND_MAX);
}

FixedRand::~FixedRand()
{
    Redirect(import, original);
}

#pragma once

#include <d3d9.h>

#include <array>
#include <cstddef>
#include <cstring>
#include <functional>

template <auto Method>
class MethodHook;

/// Replaces one method of a real device for as long as the hook lives, to watch or to fail its calls:
///
///     const MethodHook<&IDirect3DDevice9::Reset> hook(device, [](auto...) { return E_FAIL; });
template <class... Arguments, HRESULT (STDMETHODCALLTYPE IDirect3DDevice9::*Method)(Arguments...)>
class MethodHook<Method> {
public:
    MethodHook(IDirect3DDevice9* hooked, std::function<HRESULT(Arguments...)> replacement)
        : tablePointer(*reinterpret_cast<void***>(hooked)), originalTable(tablePointer), device(hooked),
          handler(std::move(replacement))
    {
        std::memcpy(table.data(), originalTable, sizeof(table));
        table[Slot()] = reinterpret_cast<void*>(&Intercept);
        tablePointer = table.data();
        active = this;
    }

    MethodHook(const MethodHook&) = delete;
    MethodHook& operator=(const MethodHook&) = delete;
    ~MethodHook() { tablePointer = originalTable; }

    /// Lets the handler pass a call on to the device.
    static HRESULT CallOriginal(Arguments... arguments)
    {
        return reinterpret_cast<decltype(&Intercept)>(active->originalTable[Slot()])(active->device, arguments...);
    }

private:
    static constexpr std::size_t kMethodCount = 134; // of IDirect3DDevice9Ex, which the object may really be

    /// A pointer to a virtual method starts with its offset in the table, plus one.
    static std::size_t Slot()
    {
        const auto method = Method;
        std::size_t offset = 0;
        std::memcpy(&offset, &method, sizeof(offset));
        return (offset - 1) / sizeof(void*);
    }

    static HRESULT STDMETHODCALLTYPE Intercept(IDirect3DDevice9*, Arguments... arguments)
    {
        return active->handler(arguments...);
    }

    static inline MethodHook* active = nullptr;

    void**& tablePointer;
    void** originalTable;
    std::array<void*, kMethodCount> table{};
    IDirect3DDevice9* device;
    std::function<HRESULT(Arguments...)> handler;
};

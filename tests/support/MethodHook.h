#pragma once

#include <d3dx9effect.h>

#include <array>
#include <cstddef>
#include <cstring>
#include <functional>

template <auto Method>
class MethodHook;

/// Replaces one method of a real device, buffer or effect for as long as the hook lives, to watch or to fail its calls:
///
///     const MethodHook<&IDirect3DDevice9::Reset> hook(device, [](auto...) { return E_FAIL; });
template <class Object, class... Arguments, HRESULT (STDMETHODCALLTYPE Object::*Method)(Arguments...)>
class MethodHook<Method> {
public:
    MethodHook(Object* hooked, std::function<HRESULT(Arguments...)> replacement)
        : tablePointer(*reinterpret_cast<void***>(hooked)), originalTable(tablePointer), object(hooked),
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

    /// Lets the handler pass a call on to the object.
    static HRESULT CallOriginal(Arguments... arguments)
    {
        return reinterpret_cast<decltype(&Intercept)>(active->originalTable[Slot()])(active->object, arguments...);
    }

private:
    // A device may really be an IDirect3DDevice9Ex. An effect has the methods of its base and 22 of its own.
    static constexpr std::size_t kMethodCount = std::is_same_v<Object, IDirect3DDevice9> ? 134
                                                : std::is_same_v<Object, ID3DXEffect>    ? 79
                                                                                         : 14;

    /// A pointer to a virtual method starts with its offset in the table, plus one.
    static std::size_t Slot()
    {
        const auto method = Method;
        std::size_t offset = 0;
        std::memcpy(&offset, &method, sizeof(offset));
        return (offset - 1) / sizeof(void*);
    }

    static HRESULT STDMETHODCALLTYPE Intercept(Object*, Arguments... arguments)
    {
        return active->handler(arguments...);
    }

    static inline MethodHook* active = nullptr;

    void**& tablePointer;
    void** originalTable;
    std::array<void*, kMethodCount> table{};
    Object* object;
    std::function<HRESULT(Arguments...)> handler;
};

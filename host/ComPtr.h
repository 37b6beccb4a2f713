#pragma once

#include <windows.h>
#include <wrl/client.h>

using Microsoft::WRL::ComPtr;

/// Takes over the reference that a creating function hands back. MinGW's `ComPtr::Attach` adds a reference of its own,
/// which would keep the object alive for good.
template <class T>
ComPtr<T> Adopt(T* object)
{
    ComPtr<T> owner;
    *owner.GetAddressOf() = object;
    return owner;
}

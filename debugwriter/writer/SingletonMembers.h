// For the one source file that says `template class Singleton<T>;`.

#pragma once

#include "debugwriter/writer/Singleton.h"

#include <cstddef>
#include <new>

template <class T>
T* Singleton<T>::ms_instance = nullptr;

template <class T>
T& Singleton<T>::Instance()
{
    // Not on the heap: callers use the result unchecked, not least to report that memory has run out.
    alignas(T) static std::byte storage[sizeof(T)];
    if (!ms_instance)
        new (storage) T;
    return *ms_instance;
}

template <class T>
Singleton<T>::Singleton()
{
    ms_instance = static_cast<T*>(this);
}

template <class T>
Singleton<T>::~Singleton()
{
    ms_instance = nullptr;
}

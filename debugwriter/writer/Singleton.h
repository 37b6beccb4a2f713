#pragma once

#include "debugwriter/writer/Export.h"

/// The base of a class that has one object in the process, made on first use and never destroyed.
///
/// Only the DLL that owns `T` sees the members, in SingletonMembers.h. Were they defined here, every DLL would get its
/// own object.
template <class T>
class Singleton {
public:
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

    /// Cannot fail.
    static T& Instance();

protected:
    Singleton();
    ~Singleton();

private:
    static T* ms_instance;
};

class CDebugRenderer;
class CMessageWriter;
extern template class DEBUGWRITER_API Singleton<CDebugRenderer>;
extern template class DEBUGWRITER_API Singleton<CMessageWriter>;

#pragma once

/// The type that a stand-in for `Real` must have: that of `Real` itself, or for a member function a plain function
/// that takes the object first, in the register where x86 passes it.
template <class Real>
struct StandInFor {
    using Type = Real;
};

template <class Result, class Object, class... Arguments>
struct StandInFor<Result (Object::*)(Arguments...)> {
#if defined(__i386__)
    using Type = Result(__attribute__((thiscall)) *)(Object*, Arguments...);
#else
    using Type = Result (*)(Object*, Arguments...);
#endif
};

/// While one exists, one DLL's calls of a function that it imports go to a replacement. Other modules are not affected,
/// so the replacement can pass a call on by simply making it. The real function is given as well, so that a replacement
/// whose arguments or calling convention differ from its own does not compile: on x86 a plain function or lambda that
/// stands in for a `WINAPI` one leaves the caller's stack off by its arguments after every call.
///
///     static void WINAPI SleepLess(DWORD) {}
///     const ImportHook hook("Vor_SendPostData.dll", "kernel32.dll", "Sleep", &Sleep, &SleepLess);
class ImportHook {
public:
    template <class Real>
    ImportHook(const char* library, const char* exporter, const char* name, Real /*real*/,
               typename StandInFor<Real>::Type replacement)
        : import(FindImport(library, exporter, name)), original(Redirect(reinterpret_cast<void*>(replacement)))
    {
    }

    ImportHook(const ImportHook&) = delete;
    ImportHook& operator=(const ImportHook&) = delete;
    ~ImportHook() { Redirect(original); }

private:
    static void* FindImport(const char* library, const char* exporter, const char* name);
    /// Gives the function that was called before.
    void* Redirect(void* function) const;

    void* import; // where the DLL keeps its pointer to the function
    void* original;
};

#pragma once

/// While one exists, one DLL's calls of a function that it imports go to a replacement. Other modules are not affected,
/// so the replacement can pass a call on by simply making it:
///
///     const ImportHook hook("Vor_SendPostData.dll", "kernel32.dll", "Sleep", &SleepLess);
class ImportHook {
public:
    template <class Function>
    ImportHook(const char* library, const char* exporter, const char* name, Function* replacement)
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

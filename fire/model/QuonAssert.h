#pragma once

#include "debugwriter/writer/Singleton.h"
#include "fire/model/Export.h"

#include <d3dx9.h>

#include <initializer_list>

class CQuonAssert;
extern template class FIREMODEL_API Singleton<CQuonAssert>;

/// Message boxes for a developer. They stay on top and stop the engine until they are closed, so no mode shows one.
class FIREMODEL_API CQuonAssert : public Singleton<CQuonAssert> {
public:
    void SetOwner(HWND window);

    /// Shows the texts that are not null, one after the other.
    void Error(const char* first, const char* second = nullptr, const char* third = nullptr);
    void CriticalError(const char* message);
    void Info(const char* message);
    void Info(const char* before, int number, const char* after);

    // Each lists the first ten values below a heading.
    void DebugFloat10(const char* heading, std::initializer_list<float> values);
    void DebugInt10(const char* heading, std::initializer_list<int> values);
    void DebugVec10(const char* heading, std::initializer_list<D3DXVECTOR3> values);

private:
    template <class Value, class AddLine>
    void ShowList(const char* title, const char* heading, std::initializer_list<Value> values, AddLine addLine);
    void Show(const char* title, const char* message);

    HWND owner = nullptr;
    char text[1024] = {};
};

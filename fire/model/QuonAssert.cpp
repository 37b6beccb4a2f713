/*
 * Builds texts for a developer and shows them in modal message boxes. The public methods format
 * their arguments and pass through `Show`, which copies the text into the object's own buffer and
 * blocks until the box is closed. The three list methods share `ShowList` and differ only in the
 * callback that formats one line.
 */
#include "fire/model/QuonAssert.h"

#include "debugwriter/writer/SingletonMembers.h"
#include "framework/Format.h"
#include "host/FixedText.h"

// The header declares this instantiation `extern`, so this is the one place that emits its code.
template class Singleton<CQuonAssert>;

namespace {

} // namespace

void CQuonAssert::SetOwner(HWND window)
{
    owner = window;
}

void CQuonAssert::Error(const char* first, const char* second, const char* third)
{
    Show("Error", FormatToBuffer("%s%s%s", OrEmpty(first), OrEmpty(second), OrEmpty(third)));
}

void CQuonAssert::CriticalError(const char* message)
{
    Show("Critical error!", message);
}

void CQuonAssert::Info(const char* message)
{
    Show("Info", message);
}

void CQuonAssert::Info(const char* before, int number, const char* after)
{
    Info(FormatToBuffer("%s %d %s", OrEmpty(before), number, OrEmpty(after)));
}

template <class Value, class AddLine>
void CQuonAssert::ShowList(const char* title, const char* heading, std::initializer_list<Value> values, AddLine addLine)
{
    // Of twelve values, value01 to value10 are shown and the last two are dropped without notice.
    constexpr int kMostLines = 10;
    // The callbacks discard what `FormatToBuffer` returns, so the list grows only because each
    // call writes the longer text back to where `lines` points.
    const char* lines = FormatToBuffer("%s\n", OrEmpty(heading));
    for (int number = 1; number <= std::ssize(values) && number <= kMostLines; ++number)
        addLine(lines, number, std::data(values)[number - 1]);
    Show(title, lines);
}

void CQuonAssert::DebugFloat10(const char* heading, std::initializer_list<float> values)
{
    ShowList("DebugFloat10", heading, values, [](const char* lines, int number, float value) {
        FormatToBuffer("%svalue%02d: %10.4f\n", lines, number, value);
    });
}

void CQuonAssert::DebugInt10(const char* heading, std::initializer_list<int> values)
{
    ShowList("DebugInt10", heading, values, [](const char* lines, int number, int value) {
        FormatToBuffer("%svalue%02d: %d\n", lines, number, value);
    });
}

void CQuonAssert::DebugVec10(const char* heading, std::initializer_list<D3DXVECTOR3> values)
{
    ShowList("DebugVec10", heading, values, [](const char* lines, int number, const D3DXVECTOR3& value) {
        FormatToBuffer("%svector%02d: [%10.4f, %10.4f, %10.4f]\n", lines, number, value.x, value.y, value.z);
    });
}

void CQuonAssert::Show(const char* title, const char* message)
{
    CopyText(text, OrEmpty(message));
    // Until `SetOwner` is called the owner is null, and the box then belongs to no window.
    MessageBoxA(owner, text, title, MB_TOPMOST);
}

// The message writer's device side: its text writers, and drawing the stores.

#include "debugwriter/writer/Color.h"
#include "debugwriter/writer/MessageWriter.h"
#include "framework/ErrorLog.h"
#include "host/OutOfMemory.h"

namespace {

constexpr int kAllAndDrop = -1; // the custom id of a frame's regular drawing

// A failed allocation gives null here, which both callers turn into E_OUTOFMEMORY.
std::unique_ptr<C3DTextWriter> NewTextWriter()
{
    return std::unique_ptr<C3DTextWriter>(new (std::nothrow) C3DTextWriter);
}

// Success may mean the default font: the result is that of the last attempt, and the log tells
// which font was created.
HRESULT CreateFontOrFallBack(C3DTextWriter& writer, IDirect3DDevice9* device, const char* face, int pitchAndFamily,
                             int height, int weight, int width)
{
    if (SUCCEEDED(writer.CreateCustomFont(device, face, pitchAndFamily, height, weight, width)))
        return S_OK;
    LogError("MW::AddTextWriter().CreatingCustomTextWriterFailed");
    LogError("MW::AddTextWriter().TryingToCreateDefaultTextWriter...");
    const HRESULT result = writer.CreateDefaultFont(device, nullptr);
    LogError(FAILED(result) ? "MW::AddTextWriter().CreatingDefaultTextWriterFailed"
                            : "MW::AddTextWriter().DefaultTextWriterCreatedInstead");
    return result;
}

// Any negative id selects all active messages. What sets -1 apart from the other negative ids is
// decided in RenderPlainMessages.
template <class Action>
void ForEachWithId(std::span<PLAINMESSAGE> store, int customId, Action action)
{
    for (PLAINMESSAGE& message : store)
        if (message.active && (customId < 0 || message.customId == customId))
            action(message);
}

} // namespace

HRESULT CMessageWriter::CreateDefaultTextWriter(IDirect3DDevice9* device)
{
    auto writer = NewTextWriter();
    const HRESULT result = writer ? writer->CreateDefaultFont(device, nullptr) : E_OUTOFMEMORY;
    return FAILED(result) ? result : KeepTextWriter(std::move(writer));
}

HRESULT CMessageWriter::AddTextWriter(IDirect3DDevice9* device, const char* face, int pitchAndFamily, int height,
                                      int weight, int width)
{
    if (auto writer = NewTextWriter()) {
        const HRESULT result = CreateFontOrFallBack(*writer, device, face, pitchAndFamily, height, weight, width);
        // A font error returns at once, and so does success once the writer is stored. Failing to
        // allocate the writer or its place in the list falls through to the out-of-memory report.
        if (FAILED(result) || SUCCEEDED(KeepTextWriter(std::move(writer))))
            return result;
    }
    LogError("MW::AddTextWriter().OutOfMemory");
    return E_OUTOFMEMORY;
}

// Takes ownership, so a writer that cannot be stored is destroyed on return. One that is stored
// gets the old list size as its number.
HRESULT CMessageWriter::KeepTextWriter(std::unique_ptr<C3DTextWriter> writer)
{
    return TryAllocating([&] { textWriters.push_back(std::move(writer)); }) ? S_OK : E_OUTOFMEMORY;
}

// Messages keep a writer's number and not a pointer. After ReleaseTextWriters a stored number may
// lie past the end of the list, and null tells the drawing code to skip that message.
C3DTextWriter* CMessageWriter::FindTextWriter(unsigned textWriter) const
{
    return textWriter < textWriters.size() ? textWriters[textWriter].get() : nullptr;
}

int CMessageWriter::GetLineHeight(unsigned textWriter) const
{
    const C3DTextWriter* writer = FindTextWriter(textWriter);
    return writer ? writer->GetLineHeight() : -1;
}

void CMessageWriter::Release()
{
    textWriters.clear();
}

void CMessageWriter::ReleaseTextWriters()
{
    // Removing from the back leaves number 0 in place, and an empty list stays empty.
    while (textWriters.size() > 1)
        textWriters.pop_back();
}

void CMessageWriter::OnRestore(IDirect3DDevice9* device)
{
    // Has to come first, because the writers are handed the new size.
    TakeViewportSize(device);
    for (const auto& writer : textWriters)
        writer->OnResetDevice(screenWidth, screenHeight);
}

void CMessageWriter::OnDeviceLost()
{
    for (const auto& writer : textWriters)
        writer->OnLostDevice();
}

void CMessageWriter::Render(IDirect3DDevice9* device)
{
    TakeViewportSize(device);
    // RenderQuickLog and RenderDebugLines use the front writer unchecked, so they must not run on
    // an empty list.
    if (textWriters.empty())
        return;
    RenderQuickLog();
    RenderNormalMessages(device);
    RenderPlainMessages(device, kAllAndDrop);
    RenderPermanentMessages();
    RenderDebugLines();
}

void CMessageWriter::ForceRenderPlainMessages(IDirect3DDevice9* device, int customId)
{
    // The viewport may have changed since the last Render, and PlaceOnScreen scales by these
    // sizes.
    TakeViewportSize(device);
    RenderPlainMessages(device, customId);
}

void CMessageWriter::TakeViewportSize(IDirect3DDevice9* device)
{
    // Zeroed so that no uninitialised size is read if GetViewport fails.
    D3DVIEWPORT9 viewport{};
    device->GetViewport(&viewport);
    screenWidth = static_cast<int>(viewport.Width);
    screenHeight = static_cast<int>(viewport.Height);
}

void CMessageWriter::RenderQuickLog()
{
    // Unsigned arithmetic: an offset that was negative on its link wraps back into place.
    C3DTextWriter& writer = *textWriters.front();
    const unsigned lineHeight = writer.GetLineHeight();
    const unsigned x = params.qlAlignRight ? screenWidth - params.qlX : params.qlX;
    // With a screen height of 600, a line height of 16 and qlY 10, the log standing on the bottom
    // has its base line at 574. Hanging from the top, it has it at 10.
    const unsigned baseLine = params.qlFadeDown ? params.qlY : screenHeight - lineHeight - params.qlY;
    const DWORD flags = params.qlAlignRight ? DT_RIGHT : DT_LEFT;

    for (unsigned k = 0; k < MW_uiQuickLogMessages; ++k) { // oldest first; the newest ends up beside the base line
        // The write index is the slot to be overwritten next, hence the oldest. At index 5, k = 0
        // reads slot 5 and k = 63 reads slot 4, the newest.
        const MESSAGE& line = quickLog[(params.qlWriteIndex + k) % MW_uiQuickLogMessages];
        if (!line.active)
            continue;
        // Runs from 64 line heights for the oldest down to one for the newest. With a base line of
        // 574 and 16 pixels a line, the newest is at 558 and the oldest at -450, above the screen.
        // Inactive slots still take up their row.
        const unsigned distance = lineHeight * (MW_uiQuickLogMessages - k);
        const unsigned y = params.qlFadeDown ? baseLine + distance : baseLine - distance;
        const DWORD color = ColorVectorToARGB({line.r, line.g, line.b}, line.Visibility());
        writer.DrawText(line.text, static_cast<int>(x), static_cast<int>(y), color, flags, 0, -1);
    }
}

void CMessageWriter::RenderNormalMessages(IDirect3DDevice9* device)
{
    for (MESSAGE& message : normalMessages) {
        if (!message.active)
            continue;
        // The fade scales text and background together. Visibility 0.5 and alpha 0.8 give the text
        // 0.4, and a backgroundAlpha of 0.5 then gives the quad 0.2.
        const float opacity = message.Visibility() * message.alpha;
        if (message.background) {
            message.backgroundQuad.SetAlpha(message.backgroundAlpha * opacity);
            DrawBackground(device, message);
        }
        DrawMessage(message, ColorVectorToARGB({message.r, message.g, message.b}, opacity));
    }
}

void CMessageWriter::RenderPlainMessages(IDirect3DDevice9* device, int customId)
{
    const auto drawBackground = [&](PLAINMESSAGE& message) {
        if (message.background)
            DrawBackground(device, message);
        // A background lasts for one pass, a forced one included, and has to be requested again
        // through the record.
        message.background = 0;
    };
    // -1 gives 0, which ends the messages after drawing. Another negative id, such as -2, also
    // draws them all but leaves them active.
    const int staysActive = customId != kAllAndDrop;

    // All backgrounds of the store go first, so that no message's quad covers the text of another.
    ForEachWithId(plainMessages, customId, drawBackground);
    ForEachWithId(plainMessages, customId, [&](PLAINMESSAGE& message) {
        DrawMessage(message, message.color);
        message.active = staysActive;
    });
    params.plainWriteIndex = 0;

    ForEachWithId(plainMessagesWC, customId, drawBackground);
    // The camera is read from the device, so the caller must have set the view and projection
    // transforms before drawing.
    D3DXMATRIX view, projection;
    device->GetTransform(D3DTS_VIEW, &view);
    device->GetTransform(D3DTS_PROJECTION, &projection);
    ForEachWithId(plainMessagesWC, customId, [&](PLAINMESSAGE& message) {
        // A message without a place on the screen is not drawn, but is dropped with the others in
        // a regular frame.
        if (PlaceOnScreen(message, view, projection))
            DrawMessage(message, message.color);
        message.active = staysActive;
    });
    params.plainWCWriteIndex = 0;
}

void CMessageWriter::RenderPermanentMessages()
{
    // The writer is looked up at each drawing. A message whose writer has been released is passed
    // over and stays stored.
    for (const PERMANENTMESSAGE& message : permanentMessages)
        if (C3DTextWriter* writer = FindTextWriter(message.textWriter); writer && message.active && message.value)
            writer->DrawText(message.text, message.x, message.y, message.color, message.flags, -1, -1);
}

void CMessageWriter::RenderDebugLines()
{
    C3DTextWriter& writer = *textWriters.front();
    unsigned y = params.debugY;
    for (MESSAGE& line : debugMessages) {
        if (line.active)
            writer.DrawText(line.text, static_cast<int>(params.debugX), static_cast<int>(y), params.debugColor, DT_LEFT,
                            -1, -1);
        // The row follows from the slot, whether or not the slot is in use: with debugY 100 and a
        // line height of 16, slot 3 is at 148. Resetting the write index below makes the next
        // frame's lines start at the top again.
        line.active = 0;
        y += writer.GetLineHeight();
    }
    params.debugWriteIndex = 0;
}

/// False for a point that has no place on any screen, such as one level with the camera. One behind it comes out
/// mirrored.
bool CMessageWriter::PlaceOnScreen(PLAINMESSAGE& message, const D3DXMATRIX& view, const D3DXMATRIX& projection) const
{
    // D3DXVec3TransformCoord divides by w, so after the projection a visible point has x and y
    // from -1 to 1.
    D3DXVECTOR3 point;
    D3DXVec3TransformCoord(&point, &message.worldPos, &view);
    D3DXVec3TransformCoord(&point, &point, &projection);
    const auto width = static_cast<float>(screenWidth);
    const auto height = static_cast<float>(screenHeight);
    // Maps -1 to 1 onto the viewport, with y turned over because pixels count downwards. At 800 by
    // 600, the point (0, 0) lands on (400, 300) and (1, 1) on (800, 0).
    const auto x = ToInt(width * point.x * 0.5f + width * 0.5f);
    const auto y = ToInt(height * 0.5f - height * point.y * 0.5f);
    // Both coordinates must convert before either is stored, so a refused message keeps its old
    // position.
    if (!x || !y)
        return false;
    message.x = *x;
    message.y = *y;
    return true;
}

template <class Message>
void CMessageWriter::DrawBackground(IDirect3DDevice9* device, Message& message) const
{
    C3DTextWriter* writer = FindTextWriter(message.textWriter);
    if (!writer)
        return;
    // Measured with the same position, flags and size that DrawMessage passes on, so that the box
    // matches the drawn text. The margins then widen it outwards: a left edge of 100 with a margin
    // of 4 becomes 96.
    const RECT box = writer->CalcRect(message.text, message.x, message.y, message.flags, message.width, message.height);
    const RECT& margins = message.margins;
    message.backgroundQuad.SetRect(box.left - margins.left, box.top - margins.top, box.right + margins.right,
                                   box.bottom + margins.bottom);
    message.backgroundQuad.Render(device, 1);
}

// The colour is a parameter because normal messages work theirs out from the fade at each drawing,
// while plain messages store it packed.
template <class Message>
void CMessageWriter::DrawMessage(const Message& message, DWORD color) const
{
    if (C3DTextWriter* writer = FindTextWriter(message.textWriter))
        writer->DrawText(message.text, message.x, message.y, color, message.flags, message.width, message.height);
}

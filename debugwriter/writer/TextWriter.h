#pragma once

#include "debugwriter/writer/Export.h"
#include "host/ComPtr.h"

#include <d3dx9.h>

/// Draws text in one font.
///
/// A text's box starts at (x, y) and is as large as the text unless `width` or `height` is above 0. `flags` are the
/// font's DT_ flags; DT_CENTER, DT_RIGHT and DT_VCENTER also move the box, so that (x, y) is its centre or right end.
class DEBUGWRITER_API C3DTextWriter {
public:
    C3DTextWriter() = default;
    C3DTextWriter(const C3DTextWriter&) = delete;
    C3DTextWriter& operator=(const C3DTextWriter&) = delete;
    virtual ~C3DTextWriter();

    /// Without a description the font is 12-pixel Fixedsys.
    HRESULT CreateDefaultFont(IDirect3DDevice9* device, const LOGFONTA* desc);
    HRESULT CreateCustomFont(IDirect3DDevice9* device, const char* face, int pitchAndFamily, int height, int weight,
                             int width);
    void Release();

    /// Texts drawn between these two share one batch.
    void BeginSprite();
    void EndSprite();
    /// Returns the height of what was drawn.
    int DrawText(const char* text, int x, int y, DWORD color, DWORD flags, int width, int height);
    RECT CalcRect(const char* text, int x, int y, DWORD flags, int width, int height);

    void OnLostDevice();
    void OnResetDevice(int width, int height);

    int GetLineHeight() const { return lineHeight; }

private:
    RECT PlaceBox(const char* text, int x, int y, DWORD flags, int width, int height, DWORD measureFlags);

    ComPtr<ID3DXSprite> sprite;
    ComPtr<ID3DXFont> font;
    int lineHeight = 0; // pixels
    int spriteBegun = 0;
    int screenWidth = 0;
    int screenHeight = 0;
};

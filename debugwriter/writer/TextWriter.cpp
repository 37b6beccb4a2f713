/*
 * Owns a Direct3D font and the sprite that batches its glyphs, and places and draws text with
 * them. A font must be created before anything is drawn or measured; until then DrawText returns 0
 * and CalcRect an empty box. Both get their box from PlaceBox, which measures the text, applies a
 * given size and then shifts the box for alignment. The device callbacks pass a loss and a reset
 * on to the font and the sprite.
 */
#include "debugwriter/writer/TextWriter.h"

#include "host/FixedText.h"

#include <algorithm>

namespace {

/// Positions and sizes come from links. This is far off any screen, and sums of a few such numbers still fit an int.
int WithinReach(int pixels)
{
    constexpr int kReach = 1 << 24;
    return std::clamp(pixels, -kReach, kReach);
}

LOGFONTA DescribeFont(const char* face, int pitchAndFamily, int height, int weight, int width)
{
    LOGFONTA desc{};
    // A negative height asks the font mapper for a character height rather than a cell height.
    // Clamping comes first because the lowest int cannot be negated.
    desc.lfHeight = -WithinReach(height);
    desc.lfWidth = std::max(width, 0);
    desc.lfWeight = weight;
    desc.lfOutPrecision = OUT_STRING_PRECIS;
    desc.lfClipPrecision = CLIP_STROKE_PRECIS;
    desc.lfQuality = DRAFT_QUALITY;
    desc.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
    CopyText(desc.lfFaceName, face);
    return desc;
}

} // namespace

C3DTextWriter::~C3DTextWriter()
{
    Release();
}

HRESULT C3DTextWriter::CreateDefaultFont(IDirect3DDevice9* device, const LOGFONTA* desc)
{
    if (!device)
        return E_FAIL;
    const LOGFONTA wanted = desc ? *desc : DescribeFont("Fixedsys", FIXED_PITCH | FF_MODERN, 12, FW_NORMAL, 0);

    // The old font goes before the new one is made, so a failure from here on leaves the writer
    // without a font. A null device returns earlier and keeps the old one.
    Release();
    if (const HRESULT result = D3DXCreateSprite(device, sprite.GetAddressOf()); FAILED(result))
        return result;
    const HRESULT result = D3DXCreateFontA(device, wanted.lfHeight, wanted.lfWidth, wanted.lfWeight, 0, wanted.lfItalic,
                                           wanted.lfCharSet, wanted.lfOutPrecision, wanted.lfQuality,
                                           wanted.lfPitchAndFamily, wanted.lfFaceName, font.GetAddressOf());
    if (FAILED(result)) {
        OutputDebugStringA("D3DXFONT - failed to create font\r\n");
        return result;
    }
    // Undoes the sign that DescribeFont gave the height: -12 becomes 12.
    lineHeight = -wanted.lfHeight;
    return S_OK;
}

HRESULT C3DTextWriter::CreateCustomFont(IDirect3DDevice9* device, const char* face, int pitchAndFamily, int height,
                                        int weight, int width)
{
    if (!face)
        return E_FAIL;
    const LOGFONTA desc = DescribeFont(face, pitchAndFamily, height, weight, width);
    return CreateDefaultFont(device, &desc);
}

void C3DTextWriter::Release()
{
    // An open batch is ended while its sprite still exists.
    if (spriteBegun)
        EndSprite();
    font.Reset();
    sprite.Reset();
    lineHeight = 0;
}

void C3DTextWriter::BeginSprite()
{
    // The flag stays 0 without a sprite, so no batch counts as open.
    if (!sprite)
        return;
    sprite->Begin(D3DXSPRITE_ALPHABLEND | D3DXSPRITE_SORT_TEXTURE);
    spriteBegun = 1;
}

void C3DTextWriter::EndSprite()
{
    if (sprite)
        sprite->End();
    spriteBegun = 0;
}

int C3DTextWriter::DrawText(const char* text, int x, int y, DWORD color, DWORD flags, int width, int height)
{
    if (!font || !text)
        return 0;
    // A batch that the caller opened is left open for the texts that follow; otherwise this text
    // gets one of its own.
    const bool ownBatch = !spriteBegun;
    if (ownBatch)
        BeginSprite();
    RECT box = PlaceBox(text, x, y, flags, width, height, DT_CALCRECT);
    const int drawnHeight = font->DrawTextA(sprite.Get(), text, -1, &box, flags, color);
    if (ownBatch)
        EndSprite();
    return drawnHeight;
}

RECT C3DTextWriter::CalcRect(const char* text, int x, int y, DWORD flags, int width, int height)
{
    if (!font || !text)
        return {};
    return PlaceBox(text, x, y, flags, width, height, DT_CALCRECT | (flags & DT_WORDBREAK));
}

void C3DTextWriter::OnLostDevice()
{
    if (font)
        font->OnLostDevice();
    if (sprite)
        sprite->OnLostDevice();
}

void C3DTextWriter::OnResetDevice(int width, int height)
{
    screenWidth = width;
    screenHeight = height;
    if (font)
        font->OnResetDevice();
    if (sprite)
        sprite->OnResetDevice();
}

RECT C3DTextWriter::PlaceBox(const char* text, int x, int y, DWORD flags, int width, int height, DWORD measureFlags)
{
    x = WithinReach(x);
    y = WithinReach(y);
    RECT box = *text ? RECT{x, y, 0, 0} : RECT{x, y, x, y}; // the font leaves the box of an empty text as it is
    font->DrawTextA(sprite.Get(), text, -1, &box, measureFlags, 0);
    // A size above 0 replaces the measured one, and this must happen before the shift, which
    // depends on the final size.
    if (width > 0)
        box.right = x + WithinReach(width);
    if (height > 0)
        box.bottom = y + WithinReach(height);

    const int boxWidth = box.right - box.left;
    // For x = 100 and a box 40 wide, DT_CENTER moves the left edge to 80 and DT_RIGHT to 60. If
    // both are set, DT_CENTER wins.
    const int shiftLeft = flags & DT_CENTER ? boxWidth / 2 : flags & DT_RIGHT ? boxWidth : 0;
    const int shiftUp = flags & DT_VCENTER ? (box.bottom - box.top) / 2 : 0;
    OffsetRect(&box, -shiftLeft, -shiftUp);
    return box;
}

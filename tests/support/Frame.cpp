/*
 * Draws one frame through a callback, copies the result into system memory and answers questions
 * about its pixels. The constructor does all the device work and throws if a step fails, so a
 * finished Frame can be queried without drawing again. The surface is kept beside the pixel list
 * for saving as an image.
 */
#include "tests/support/Frame.h"

#include <d3dx9.h>

#include <algorithm>
#include <numeric>
#include <stdexcept>

namespace {

void Check(HRESULT result)
{
    if (FAILED(result))
        throw std::runtime_error("a frame could not be drawn or read back");
}

// Turns every channel that is not zero fully on, so brightness stops mattering: 0x400080 becomes
// 0xFF00FF.
DWORD HueOf(DWORD color)
{
    DWORD hue = 0;
    for (const DWORD channel : {0xFF0000, 0x00FF00, 0x0000FF})
        hue |= color & channel ? channel : 0;
    return hue;
}

} // namespace

void PrintTo(const PixelArea& area, std::ostream* out)
{
    *out << area.count << " pixels in x " << area.left << ".." << area.right << ", y " << area.top << ".."
         << area.bottom;
}

Frame::Frame(IDirect3DDevice9* device, const std::function<void()>& draw)
{
    // Cleared to black, which is what lets any other colour count as lit.
    Check(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0));
    Check(device->BeginScene());
    draw();
    Check(device->EndScene());

    ComPtr<IDirect3DSurface9> target;
    D3DSURFACE_DESC size;
    Check(device->GetRenderTarget(0, target.GetAddressOf()));
    Check(target->GetDesc(&size));
    // GetRenderTargetData copies only into a system-memory surface of the target's own size and
    // format.
    Check(device->CreateOffscreenPlainSurface(size.Width, size.Height, size.Format, D3DPOOL_SYSTEMMEM,
                                              surface.GetAddressOf(), nullptr));
    Check(device->GetRenderTargetData(target.Get(), surface.Get()));

    D3DLOCKED_RECT locked;
    Check(surface->LockRect(&locked, nullptr, D3DLOCK_READONLY));
    width = static_cast<int>(size.Width);
    pixels.reserve(std::size_t{size.Width} * size.Height);
    const auto* row = static_cast<const DWORD*>(locked.pBits);
    // Rows may be padded, so the step comes from the pitch and not from the width. The mask drops
    // the top byte, which holds no colour and would upset the comparisons.
    for (UINT y = 0; y < size.Height; ++y, row += locked.Pitch / sizeof(DWORD))
        std::transform(row, row + width, std::back_inserter(pixels), [](DWORD color) { return color & 0xFFFFFF; });
    surface->UnlockRect();
}

PixelArea Frame::Lit() const
{
    return Find([](DWORD color) { return color != 0; });
}

PixelArea Frame::InHue(DWORD hue) const
{
    return Find([hue](DWORD color) { return HueOf(color) == hue; });
}

int Frame::CountDifferences(const Frame& other) const
{
    // Compares pixel by pixel in order, so the other frame must have the same size.
    return std::inner_product(pixels.begin(), pixels.end(), other.pixels.begin(), 0, std::plus(), std::not_equal_to());
}

int Frame::Brightest() const
{
    DWORD brightest = 0;
    for (const DWORD color : pixels)
        brightest = std::max({brightest, color >> 16, color >> 8 & 0xFF, color & 0xFF});
    return static_cast<int>(brightest);
}

void Frame::SavePng(const char* path) const
{
    Check(D3DXSaveSurfaceToFileA(path, D3DXIFF_PNG, surface.Get(), nullptr, nullptr));
}

PixelArea Frame::Find(const std::function<bool(DWORD)>& matches) const
{
    // If nothing matches, the area is returned as it starts out.
    PixelArea area;
    for (int i = 0; i < std::ssize(pixels); ++i) {
        if (!matches(pixels[i]))
            continue;
        const int x = i % width;
        const int y = i / width;
        // The first match sets all four edges. Pixels come row by row, so its y stays the top and
        // the latest match's y is the bottom; only left and right need comparing. In a frame 640
        // wide, index 1283 is x = 3, y = 2.
        if (area.count == 0)
            area = {0, x, y, x, y};
        area = {area.count + 1, std::min(area.left, x), area.top, std::max(area.right, x), y};
    }
    return area;
}

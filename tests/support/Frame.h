#pragma once

#include "host/ComPtr.h"

#include <d3d9.h>

#include <functional>
#include <ostream>
#include <vector>

/// The smallest rectangle around some pixels, edges included.
struct PixelArea {
    int count = 0;
    int left = 0, top = 0, right = 0, bottom = 0;

    int CentreX() const { return (left + right) / 2; }
    int CentreY() const { return (top + bottom) / 2; }
    bool operator==(const PixelArea&) const = default;
};

void PrintTo(const PixelArea& area, std::ostream* out);

/// A frame that was drawn and read back from the device. Colours are 0xRRGGBB.
class Frame {
public:
    /// Clears to black and calls `draw` inside a scene.
    Frame(IDirect3DDevice9* device, const std::function<void()>& draw);

    DWORD At(int x, int y) const { return pixels.at(y * width + x); }
    /// The pixels that are not black.
    PixelArea Lit() const;
    /// The pixels in which just the colour channels of `hue` are lit, however dimly: 0x00FF00 finds pure greens.
    PixelArea InHue(DWORD hue) const;
    /// How many pixels are not as in a frame of the same size.
    int CountDifferences(const Frame& other) const;
    /// The highest value of any colour channel.
    int Brightest() const;

    void SavePng(const char* path) const;

private:
    PixelArea Find(const std::function<bool(DWORD)>& matches) const;

    ComPtr<IDirect3DSurface9> surface;
    int width = 0;
    std::vector<DWORD> pixels;
};

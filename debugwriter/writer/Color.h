#pragma once

#include "framework/Conversion.h"

#include <d3dx9.h>

/// 0xAARRGGBB from channels of 0 to 1. A channel outside that range wraps around.
inline DWORD ColorVectorToARGB(const D3DXVECTOR3& rgb, float alpha)
{
    const auto byte = [](float channel) -> DWORD { return LowBits<BYTE>(channel * 255.0f); };
    return byte(alpha) << 24 | byte(rgb.x) << 16 | byte(rgb.y) << 8 | byte(rgb.z);
}

/// A colour given either as 0xAARRGGBB or as `{rgb, alpha}`, and at hand in both forms.
struct DebugColor {
    DebugColor(const D3DXVECTOR3& channels, float opacity)
        : argb(ColorVectorToARGB(channels, opacity)), rgb(channels), alpha(opacity)
    {
    }

    DebugColor(DWORD packed) : argb(packed), rgb(Channel(16), Channel(8), Channel(0)), alpha(Channel(24)) {}

    DWORD argb;
    D3DXVECTOR3 rgb;
    float alpha;

private:
    float Channel(int shift) const { return static_cast<float>(argb >> shift & 0xFF) / 255.0f; }
};

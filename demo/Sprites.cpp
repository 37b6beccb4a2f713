#include "demo/Sprites.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace {

constexpr int kLevelCount = 7;
constexpr int kSize = 1 << (kLevelCount - 1); // texels along a side

struct Texel {
    float alpha;
    float grey = 1.0f;
};

/// Rises smoothly from 0 at `from` to 1 at `to`, which may be the lesser.
float Ramp(float from, float to, float value)
{
    const float t = std::clamp((value - from) / (to - from), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

/// A number from 0 to 1 that looks unrelated to its neighbours'.
float Hash(int a, int b)
{
    std::uint32_t bits = static_cast<std::uint32_t>(a) * 0x9E3779B1u + static_cast<std::uint32_t>(b) * 0x7FEB352Du + 1;
    bits = (bits ^ bits >> 15) * 0x85EBCA6Bu;
    bits = (bits ^ bits >> 13) * 0xC2B2AE35u;
    return static_cast<float>(bits >> 16) / 65535.0f;
}

/// From 0 to 1, with blots about 1 wide.
float Noise(float x, float y)
{
    const int column = static_cast<int>(std::floor(x));
    const int row = static_cast<int>(std::floor(y));
    const float right = Ramp(0.0f, 1.0f, x - std::floor(x));
    const auto along = [=](int line) { return std::lerp(Hash(column, line), Hash(column + 1, line), right); };
    return std::lerp(along(row), along(row + 1), Ramp(0.0f, 1.0f, y - std::floor(y)));
}

/// Noise with finer noise on top.
float Clouds(float x, float y)
{
    return 0.55f * Noise(x, y) + 0.3f * Noise(2.0f * x + 7.3f, 2.0f * y) + 0.15f * Noise(4.0f * x, 4.0f * y + 3.7f);
}

/// Round drops of up to `radius`, strewn over the sprite and densest in its middle.
float Drops(float x, float y, int count, float radius)
{
    float alpha = 0.0f;
    for (int drop = 0; drop < count; ++drop) {
        const float angle = 2.0f * std::numbers::pi_v<float> * Hash(drop, 1);
        const float reach = (0.95f - radius) * Hash(drop, 2);
        const float distance = std::hypot(x - reach * std::cos(angle), y - reach * std::sin(angle));
        alpha = std::max(alpha, Ramp(1.0f, 0.3f, distance / (radius * (0.5f + 0.5f * Hash(drop, 3)))));
    }
    return alpha;
}

/// x runs right and y up, both from -1 to 1. Every sprite has faded out by its edges.
Texel Paint(Sprite sprite, float x, float y)
{
    const float radius = std::hypot(x, y);
    const float glow = Ramp(1.0f, 0.0f, radius);
    const float disc = Ramp(1.0f, 0.6f, radius);
    switch (sprite) {
    case Sprite::Flame: {
        const float wisps = Clouds(3.5f * x, 1.6f * y);
        return {disc * Ramp(0.3f, 1.1f, 0.6f * glow + 0.8f * wisps)};
    }
    case Sprite::Droplets:
        return {std::max(0.5f * glow, Drops(x, y, 18, 0.17f))};
    case Sprite::Smoke: {
        const float billows = Clouds(2.2f * x + 11.0f, 2.2f * y);
        return {disc * Ramp(0.15f, 1.2f, 0.7f * glow + 0.7f * billows), 0.6f + 0.4f * billows};
    }
    case Sprite::Spray:
        return {0.7f * glow * Clouds(4.0f * x, 4.0f * y) + 0.6f * Drops(x, y, 110, 0.06f)};
    case Sprite::Streak:
        return {Ramp(1.0f, 0.3f, std::abs(x)) * Ramp(-1.0f, -0.8f, y) * Ramp(1.0f, -0.4f, y)};
    case Sprite::Foam: {
        const float veins = Ramp(0.2f, 0.0f, std::abs(Clouds(3.5f * x, 3.5f * y + 23.0f) - 0.5f));
        return {disc * (0.25f + 0.75f * veins)};
    }
    case Sprite::Ripple: {
        // Rings as seen from low above the water, since the quad faces the camera.
        const float flattened = std::hypot(x, 2.5f * y);
        const auto ring = [=](float at) { return Ramp(0.18f, 0.0f, std::abs(flattened - at)); };
        return {ring(0.8f) + 0.6f * ring(0.4f)};
    }
    }
    return {0.0f};
}

std::vector<Texel> PaintAll(Sprite sprite)
{
    const auto centreOf = [](int index) { return static_cast<float>(2 * index + 1) / kSize - 1.0f; };
    std::vector<Texel> texels;
    for (int row = 0; row < kSize; ++row)
        for (int column = 0; column < kSize; ++column)
            texels.push_back(Paint(sprite, centreOf(column), -centreOf(row)));
    return texels;
}

/// The mean of a square of texels.
Texel Average(const std::vector<Texel>& texels, int left, int top, int side)
{
    Texel sum{0.0f, 0.0f};
    for (int row = top; row < top + side; ++row) {
        for (int column = left; column < left + side; ++column) {
            sum.alpha += texels[row * kSize + column].alpha;
            sum.grey += texels[row * kSize + column].grey;
        }
    }
    const auto count = static_cast<float>(side * side);
    return {sum.alpha / count, sum.grey / count};
}

BYTE ToByte(float value)
{
    return static_cast<BYTE>(std::lround(255.0f * std::clamp(value, 0.0f, 1.0f)));
}

/// For a DDS file of blue, green, red and alpha bytes with all its mip levels.
struct DdsHeader {
    std::array<char, 4> signature{'D', 'D', 'S', ' '};
    DWORD size = 124;
    DWORD flags = 0x2100F; // has capabilities, height, width, pitch, pixel format and level count
    DWORD height = kSize, width = kSize, pitch = 4 * kSize, depth = 0, levelCount = kLevelCount;
    std::array<DWORD, 11> reserved{};
    DWORD formatSize = 32;
    DWORD formatFlags = 0x41; // colour and alpha
    DWORD compression = 0, bitsPerTexel = 32;
    std::array<DWORD, 4> masks{0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
    std::array<DWORD, 5> capabilities{0x401008}; // a texture of several levels
};
static_assert(sizeof(DdsHeader) == 128);

} // namespace

std::vector<BYTE> MakeSpriteImage(Sprite sprite)
{
    const DdsHeader header;
    const auto* headerBytes = reinterpret_cast<const BYTE*>(&header);
    std::vector<BYTE> file(headerBytes, headerBytes + sizeof(header));

    // We bring our own mip levels. Wine would make them by dropping texels, and distant particles would vanish.
    const std::vector<Texel> texels = PaintAll(sprite);
    for (int side = 1; side <= kSize; side *= 2) {
        for (int top = 0; top < kSize; top += side) {
            for (int left = 0; left < kSize; left += side) {
                const auto [alpha, grey] = Average(texels, left, top, side);
                file.insert(file.end(), {ToByte(grey), ToByte(grey), ToByte(grey), ToByte(alpha)});
            }
        }
    }
    return file;
}

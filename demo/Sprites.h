#pragma once

#include <windows.h>

#include <vector>

/// Pictures for particles. They are white or grey, and take their colour from the particle.
enum class Sprite {
    Flame,    // fire and flames
    Droplets, // water
    Smoke,    // smoke and local smoke
    Spray,    // splashes
    Streak,   // rain
    Foam,
    Ripple, // where a raindrop lands
};

/// The bytes of an image file, for `ImageTexture::SetImage`. Always the same, and `rand` is left alone.
std::vector<BYTE> MakeSpriteImage(Sprite sprite);

// The numbers behind every effect. All modules draw from the one `rand` sequence, so a seeded run repeats exactly,
// provided that no expression holds two draws: C++ leaves their order open.

#pragma once

#include <d3dx9.h>

#include <cstdlib>

static_assert(RAND_MAX == 32767);

/// From `a` to `b`, both included.
inline float RandFloat(float a, float b)
{
    return a + (b - a) * (static_cast<float>(std::rand()) / 32767.0f);
}

/// `value`, give or take `spread`.
inline float RandomSpread(float value, float spread)
{
    return value + RandFloat(-spread, spread);
}

/// Draws for x, then y, then z.
inline D3DXVECTOR3 RandomSpread(D3DXVECTOR3 value, const D3DXVECTOR3& spread)
{
    value.x = RandomSpread(value.x, spread.x);
    value.y = RandomSpread(value.y, spread.y);
    value.z = RandomSpread(value.z, spread.z);
    return value;
}

/// `value`, give or take `percent` of it.
inline float RandomPercent(float value, float percent)
{
    return value + value * 0.01f * RandFloat(-percent, percent);
}

constexpr float SafeReciprocal(float x)
{
    return x == 0.0f ? 0.0f : 1.0f / x;
}

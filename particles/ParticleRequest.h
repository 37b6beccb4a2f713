#pragma once

#include "host/VectorMath.h"
#include "particles/ParticleTypes.h"

/// The most particles that a ring, an emitter or a fire makes at once. Beyond it the engine would seem to hang.
inline constexpr unsigned kLargestBurst = 1'000'000;

/// Asks for one normal particle. What some fields mean depends on the type:
///
///     type     size           typeParam0           typeParam1                  typeParam2
///     fire     envelope scale end colour r         end colour g                end colour b
///     water    at birth       size to grow to (1)  growth per second           life after a splash (2)
///     smoke    at death       -                    size at birth               friction while rising
///     splash   at death       > 0: linear fade     size at birth, < 0: by envelope   friction
///     rain (3) of the splash  length               width                       -
///     foam     constant       -                    -                           -
///
/// (1) With 0 or less it grows from nothing to `size`.
/// (2) Above 0 it does not age before it splashes; below 0 the magnitude replaces `lifeTime`.
/// (3) `lifeTime` is 1 / the life of its splash, and `rotationSpeed` scales the splash. It takes both to make one.
struct ADDPARTICLE_INPUT {
    ePARTICLETYPE type = PT_FIRE;
    D3DXVECTOR3 position{0.0f, 0.0f, 0.0f}; // world space
    D3DXVECTOR3 velocity{0.0f, 0.0f, 0.0f}; // units per second
    float size = 0.0f;
    float lifeTime = 0.0f; // seconds
    float rotation = 0.0f;
    float rotationSpeed = 0.0f; // per second
    D3DXVECTOR3 colour{0.0f, 0.0f, 0.0f};
    float typeParam0 = 0.0f, typeParam1 = 0.0f, typeParam2 = 0.0f;
    float opacity = 0.0f;
    float collides = 1.0f;   // a flag: set above 0
    float waterUnits = 0.0f; // what a water particle brings to a fire that it hits
};

/// Adjusts the height of a fire particle so that the flame seems to stand on its source, which is at `sourceHeight`
/// and sends its particles up at `sourceLift` units per second on average.
inline void SeatFlame(ADDPARTICLE_INPUT& flame, float sourceHeight, float sourceLift)
{
    float& y = flame.position.y;
    if (y - 0.2f * flame.size < sourceHeight)
        y = sourceHeight + 0.2f * flame.size;

    if (sourceLift > 0.0f)
        y -= 0.06f * flame.size * flame.velocity.y * flame.lifeTime;
    else if (sourceLift == 0.0f)
        y -= 0.06f * flame.size * flame.lifeTime;
}

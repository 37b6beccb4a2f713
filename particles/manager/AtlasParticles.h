// Upright sprites that play an animation from a texture atlas. The caller owns and moves them; the manager draws them.

#pragma once

#include "host/TextureChannel.h"
#include "host/WeakChannel.h"

#include <d3dx9.h>

#include <array>
#include <vector>

class AnimParticle {
public:
    virtual ~AnimParticle() = default;

    void Update(float dt)
    {
        if (!alive)
            return;
        time += dt;
        if (delay + duration < time) {
            alive = 0;
            time = 0.0f;
        }
    }

    D3DXVECTOR3 position{0.0f, 0.0f, 0.0f};
    float width = 0.0f, height = 0.0f;
    float yOffset = 0.0f;
    float time = 0.0f, delay = 0.0f, duration = 0.0f; // seconds
    unsigned animation = 0;                           // of the container that it is drawn with
    float frameRate = 0.0f;                           // frames per second
    int alive = 0;
};

/// It plays the first `count` cells of the atlas, row by row. The frame numbers are only kept.
struct AP_ANIMATION {
    int used = 0;
    unsigned count = 0;
    std::vector<unsigned> frames;
};

/// A batch to draw. A queued one borrows its particles and its matrix for good.
struct AP_INPUT {
    int queued = 0;
    AnimParticle* particles = nullptr;
    unsigned count = 0;
    const D3DXMATRIX* matrix = nullptr; // places the particles, if there is one
    unsigned container = 0;
};

/// An atlas and its animations.
struct AP_ANIMATIONCONTAINER {
    int used = 0;
    WeakChannel<TextureChannel> texture;
    unsigned columns = 0, rows = 0;
    std::array<AP_ANIMATION, 10> animations;
    std::array<AP_INPUT, 10> queue;
};

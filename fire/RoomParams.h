#pragma once

#include "host/VectorMath.h"

/// The air around a fire. Spheres and openings only add to the two deltas, so their order within a frame is no matter.
struct ROOMPARAMS {
    D3DXMATRIX matrix = kIdentityMatrix; // places the cube from -1 to 1 in the world
    D3DXMATRIX inverseMatrix = kIdentityMatrix;
    float oxygen = 0.0f;
    float oxygenReplenishRatio = 0.0f; // per second, in the open air only
    float oxygenMax = 0.0f;
    float oxygenDelta = 0.0f;
    float temperature = 0.0f;
    float heatDelta = 0.0f;
    float virtualVolume = 0.0f; // negative for the open air
    float heatFactor = 0.0f;    // no mode sets it: projects are tuned for rooms that a fire does not warm
    float reserved[3] = {};
};

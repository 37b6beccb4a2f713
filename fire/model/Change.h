#pragma once

#include "host/VectorMath.h"

enum eFDMCHANGE : unsigned {
    FDMC_SPHDELETE,
    FDMC_SPHMOVE,         // by `vector`, in the model's frame
    FDMC_SPHLINK,         // with sphere `value`, both ways
    FDMC_SPHSETRADIUS,    // to `value`
    FDMC_SPHSETFVS,       // `vector` is the new flame scale
    FDMC_SPHSETLSVS,      // the local smoke scale
    FDMC_SPHSETSVS,       // the smoke scale
    FDMC_SPHSETSVENABLED, // `value` switches the smoke
};

inline constexpr unsigned kChangeTypes = FDMC_SPHSETSVENABLED + 1;

/// One edit of a model's spheres. It is all floats, so that a project can store the edits and replay them.
struct FDMCHANGE {
    unsigned type = FDMC_SPHDELETE;
    float sphereIndex = 0.0f;
    D3DXVECTOR3 vector = kZeroVector;
    float value = 0.0f;
};

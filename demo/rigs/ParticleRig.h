#pragma once

#include "demo/Scene.h"

class Vor_ParticleManager;

/// The particle system as a project wires it: a manager, the sample effect, a sprite for each layer, and the envelopes.
/// The scene needs an open device.
struct ParticleRig {
    explicit ParticleRig(Scene& scene);

    Vor_ParticleManager& manager;
    Vor_FloatChannel& frameTime;
    Vor_VectorChannel& force;  // wind along x and z, gravity along y
    Vor_MatrixChannel& camera; // the inverse of the view matrix
    CallList update;           // after all that adds particles
    CommandChannel& render;    // inside the scene, after all that is solid
};

#pragma once

#include "demo/Scene.h"
#include "host/engine/TriangleMesh.h"

/// What has to be known of a boat besides its code. The code decides where its propellers and funnels are, and the
/// hull has to suit that.
struct BoatPlan {
    static BoatPlan Tug();
    static BoatPlan Powerboat();

    const char* code;
    TriangleMesh hull; // in the boat's frame, with the bow towards +z
    float length, beam;
    float waterline; // its height in that frame
    float spacing;   // of the points at which the hull can splash
};

/// A boat's spray, wash and smoke as a project wires them. The scene needs a particle manager.
struct VesselRig {
    VesselRig(Scene& scene, const BoatPlan& plan, Vor_FloatChannel& frameTime);

    Vor_MatrixChannel& pose;
    Vor_FloatChannel& thrust; // of both engines, -1 to 1
    Hx4_Channel& model;       // to be evaluated once a frame, after the ocean
};

/// The pose of a boat that floats at `place`, whose height is ignored, and heads along `heading`. This is the host's
/// business; a real engine has physics for it.
D3DXMATRIX Afloat(const BoatPlan& plan, const D3DXVECTOR3& place, const D3DXVECTOR3& heading);

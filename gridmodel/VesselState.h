#pragma once

#include "host/CollisionObject.h"
#include "host/VectorMath.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

/// All that a grid model knows about its vessel, and so all that the effects have to go on. None of it is saved.
struct VesselState {
    /// A point of the hull at which the water is sampled.
    struct GRIDVERTEX {
        GRIDVERTEX() = default;
        GRIDVERTEX(const D3DXVECTOR3& at, const D3DXVECTOR3& facing) : position(at), normal(facing) {}

        // In the vessel's frame.
        D3DXVECTOR3 position = kZeroVector;
        D3DXVECTOR3 normal = kZeroVector;
        D3DXVECTOR3 upGradient = kZeroVector; // the way that water climbs the hull here
        // In the world. The position follows every sampling, the two directions only those that splash.
        D3DXVECTOR3 worldPosition = kZeroVector;
        D3DXVECTOR3 worldNormal = kZeroVector;
        D3DXVECTOR3 worldUpGradient = kZeroVector;
        int underWater = 0;
        float waterHeight = 0.0f;
        float heightAboveWater = 0.0f;
        float heightChange = 0.0f; // of the last, since the sampling before
    };

    struct GRIDDATA {
        void ReleaseGrid()
        {
            current = std::vector<GRIDVERTEX>();
            previous = std::vector<GRIDVERTEX>();
            vertexCount = 0;
        }

        /// The grid must not be empty.
        GRIDVERTEX* RandomVertex() { return &current[std::rand() % vertexCount]; }

        unsigned vertexCount = 0;
        float updateInterval = 0.0f;  // seconds between samplings; 0 is every evaluation
        float updateCountdown = 0.0f; // seconds
        std::vector<GRIDVERTEX> current{};
        std::vector<GRIDVERTEX> previous{}; // as they were before the last sampling
        // How it was made.
        int downward = 0;
        D3DXMATRIX projectionMatrix = kIdentityMatrix;
        float dist = 0.0f;
        float sizeU = 0.0f, sizeV = 0.0f;
        float resU = 0.0f, resV = 0.0f; // the spacing of the points
        int flattenX = 0;
        unsigned bytesUsed = 0;
    };

    /// A funnel. It blows along its y axis.
    struct EMITTERDATA {
        /// True when it is due.
        bool TickEmitter(float dt) { return (timer -= dt) < 0.0f; }
        void SetEmitterTimer(float seconds) { timer = seconds; }

        D3DXMATRIX localMatrix = kIdentityMatrix;
        D3DXMATRIX worldMatrix = kIdentityMatrix; // when it last emitted
        float timer = 0.0f;
    };

    /// Rain on one grid. It is off unless another channel fills this in.
    struct RAINPARAMS {
        int enabled = 0;
        unsigned gridIndex = 0;
        unsigned burstsPerInterval = 0;
        float interval = 0.0f, countdown = 0.0f; // seconds
        unsigned particlesPerBurst = 0;
        D3DXVECTOR3 positionJitter = kZeroVector; // a jitter reaches as far below as above
        D3DXVECTOR3 baseVelocity = kZeroVector, velocityJitter = kZeroVector;
        float lifeTimeValue = 0.0f, lifeTimeJitter = 0.0f; // these three jitters are percentages
        float sizeValue = 0.0f, sizeJitter = 0.0f;
        float rotationValue = 0.0f, rotationJitter = 0.0f;
        D3DXVECTOR3 colour = kZeroVector;
        float typeParam0 = 0.0f, typeParam1 = 0.0f, typeParam2 = 0.0f;
        float opacity = 0.0f;
    };

    struct PARAMS {
        float thrustGrowRate = 0.0f, thrustShrinkRate = 0.0f; // per second, away from 0 and towards it
        float thrust1 = 0.0f, thrust2 = 0.0f;                 // damped; below 0 is astern
        float liftPhase1 = 0.0f, liftPhase2 = 0.0f;           // 0 to 1
        float splashBandTop = 0.0f, splashBandBottom = 0.0f;  // heights above the water between which points splash
        char objectGuidText[16] = {};
        std::uint32_t vesselCode = 0;  // its first four bytes
        int pushed = 0, pushing = 0;   // the project's; only kept and shown
        int emitterCount = 0;          // only shown
        float maxSplashEmitted = 0.0f; // in this second of the statistics
        int bigSplashReached = 0;      // in this evaluation
        float speed = 0.0f;            // units per second when a point last splashed; the effects go by this one
        float normalSpeed = 0.0f;      // the part of it along that point's normal
        float statsCountdown = 0.0f;   // what is left of the second
        unsigned hullSplashCount = 0, engineSplashCount = 0, smokeCount = 0; // particles asked for in it
    };

    std::array<EMITTERDATA, 16> emitters;
    std::vector<GRIDDATA> grids;
    std::vector<GRIDVERTEX> tempVertices;
    RAINPARAMS rain;
    float suspensionCountdown = 0.0f;                    // seconds without velocity samples, splashes and rain
    float engineSplashCountdown = 0.0f;                  // seconds; from -1 down, the wash is off for good
    float splashColorLow = 1.0f, splashColorHigh = 1.0f; // the range of greys
    float maxWaterDeltaChange = 0.0f;                    // the farthest that a point sank in this evaluation
    int reverseOn = 0;
    D3DXMATRIX objectMatrix = kIdentityMatrix; // y is up, z is forward
    D3DXMATRIX savedObjectMatrix = kIdentityMatrix;
    D3DXVECTOR3 avgVelocity = kZeroVector; // the mean of the ring
    unsigned currentGridIndex = 0;
    std::array<D3DVECTOR, 10> velocityRing{};
    unsigned velocityRingIndex = 0;
    int isControlled = 0;
    Vor_DX8_CollisionObject* rampsCollisionObject = nullptr; // fetched anew before each use
    PARAMS params;
};

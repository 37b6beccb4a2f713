#pragma once

#include "host/VectorMath.h"

inline constexpr unsigned kSubstances = 10;

/// A material. Amounts are for one unit of a sphere's volume share, and temperatures have no unit.
struct SUBSTANCEPARAMS {
    char name[128] = "[unknown name]";
    float ignitionTemperature = 0.0f;   // above it, a flame nearby sets it alight
    float combustionTemperature = 0.0f; // above it, it needs no flame
    float minTemperature = 0.0f;
    float maxTemperature = 0.0f;
    int flammable = 0;
    float inverseTemperatureRange = 0.0f;
    float fuel = 0.0f;
    float fuelUsage = 0.0f;   // per second
    float oxygenUsage = 0.0f; // per second
    float heatingRate = 0.0f; // share of a temperature difference that it takes up per second
    float coolingRate = 0.0f; // and that it gives off
    // Smaller differences move no heat between two spheres. Both are multiplied by the sum of the radii.
    float heatingThreshold = 0.0f;
    float coolingThreshold = 0.0f;
    float flameTemperature = 0.0f;
    float suffocationFactor = 0.0f; // 1 / the seconds that a flame lasts without oxygen
    float soakCapacity = 0.0f;
    float soakingFactor = 0.0f;             // the most that a sphere takes from one hit of water
    float evaporatingFactor = 0.0f;         // water per second and degree
    float soakConduction = 0.0f;            // the most water per second that seeps to a neighbour
    D3DXVECTOR3 sphereColour = kZeroVector; // in the debug view
    float reserved[2] = {};
    D3DXVECTOR3 flameColour = kZeroVector;
    D3DXVECTOR3 flameColourSpread = kZeroVector;
    D3DXVECTOR3 smokeColour = kZeroVector;
    D3DXVECTOR3 smokeColourSpread = kZeroVector;
};

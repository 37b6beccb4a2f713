#pragma once

#include <array>

/// Normal particles are moved by the CPU, and can collide.
enum ePARTICLETYPE : int {
    PT_FIRE,
    PT_WATER,
    PT_SMOKE,
    PT_SPLASH,
    PT_RAIN,
    PT_FOAM,
    PT_NONE,
};

inline constexpr std::array kParticleTypes = {PT_FIRE, PT_WATER, PT_SMOKE, PT_SPLASH, PT_RAIN, PT_FOAM};
inline constexpr unsigned kParticleTypeCount = kParticleTypes.size();
inline constexpr std::array kParticleNames = {"fire", "water", "smoke", "splash", "rain", "foam"};
inline constexpr std::array kParticleTechniques = {"RenderFire",   "RenderWater", "RenderSmoke",
                                                   "RenderSplash", "RenderRain",  "RenderFoam"};

constexpr bool IsValid(ePARTICLETYPE type)
{
    return type >= PT_FIRE && type < PT_NONE;
}

/// The types that end by hitting something. The others need a life time.
constexpr bool LivesUntilHit(ePARTICLETYPE type)
{
    return type == PT_WATER || type == PT_RAIN;
}

constexpr bool CanCollide(ePARTICLETYPE type)
{
    return LivesUntilHit(type) || type == PT_SMOKE;
}

/// Simple particles are written once and animated by the vertex shader.
enum eSIMPLEPARTICLETYPE : int {
    SPT_RAINSPLASH,
    SPT_FIREFLAME,
    SPT_LOCALSMOKE,
};

inline constexpr std::array kSimpleTypes = {SPT_RAINSPLASH, SPT_FIREFLAME, SPT_LOCALSMOKE};
inline constexpr unsigned kSimpleTypeCount = kSimpleTypes.size();
inline constexpr std::array kSimpleNames = {"small-rain-splash", "single-fire-flame", "local-smoke"};
inline constexpr std::array kSimpleTechniques = {"RenderSimpleRAINSPLASH", "RenderSimpleFIREFLAME",
                                                 "RenderSimpleLOCALSMOKE"};

constexpr bool IsValid(eSIMPLEPARTICLETYPE type)
{
    return type >= SPT_RAINSPLASH && type <= SPT_LOCALSMOKE;
}

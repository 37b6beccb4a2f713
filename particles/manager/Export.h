#pragma once

#ifdef Vor_ParticleManager_EXPORTS
#define PARTICLES_API __declspec(dllexport)
#else
#define PARTICLES_API __declspec(dllimport)
#endif

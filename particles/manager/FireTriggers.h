// How the particle manager talks to fire data models, which are built on top of it and whose class it does not know.

#pragma once

#include "host/TriggerTarget.h"

#include <d3dx9.h>

/// The codes for `CE_ExecuteTrigger`, each with what its `data` points to.
enum eFDMTRIGGER : unsigned {
    FDMTRIGGER_WATERHIT,            // a WATERHIT
    FDMTRIGGER_FLAMEBUFFER,         // out: a CSimpleParticlesBuffer*
    FDMTRIGGER_LOCALSMOKEBUFFER,    // out: a CSimpleParticlesBuffer*
    FDMTRIGGER_MATRIX,              // out: the world matrix
    FDMTRIGGER_RECENTMATRICES,      // out: kRecentMatrices world matrices, the newest first
    FDMTRIGGER_RECENTMATRICESTIMER, // out: a float, the seconds since the newest
};

inline constexpr unsigned kRecentMatrices = 50;

struct WATERHIT {
    D3DXVECTOR3 point; // world space
    float radius;
    float amount; // water units
    float timeFactor;
};

template <class Answer>
Answer Ask(TriggerTarget& model, eFDMTRIGGER question)
{
    Answer answer{};
    model.CE_ExecuteTrigger(question, &answer);
    return answer;
}

// The records of the message writer's stores. Positions and sizes are pixels; `flags`, `width` and `height` mean what
// they do to C3DTextWriter.

#pragma once

#include "debugwriter/writer/RectArea.h"

#include <d3dx9.h>

enum eQLMTYPE : unsigned {
    QLM_NORMAL,
    QLM_INFO,   // what other plug-ins report
    QLM_SYSTEM, // the writer's own errors
};

/// A quick-log, debug or normal line. It fades in, stays and fades out; each phase counts down from 1 to 0.
struct MESSAGE {
    /// Moves the first phase that is not over, and retires the message when all are.
    void Advance(float dt);
    /// 0 to 1, by the phase that the message is in.
    float Visibility() const;

    unsigned textWriter = 0;
    int active = 0;
    float fadeInRate = 0.0f, activeRate = 0.0f, fadeOutRate = 0.0f; // per second
    float fadeInPhase = 0.0f, activePhase = 0.0f, fadeOutPhase = 0.0f;
    int x = 0, y = 0;
    float r = 0.0f, g = 0.0f, b = 0.0f;
    float alpha = 0.0f;
    DWORD flags = 0;
    int width = -1, height = -1;
    char text[1024] = {};
    int background = 0;
    RECT margins{}; // by how much the background exceeds the text's box on each side
    CRectArea backgroundQuad;
    float backgroundAlpha = 0.0f;
};

/// Starts a phase of a MESSAGE. One that takes no time is over at once.
void StartPhase(float& phase, float& rate, float seconds);

/// A message for one frame, placed on the screen or anchored in the world.
struct PLAINMESSAGE {
    unsigned textWriter = 0;
    int active = 0;
    int x = -1, y = -1; // of a world-anchored message: where it was last drawn
    D3DXVECTOR3 worldPos{0.0f, 0.0f, 0.0f};
    int worldFlag = 0;
    DWORD color = 0;
    char text[1024] = {};
    DWORD flags = 0;
    int width = -1, height = -1;
    int background = 0; // cleared when it has been drawn
    RECT margins{};
    CRectArea backgroundQuad;
    int customId = -1;
};

/// A message that is drawn in every frame from now on.
struct PERMANENTMESSAGE {
    unsigned textWriter = 0;
    int active = 0;
    char text[1024] = {};
    char identifier[32] = {};
    float* value = nullptr; // never read, so it need not outlive the message
    int x = 0, y = 0;
    DWORD flags = 0;
    DWORD color = 0;
};

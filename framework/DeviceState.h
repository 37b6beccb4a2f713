// Device states that hold for a scope. The device is the engine's, which expects to find its states as it left them.

#pragma once

#include <d3d9.h>

class ScopedRenderState {
public:
    /// Undoes whatever the scope does to the state.
    ScopedRenderState(IDirect3DDevice9* target, D3DRENDERSTATETYPE which) : device(target), state(which)
    {
        device->GetRenderState(state, &previous);
    }

    ScopedRenderState(IDirect3DDevice9* target, D3DRENDERSTATETYPE which, DWORD value)
        : ScopedRenderState(target, which)
    {
        device->SetRenderState(state, value);
    }

    ScopedRenderState(const ScopedRenderState&) = delete;
    ScopedRenderState& operator=(const ScopedRenderState&) = delete;
    ~ScopedRenderState() { device->SetRenderState(state, previous); }

private:
    IDirect3DDevice9* device;
    D3DRENDERSTATETYPE state;
    DWORD previous = 0;
};

/// For texture stage 0.
class ScopedStageState {
public:
    ScopedStageState(IDirect3DDevice9* target, D3DTEXTURESTAGESTATETYPE which) : device(target), state(which)
    {
        device->GetTextureStageState(0, state, &previous);
    }

    ScopedStageState(IDirect3DDevice9* target, D3DTEXTURESTAGESTATETYPE which, DWORD value)
        : ScopedStageState(target, which)
    {
        device->SetTextureStageState(0, state, value);
    }

    ScopedStageState(const ScopedStageState&) = delete;
    ScopedStageState& operator=(const ScopedStageState&) = delete;
    ~ScopedStageState() { device->SetTextureStageState(0, state, previous); }

private:
    IDirect3DDevice9* device;
    D3DTEXTURESTAGESTATETYPE state;
    DWORD previous = 0;
};

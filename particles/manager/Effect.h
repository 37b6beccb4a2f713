#pragma once

#include "particles/manager/Export.h"

#include <d3dx9.h>

/// The effect that draws all particles. There is one in the process, and the end of any manager releases it.
class PARTICLES_API EPM_Effect {
public:
    ~EPM_Effect();

    /// Gives an eEPMRESULT for a bad argument, which keeps the old effect; else D3DX's result, and the old one is gone.
    static int CreateEffect(IDirect3DDevice9* device, const char* fileName);
    /// Null until one has been created.
    static ID3DXEffect* AtEffect();
    static void SetCurrStampToEffect(float stamp);

    /// An effect survives a reset, but not a change of device.
    static HRESULT OnRestore(IDirect3DDevice9* device);
    static void OnDeviceLost();
};

/// A technique of the effect, from `Begin` to `End`. False if it could not begin, which it says on screen.
class ScopedTechnique {
public:
    /// `refusedLine` is a format that takes the technique's name.
    ScopedTechnique(ID3DXEffect& source, const char* technique, IDirect3DTexture9* texture, const char* refusedLine);
    ScopedTechnique(const ScopedTechnique&) = delete;
    ScopedTechnique& operator=(const ScopedTechnique&) = delete;
    ~ScopedTechnique();

    explicit operator bool() const { return begun; }

    /// Calls `draw` in every pass. False if one did not start.
    template <class Draw>
    bool ForEachPass(Draw draw) const
    {
        for (UINT pass = 0; pass < passes; ++pass) {
            if (FAILED(effect.BeginPass(pass)))
                return false;
            draw();
            effect.EndPass();
        }
        return true;
    }

private:
    ID3DXEffect& effect;
    UINT passes = 0;
    bool begun = false;
};

/*
 * Replaces DrawIndexedPrimitive on one device for as long as the spy lives, and reads the texture
 * and vertex stream that are bound at the moment of each draw. Quads pile up over the draws, while
 * the texture is overwritten by each.
 */
#pragma once

#include "particles/manager/NormalParticles.h"
#include "tests/support/MethodHook.h"

/// Keeps the quads of the normal-particle stream, in place of drawing them.
class StreamSpy {
public:
    explicit StreamSpy(IDirect3DDevice9* watched) : device(watched) {}

    std::vector<CSQV> quads;
    // Holds no reference, as the one taken in Capture is released on return; good for comparing,
    // not for keeping the texture alive.
    const IDirect3DBaseTexture9* texture = nullptr; // of the last draw

private:
    HRESULT Capture(UINT vertices)
    {
        ComPtr<IDirect3DBaseTexture9> bound;
        device->GetTexture(0, bound.GetAddressOf());
        texture = bound.Get();

        ComPtr<IDirect3DVertexBuffer9> stream;
        UINT offset = 0, stride = 0;
        void* memory = nullptr;
        device->GetStreamSource(0, stream.GetAddressOf(), &offset, &stride);
        // Draws with another vertex layout are swallowed too and reported as successful, but add
        // no quads.
        if (stride != sizeof(PARTICLEVERTEX))
            return S_OK;
        stream->Lock(0, 0, &memory, D3DLOCK_READONLY);
        // Four vertices make a quad, so a draw of 12 vertices adds 3.
        std::copy_n(static_cast<CSQV*>(memory), vertices / 4, std::back_inserter(quads));
        return stream->Unlock();
    }

    IDirect3DDevice9* device;
    // Declared after `device`, which its initialiser reads. The lambda holds `this`, so the spy
    // must stay at its address.
    MethodHook<&IDirect3DDevice9::DrawIndexedPrimitive> hook{
        device, [this](D3DPRIMITIVETYPE, INT, UINT, UINT vertices, UINT, UINT) { return Capture(vertices); }};
};

#pragma once

#include "debugwriter/writer/Export.h"

#include <d3dx9.h>

#include <cstddef>

/// A coloured rectangle in screen pixels: the background of a message. It starts black and fully transparent.
class DEBUGWRITER_API CRectArea {
public:
    virtual ~CRectArea();

    void SetRect(const RECT& area);
    void SetRect(int left, int top, int right, int bottom);

    /// Floats run from 0 to 1, whole numbers from 0 to 255.
    void SetColor(float red, float green, float blue);
    void SetColor(unsigned red, unsigned green, unsigned blue);
    /// `fullScale` is the value of a fully lit channel: 1 or 255.
    void SetColor(const D3DXVECTOR3& rgb, float fullScale = 1.0f);
    void SetAlpha(float opacity);
    void SetAlpha(unsigned opacity);

    /// With `setStates` it switches alpha blending on first, and leaves it on.
    void Render(IDirect3DDevice9* device, int setStates) const;

private:
    struct Vertex {
        float x, y, z, rhw;
        DWORD color;
        float u, v;
    };
    static constexpr DWORD kVertexFormat = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;
    static_assert(kVertexFormat == 0x144 && sizeof(Vertex) == 28 && offsetof(Vertex, color) == 16);

    void PaintVertices();

    RECT rect{};
    float r = 0.0f, g = 0.0f, b = 0.0f, alpha = 0.0f;
    Vertex vertices[4] = {};
    WORD indices[6] = {0, 1, 2, 3, 2, 1};
    IDirect3DTexture9* texture = nullptr;
};

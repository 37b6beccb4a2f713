/*
 * Keeps a rectangle as four pre-transformed vertices and draws it as two indexed triangles.
 * SetRect writes only positions and texture coordinates, and the colour and alpha setters only the
 * vertex colour, so they can be called in any order before Render.
 */
#include "debugwriter/writer/RectArea.h"

#include "debugwriter/writer/Color.h"

CRectArea::~CRectArea() = default;

void CRectArea::SetRect(const RECT& area)
{
    rect = area;
    for (int corner = 0; corner < 4; ++corner) {
        // Bit 0 of the corner number selects right and bit 1 bottom, giving top left, top right,
        // bottom left, bottom right. The index list relies on this order: its triangles 0, 1, 2
        // and 3, 2, 1 share the diagonal from 1 to 2.
        const bool isRight = (corner & 1) != 0;
        const bool isBottom = (corner & 2) != 0;
        Vertex& vertex = vertices[corner];
        vertex.x = static_cast<float>(isRight ? rect.right : rect.left);
        vertex.y = static_cast<float>(isBottom ? rect.bottom : rect.top);
        vertex.u = isRight ? 1.0f : 0.0f;
        vertex.v = isBottom ? 1.0f : 0.0f;
    }
}

void CRectArea::SetRect(int left, int top, int right, int bottom)
{
    SetRect(RECT{left, top, right, bottom});
}

void CRectArea::SetColor(float red, float green, float blue)
{
    r = red;
    g = green;
    b = blue;
    PaintVertices();
}

void CRectArea::SetColor(unsigned red, unsigned green, unsigned blue)
{
    // The braces select the vector overload, which divides by 255, so 51 becomes 0.2.
    SetColor({static_cast<float>(red), static_cast<float>(green), static_cast<float>(blue)}, 255.0f);
}

void CRectArea::SetColor(const D3DXVECTOR3& rgb, float fullScale)
{
    SetColor(rgb.x / fullScale, rgb.y / fullScale, rgb.z / fullScale);
}

void CRectArea::SetAlpha(float opacity)
{
    alpha = opacity;
    PaintVertices();
}

void CRectArea::SetAlpha(unsigned opacity)
{
    SetAlpha(static_cast<float>(opacity) / 255.0f);
}

void CRectArea::Render(IDirect3DDevice9* device, int setStates) const
{
    if (setStates) {
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    }
    device->SetFVF(kVertexFormat);
    device->SetTexture(0, texture);
    device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 4, 2, indices, D3DFMT_INDEX16, vertices, sizeof(Vertex));
}

void CRectArea::PaintVertices()
{
    const DWORD color = ColorVectorToARGB({r, g, b}, alpha);
    for (Vertex& vertex : vertices)
        vertex.color = color;
}

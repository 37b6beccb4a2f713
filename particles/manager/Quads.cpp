/*
 * Creates and fills the index buffer that turns four vertices per particle into two triangles, and
 * draws ranges of such quads. The indices start at vertex 0; a draw reaches later quads by
 * shifting its base vertex.
 */
#include "particles/manager/Quads.h"

namespace {

using QuadIndices = std::array<WORD, 6>;

} // namespace

HRESULT CreateQuadIndices(IDirect3DDevice9* device, unsigned quads, ComPtr<IDirect3DIndexBuffer9>& buffer)
{
    return device->CreateIndexBuffer(quads * UINT{sizeof(QuadIndices)}, D3DUSAGE_DYNAMIC, D3DFMT_INDEX16,
                                     D3DPOOL_DEFAULT, buffer.ReleaseAndGetAddressOf(), nullptr);
}

// 16-bit indices reach 65536 vertices, so `quads` may be at most 16384.
HRESULT FillQuadIndices(IDirect3DIndexBuffer9& buffer, unsigned quads)
{
    return WriteLocked<QuadIndices>(buffer, 0, quads, [quads](QuadIndices* indices) {
        for (unsigned quad = 0; quad < quads; ++quad) {
            const auto at = [quad](unsigned corner) { return static_cast<WORD>(4 * quad + corner); };
            // Quad 2 gives 8, 9, 10 and 10, 11, 8: two triangles that share a diagonal.
            indices[quad] = {at(0), at(1), at(2), at(2), at(3), at(0)};
        }
    });
}

HRESULT DrawQuads(IDirect3DDevice9* device, unsigned first, unsigned count)
{
    // For `first` 100 and `count` 50: base vertex 400, 200 vertices, 100 triangles. `count` must
    // not exceed the quads that were indexed.
    return device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, static_cast<INT>(4 * first), 0, 4 * count, 0, 2 * count);
}

HRESULT SharedDeclaration::Recreate(IDirect3DDevice9* device)
{
    Release();
    return device ? device->CreateVertexDeclaration(elements, declaration.GetAddressOf()) : E_FAIL;
}

void SharedDeclaration::Bind(IDirect3DDevice9* device)
{
    if (!declaration)
        Recreate(device);
    device->SetVertexDeclaration(declaration.Get());
}

// Every particle is drawn as four vertices that differ only in their corner angle. The vertex shader spreads them out.

#pragma once

#include "host/ComPtr.h"

#include <d3d9.h>

#include <array>

inline constexpr std::array kCornerAngles = {5.4977875f, 0.7853982f, 2.3561945f, 3.9269910f}; // 7, 1, 3, 5 x pi / 4

template <class Vertex>
void SpreadOverCorners(std::array<Vertex, 4>& quad, const Vertex& vertex)
{
    for (std::size_t corner = 0; corner < quad.size(); ++corner) {
        quad[corner] = vertex;
        quad[corner].cornerAngle = kCornerAngles[corner];
    }
}

/// Locks `count` elements from element `first` on, and hands `write` a pointer to them.
template <class Element, class Buffer, class Write>
HRESULT WriteLocked(Buffer& buffer, unsigned first, unsigned count, Write write)
{
    constexpr UINT kSize = sizeof(Element);
    void* memory = nullptr;
    if (const HRESULT result = buffer.Lock(first * kSize, count * kSize, &memory, 0); FAILED(result))
        return result;
    write(static_cast<Element*>(memory));
    buffer.Unlock();
    return S_OK;
}

/// Replaces `buffer` by an empty one with room for the 16-bit indices of `quads` quads.
HRESULT CreateQuadIndices(IDirect3DDevice9* device, unsigned quads, ComPtr<IDirect3DIndexBuffer9>& buffer);
HRESULT FillQuadIndices(IDirect3DIndexBuffer9& buffer, unsigned quads);
HRESULT DrawQuads(IDirect3DDevice9* device, unsigned first, unsigned count);

/// A vertex declaration that all managers share.
class SharedDeclaration {
public:
    explicit SharedDeclaration(const D3DVERTEXELEMENT9* layout) : elements(layout) {}

    HRESULT Recreate(IDirect3DDevice9* device);
    void Release() { declaration.Reset(); }
    /// Creates it again if the end of another manager has released it.
    void Bind(IDirect3DDevice9* device);

private:
    const D3DVERTEXELEMENT9* elements;
    ComPtr<IDirect3DVertexDeclaration9> declaration;
};

constexpr D3DVERTEXELEMENT9 VertexElement(std::size_t offset, D3DDECLTYPE type, D3DDECLUSAGE usage, BYTE usageIndex = 0)
{
    return {
        0,         static_cast<WORD>(offset), static_cast<BYTE>(type), D3DDECLMETHOD_DEFAULT, static_cast<BYTE>(usage),
        usageIndex};
}

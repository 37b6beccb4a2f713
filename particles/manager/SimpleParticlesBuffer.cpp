/*
 * A ring of particle quads in memory with a copy in a vertex buffer. Adding writes at `head`;
 * uploading copies what lies between `tail` and `head`, then moves `tail` up. The memory copy is
 * complete at all times, so the device buffers can be rebuilt from it after a loss.
 */
#include "particles/manager/SimpleParticlesBuffer.h"

#include "host/OutOfMemory.h"
#include "particles/manager/Quads.h"
#include "particles/manager/Result.h"
#include "particles/manager/SimpleParticles.h"

#include <algorithm>
#include <climits>

CSimpleParticlesBuffer::~CSimpleParticlesBuffer() = default;

int CSimpleParticlesBuffer::CreateParticlesDataBuffer(unsigned n)
{
    constexpr unsigned kLargest = UINT_MAX / sizeof(Quad); // Direct3D counts a buffer's bytes in 32 bits
    if (n == 0)
        return EPM_INVALIDINPUT;
    // The new vector is built before it replaces the old one, so a failed allocation leaves the
    // ring as it was.
    if (n > kLargest || !TryAllocating([&] { data = std::vector<Quad>(n); }))
        return EPM_OUTOFMEMORY;

    size = n;
    head = tail = 0;
    lapped = false;
    // The device buffers still have the old size, so `OnRestore` has to run before the next upload
    // or draw.
    restored = 0;
    return EPM_OK;
}

void CSimpleParticlesBuffer::AddParticle(SIMPLEPARTICLE& particle)
{
    if (data.empty())
        return;
    particle.birthStamp = EPM_SimpleParticles::GetCurrStamp();
    SpreadOverCorners(data[head], particle);
    idleTime = 0.0f;
    head = (head + 1) % size;
    // `head == tail` alone means that nothing is new. After four additions to a ring of 4 they
    // also meet, and this flag tells that everything is new.
    lapped = lapped || head == tail;
}

HRESULT CSimpleParticlesBuffer::UpdateGPUBuffer(IDirect3DDevice9* device)
{
    if (size == 0 || !device || !restored)
        return E_FAIL;

    // In a ring of 8, `tail` 2 and `head` 5 upload slots 2 to 4; `tail` 6 and `head` 1 upload 6, 7
    // and 0.
    HRESULT result = S_OK;
    if (lapped)
        result = Upload(0, size);
    else if (tail < head)
        result = Upload(tail, head);
    else if (head < tail)
        result = UploadAroundTheEnd();
    if (FAILED(result))
        return result;

    // Reached only on success, so a failed upload is tried again by the next call.
    tail = head;
    lapped = false;
    return S_OK;
}

HRESULT CSimpleParticlesBuffer::OnRestore(IDirect3DDevice9* device)
{
    if (!device)
        return E_FAIL;
    if (size == 0)
        return S_OK;
    OnDeviceLost();

    // One draw covers at most this many quads and shifts its base vertex, so a larger ring needs
    // no more indices.
    const unsigned indexedQuads = std::min(size, kQuadsPerDraw);
    HRESULT result = device->CreateVertexBuffer(size * UINT{sizeof(Quad)}, D3DUSAGE_DYNAMIC, 0, D3DPOOL_DEFAULT,
                                                vertexBuffer.GetAddressOf(), nullptr);
    if (SUCCEEDED(result))
        result = CreateQuadIndices(device, indexedQuads, indexBuffer);
    if (SUCCEEDED(result))
        result = FillQuadIndices(*indexBuffer.Get(), indexedQuads);
    if (SUCCEEDED(result))
        result = Upload(0, size);
    restored = SUCCEEDED(result);
    return result;
}

void CSimpleParticlesBuffer::OnDeviceLost()
{
    vertexBuffer.Reset();
    indexBuffer.Reset();
    restored = 0;
}

// `end` is exclusive and must lie above `first`: Direct3D takes a lock of 0 bytes at offset 0 as
// the whole buffer.
HRESULT CSimpleParticlesBuffer::Upload(unsigned first, unsigned end)
{
    return WriteLocked<Quad>(*vertexBuffer.Get(), first, end - first,
                             [&](Quad* quads) { std::copy(data.begin() + first, data.begin() + end, quads); });
}

// One lock spans the whole buffer, but only the two new parts are written. The slots between
// `head` and `tail` keep their contents because the lock does not discard them.
HRESULT CSimpleParticlesBuffer::UploadAroundTheEnd()
{
    return WriteLocked<Quad>(*vertexBuffer.Get(), 0, size, [&](Quad* quads) {
        std::copy(data.begin() + tail, data.end(), quads + tail);
        std::copy(data.begin(), data.begin() + head, quads);
    });
}

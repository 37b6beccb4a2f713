/*
 * Holds up to a fixed number of geometry containers, created on request, and passes draw and purge
 * calls on to those that exist. The containers own no meshes of this class: Render lends them a
 * shared unit sphere and cone. OnRestore builds both meshes for a device, so it has to run before
 * drawing and again after OnDeviceLost or Release.
 */
#include "debugwriter/writer/DebugRenderer.h"

#include <new>

CDebugPrimitivesContainer* CDebugRenderer::AtContainer(unsigned index, int create)
{
    if (index >= containers.size())
        return nullptr;
    if (!containers[index] && create)
        containers[index].reset(new (std::nothrow) CDebugPrimitivesContainer);
    return containers[index].get();
}

void CDebugRenderer::PurgePrimitives(int index)
{
    for (int i = 0; i < std::ssize(containers); ++i)
        if (containers[i] && (index == i || index < 0))
            containers[i]->PurgePrimitives();
}

void CDebugRenderer::Render(int index, IDirect3DDevice9* device, int purge)
{
    for (int i = 0; i < std::ssize(containers); ++i)
        if (containers[i] && (index == i || index == kAllContainers))
            containers[i]->Render(device, sphereMesh.Get(), coneMesh.Get(), &material, purge);
}

HRESULT CDebugRenderer::OnRestore(IDirect3DDevice9* device)
{
    constexpr UINT kSlices = 16;
    constexpr UINT kStacks = 16;
    OnDeviceLost();
    const HRESULT result = D3DXCreateSphere(device, 1.0f, kSlices, kStacks, sphereMesh.GetAddressOf(), nullptr);
    if (FAILED(result))
        return result;
    // A radius of 0 at one end makes the cylinder a cone.
    return D3DXCreateCylinder(device, 0.0f, 1.0f, 1.0f, kSlices, kStacks, coneMesh.GetAddressOf(), nullptr);
}

void CDebugRenderer::OnDeviceLost()
{
    sphereMesh.Reset();
    coneMesh.Reset();
}

void CDebugRenderer::Release()
{
    containers = {};
    OnDeviceLost();
}

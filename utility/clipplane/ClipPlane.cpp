#include "utility/clipplane/ClipPlane.h"

#include "framework/LinkCursor.h"
#include "framework/Plugin.h"

namespace {

/// Behind a vertex shader, the device expects its planes in clip space.
std::optional<D3DXVECTOR4> ToClipSpace(const D3DXVECTOR4& worldPlane, const D3DXMATRIX& viewProjection)
{
    D3DXMATRIX matrix;
    if (!D3DXMatrixInverse(&matrix, nullptr, &viewProjection))
        return std::nullopt;
    D3DXMatrixTranspose(&matrix, &matrix);
    D3DXVECTOR4 plane;
    D3DXVec4Transform(&plane, &worldPlane, &matrix);

    // D3DX refuses only a determinant of exactly 0, and lets NaN and overflow through.
    if (!IsFinite({plane.x, plane.y, plane.z}) || !std::isfinite(plane.w))
        return std::nullopt;
    return plane;
}

std::optional<D3DXVECTOR4> ReadPlane(ChildLinkAccess links)
{
    LinkCursor in(links);
    const auto view = in.Matrix();
    const auto projection = in.Matrix();
    const auto normal = in.Vector();
    const auto distance = in.Float();
    if (!view || !projection || !normal || !distance)
        return std::nullopt;
    return ToClipSpace({normal->x, normal->y, normal->z, *distance}, *view * *projection);
}

} // namespace

Vor_ClipPlane::Vor_ClipPlane()
{
    using namespace links;
    SetChannelName(kId.name);
    SetChildCreationCount(0);
    ChildLinkAccess(this).CE_CreateChildLinks(
        {Matrix("View Matrix"), Matrix("Projection Matrix"), Vector("Plane Normal"), Float("Plane Distance")},
        /*createFlag=*/0);
}

void Vor_ClipPlane::CallChannel()
{
    IDirect3DDevice9* device = FindDevice(host);
    if (!device)
        return;

    DWORD enabledPlanes = 0;
    device->GetRenderState(D3DRS_CLIPPLANEENABLE, &enabledPlanes);
    if (enabledPlanes != 0) {
        device->SetRenderState(D3DRS_CLIPPLANEENABLE, 0);
    } else if (const auto plane = ReadPlane(ChildLinkAccess(this))) {
        device->SetClipPlane(0, *plane);
        device->SetRenderState(D3DRS_CLIPPLANEENABLE, D3DCLIPPLANE0);
    }
}

DEFINE_PLUGIN(Vor_ClipPlane, .category = 1)

/*
 * Runs a Direct3D 9 device on its own window and tells its users when to let go of their objects.
 * Open creates both, CallChannel polls the device's state, and Reset brings a lost device back.
 * The `lost` flag ties these together: while it is set, GetDevice returns null and users are not
 * told of the same loss again.
 */
#include "host/engine/WindowDevice.h"

#include <cstdio>

WindowDevice::~WindowDevice()
{
    Close();
}

void WindowDevice::CallChannel()
{
    if (!device)
        return;
    // A device that reports no problem is still reset while `lost` is set, since only a successful
    // reset clears the flag.
    const HRESULT state = device->TestCooperativeLevel();
    if (state == D3DERR_DEVICELOST)
        MarkLost();
    else if (state == D3DERR_DEVICENOTRESET || lost)
        Reset();
}

IDirect3DDevice9* WindowDevice::GetDevice()
{
    return lost ? nullptr : device.Get();
}

Status WindowDevice::Open(int width, int height)
{
    // Opening again starts afresh, so a window or device from before is not leaked.
    Close();

    const ComPtr<IDirect3D9> direct3d = Adopt(Direct3DCreate9(D3D_SDK_VERSION));
    if (!direct3d)
        return {"Direct3D 9 is not available"};
    window = CreateWindowA("STATIC", "Zentile", WS_POPUP, 0, 0, width, height, nullptr, nullptr, nullptr, nullptr);
    if (!window)
        return {"cannot create a window for the device"};

    presentation = {};
    presentation.BackBufferWidth = static_cast<UINT>(width);
    presentation.BackBufferHeight = static_cast<UINT>(height);
    presentation.BackBufferFormat = D3DFMT_X8R8G8B8;
    presentation.SwapEffect = D3DSWAPEFFECT_DISCARD;
    presentation.hDeviceWindow = window;
    presentation.Windowed = TRUE;
    presentation.EnableAutoDepthStencil = TRUE;
    presentation.AutoDepthStencilFormat = D3DFMT_D24S8;
    const HRESULT result = direct3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window,
                                                  D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_FPU_PRESERVE,
                                                  &presentation, device.GetAddressOf());
    if (SUCCEEDED(result))
        return {};

    // The window already exists at this point and has to go, although there is no device.
    Close();
    char error[64];
    std::snprintf(error, sizeof(error), "cannot create a Direct3D 9 device (0x%08lX)", result);
    return {error};
}

void WindowDevice::Close()
{
    if (device) {
        // Users first drop what a reset would invalidate, then everything else, and only then is
        // the device released. If it was already lost, the first step has been done.
        MarkLost();
        TellUsers(&Vor_DX8_D3DDeviceUse::InvalidateDirectGraphics);
        device.Reset();
    }
    if (window)
        DestroyWindow(window);
    window = nullptr;
    lost = false;
}

HRESULT WindowDevice::Reset()
{
    if (!device)
        return D3DERR_INVALIDCALL;
    // Direct3D refuses to reset a device while objects in its default memory pool exist, so users
    // must release them first.
    MarkLost();
    D3DPRESENT_PARAMETERS wanted = presentation; // the call overwrites its argument
    const HRESULT result = device->Reset(&wanted);
    // After a failure the device stays lost, and CallChannel tries again.
    lost = FAILED(result);
    return result;
}

void WindowDevice::MarkLost()
{
    if (!lost)
        TellUsers(&Vor_DX8_D3DDeviceUse::InvalidateDeviceObjects);
    lost = true;
}

void WindowDevice::TellUsers(void (Vor_DX8_D3DDeviceUse::*event)())
{
    // Without a group there are no other channels to tell.
    if (!GetChannelGroup())
        return;
    for (Hx4_Channel* channel : GetChannelGroup()->GetChannels())
        if (auto* user = dynamic_cast<Vor_DX8_D3DDeviceUse*>(channel))
            (user->*event)();
}

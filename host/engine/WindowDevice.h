#pragma once

#include "host/ComPtr.h"
#include "host/DeviceChannel.h"
#include "host/engine/Status.h"

/// A Direct3D 9 device with a depth buffer, on a hidden window of its own. A new or loaded channel is closed.
class ZENTILE_API WindowDevice final : public DeviceChannel {
public:
    ~WindowDevice() override;

    /// Notices a lost device and resets it as soon as Windows allows. Evaluate it at the start of each frame.
    void CallChannel() override;
    /// Null from a loss until the reset has succeeded, so that nobody creates objects that would block it.
    IDirect3DDevice9* GetDevice() override;

    Status Open(int width, int height);
    void Close();
    /// Has every device user let go of its objects, then resets the device.
    HRESULT Reset();

private:
    void MarkLost();
    void TellUsers(void (Vor_DX8_D3DDeviceUse::*event)());

    HWND window = nullptr;
    D3DPRESENT_PARAMETERS presentation{};
    ComPtr<IDirect3DDevice9> device;
    bool lost = false;
};

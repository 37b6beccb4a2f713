#pragma once

#include "host/ChannelHost.h"

#include <d3d9.h>

/// The channel through which everything that draws gets the device.
class DeviceChannel : public Hx4_Channel {
public:
    static constexpr ChannelId kId{"Device", MakeGuid("D30F7991-36AC-47CF-9879-781759131388")};

    /// Null while there is no usable device.
    virtual IDirect3DDevice9* GetDevice() = 0;
};

/// The base of channels that hold device objects.
class Vor_DX8_D3DDeviceUse : public Hx4_Channel {
public:
    /// For dependency lists; no channel has this type.
    static constexpr GUID kLibraryGuid = MakeGuid("85642FF9-3940-4196-9596-90409AF1CDB4");

    /// The device is lost or about to be reset: release what would keep a reset from succeeding.
    virtual void InvalidateDeviceObjects() {}
    /// The device is going away for good. Always follows `InvalidateDeviceObjects`.
    virtual void InvalidateDirectGraphics() {}
};

/// The project's device, or null. It may change between frames, so look it up for every use.
inline IDirect3DDevice9* FindDevice(ChannelHost* host)
{
    auto* channel = FindChannel<DeviceChannel>(host);
    return channel ? channel->GetDevice() : nullptr;
}

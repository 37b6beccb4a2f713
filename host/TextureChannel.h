#pragma once

#include "host/DeviceChannel.h"

/// An image file and the texture made from it. Evaluating the channel brings the texture up to date.
class TextureChannel : public Vor_DX8_D3DDeviceUse {
public:
    static constexpr ChannelId kId{"Texture", MakeGuid("BC052C38-2D5D-4F0C-A0CA-654D0AFC584A")};

    virtual void BindToStage(DWORD stage) = 0;
    /// Null without a device or a readable image.
    virtual IDirect3DTexture9* GetTexture() = 0;
    virtual const BYTE* GetImageBytes() = 0;
    virtual unsigned GetImageByteCount() = 0;
};

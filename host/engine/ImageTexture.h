#pragma once

#include "host/ComPtr.h"
#include "host/TextureChannel.h"

#include <vector>

/// A texture from the bytes of an image file in any format that D3DX reads.
class ZENTILE_API ImageTexture final : public TextureChannel {
public:
    void CallChannel() override;
    bool SaveChannel(Hx4FileSaver& saver) override;
    bool LoadChannel(Hx4FileLoader& loader, Hx4_ChannelGroup* group) override;
    void InvalidateDirectGraphics() override;

    void BindToStage(DWORD stage) override;
    IDirect3DTexture9* GetTexture() override;
    const BYTE* GetImageBytes() override;
    unsigned GetImageByteCount() override;

    void SetImage(std::vector<BYTE> fileBytes);

private:
    std::vector<BYTE> image;
    ComPtr<IDirect3DTexture9> texture; // in the managed pool, so it outlives a reset
    bool decoded = false;              // an unreadable image is tried once, not every frame
};

/*
 * Holds the bytes of an image file and decodes them into a texture on first use. GetTexture and
 * BindToStage go through CallChannel, which decodes unless the flag says it was done. New bytes or
 * an invalidated device drop the texture and clear the flag, so the next use decodes again.
 */
#include "host/engine/ImageTexture.h"

#include "host/SavedBlocks.h"

#include <d3dx9.h>

namespace {

constexpr const char* kImageTag = "IMAG";

} // namespace

void ImageTexture::CallChannel()
{
    if (decoded)
        return;
    // Without a device the flag stays clear, and a later call tries again.
    if (IDirect3DDevice9* device = FindDevice(host)) {
        D3DXCreateTextureFromFileInMemory(device, image.data(), GetImageByteCount(), texture.ReleaseAndGetAddressOf());
        decoded = true;
    }
}

bool ImageTexture::SaveChannel(Hx4FileSaver& saver)
{
    if (!Hx4_Channel::SaveChannel(saver))
        return false;
    SaveArray(saver, kImageTag, image);
    return true;
}

bool ImageTexture::LoadChannel(Hx4FileLoader& loader, Hx4_ChannelGroup* group)
{
    if (!Hx4_Channel::LoadChannel(loader, group))
        return false;
    // A missing image block is no failure; the present image then stays.
    if (auto saved = LoadArray<std::vector<BYTE>>(loader, kImageTag))
        SetImage(std::move(*saved));
    return true;
}

void ImageTexture::InvalidateDirectGraphics()
{
    texture.Reset();
    decoded = false;
}

void ImageTexture::BindToStage(DWORD stage)
{
    // Without a texture this binds null, which empties the stage.
    if (IDirect3DDevice9* device = FindDevice(host))
        device->SetTexture(stage, GetTexture());
}

IDirect3DTexture9* ImageTexture::GetTexture()
{
    CallChannel();
    return texture.Get();
}

const BYTE* ImageTexture::GetImageBytes()
{
    return image.data();
}

unsigned ImageTexture::GetImageByteCount()
{
    return static_cast<unsigned>(image.size());
}

void ImageTexture::SetImage(std::vector<BYTE> fileBytes)
{
    image = std::move(fileBytes);
    InvalidateDirectGraphics();
}

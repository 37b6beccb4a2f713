/*
 * Takes a Direct3D 9 device through loss, reset and closing, and checks what its users are told
 * and what is released. Sample channels write messages when they lose or leave the device, and the
 * tests read these back in order. Polling happens when the device channel is called, so each
 * change of state takes effect at the next call.
 */
#include "host/engine/ImageTexture.h"
#include "tests/samples/Samples.h"
#include "tests/support/Frame.h"
#include "tests/support/MethodHook.h"
#include "tests/support/SceneTest.h"

using namespace testing;

namespace {

class DeviceTest : public SceneTest<SampleScene> {
protected:
    // Declared before the device pointer because members are initialised in this order and the
    // pointer is read from the channel.
    WindowDevice& channel = OpenDevice(64, 48);
    IDirect3DDevice9* device = channel.GetDevice();
};

TEST_F(DeviceTest, TellsEveryUserOnceAndWithholdsTheDeviceUntilItIsReset)
{
    Add(kSampleChannel).SetChannelName("a");
    Add(kSampleChannel).SetChannelName("b");
    HRESULT state = D3D_OK;
    // The hook answers each poll with the current value of the local variable, so the test decides
    // when the device is lost.
    const MethodHook<&IDirect3DDevice9::TestCooperativeLevel> poll(device, [&] { return state; });
    using ResetHook = MethodHook<&IDirect3DDevice9::Reset>;
    // The reset writes into the same message list as the channels, which proves that the users
    // were told before it ran.
    const ResetHook reset(device, [this](D3DPRESENT_PARAMETERS* parameters) {
        GetProject().ShowDebugMessage("reset");
        return ResetHook::CallOriginal(parameters);
    });

    channel.CallChannel();
    EXPECT_THAT(TakeMessages(), IsEmpty());

    state = D3DERR_DEVICELOST;
    channel.CallChannel();
    // The second call finds the device still lost and must not tell the users again.
    channel.CallChannel();
    EXPECT_EQ(FindDevice(&GetProject()), nullptr);

    state = D3DERR_DEVICENOTRESET;
    channel.CallChannel();
    EXPECT_THAT(TakeMessages(), ElementsAre("a loses the device", "b loses the device", "reset"));
    EXPECT_EQ(FindDevice(&GetProject()), device);
}

TEST_F(DeviceTest, AResetFailsWhileAnObjectIsHeldAndIsTriedAgain)
{
    ComPtr<IDirect3DVertexBuffer9> buffer;
    // Direct3D 9 refuses to reset a device while a resource in the default pool exists.
    ASSERT_HRESULT_SUCCEEDED(device->CreateVertexBuffer(64, 0, 0, D3DPOOL_DEFAULT, buffer.GetAddressOf(), nullptr));
    EXPECT_EQ(channel.Reset(), D3DERR_INVALIDCALL);
    EXPECT_EQ(channel.GetDevice(), nullptr);

    // This releases the buffer, not the device. The next call of the channel then repeats the
    // failed reset by itself.
    buffer.Reset();
    channel.CallChannel();
    EXPECT_EQ(channel.GetDevice(), device);
}

TEST_F(DeviceTest, LeavesNothingOfDirect3DBehindWhenItIsClosed)
{
    IDirect3D9* direct3d = nullptr;
    ASSERT_HRESULT_SUCCEEDED(device->GetDirect3D(&direct3d)); // a reference of our own
    channel.Close();
    // A count of zero means that the test held the last reference.
    EXPECT_EQ(direct3d->Release(), 0u);
}

TEST_F(DeviceTest, UsersAreToldWhenTheirProjectIsClosed)
{
    Add(kSampleChannel).SetChannelName("a");
    Reload();
    EXPECT_THAT(TakeMessages(), ElementsAre("a loses the device", "a leaves the device", "a dies forgotten"));
}

TEST_F(DeviceTest, ATextureIsDrawnAfterAResetAndReleasedWithTheDevice)
{
    auto& texture = Add<ImageTexture>();
    // Three bytes are no image, so no texture may come of them.
    texture.SetImage({1, 2, 3});
    EXPECT_EQ(texture.GetTexture(), nullptr);
    texture.SetImage({0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 24, 0, 0x33, 0x66, 0x99, 0}); // a one-pixel TGA
    texture.CallChannel();
    ASSERT_HRESULT_SUCCEEDED(channel.Reset());

    const auto draw = [&] {
        // Each row is x, y, z, rhw and a texture coordinate, matching the vertex format set below.
        // The positions are already in pixels, so no transform is needed and the triangle covers
        // (5, 5).
        const float kTriangle[][6] = {{0, 0, 0, 1, 0, 0}, {40, 0, 0, 1, 1, 0}, {0, 40, 0, 1, 0, 1}};
        texture.BindToStage(0);
        device->SetFVF(D3DFVF_XYZRHW | D3DFVF_TEX1);
        device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, kTriangle, sizeof(kTriangle[0]));
    };
    // The pixel is stored blue first, so the bytes 0x33, 0x66, 0x99 read back as 0x996633.
    EXPECT_EQ(Frame(device, draw).At(5, 5), 0x996633u);

    Add(kSampleChannel);
    // This reference keeps the device alive after its channel is destroyed, so that the last
    // release can report whether anyone else still holds it.
    device->AddRef();
    GetProject().Destroy(channel);
    EXPECT_THAT(TakeMessages(), ElementsAre("SampleChannel loses the device", "SampleChannel leaves the device"));
    EXPECT_EQ(texture.GetTexture(), nullptr);
    EXPECT_EQ(device->Release(), 0u);
}

} // namespace

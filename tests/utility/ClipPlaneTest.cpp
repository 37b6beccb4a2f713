#include "utility/clipplane/ClipPlane.h"

#include "tests/support/Frame.h"
#include "tests/support/LinkSummary.h"
#include "tests/support/MethodHook.h"
#include "tests/support/SceneTest.h"

#include <array>

using namespace testing;

namespace {

// An eye at (0, 1, -4) that looks along z, sees 90 degrees wide, and as deep as from 3 to 6.
const D3DXMATRIX kView(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -1, 4, 1);
const D3DXMATRIX kProjection(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 2, 1, 0, 0, -6, 0);

class ClipPlaneTest : public SceneTest<> {
protected:
    Hx4_Channel& Clip(const std::vector<LinkValue>& values)
    {
        Hx4_Channel& channel = Add(kIdOf<Vor_ClipPlane>);
        Wire(channel, values);
        return channel;
    }

    DWORD EnabledPlanes() const
    {
        DWORD planes = 0;
        device->GetRenderState(D3DRS_CLIPPLANEENABLE, &planes);
        return planes;
    }

    std::array<float, 4> FirstPlane() const
    {
        std::array<float, 4> plane{};
        device->GetClipPlane(0, plane.data());
        return plane;
    }

    void UseVertexShader()
    {
        constexpr std::string_view kSource = "vs_1_1\n dcl_position v0\n m4x4 oPos, v0, c0\n mov oD0, c4\n";
        ComPtr<ID3DXBuffer> code;
        ComPtr<IDirect3DVertexShader9> shader;
        ASSERT_HRESULT_SUCCEEDED(
            D3DXAssembleShader(kSource.data(), kSource.size(), nullptr, nullptr, 0, code.GetAddressOf(), nullptr));
        ASSERT_HRESULT_SUCCEEDED(
            device->CreateVertexShader(static_cast<DWORD*>(code->GetBufferPointer()), shader.GetAddressOf()));
        D3DXMATRIX columns = kView * kProjection;
        device->SetVertexShader(shader.Get());
        device->SetVertexShaderConstantF(0, *D3DXMatrixTranspose(&columns, &columns), 4);
        device->SetFVF(D3DFVF_XYZ);
    }

    /// Two units wide and high, in the plane z = 0, where a unit takes 16 pixels.
    void DrawSquare(float left, const D3DXCOLOR& color)
    {
        const D3DVECTOR corners[] = {{left, 0, 0}, {left, 2, 0}, {left + 2, 0, 0}, {left + 2, 2, 0}};
        device->SetVertexShaderConstantF(4, color, 1);
        device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, corners, sizeof(corners[0]));
    }

    WindowDevice& deviceChannel = OpenDevice(128, 128);
    IDirect3DDevice9* device = deviceChannel.GetDevice();
};

TEST_F(ClipPlaneTest, DescribesItself)
{
    Hx4_Channel& clip = Clip({});
    const ChannelType type = clip.GetChannelType();
    EXPECT_STREQ(clip.GetChannelName(), "Vor_ClipPlane");
    EXPECT_EQ(type.baseTypeGuid, MakeGuid("8A1EDDE5-FE61-486E-9FFB-6BE4CF291074"));
    EXPECT_THAT((std::array{type.category, type.usesDevice}), ElementsAre(1, 0));
    EXPECT_EQ(SummarizeLinks(clip),
              "Matrix View Matrix; Matrix Projection Matrix; Value Vector Plane Normal; Value Plane Distance");
}

TEST_F(ClipPlaneTest, CutsWhatIsDrawnBetweenTwoEvaluations)
{
    Hx4_Channel& clip = Clip({kView, kProjection, D3DXVECTOR3(0, 1, 0), -1.5f});
    UseVertexShader();
    const Frame frame(device, [&] {
        DrawSquare(-3.5f, 0xFFFF0000);
        clip.CallChannel();
        DrawSquare(-1.0f, 0xFF00FF00);
        clip.CallChannel();
        DrawSquare(1.5f, 0xFF0000FF);
    });
    frame.SavePng("clip-plane.png");

    EXPECT_EQ(frame.InHue(0xFF0000), (PixelArea{32 * 32, 8, 48, 39, 79}));
    EXPECT_EQ(frame.InHue(0x00FF00), (PixelArea{32 * 8, 48, 48, 79, 55})) << "only what lies above y = 1.5";
    EXPECT_EQ(frame.InHue(0x0000FF), (PixelArea{32 * 32, 88, 48, 119, 79}));
}

TEST_F(ClipPlaneTest, SwitchesOffWhicheverPlanesAreOnAndElseSetsItsOwn)
{
    Hx4_Channel& clip = Clip({kIdentityMatrix, kIdentityMatrix, D3DXVECTOR3(3, 1, 5), -2});
    device->SetRenderState(D3DRS_CLIPPLANEENABLE, D3DCLIPPLANE1 | D3DCLIPPLANE2);
    clip.CallChannel();
    EXPECT_EQ(EnabledPlanes(), 0u);
    EXPECT_THAT(FirstPlane(), Each(0));

    clip.CallChannel();
    EXPECT_EQ(EnabledPlanes(), 1u);
    EXPECT_THAT(FirstPlane(), ElementsAre(3, 1, 5, -2));

    Clip({}).CallChannel(); // switching off takes no links
    EXPECT_EQ(EnabledPlanes(), 0u);
}

TEST_F(ClipPlaneTest, LeavesTheDeviceAloneWithoutAUsablePlane)
{
    const D3DXVECTOR3 up(0, 1, 0);
    const D3DXMATRIX flattening = MatrixFromRows({1, 0, 0}, {0, 1, 0}, kZeroVector, kZeroVector);
    const std::vector<LinkValue> kCases[] = {
        {NoLink{}, kProjection, up, 1}, {kView, NoLink{}, up, 1},   {kView, kProjection, NoLink{}, 1},
        {kView, kProjection, up},       {kView, flattening, up, 1}, {kView * NAN, kProjection, up, 1},
        {kView, kProjection, up, NAN},
    };
    int planesSet = 0;
    const MethodHook<&IDirect3DDevice9::SetClipPlane> hook(device, [&](auto...) { return ++planesSet, D3D_OK; });
    for (const auto& values : kCases) {
        Clip(values).CallChannel();
        ASSERT_EQ(planesSet, 0) << "case " << &values - kCases;
        ASSERT_EQ(EnabledPlanes(), 0u) << "case " << &values - kCases;
    }
}

TEST_F(ClipPlaneTest, SurvivesWithoutADevice)
{
    Hx4_Channel& clip = Clip({kView, kProjection, D3DXVECTOR3(0, 1, 0), 1});
    deviceChannel.Close();
    clip.CallChannel();
    GetProject().Destroy(deviceChannel);
    clip.CallChannel();
}

} // namespace

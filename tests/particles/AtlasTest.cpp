#include "demo/Sprites.h"
#include "host/engine/ImageTexture.h"
#include "tests/particles/ParticleTest.h"
#include "tests/particles/StreamSpy.h"

using namespace testing;

namespace {

class AtlasTest : public ParticleDeviceTest {
protected:
    AtlasTest()
    {
        AP_ANIMATIONCONTAINER atlas;
        atlas.columns = 4;
        atlas.rows = 2;
        EXPECT_EQ(manager.Ext_AP_SetupAnimContainer(3, atlas), 0);
        EXPECT_EQ(manager.Ext_AP_SetupAnimData(3, 1, std::vector<unsigned>(8)), 0);
        sprite.position = {1, 2, 3};
        sprite.width = 4;
        sprite.height = 2;
        sprite.yOffset = 10;
        sprite.time = 1.26f;
        sprite.duration = 2;
        sprite.animation = 1;
        sprite.frameRate = 10;
        sprite.alive = 1;
    }

    AnimParticle sprite;
    StreamSpy spy{device};
    std::vector<CSQV>& drawn = spy.quads;
};

TEST_F(AtlasTest, ASpriteStandsUprightFacesTheCameraAndShowsItsFrame)
{
    const V eye = kZeroVector, target(5, -5, 0), up(0, 1, 0);
    D3DXMATRIX view, moved;
    device->SetTransform(D3DTS_VIEW, D3DXMatrixLookAtLH(&view, &eye, &target, &up));
    device->SetRenderState(D3DRS_POINTSPRITEENABLE, TRUE);
    auto& texture = Add<ImageTexture>();
    texture.SetImage(MakeSpriteImage(Sprite::Flame));
    manager.AtAnimCont(3)->texture = &texture;
    manager.Ext_AP_Render(
        {.particles = &sprite, .count = 1, .matrix = D3DXMatrixTranslation(&moved, 100, 0, 0), .container = 3}, 0);

    const CSQV& quad = drawn.at(0); // frame 13, which is cell 5
    EXPECT_THAT(quad[0].position, IsNear(101, 13, 5));
    EXPECT_THAT(quad[2].position, IsNear(101, 11, 1));
    EXPECT_EQ(quad[1].texture, D3DXVECTOR2(0.5f, 0.5f));
    EXPECT_EQ(quad[3].texture, D3DXVECTOR2(0.25f, 1));
    DWORD pointSprites = TRUE;
    device->GetRenderState(D3DRS_POINTSPRITEENABLE, &pointSprites);
    EXPECT_FALSE(pointSprites);
    ComPtr<IDirect3DBaseTexture9> leftBound;
    device->GetTexture(0, leftBound.GetAddressOf());
    EXPECT_EQ(spy.texture, texture.GetTexture());
    EXPECT_EQ(leftBound.Get(), nullptr);
}

TEST_F(AtlasTest, WhatHasNoFrameIsLeftEmpty)
{
    std::vector<AnimParticle> sprites(10001, sprite);
    sprites[0].Update(0.75f);
    sprites[1].animation = 2;
    sprites[2].animation = 10;
    sprites[3].time = NAN;
    manager.Ext_AP_Render({.particles = sprites.data(), .count = 10001, .container = 3}, 0);
    manager.AtAnimCont(3)->columns = 0;
    manager.Ext_AP_Render({.particles = &sprite, .count = 1, .container = 3}, 0);
    for (const unsigned container : {2, 10})
        manager.Ext_AP_Render({.particles = &sprite, .count = 1, .container = container}, 0);

    ASSERT_EQ(drawn.size(), 10002u);
    const auto top = [&](int i) { return drawn[i][0].position.y; };
    EXPECT_THAT((std::array{top(0), top(1), top(2), top(3), top(10000), top(10001)}), ElementsAre(0, 0, 0, 13, 13, 0));
    EXPECT_EQ(manager.Ext_AP_SetupAnimData(3, 1, {}), -1);
    EXPECT_EQ(manager.AtAnimDataSafe(3, 10), nullptr);
}

TEST_F(AtlasTest, TheQueueHoldsTenAndDoesNotDrain)
{
    for (int i = 0; i < 11; ++i)
        manager.Ext_AP_Render({.particles = &sprite, .count = 1, .container = 3}, 1);
    EXPECT_THAT(drawn, IsEmpty());
    manager.Ext_AP_RenderQueue();
    manager.Ext_AP_RenderQueue();
    EXPECT_EQ(drawn.size(), 20u);
}

} // namespace

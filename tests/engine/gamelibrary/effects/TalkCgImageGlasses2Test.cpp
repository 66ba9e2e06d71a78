// The glasses layer: the standard picture's properties without depth, kept and returned, and nothing drawn.
#include "engine/gamelibrary/effects/TalkCgImageGlasses2.h"
#include "tests/engine/gamelibrary/effects/LayerDeviceFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace QuonGameSDK4th::GameLibrary {
namespace {

using POINT = ITalkCgImageTaskBase::POINT;
using SIZE = ITalkCgImageTaskBase::SIZE;

// Adds nothing to the shared device fixture. The single test walks one layer through load,
// setters, getters, drawing and a fresh Create, so each stage runs on the state the stage before
// it left.
class TalkCgImageGlasses2Test : public LayerDeviceTest {};

TEST_F(TalkCgImageGlasses2Test, KeepsEveryPropertyButDepthAndDrawsNothing) {
    CTalkCgImageGlasses2* layer = OpenWith<CTalkCgImageGlasses2>(0);
    WriteBmp("glasses", 8, 4, std::vector<uint32_t>(8 * 4, kWhite));
    ASSERT_TRUE(layer->Load("glasses.bmp"));
    EXPECT_EQ(layer->GetType(), 17);
    layer->SetPos(5, 6);
    layer->SetPosZ(7);
    layer->SetScale(2.0f, 3.0f, 4, 5);
    layer->SetRotate(100, 1, 2);
    // Out-of-range input: an alpha of 300 is expected back as 255, and the blur of -1 set next as
    // 0.
    layer->SetAlpha(300);
    layer->SetBlur(-1);
    layer->SetBlendMode(2);
    layer->SetShakeOffset(3, 4);
    layer->SetWave(true);
    layer->SetWaveParam1(9);
    POINT point;
    EXPECT_EQ(layer->GetPos(&point).x, 5);
    EXPECT_EQ(point.y, 6);
    EXPECT_EQ(layer->GetPosZ(), 0);
    float sx = 0, sy = 0;
    // The same point serves as output for several getters, so it must be checked before the next
    // getter overwrites it.
    layer->GetScale(&sx, &sy, &point);
    EXPECT_EQ(sx, 2.0f);
    EXPECT_EQ(point.y, 5);
    int32_t angle = 0;
    layer->GetRotate(&angle, &point);
    EXPECT_EQ(angle, 100);
    EXPECT_EQ(layer->GetAlpha(), 255);
    EXPECT_EQ(layer->GetBlur(), 0);
    EXPECT_EQ(layer->GetBlendMode(), 2);
    EXPECT_EQ(layer->GetShakeOffset(&point).x, 3);
    EXPECT_TRUE(layer->IsWave());
    EXPECT_EQ(layer->GetWaveParam1(), 9);
    SIZE size;
    EXPECT_EQ(layer->GetSize(&size).cx, 8);

    layer->SetBlendMode(0);
    layer->SetMatrix(Platform::Gpu::Matrix{});
    layer->ShowNow();
    layer->Update();
    // The layer was shown and updated first, so a blank target cannot be put down to a layer that
    // was still hidden.
    Frame();
    EXPECT_TRUE(IsBlank());
    ITalkCgImageTaskBase::Matrix matrix;
    EXPECT_EQ(layer->GetMatrix(&matrix).m[0][0], 1.0f);
    ASSERT_TRUE(Device()->BeginScene());
    Device()->ClearTarget(kBlack);
    EXPECT_FALSE(layer->DrawSmall());
    Device()->EndScene();
    // The fixture's copy of the target is read again so that the check judges the DrawSmall scene,
    // not the earlier frame.
    m_Target = ReadTarget();
    EXPECT_TRUE(IsBlank());

    ASSERT_TRUE(layer->Create(4, 4));
    EXPECT_EQ(layer->GetSize(&size).cx, 4);
    EXPECT_EQ(layer->GetAlpha(), 255);
    // A failed Load must leave the layer unloaded, even though the Create before it succeeded.
    EXPECT_FALSE(layer->Load("none.bmp"));
    EXPECT_FALSE(layer->IsLoaded());
}

} // namespace
} // namespace QuonGameSDK4th::GameLibrary

// The story's picture effects on the application's headless device (800 x 600): pictures written by the test,
// the device's draws observed one by one with the culling they drew under and the target after each.
#pragma once

#include "engine/base/graphics3d/D3DDevice.h"
#include "engine/base/graphics3d/D3DDrawTypes.h"
#include "platform/audio/Output.h"
#include "platform/gpu/Constants.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/Pipeline.h"
#include "tests/engine/base/graphics3d/transition/DrawRecorder.h"
#include "tests/game/app/AppFixture.h"
#include "tests/game/app/GamePictures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

namespace CorvelTest {

// One draw as the device made it.
struct EffectDraw {
    std::vector<QuonGameSDK4th::Base::Graphics::Graphics3D::ScreenTexturedVertex> vertices;
    uint32_t cull = 0;
    // The target's texels after the draw, row by row, when pixels were asked for.
    std::vector<uint32_t> after;
};

class StoryEffectTest : public AppTest {
protected:
    static constexpr int kTargetWidth = 800;
    static constexpr uint32_t kBlack = 0xFF000000u;

    void SetUp() override {
        Platform::Audio::SelectOutput(Platform::Audio::OutputKind::Null);
        AppTest::SetUp();
        MakeApp();
        m_App->GetConfigData().SetScreenSize(800, 450);
    }
    void TearDown() override {
        AppTest::TearDown();
        Platform::Audio::SelectOutput(Platform::Audio::OutputKind::Sdl);
    }

    QuonGameSDK4th::Base::Graphics::Graphics3D::CD3DDevice* Device() {
        return m_App->GetDrawFrame().GetDevice();
    }
    // The body drawn in a scene over black; the device's draws it made (with the target after each when
    // pixels are asked for).
    std::vector<EffectDraw> Drawn(const std::function<void()>& body, bool pixels = false) {
        namespace Gpu = Platform::Gpu;
        std::vector<EffectDraw> draws;
        EXPECT_TRUE(Device()->BeginScene());
        Device()->ClearTarget(kBlack);
        Device()->GetDevice()->ObserveDraws(
            [&](const Gpu::DrawState& state, const uint8_t* bytes, uint32_t stride, uint32_t count) {
                EffectDraw draw;
                for (uint32_t i = 0; i < count; ++i) {
                    QuonGameSDK4th::Base::Graphics::Graphics3D::ScreenTexturedVertex vertex;
                    std::memcpy(&vertex, bytes + static_cast<size_t>(i) * stride, sizeof(vertex));
                    draw.vertices.push_back(vertex);
                }
                draw.cull = state.renderStates[Gpu::RenderState::CullMode];
                if (pixels) {
                    draw.after =
                        QuonGameSDK4th::Base::Graphics::Graphics3D::CDrawRecorder::ReadPixels(state.target);
                }
                draws.push_back(std::move(draw));
            });
        body();
        Device()->GetDevice()->ObserveDraws(nullptr);
        Device()->EndScene();
        return draws;
    }
};

} // namespace CorvelTest

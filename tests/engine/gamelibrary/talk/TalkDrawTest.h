// The talk message parts' fixture on the headless device: settings at their defaults on a 1280-wide screen,
// pictures written by the test, and drawing into a cleared target read back.
#pragma once

#include "engine/gamebase/TexturePool.h"
#include "engine/gamelibrary/talk/ConfigData.h"
#include "tests/engine/base/graphics3d/D3DFixture.h"

#include <cstdint>
#include <string>
#include <vector>

namespace QuonGameSDK4th::GameLibrary::Test {

class TalkDrawTest : public Base::Graphics::Graphics3D::D3DTest {
protected:
    void SetUp() override {
        D3DTest::SetUp();
        Open(m_TargetWidth, m_TargetHeight);
        m_Config.SetDefaultConfig();
        SetWindowType(0);
    }
    // 0 1280x720, 1 1024x576, 2 800x450, 10 1280x960, 11 1024x768, 12 800x600.
    void SetWindowType(int type) {
        m_Config.SetConfigData(50, type);
        m_Config.ApplyWindowType();
    }
    // A picture of one colour.
    std::string Solid(const std::string& name, int width, int height, uint32_t color) {
        return WriteBmp(name, width, height,
                        std::vector<uint32_t>(static_cast<size_t>(width * height), color));
    }
    // One column of rows cells of size x size, cell r in colour r of the list.
    std::string Column(const std::string& name, int size, const std::vector<uint32_t>& colors) {
        std::vector<uint32_t> texels;
        for (uint32_t color : colors) {
            texels.insert(texels.end(), static_cast<size_t>(size * size), color);
        }
        return WriteBmp(name, size, size * static_cast<int>(colors.size()), texels);
    }
    template <typename DrawFn>
    void DrawWith(DrawFn draw) {
        ASSERT_TRUE(Device()->BeginScene());
        Device()->ClearTarget(0xFF000000);
        draw();
        Device()->EndScene();
        m_Target = ReadTarget();
    }
    uint32_t At(int x, int y) const {
        return m_Target[static_cast<size_t>(y * m_TargetWidth + x)] & 0x00FFFFFFu;
    }

    // A fixture may draw into a larger target; set before SetUp.
    int m_TargetWidth = 128;
    int m_TargetHeight = 96;
    CConfigData m_Config;
    std::vector<uint32_t> m_Target;
};

} // namespace QuonGameSDK4th::GameLibrary::Test

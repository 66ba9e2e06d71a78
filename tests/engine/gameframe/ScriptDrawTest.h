// A script host's fixture on the headless device: script files with picture names filled in, and drawing the
// library into a cleared target read back.
#pragma once

#include "tests/engine/base/graphics3d/D3DFixture.h"
#include "tests/engine/gameframe/ScriptHost.h"

#include <map>
#include <string>
#include <vector>

namespace QuonGameSDK4th::GameFrameWithScript::Test {

// The five states of a button picture, one cell each, left to right.
inline constexpr uint32_t kButtonStates[5] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00, 0xFF808080};

class ScriptDrawTest : public Base::Graphics::Graphics3D::D3DTest {
protected:
    static constexpr int kWidth = 128;
    static constexpr int kHeight = 96;

    void SetUp() override {
        D3DTest::SetUp();
        Open(kWidth, kHeight);
    }
    // Writes the script with every key of m_Names replaced by its picture's path as a string body.
    std::string Script(const std::string& name, std::string text) {
        for (const auto& [key, value] : m_Names) {
            std::string quoted;
            for (char c : value) {
                quoted += c == '\\' ? std::string("\\\\") : std::string(1, c);
            }
            for (size_t at = 0; (at = text.find(key, at)) != std::string::npos; at += quoted.size()) {
                text.replace(at, key.size(), quoted);
            }
        }
        m_Folder.Write(name, text);
        return m_Folder.Windows(name);
    }
    // A picture under a key for Script.
    void Picture(const std::string& key, int width, int height, const std::vector<uint32_t>& texels) {
        m_Names[key] = WriteBmp(key, width, height, texels);
    }
    template <typename DrawFn>
    void DrawWith(uint32_t clear, DrawFn draw) {
        ASSERT_TRUE(Device()->BeginScene());
        Device()->ClearTarget(clear);
        draw();
        Device()->EndScene();
        m_Target = ReadTarget();
    }
    void Draw(ScriptHost& host) {
        DrawWith(0xFF000000, [&] { host.m_Script.Draw(); });
    }
    uint32_t At(int x, int y) const { return m_Target[static_cast<size_t>(y * kWidth + x)]; }

    GameBase::CTexturePool m_Pool;
    std::map<std::string, std::string> m_Names;
    std::vector<uint32_t> m_Target;
};

} // namespace QuonGameSDK4th::GameFrameWithScript::Test

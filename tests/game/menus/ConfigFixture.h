// The configuration screen under the application's frame loop on an 800-wide screen (scale 0.625): every
// picture it loads made here, buttons of one colour per column and state row, the digit strip one colour
// per cell, the test sounds as short tones, and a listener counting the settings' notices.
#pragma once

#include "engine/gamelibrary/talk/ConfigData.h"
#include "game/menus/ConfigScene.h"
#include "tests/game/app/MenuBarFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace CorvelTest {

constexpr int kConfigWidth = 800;
constexpr float kConfigScale = 0.625f;

// A layout length in window pixels.
inline int Px(float layout) {
    return static_cast<int>(layout * kConfigScale);
}

inline uint32_t DigitColour(int cell) {
    return Rgb(200, 0, cell * 16 + 8);
}

class CountingListener : public QuonGameSDK4th::GameLibrary::INotifyUpdateConfig {
public:
    void OnUpdateConfig(const QuonGameSDK4th::GameLibrary::CConfigData&) override { ++calls; }
    int calls = 0;
};

class ConfigTestBase : public MenuBarTestBase {
protected:
    void SetUp() override {
        MenuBarTestBase::SetUp();
        // The screen.
        WriteGamePicture(m_Folder, "obj/e001_000", 6 * 10, 10, 0xFF303030u);
        for (const char* name : {"obj/e000_000", "obj/e000_001", "obj/k000_000", "obj/h001_000"}) {
            WriteGamePicture(m_Folder, name, 8, 8, 0xFF101010u);
        }
        WriteButtons("obj/h001_001", 4);
        WriteButtons("obj/e003_000", 2);
        WriteButtons("obj/h000_000", 3);
        WriteGamePicture(m_Folder, "obj/h000_001", 3 * 10, 8, 0xFF405060u);
        // The pages' backgrounds and help texts.
        for (const char* name : {"obj/h002_000", "obj/h004_000", "obj/h006_000", "obj/h008_000"}) {
            WriteGamePicture(m_Folder, name, 16, 16, 0xFF202020u);
        }
        for (const char* name : {"obj/h003_000", "obj/h005_000", "obj/h007_000", "obj/h009_000"}) {
            WriteGamePicture(m_Folder, name, 9 * 8, 8, 0xFF506070u);
        }
        WriteButtons("obj/h002_001", 10);
        WriteButtons("obj/h002_002", 2);
        WriteButtons("obj/a001_002", 1);
        WriteButtons("obj/h006_001", 9);
        WriteButtons("obj/h008_001", 6);
        WriteButtons("obj/h008_002", 1);
        WriteButtons("obj/h010_000", 1);
        // The slider and the preview.
        WriteButtons("obj/h002_003", 2);
        WriteGamePicture(m_Folder, "obj/g002_001", kKnobSize, kKnobSize, 0xFFE0E0E0u);
        WriteGamePicture(m_Folder, "obj/e004_001", 13 * 10, 10,
                         [](int x, int) { return DigitColour(x / 10); });
        WriteGamePicture(m_Folder, "obj/h003_001", 200, 160, 0xFF000040u);
        WriteGamePicture(m_Folder, "obj/a004_001", 16, 16, 0xFF0000C0u);
        WriteGamePicture(m_Folder, "obj/a004_000", 16, 16, 0xFF00C000u);
        WriteGamePicture(m_Folder, "obj/h003_002", 10, 10, 0xFFC0C000u);
        for (const char* name : {"bgm/bgm01.ogg", "se/se_603d.ogg", "se/se_h21.ogg", "voice/psr1_0078.ogg",
                                 "voice/kln9_0019.ogg"}) {
            WriteSound(name);
        }
    }
    // The scene made inside one frame after the settings are prepared.
    void WithScene(const std::function<void(QuonGameSDK4th::GameLibrary::CConfigData&)>& prepare,
                   const std::function<void(CSceneTaskControl&)>& body) {
        InLoop(kConfigWidth, 1, [&](CSceneTaskControl& scenes) {
            QuonGameSDK4th::GameLibrary::CConfigData& config = m_App->GetConfigData();
            config.SetConfigData(0, 0);
            if (prepare) {
                prepare(config);
            }
            m_Scene = std::make_unique<CConfigScene>();
            m_Scene->SetOwner(m_App.get());
            m_Scene->Init();
            config.AddNotifyUpdateConfig(&m_Listener);
            body(scenes);
            config.RemoveNotifyUpdateConfig(&m_Listener);
            m_Scene.reset();
        });
    }
    void WithScene(const std::function<void(CSceneTaskControl&)>& body) { WithScene({}, body); }
    QuonGameSDK4th::GameLibrary::CConfigData& Config() { return m_App->GetConfigData(); }

    // One frame: nothing pushed, the pointer away.
    void Frame() { m_Scene->UpdateWith({false, false, -9999, -9999}, false); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Frame();
        }
    }
    // The pointer over (x, y) pixels, pushed this frame or not, held or not.
    void PointAt(int x, int y, bool pushed, bool held) { m_Scene->UpdateWith({pushed, false, x, y}, held); }
    // A click at the middle of a button's rectangle.
    void Click(QuonGameSDK4th::GameBase::IButton& button) {
        const auto r = button.GetRect();
        PointAt((r.left + r.right) / 2, (r.top + r.bottom) / 2, true, true);
    }
    void Hover(QuonGameSDK4th::GameBase::IButton& button) {
        const auto r = button.GetRect();
        PointAt((r.left + r.right) / 2, (r.top + r.bottom) / 2, false, false);
    }
    // Shows the page and runs its fade to the end.
    void OpenPage(int page) {
        if (m_Scene->GetCurrentPage() != page) {
            Click(m_Scene->GetPageButton(page));
        }
        Frames(20);
    }
    // The colour drawn at (x, y) pixels on a black screen.
    uint32_t DrawnPixel(int x, int y) {
        auto* device = m_App->GetDrawFrame().GetDevice();
        EXPECT_TRUE(device->BeginScene());
        device->ClearTarget(0xFF000000u);
        m_Scene->Draw();
        device->EndScene();
        return TargetPixelOfApp(x, y);
    }

    std::unique_ptr<CConfigScene> m_Scene;
    CountingListener m_Listener;
};

} // namespace CorvelTest

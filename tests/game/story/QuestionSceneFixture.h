// The interrogation in a story frame: the tree's pictures and files, the screen's own pictures, panel frames
// and question pictures (each recognisable by colour and size), question files and sounds written by the
// test, a fixed clock seed, and frames driven through the pointer and the keys.
#pragma once

#include "game/story/QuestionScene.h"
#include "platform/system/Clock.h"
#include "tests/game/story/TreeDiagramFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace CorvelTest {

inline constexpr uint32_t kQuestionSeed = 4242;
inline constexpr int kPanelCellHeight = 60;
inline constexpr int kWidePanel = 512;
inline constexpr int kNarrowPanel = 240;
inline constexpr uint32_t kLockOverlayColour = 0xFFC02080u;
inline constexpr uint32_t kTreeButtonColour = 0xFF6020B0u;
inline constexpr uint32_t kDevilColour = 0xFF40A0A0u;
inline constexpr uint32_t kHeardColour = 0xFFF04010u;
inline constexpr uint32_t kChartBase = 0x40;
inline constexpr int kChartCell = 30;
// Frame "l010_N": cells of 100 + 20 (N + 1) x 70, so each frame tells itself by its width.
inline int FrameCellWidth(int n) {
    return 100 + 20 * (n + 1);
}
// Panel pictures: state row gives the colour, wide ones redder.
inline uint32_t PanelColour(bool wide, int row) {
    return 0xFF000000u | static_cast<uint32_t>(wide ? 0xC0 : 0x40) << 16 |
           static_cast<uint32_t>(40 + 40 * row) << 8 | 0x30u;
}

class QuestionSceneTest : public TreeDiagramTest {
protected:
    void SetUp() override {
        TreeDiagramTest::SetUp();
        Platform::System::SetClockSeedOverride(kQuestionSeed);
        WriteGamePicture(m_Folder, "obj/l004_000", 40, 5 * 20, kTreeButtonColour);
        WriteGamePicture(m_Folder, "obj/o000_000", 10 * 16, 16,
                         [](int x, int) { return CellColour(0x20, x / 16); });
        WriteGamePicture(m_Folder, "obj/l002_001", 10 * 10, 16,
                         [](int x, int) { return CellColour(0x60, x / 10); });
        WriteGamePicture(m_Folder, "obj/l003_002", 5 * kChartCell, 20,
                         [](int x, int) { return CellColour(kChartBase, x / kChartCell); });
        WriteGamePicture(m_Folder, "obj/l003_006", 6, 6, kHeardColour);
        for (int n = -1; n <= 4; ++n) {
            WriteGamePicture(m_Folder, "obj/l010_" + Three(n), 3 * FrameCellWidth(n), 5 * 70, 0xFF303030u);
        }
        for (const char* name : {"obj/l010_006", "obj/l010_007"}) {
            WriteGamePicture(m_Folder, name, 64, 5 * kPanelCellHeight, kLockOverlayColour);
        }
        for (const bool wide : {true, false}) {
            WriteGamePicture(m_Folder, wide ? "obj/q_wide" : "obj/q_narrow", wide ? kWidePanel : kNarrowPanel,
                             5 * kPanelCellHeight,
                             [wide](int, int y) { return PanelColour(wide, y / kPanelCellHeight); });
        }
        // Strip n is 400 - 10 n high, so the strip in use tells itself.
        for (int n = 0; n < 6; ++n) {
            WriteGamePicture(m_Folder, "obj/l006_" + Three(n), 16 * 100, 400 - 10 * n, kDevilColour);
        }
        for (const char* name : {"bgm/bgm02.ogg", "se/se_147a.ogg", "se/se_662b.ogg", "voice/kln5_0051.ogg",
                                 "voice/kln5_0052.ogg", "voice/tvl5_0052.ogg"}) {
            WriteSound(name);
        }
        // Panel 1 wide, 2 narrow, 3 wide at every rank of every heroine; answers in columns 2 and 1.
        for (int level = 0; level < 5; ++level) {
            std::string text;
            for (const char* heroine : {"Kelune", "Tovala", "Pesri"}) {
                char line[160];
                std::snprintf(line, sizeof line, "%sLevel%02dRank01AnsNum 2\r\n%sLevel%02dRank02AnsNum 1\r\n",
                              heroine, level + 1, heroine, level + 1);
                text += line;
                for (int rank = 1; rank <= 3; ++rank) {
                    for (int p = 1; p <= 4; ++p) {
                        std::snprintf(line, sizeof line, "%sLevel%02dRank%02dPanel%d obj\\%s.bmp\r\n", heroine,
                                      level + 1, rank, p, p == 2 ? "q_narrow" : "q_wide");
                        text += line;
                    }
                }
            }
            m_Folder.Write("cfg/question_0" + std::to_string(level + 1) + ".ini", text);
        }
    }
    void TearDown() override {
        Platform::System::SetClockSeedOverride(std::nullopt);
        TreeDiagramTest::TearDown();
    }

    static std::string Three(int n) {
        char text[8];
        std::snprintf(text, sizeof text, "%03d", n);
        return text;
    }
    // Rank of heroine h at level L.
    void SetRank(int h, int level, int32_t rank) { Set(2005 + 5 * h + level, rank); }
    // The values set first, then the body with an interrogation started in the story frame (1280 wide).
    void WithQuestion(const std::function<void()>& values,
                      const std::function<void(CGameMainScene&, CQuestionScene&)>& body) {
        InStory([&](CGameMainScene& story) {
            m_App->GetConfigData().SetConfigData(11, 1);
            values();
            auto scene = Start(story);
            body(story, *scene);
        });
    }
    std::unique_ptr<CQuestionScene> Start(CGameMainScene& story) {
        auto scene = std::make_unique<CQuestionScene>();
        scene->SetOwner(&story);
        scene->Init();
        return scene;
    }
    void ClickButton(CQuestionScene& scene, QuonGameSDK4th::GameBase::IButton& button) {
        const TreePoint c = Centre(button);
        Step(scene, false, false, c.x, c.y);
        Step(scene, true, false, c.x, c.y);
    }
    // The panel pushed where it is at that frame.
    void ClickPanel(CQuestionScene& scene, int k) {
        const TreePoint c = Centre(*scene.GetPanelButton(k));
        Step(scene, false, false, c.x, c.y);
        const TreePoint d = Centre(*scene.GetPanelButton(k));
        Step(scene, true, false, d.x, d.y);
    }
    // Frames until the heroine change is over (at most n).
    void FinishSwitch(CQuestionScene& scene, int n = 120) {
        for (int i = 0; i < n && scene.IsSwitching(); ++i) {
            Step(scene);
        }
    }
    void DrawScene(CQuestionScene& scene) {
        auto* device = m_App->GetDrawFrame().GetDevice();
        ASSERT_TRUE(device->BeginScene());
        device->ClearTarget(0xFF000000u);
        scene.Draw();
        device->EndScene();
    }
};

} // namespace CorvelTest

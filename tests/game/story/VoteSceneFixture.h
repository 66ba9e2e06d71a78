// The vote screen inside the story scene on the headless device and the null sound output, with a fixed
// clock seed, the settings' levels, "cfg\vote_base.ini" for votes 1 to 5 and labelled pictures of solid
// colours (a colour for each picture and cell) at small sizes, written by the test.
#pragma once

#include "game/story/VoteScene.h"
#include "platform/audio/Output.h"
#include "platform/system/Clock.h"
#include "tests/game/story/StorySceneFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace CorvelTest {

class VoteSceneTest : public StorySceneTest {
protected:
    static constexpr uint32_t kSeed = 6565;
    static constexpr uint32_t kBlack = 0xFF000000u;
    // Audio frames of one 60th of a second.
    static constexpr uint32_t kMixFrames = 735;

    // Colour of cell (col, row) of the picture with that tag.
    static uint32_t CellColour(int tag, int col, int row = 0) {
        return 0xFF000000u | static_cast<uint32_t>(0x08 + 0x09 * tag) << 16 |
               static_cast<uint32_t>(0x40 + 0x14 * col) << 8 | static_cast<uint32_t>(0x30 + 0x30 * row);
    }
    // Digit strips carry the digit in red, so a red-tinted digit still tells which it is.
    static uint32_t DigitColour(int tag, int digit) {
        return 0xFF000000u | static_cast<uint32_t>(0x40 + 0x14 * digit) << 16 |
               static_cast<uint32_t>(0x80 + 0x20 * tag) << 8 | 0x60u;
    }

    struct Picture {
        const char* name;
        int tag, cols, rows, w, h;
    };
    // Cell sizes in layout units.
    static const std::vector<Picture>& Pictures() {
        static const std::vector<Picture> pictures = {
            {"obj/l000_003", 1, 1, 1, 200, 20},
            {"obj/o000_002", 2, 1, 1, 40, 20},
            {"obj/o000_001", 3, 1, 1, 20, 20},
            {"obj/o003_000", 5, 1, 1, 4, 40},
            {"obj/o006_000", 6, 5, 1, 20, 20},
            {"obj/o005_000", 7, 1, 1, 40, 20},
            {"obj/o002_000", 8, 1, 1, 40, 20},
            {"obj/k000_000", 9, 1, 1, 64, 16},
            {"obj/o001_000", 10, 1, 5, 40, 20},
            {"obj/o200_000", 11, 1, 5, 40, 20},
            {"obj/o007_000", 12, 1, 1, 160, 60},
            {"obj/o007_001", 14, 1, 1, 8, 8},
            {"obj/o007_003", 15, 1, 1, 8, 8},
            {"obj/o004_000", 16, 3, 1, 40, 40},
            {"obj/o008_000", 17, 1, 1, 400, 100},
            {"obj/o008_001", 18, 6, 1, 200, 100},
            {"obj/o009_000", 19, 1, 1, 1204, 100},
            {"obj/o009_001", 20, 1, 1, 100, 20},
            {"obj/o009_002", 21, 4, 1, 200, 100},
            {"sc/tvl", 4, 1, 1, 100, 200},
            {"sc/kln", 13, 1, 1, 100, 200},
            {"sc/psr", 22, 1, 1, 100, 200},
            {"sc/sc_001_001_000_000_005", 23, 1, 1, 200, 200},
            {"sc/sc_000_001_000_000_005", 24, 1, 1, 200, 200},
            {"sc/sc_002_001_000_000_005", 25, 1, 1, 100, 200},
            {"bg/bg_005_000_000_000_001", 26, 1, 1, 64, 64},
        };
        return pictures;
    }

    void SetUp() override {
        // The music room's one track, read when the application starts.
        m_Folder.Write("cfg/sound_view.ini", "bgm\\bgm10.ogg a.bmp b.bmp 1 5 0 0 0 1 0 2 0 3 0 4\n");
        StorySceneTest::SetUp();
        Platform::System::SetClockSeedOverride(kSeed);
        std::string chapters = m_Folder.Read("cfg/chapter_file.ini");
        for (int chapter : {4000, 4100, 4200, 4300, 4400, 4010}) {
            chapters +=
                "#chapter " + std::to_string(chapter) + " vote\ns" + std::to_string(chapter) + ".bin 0\n##\n";
        }
        m_Folder.Write("cfg/chapter_file.ini", chapters);
        WriteBase(120);
        m_Folder.Write("cfg/comment.txt", "#p 0 1 1\nfirst\nsecond\nthird\nfourth\n##\n");
        m_Folder.Write("cfg/behavior.txt", "");
    }
    void TearDown() override {
        Platform::System::SetClockSeedOverride(std::nullopt);
        StorySceneTest::TearDown();
    }

    // Every vote AllTime frames long; vote 4 elects Kelune and Pesri, the others Tovala, Tovala, Kelune,
    // Pesri.
    void WriteBase(int allTime) {
        std::string text = "TovalaSCImage sc\\tvl.bmp\nKeluneSCImage sc\\kln.bmp\nPesriSCImage sc\\psr.bmp\n";
        const int elected[] = {0, 0, 1, 1, 2};
        for (int n = 1; n <= 5; ++n) {
            char line[200];
            std::snprintf(line, sizeof line,
                          "AllTime%02d %d\nElectedNum%02d %d\nVoteComment%02d cfg\\comment.txt\n"
                          "BehaviorFilename%02d cfg\\behavior.txt\n",
                          n, allTime, n, elected[n - 1], n, n);
            text += line;
        }
        m_Folder.Write("cfg/vote_base.ini", text + "ElectedNum04_2 2\n");
    }
    void WritePictures() {
        for (const Picture& p : Pictures()) {
            const int tag = p.tag;
            const int w = p.w;
            const int h = p.h;
            WriteGamePicture(m_Folder, p.name, p.cols * w, p.rows * h,
                             [=](int x, int y) { return CellColour(tag, x / w, y / h); });
        }
        WriteGamePicture(m_Folder, "obj/o000_000", 10 * 10, 20,
                         [](int x, int) { return DigitColour(0, x / 10); });
        WriteGamePicture(m_Folder, "obj/o005_001", 10 * 16, 20,
                         [](int x, int) { return DigitColour(1, x / 16); });
    }
    void WriteSounds() {
        for (const char* name :
             {"bgm/bgm10.ogg", "se_vote/se_887.ogg", "se_vote/se_888.ogg", "se_vote/se_end.ogg",
              "se_vote/se_zarvo010.ogg", "voice/tvl5_0014.ogg", "voice/tvl5_0025.ogg", "voice/kln5_0029.ogg",
              "voice/kln5_0039.ogg", "voice/psr5_0029.ogg", "voice/psr5_0043.ogg"}) {
            WriteSound(name);
        }
        // The announcement lasts a second, longer than the rules panel's wipe.
        m_Folder.Write("se_vote/se_zarvo010.ogg", EncodeOgg(Tone(44100, 1, 44100, 440.0), 1, 44100));
    }
    // The levels: master 50, music 40, effects 50, voices 60; Kelune's voice off.
    void SetLevels() {
        auto& config = m_App->GetConfigData();
        for (const auto& [entry, value] : std::vector<std::pair<int, int>>{{20, 50},
                                                                           {36, 1},
                                                                           {31, 1},
                                                                           {21, 40},
                                                                           {32, 1},
                                                                           {22, 50},
                                                                           {34, 1},
                                                                           {24, 60},
                                                                           {101, 1},
                                                                           {100, 0},
                                                                           {102, 1}}) {
            config.SetConfigData(entry, value);
        }
    }

    // The body inside the story with vote n, the forecast and the switch value set, the screen at 640 x 360.
    void InVote(int n, int forecast, const std::function<void(CGameMainScene&)>& body, int hidden = 0) {
        InStory([&](CGameMainScene& story) {
            m_App->GetConfigData().SetScreenSize(640, 360);
            SetLevels();
            Data().SetLocalSenarioData(CVoteScene::kVoteNumber, n);
            Data().SetLocalSenarioData(CVoteScene::kForecast, forecast);
            Data().SetLocalSenarioData(CVoteScene::kCommentsHidden, hidden);
            body(story);
        });
    }
    std::unique_ptr<CVoteScene> Start(CGameMainScene& story) {
        auto scene = std::make_unique<CVoteScene>();
        scene->SetOwner(&story);
        scene->Init();
        return scene;
    }
    // One frame, the sound output mixed for it.
    void Frame(CVoteScene& scene, bool ok = false, int x = 2000, int y = 2000) {
        Step(scene, ok, false, x, y);
        Platform::Audio::MixNullOutput(kMixFrames);
    }
    // Frames until the condition holds, at most limit; false when it never did.
    bool Until(CVoteScene& scene, const std::function<bool()>& done, int limit = 3000) {
        for (int n = 0; n < limit && !done(); ++n) {
            Frame(scene);
        }
        return done();
    }
    // The centre of a button in window pixels.
    static std::pair<int, int> Centre(QuonGameSDK4th::GameBase::CButton& button) {
        const auto rect = button.GetRect();
        return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    }
    void Click(CVoteScene& scene, QuonGameSDK4th::GameBase::CButton& button) {
        const auto [x, y] = Centre(button);
        Frame(scene, false, x, y);
        Frame(scene, true, x, y);
    }

    // The scene drawn into the application's target.
    void DrawFrame(CVoteScene& scene) {
        auto* device = m_App->GetDrawFrame().GetDevice();
        ASSERT_TRUE(device->BeginScene());
        device->ClearTarget(kBlack);
        scene.Draw();
        device->EndScene();
    }
    // The drawn colour at layout point (x, y) (r = 0.5).
    uint32_t At(int x, int y) { return TargetPixelOfApp(x / 2, y / 2); }
};

} // namespace CorvelTest

// The live vote on the application's headless device and the null sound output, with a fixed seed, the
// settings' levels and the sounds and pictures the tests write.
#pragma once

#include "game/app/ScreenDraw.h"
#include "game/story/VoteSystem.h"
#include "platform/audio/Output.h"
#include "platform/system/Clock.h"
#include "tests/game/app/AppFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace CorvelTest {

class VoteSystemTest : public AppTest {
protected:
    static constexpr uint32_t kSeed = 6464;
    static constexpr uint32_t kBlack = 0xFF000000u;
    // The opening's door fade, stage drop and the frame that starts the run.
    static constexpr int kOpeningUpdates = 30 + 180 + 1;

    void SetUp() override {
        Platform::Audio::SelectOutput(Platform::Audio::OutputKind::Null);
        AppTest::SetUp();
        Platform::System::SetClockSeedOverride(kSeed);
        MakeApp();
        auto& config = m_App->GetConfigData();
        // Effects: 80 / 100 x 1 x 1 x 50 / 100 = 0.4; voices 80 / 100 x 1 x 1 x 70 / 100 = 0.56.
        for (const auto& [entry, value] : std::vector<std::pair<int, int>>{
                 {20, 80}, {36, 1}, {32, 1}, {22, 50}, {34, 1}, {24, 70}, {100, 1}, {101, 1}, {102, 1}}) {
            config.SetConfigData(entry, value);
        }
        config.SetScreenSize(640, 360);
        for (const char* name :
             {"sys/se_zarvo001.ogg", "se/se_zarvo_votelimit.ogg", "se/se_zarvo005.ogg", "se_vote/se_664.ogg",
              "se_vote/se_663b.ogg", "se_vote/se_zarvo009.ogg", "se/shake.ogg", "voice/v.ogg"}) {
            WriteSound(name);
        }
    }
    void TearDown() override {
        m_System.reset();
        Platform::System::SetClockSeedOverride(std::nullopt);
        AppTest::TearDown();
        Platform::Audio::SelectOutput(Platform::Audio::OutputKind::Sdl);
    }

    // A picture of cols cells of w x h, cell c coloured CellColour(tag, c).
    static uint32_t CellColour(int tag, int c) {
        return 0xFF000000u | static_cast<uint32_t>(0x30 + 0x20 * tag) << 16 |
               static_cast<uint32_t>(0x10 + 0x18 * c) << 8 | 0x40u;
    }
    void WriteCells(const std::string& name, int tag, int cols, int w, int h) {
        std::vector<uint32_t> texels(static_cast<size_t>(cols * w * h));
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < cols * w; ++x) {
                texels[static_cast<size_t>(y * cols * w + x)] = CellColour(tag, x / w);
            }
        }
        WritePicture(name, cols * w, h, texels);
    }
    void WritePicture(const std::string& name, int w, int h, const std::vector<uint32_t>& texels) {
        // Written beside the device's own files, then moved into the game folder.
        WriteBmp(name, w, h, texels);
        for (const char* ext : {".bmp", ".alp"}) {
            m_Folder.Write(name + ext, D3DTest::m_Folder.Read(name + ext));
        }
    }

    CVoteSystem& Make(const std::string& behaviour, int voteTime = 3600, int elected = 0, int elected2 = -1) {
        m_Folder.Write("cfg/behavior.txt", behaviour);
        m_System = std::make_unique<CVoteSystem>();
        m_System->SetOwner(m_App.get());
        m_System->Load("cfg\\behavior.txt", voteTime, elected, elected2);
        return *m_System;
    }
    void Run(int updates) {
        for (int n = 0; n < updates; ++n) {
            m_System->Update();
        }
    }
    // Through the opening: the next update is the first running frame.
    void Open() {
        Run(kOpeningUpdates);
        ASSERT_TRUE(m_System->IsStarted());
    }
    // The vote drawn (and its bubbles) at r = 0.5 into the application's target.
    void DrawFrame() {
        auto* device = m_App->GetDrawFrame().GetDevice();
        ASSERT_TRUE(device->BeginScene());
        device->ClearTarget(kBlack);
        const Platform::Gpu::Matrix screen = ScreenScaling(0.5f);
        m_System->Draw(&screen, 0.5f);
        m_System->DrawMessages(&screen, 0.5f);
        device->EndScene();
    }
    // The drawn colour at layout point (x, y).
    uint32_t At(int x, int y) { return TargetPixelOfApp(x / 2, y / 2); }

    std::unique_ptr<CVoteSystem> m_System;
};

} // namespace CorvelTest

// The devil picture over the bundled sample game: a heroine's strips, fragments, parameter file and voice
// read from there (through its paks), and a break run to its end.
#include "game/story/DevilScControl.h"

#include "engine/base/file/File.h"
#include "platform/audio/Output.h"
#include "tests/game/app/AppFixture.h"
#include "tests/game/app/GamePictures.h"
#include "tests/tools/demodata/DemoGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

namespace CorvelTest {
namespace {

class DevilScDemoDataTest : public AppTest {
protected:
    void SetUp() override {
        Platform::Audio::SelectOutput(Platform::Audio::OutputKind::Null);
        AppTest::SetUp();
        CApp& app = MakeApp();
        app.GetConfigData().SetScreenSize(640, 360);
        m_InGame.emplace(Game());
        m_Control.emplace();
        m_Control->SetOwner(&app);
    }
    void TearDown() override {
        m_Control.reset();
        m_InGame.reset();
        AppTest::TearDown();
        Platform::Audio::SelectOutput(Platform::Audio::OutputKind::Sdl);
    }

    static std::filesystem::path Game() { return DemoGame(); }
    void DrawFrame() {
        auto* device = m_App->GetDrawFrame().GetDevice();
        ASSERT_TRUE(device->BeginScene());
        device->ClearTarget(0xFF000000u);
        m_Control->Draw();
        device->EndScene();
    }

    std::optional<CurrentFolder> m_InGame;
    std::optional<CDevilScControl> m_Control;
};

// Kelune's largest stage: 19 fragments leave it, each with the turns and fall time her file gives.
TEST_F(DevilScDemoDataTest, KelunesLargestStageBreaksToItsEnd) {
    m_App->GetGameData().SetLocalSenarioData(2070, 14);
    m_App->GetGameData().SetLocalSenarioData(2003, 3);
    CDevilScControl& control = *m_Control;
    control.Show(0);
    ASSERT_NE(control.GetBackCells().m_pTexture, nullptr);
    int w = 0, h = 0;
    control.GetBackCells().m_pTexture->GetSize(&w, &h);
    EXPECT_EQ(w, 16 * 160);
    EXPECT_EQ(h, 240);
    // Before a break the back strip lies over the front one: the stage's cell at the origin, at half size.
    DrawFrame();
    const uint32_t fill = ManifestFill(Game(), "obj/l006_000.bmp", 14);
    ASSERT_NE(fill, 0u);
    EXPECT_TRUE(NearColour(TargetPixelOfApp(0, 0), fill));
    EXPECT_TRUE(NearColour(TargetPixelOfApp(79, 119), fill));

    CScriptData reader;
    ASSERT_TRUE(reader.Load("cfg\\DSCont_K.ini"));
    const DevilScPieceParams params = ReadDevilScParameters(reader, 15);
    const auto pieces = DevilScPieces(0, 14);
    ASSERT_EQ(pieces.size(), 19u);

    control.SetBreakAllowed(true);
    control.SetBreakActive(true);
    control.Update();
    ASSERT_EQ(control.GetBreakState(), CDevilScControl::kBreakCheck);
    int32_t longest = 0;
    for (int j = 0; j < kDevilScPieceSlots; ++j) {
        SCOPED_TRACE(j);
        const bool listed = j < static_cast<int>(pieces.size());
        ASSERT_EQ(control.GetPiecePicture(j).IsCreated(), listed);
        if (!listed) {
            continue;
        }
        int pw = 0, ph = 0;
        control.GetPiecePicture(j).GetSize(&pw, &ph);
        EXPECT_EQ(pw, 56);
        EXPECT_EQ(ph, 24);
        // Every listed fragment has its own keys in the file: none falls in one step.
        EXPECT_GT(params.fallTime[j], 1);
        EXPECT_EQ(control.GetFallCounter(j).GetSteps(), params.fallTime[j]);
        EXPECT_EQ(control.GetXCounter(j).GetEnd(), params.xTurn[j]);
        EXPECT_EQ(control.GetYCounter(j).GetEnd(), params.yTurn[j]);
        EXPECT_EQ(control.GetZCounter(j).GetEnd(), params.zTurn[j]);
        longest = std::max(longest, params.fallTime[j]);
    }

    // 1 + 16 shake frames, the stage change, the 15-step delay and the longest fall, then the voice's end.
    bool sawSound = false;
    bool sawVoice = false;
    int frames = 0;
    while (!control.IsBreakDone() && frames < 400) {
        control.Update();
        DrawFrame();
        sawSound = sawSound || control.GetBreakSound().IsPlay();
        sawVoice = sawVoice || control.GetBreakVoice().IsPlay();
        Platform::Audio::MixNullOutput(1470);
        ++frames;
    }
    ASSERT_TRUE(control.IsBreakDone());
    EXPECT_GE(frames, 1 + 16 + 1 + 14 + longest);
    EXPECT_TRUE(sawSound);
    EXPECT_TRUE(sawVoice);
    EXPECT_EQ(control.GetNowScNum(), 15);
    for (int j = 0; j < static_cast<int>(pieces.size()); ++j) {
        EXPECT_EQ(control.GetFallCounter(j).GetValue(), 700) << j;
    }
}

// Every heroine's strips, the break sound and each level's voice are in the sample game.
TEST_F(DevilScDemoDataTest, EveryHeroineLoadsHerStripsAndVoices) {
    for (int heroine = 0; heroine < kDevilScHeroines; ++heroine) {
        for (int level = 0; level < 5; ++level) {
            SCOPED_TRACE(heroine * 10 + level);
            m_App->GetGameData().SetLocalSenarioData(2003, level);
            CDevilScControl control;
            control.SetOwner(m_App.get());
            control.Show(heroine);
            ASSERT_NE(control.GetFrontCells().m_pTexture, nullptr);
            EXPECT_TRUE(control.GetFrontCells().m_pTexture->IsCreated());
            EXPECT_TRUE(control.GetBackCells().m_pTexture->IsCreated());
            control.GetBreakSound().Play(false, 0.0);
            control.GetBreakVoice().Play(false, 0.0);
            EXPECT_TRUE(control.GetBreakSound().IsPlay());
            EXPECT_TRUE(control.GetBreakVoice().IsPlay());
        }
    }
}

// Every fragment the table names has its picture, and its turns and fall time in its heroine's file.
TEST_F(DevilScDemoDataTest, EveryFragmentHasItsPictureAndKeys) {
    for (const DevilScPiece& piece : DevilScPieceTable()) {
        QuonGameSDK4th::Base::File::CFile file;
        EXPECT_EQ(file.Load(DevilScPiecePicture(piece.heroine, piece.number)), 1)
            << DevilScPiecePicture(piece.heroine, piece.number);
    }
    for (int heroine = 0; heroine < kDevilScHeroines; ++heroine) {
        CScriptData reader;
        ASSERT_TRUE(reader.Load(DevilScParameterFile(heroine)));
        for (int stage = 0; stage < 16; ++stage) {
            const DevilScPieceParams params = ReadDevilScParameters(reader, stage + 1);
            const size_t listed = DevilScPieces(heroine, stage).size();
            for (size_t j = 0; j < kDevilScPieceSlots; ++j) {
                SCOPED_TRACE(heroine * 10000 + stage * 100 + static_cast<int>(j));
                EXPECT_EQ(params.fallTime[j] > 0, j < listed);
            }
        }
    }
}

} // namespace
} // namespace CorvelTest

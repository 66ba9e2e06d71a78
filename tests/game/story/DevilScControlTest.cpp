// The devil picture on the application with labelled strips, fragments, parameter files and sounds the tests
// write: the show state and its fades, the break frame by frame, the fall, the voice choice, and the drawn
// frame read back from the headless device.
#include "game/story/DevilScControl.h"

#include "platform/audio/Output.h"
#include "tests/game/app/AppFixture.h"
#include "tests/game/app/GamePictures.h"
#include "tests/support/Colours.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace CorvelTest {
namespace {

constexpr uint32_t kPiece = 0xFFC0C000u;
// At a window width of 640 a cell is drawn at half size, 20 x 10; at 1280 it is drawn at 40 x 20.
constexpr int kCell = 40;
constexpr int kCellHeight = 20;

// Back strips fill each cell; front strips only its left half, so the order of the two shows there.
uint32_t BackColour(int strip, int cell) {
    // Red tells the cell and green the strip, so one pixel shows both which strip was drawn and
    // which stage. Cell 15 gives red 160, still within a byte.
    return Rgb(10 + 10 * cell, 20 * strip, 64);
}
// Here blue tells the cell and red is zero, which keeps front pixels apart from back ones of the
// same cell.
uint32_t FrontColour(int strip, int cell) {
    return Rgb(0, 20 * strip + 100, 10 + 10 * cell);
}

class DevilScControlTest : public AppTest {
protected:
    void SetUp() override {
        // The null output is chosen before the application is made and the former kind is put back
        // only after it is gone.
        Platform::Audio::SelectOutput(Platform::Audio::OutputKind::Null);
        AppTest::SetUp();
        CApp& app = MakeApp();
        app.GetConfigData().SetScreenSize(640, 360);
        // Heroine h owns strips 2h and 2h + 1, the even one for the back and the odd one for the
        // front.
        for (int strip = 0; strip < 6; ++strip) {
            char name[32];
            std::snprintf(name, sizeof name, "obj/l006_%03d", strip);
            const bool front = strip % 2 == 1;
            WriteGamePicture(m_Folder, name, 16 * kCell, kCellHeight, [strip, front](int x, int) {
                const int cell = x / kCell;
                if (!front) {
                    return BackColour(strip, cell);
                }
                // The right half is fully transparent. A pixel there shows what lies under the
                // front strip, and a pixel in the left half shows which strip is on top.
                return x % kCell < kCell / 2 ? FrontColour(strip, cell) : 0u;
            });
        }
        WriteSound("se/se_537c.ogg");
        // Sounds belong to the application that is there when they are made.
        m_Control.emplace();
        Control().SetOwner(&app);
    }
    // The control goes before the application, the reverse of the order in SetUp, because its
    // sounds belong to that application.
    void TearDown() override {
        m_Control.reset();
        AppTest::TearDown();
        Platform::Audio::SelectOutput(Platform::Audio::OutputKind::Sdl);
    }

    CApp& App() { return *m_App; }
    // Each heroine has her own stored stage, in the slot 2070 plus her number. The control reads
    // it when it loads the pictures, so it has to be set before Show.
    void SetStage(int h, int stage) { App().GetGameData().SetLocalSenarioData(2070 + h, stage); }
    // The level becomes the last digit of the break voice's file name; 2 selects 9002.
    void SetLevel(int level) { App().GetGameData().SetLocalSenarioData(2003, level); }
    void Updates(int n) {
        for (int i = 0; i < n; ++i) {
            Control().Update();
        }
    }
    // Plays the voice to its end on the null output.
    void EndVoice() {
        Platform::Audio::MixNullOutput(44100);
        ASSERT_FALSE(Control().GetBreakVoice().IsPlay());
    }
    // The permission is looked at on the second update of the break, after the set-up, so both
    // flags are set before any update runs.
    void StartBreak(bool allowed = true) {
        Control().SetBreakAllowed(allowed);
        Control().SetBreakActive(true);
    }
    // The target is cleared to black first, so a black pixel means that nothing was drawn there.
    void DrawFrame() {
        auto* device = App().GetDrawFrame().GetDevice();
        ASSERT_TRUE(device->BeginScene());
        device->ClearTarget(kBlack);
        Control().Draw();
        device->EndScene();
    }
    uint32_t Pixel(int x, int y) { return TargetPixelOfApp(x, y); }

    CDevilScControl& Control() { return *m_Control; }

    std::optional<CDevilScControl> m_Control;
};

TEST_F(DevilScControlTest, ShowLoadsOnceAndReadsTheStoredStage) {
    SetStage(1, 5);
    Control().Show(1);
    EXPECT_TRUE(Control().IsShown());
    EXPECT_FALSE(Control().IsFading());
    EXPECT_EQ(Control().GetNowScNum(), 5);
    EXPECT_EQ(Control().GetHeroine(), 1);
    ASSERT_NE(Control().GetBackCells().m_pTexture, nullptr);
    EXPECT_EQ(Control().GetBackCells().m_Cols, 16);
    EXPECT_EQ(Control().GetBackCells().m_Rows, 1);
    EXPECT_EQ(Control().GetFrontCells().m_Cols, 16);

    // Loaded pictures are kept: neither the stage nor the strips are read again.
    SetStage(1, 9);
    Control().Show(1);
    EXPECT_EQ(Control().GetNowScNum(), 5);
    // Until a break has shaken it, the back strip lies over the front one.
    DrawFrame();
    // At half scale pixel 2 is source column 4, in the filled half of the front strip, and pixel
    // 15 is column 30, in its clear half. The back colour at both means that the back strip is on
    // top.
    EXPECT_TRUE(NearColour(Pixel(2, 2), BackColour(2, 5)));
    EXPECT_TRUE(NearColour(Pixel(15, 2), BackColour(2, 5)));
}

TEST_F(DevilScControlTest, SinglePictureModeAndTheSecondStripAsBack) {
    SetStage(2, 3);
    // Must come before Show, since the mode decides whether the front strip is loaded at all.
    Control().SetSinglePicture(true);
    Control().Show(2);
    EXPECT_EQ(Control().GetFrontCells().m_pTexture, nullptr);
    DrawFrame();
    EXPECT_TRUE(NearColour(Pixel(2, 2), BackColour(4, 3)));

    // The heroine's odd strip, 5 here, now serves as the back. Its clear half shows black below,
    // as no other strip is drawn under it.
    Control().ChangeBackPicture(2);
    ASSERT_NE(Control().GetBackCells().m_pTexture, nullptr);
    DrawFrame();
    EXPECT_TRUE(NearColour(Pixel(2, 2), FrontColour(5, 3)));
    EXPECT_EQ(Pixel(15, 2), kBlack);
}

TEST_F(DevilScControlTest, AMissingStripCountsAsLoadedAndDrawsNothing) {
    // Heroine 7 names strips 14 and 15, which do not exist; the stage is kept.
    SetStage(0, 4);
    Control().Show(0);
    // Show keeps pictures that are loaded, so without this Release the strips of heroine 0 would
    // stay.
    Control().Release();
    Control().Show(7);
    EXPECT_EQ(Control().GetNowScNum(), 4);
    // A texture object exists even though its file does not. That is what counts as loaded and
    // keeps a later Show from trying again.
    EXPECT_NE(Control().GetBackCells().m_pTexture, nullptr);
    DrawFrame();
    EXPECT_EQ(Pixel(2, 2), kBlack);
}

TEST_F(DevilScControlTest, FadesInRestartsAndFadesOutToARelease) {
    // With nothing shown there is nothing to fade, so the call has no effect.
    Control().FadeOut();
    EXPECT_FALSE(Control().IsFading());

    SetStage(0, 2);
    Control().ShowFadeIn(0);
    EXPECT_TRUE(Control().IsShown());
    EXPECT_TRUE(Control().IsFading());
    Updates(10);
    // The fade takes 30 updates: 255 * 10 / 30 = 85.
    EXPECT_EQ(Control().GetAlphaCounter().GetValue(), 85);
    Control().ShowFadeIn(0);
    EXPECT_EQ(Control().GetAlphaCounter().GetValue(), 0);
    Updates(30);
    // The last value is reached on update 30, but the fade is still on; update 31 finds the
    // counter at its end and clears the flag.
    EXPECT_TRUE(Control().IsFading());
    EXPECT_EQ(Control().GetAlphaCounter().GetValue(), 255);
    Updates(1);
    EXPECT_FALSE(Control().IsFading());
    EXPECT_TRUE(Control().IsShown());

    // A fade-out during a fade-in starts from full alpha.
    Control().ShowFadeIn(0);
    Updates(5);
    Control().FadeOut();
    EXPECT_EQ(Control().GetAlphaCounter().GetValue(), 255);
    // The fade-out ends by the same rule. After 30 updates the pictures are still held, and the
    // extra one releases them and hides the control.
    Updates(30);
    EXPECT_TRUE(Control().IsShown());
    EXPECT_NE(Control().GetBackCells().m_pTexture, nullptr);
    Updates(1);
    EXPECT_FALSE(Control().IsShown());
    EXPECT_FALSE(Control().IsFading());
    EXPECT_EQ(Control().GetBackCells().m_pTexture, nullptr);
    EXPECT_EQ(Control().GetFrontCells().m_pTexture, nullptr);
    DrawFrame();
    EXPECT_EQ(Pixel(2, 2), kBlack);

    // Shown again, the strips and the stage are read afresh.
    SetStage(0, 6);
    Control().Show(0);
    EXPECT_EQ(Control().GetNowScNum(), 6);
    DrawFrame();
    EXPECT_TRUE(NearColour(Pixel(15, 2), BackColour(0, 6)));
}

TEST_F(DevilScControlTest, TheCellAtTheOriginAtTwoWidthsAndTheFadeOnBothStrips) {
    SetStage(0, 7);
    Control().Show(0);
    DrawFrame();
    // 40 x 20 cells at half scale.
    EXPECT_TRUE(NearColour(Pixel(9, 9), BackColour(0, 7)));
    // The cell covers columns 0 to 19 and rows 0 to 9, so this is its last pixel, and the black
    // ones below lie just past its edges.
    EXPECT_TRUE(NearColour(Pixel(19, 9), BackColour(0, 7)));
    EXPECT_EQ(Pixel(21, 5), kBlack);
    EXPECT_EQ(Pixel(5, 11), kBlack);

    // The window width is read at every draw, so the new scale applies without loading anything
    // again.
    App().GetConfigData().SetScreenSize(1280, 720);
    DrawFrame();
    EXPECT_TRUE(NearColour(Pixel(19, 19), BackColour(0, 7)));
    EXPECT_TRUE(NearColour(Pixel(39, 19), BackColour(0, 7)));
    EXPECT_EQ(Pixel(41, 5), kBlack);
    EXPECT_EQ(Pixel(5, 21), kBlack);

    Control().FadeOut();
    Updates(15);
    const int a = Control().GetAlphaCounter().GetValue();
    // Halfway through 30 steps the counter has dropped by 127.5, which leaves 128 as a whole
    // number.
    ASSERT_EQ(a, 128);
    DrawFrame();
    // Fading, the front strip lies over the back one, both at the fade's alpha; its clear half lets the back
    // show.
    const auto over = [a](uint32_t top, uint32_t under) {
        const auto channel = [a](uint32_t t, uint32_t u, int shift) {
            const int under = static_cast<int>((u >> shift) & 0xFF) * a / 255;
            // A clear texel has no alpha of its own, so the fade must not give it any; the back
            // then passes through unchanged.
            const int alpha = t == 0 ? 0 : a;
            return (static_cast<int>((t >> shift) & 0xFF) * alpha + under * (255 - alpha)) / 255;
        };
        return Rgb(channel(top, under, 16), channel(top, under, 8), channel(top, under, 0));
    };
    EXPECT_TRUE(NearColour(Pixel(5, 5), over(FrontColour(1, 7), BackColour(0, 7))));
    EXPECT_TRUE(NearColour(Pixel(30, 5), over(0x00000000u, BackColour(0, 7))));
}

TEST_F(DevilScControlTest, ABreakNotAllowedEndsWithoutEffect) {
    SetStage(0, 3);
    Control().Show(0);
    StartBreak(false);
    // The first update sets the break up and the second looks at the permission, going straight to
    // the end instead of to the shake.
    Updates(2);
    EXPECT_EQ(Control().GetBreakState(), CDevilScControl::kBreakEnd);
    EXPECT_EQ(Control().GetShakeAmplitude(), 0);
    Updates(1);
    // Finishing raises the done flag, clears the active flag and returns the state to the set-up,
    // ready for another break.
    EXPECT_TRUE(Control().IsBreakDone());
    EXPECT_FALSE(Control().IsBreakActive());
    EXPECT_EQ(Control().GetBreakState(), CDevilScControl::kBreakSetUp);
    EXPECT_EQ(Control().GetNowScNum(), 3);
    EXPECT_FALSE(Control().GetBreakSound().IsPlay());
}

TEST_F(DevilScControlTest, TheBreakFrameByFrame) {
    // The volume levels checked after Show come from these settings: 80 * 70 / 10 = 560 for the
    // sound and 80 * 50 / 10 = 400 for the voice.
    App().GetConfigData().SetConfigData(20, 80);
    App().GetConfigData().SetConfigData(36, 1);
    App().GetConfigData().SetConfigData(22, 70);
    App().GetConfigData().SetConfigData(32, 1);
    App().GetConfigData().SetConfigData(24, 50);
    App().GetConfigData().SetConfigData(34, 1);
    App().GetConfigData().SetConfigData(100, 1);
    SetStage(0, 1);
    SetLevel(2);
    WriteSound("voice/kln0_9002.ogg");
    WriteGamePicture(m_Folder, "obj/l100_000", 40, 10, kPiece);
    // In a key the first number is the fragment, counted from 1, and the second is the stage the
    // break leads to, here 2. The FallSpeed value is the number of steps the fall takes, so a
    // larger one is slower.
    m_Folder.Write("cfg/DSCont_K.ini",
                   "FallSpeed01_02 2\r\nZRote01_02 90\r\nXRote01_02 -30\r\nYRote01_02 45\r\n");
    Control().Show(0);
    EXPECT_EQ(Control().GetBreakSound().GetVolumeLevel(), 560);
    EXPECT_EQ(Control().GetBreakVoice().GetVolumeLevel(), 400);
    EXPECT_FALSE(Control().GetBreakVoice().IsPlay());

    // Nothing happens until the host starts the break.
    Updates(3);
    EXPECT_EQ(Control().GetBreakState(), CDevilScControl::kBreakSetUp);
    EXPECT_FALSE(Control().GetPiecePicture(0).IsCreated());

    StartBreak();
    // The set-up is one update long: it loads the fragments and parameters and fills the counters,
    // but starts none of them.
    Updates(1);
    EXPECT_EQ(Control().GetBreakState(), CDevilScControl::kBreakCheck);
    EXPECT_TRUE(Control().GetPiecePicture(0).IsCreated());
    EXPECT_FALSE(Control().GetPiecePicture(1).IsCreated());
    EXPECT_EQ(Control().GetPieceX(0), 294);
    EXPECT_EQ(Control().GetPieceY(0), 443);
    EXPECT_EQ(Control().GetFallCounter(0).GetSteps(), 2);
    EXPECT_EQ(Control().GetFallCounter(0).GetEnd(), 700);
    EXPECT_EQ(Control().GetZCounter(0).GetEnd(), 90);
    EXPECT_EQ(Control().GetXCounter(0).GetEnd(), -30);
    EXPECT_EQ(Control().GetYCounter(0).GetEnd(), 45);
    // Only one fragment belongs to this stage, so the counters of the next one stay empty.
    EXPECT_EQ(Control().GetFallCounter(1).GetEnd(), 0);
    EXPECT_EQ(Control().GetDelayCounter().GetSteps(), 15);
    // Everything the break needs is loaded now: the rest of it reads no file.
    std::filesystem::remove(m_Folder.Host() / "cfg/DSCont_K.ini");
    std::filesystem::remove(m_Folder.Host() / "obj/l100_000.bmp");

    Updates(1);
    EXPECT_EQ(Control().GetBreakState(), CDevilScControl::kBreakShake);
    EXPECT_EQ(Control().GetShakeAmplitude(), 3);
    EXPECT_EQ(Control().GetShakeFrames(), 0);

    // The amplitude and the old stage hold through these 16 frames while the phase runs 1, 2, 0
    // and round again.
    for (int frame = 1; frame <= 16; ++frame) {
        Updates(1);
        SCOPED_TRACE(frame);
        ASSERT_EQ(Control().GetShakeFrames(), frame);
        EXPECT_EQ(Control().GetShakePhase(), frame % 3);
        EXPECT_EQ(Control().GetShakeAmplitude(), 3);
        EXPECT_EQ(Control().GetNowScNum(), 1);
    }
    EXPECT_FALSE(Control().GetBreakSound().IsPlay());

    // The 17th shake update does everything at once: the stage goes up, the shaking stops, and
    // sound and voice start. With the set-up and the check, that is 19 updates from the start of a
    // break.
    Updates(1);
    EXPECT_EQ(Control().GetNowScNum(), 2);
    EXPECT_EQ(Control().GetShakeAmplitude(), 0);
    EXPECT_EQ(Control().GetBreakState(), CDevilScControl::kBreakFall);
    EXPECT_TRUE(Control().GetBreakSound().IsPlay());
    EXPECT_TRUE(Control().GetBreakVoice().IsPlay());
    EXPECT_FALSE(Control().GetBreakVoice().IsLoop());

    // The fragments rest for the 15-step delay; its last step is the first of the fall.
    Updates(14);
    EXPECT_EQ(Control().GetFallCounter(0).GetStep(), 0);
    Updates(1);
    // The fall is quadratic: step 1 of 2 gives 700 * 1 / 4 = 175. The turns follow the same curve,
    // so 90 gives 22.5, cut to 22.
    EXPECT_EQ(Control().GetFallCounter(0).GetValue(), 175);
    EXPECT_EQ(Control().GetZCounter(0).GetValue(), 22);
    Updates(1);
    EXPECT_EQ(Control().GetFallCounter(0).GetValue(), 700);
    EXPECT_EQ(Control().GetZCounter(0).GetValue(), 90);
    EXPECT_EQ(Control().GetXCounter(0).GetValue(), -30);
    EXPECT_EQ(Control().GetYCounter(0).GetValue(), 45);

    // Landed, but the voice still speaks.
    Updates(5);
    // The fall state is left only when the fragments have landed and the voice is silent as well.
    EXPECT_EQ(Control().GetBreakState(), CDevilScControl::kBreakFall);
    EXPECT_FALSE(Control().IsBreakDone());
    EndVoice();
    Updates(1);
    EXPECT_EQ(Control().GetBreakState(), CDevilScControl::kBreakEnd);
    Updates(1);
    EXPECT_TRUE(Control().IsBreakDone());
    EXPECT_FALSE(Control().IsBreakActive());
    EXPECT_EQ(Control().GetBreakState(), CDevilScControl::kBreakSetUp);
    // The done flag outlasts further updates, and the stage is not raised a second time.
    Updates(3);
    EXPECT_TRUE(Control().IsBreakDone());
    EXPECT_EQ(Control().GetNowScNum(), 2);
}

TEST_F(DevilScControlTest, QuadraticFallsOverOneFrameAndOverTwenty) {
    // Pesri leaves stage 0 with one fragment; Kelune stage 1 without a parameter file falls in one frame.
    SetStage(2, 0);
    WriteGamePicture(m_Folder, "obj/l102_000", 8, 8, kPiece);
    m_Folder.Write("cfg/DSCont_P.ini", "FallSpeed01_01 20\r\n");
    Control().Show(2);
    StartBreak();
    // One update for the set-up, one for the check, 17 of shaking and 14 of the delay make 33, so
    // the next update is the first step of the fall.
    Updates(33);
    ASSERT_EQ(Control().GetBreakState(), CDevilScControl::kBreakFall);
    std::vector<int> falls;
    for (int n = 0; n < 20; ++n) {
        Updates(1);
        falls.push_back(Control().GetFallCounter(0).GetValue());
    }
    // Step n gives 700 * n * n / 400, cut to a whole number: 1.75 gives 1 at the first step, 15.75
    // gives 15 at the third, and 700 comes at the twentieth.
    EXPECT_EQ(falls, (std::vector<int>{1,   7,   15,  28,  43,  63,  85,  112, 141, 175,
                                       211, 252, 295, 343, 393, 448, 505, 567, 631, 700}));

    CDevilScControl other;
    other.SetOwner(&App());
    SetStage(0, 1);
    WriteGamePicture(m_Folder, "obj/l100_000", 8, 8, kPiece);
    other.Show(0);
    other.SetBreakAllowed(true);
    other.SetBreakActive(true);
    for (int n = 0; n < 33; ++n) {
        other.Update();
    }
    EXPECT_EQ(other.GetFallCounter(0).GetValue(), 0);
    other.Update();
    // With a fall time of 0 the first step goes straight to the end of the fall, and the turns
    // stay at 0 for want of values.
    EXPECT_EQ(other.GetFallCounter(0).GetValue(), 700);
    EXPECT_EQ(other.GetZCounter(0).GetValue(), 0);
    EXPECT_EQ(other.GetPieceParams().fallTime[0], 0);
}

TEST_F(DevilScControlTest, StagesWithoutFragmentsWaitForTheVoice) {
    struct Case {
        int heroine;
        int stage;
        int drawnCell;
    };
    // Kelune and Tovala at stage 0, and a break from the last stage whose 16 is drawn as cell 15.
    for (const Case& c : {Case{0, 0, 1}, Case{1, 0, 1}, Case{2, 15, 15}}) {
        SCOPED_TRACE(c.heroine);
        SetStage(c.heroine, c.stage);
        SetLevel(0);
        const char* prefixes[] = {"kln", "tvl", "psr"};
        WriteSound(std::string("voice/") + prefixes[c.heroine] + "0_9000.ogg");
        CDevilScControl control;
        control.SetOwner(&App());
        control.Show(c.heroine);
        control.SetBreakAllowed(true);
        control.SetBreakActive(true);
        // These 19 updates end on the one that raises the stage and starts the voice.
        for (int n = 0; n < 19; ++n) {
            control.Update();
        }
        // The number itself is not limited to the strip: from stage 15 it becomes 16, and only the
        // drawing holds it to cell 15.
        EXPECT_EQ(control.GetNowScNum(), c.stage + 1);
        EXPECT_EQ(control.GetBreakState(), CDevilScControl::kBreakNoPieces);
        ASSERT_TRUE(control.GetBreakVoice().IsPlay());
        // With no fragments to land, the voice alone holds the break open, however many updates
        // pass.
        for (int n = 0; n < 10; ++n) {
            control.Update();
        }
        EXPECT_EQ(control.GetBreakState(), CDevilScControl::kBreakNoPieces);
        Platform::Audio::MixNullOutput(44100);
        control.Update();
        EXPECT_EQ(control.GetBreakState(), CDevilScControl::kBreakEnd);
        control.Update();
        EXPECT_TRUE(control.IsBreakDone());

        auto* device = App().GetDrawFrame().GetDevice();
        ASSERT_TRUE(device->BeginScene());
        device->ClearTarget(kBlack);
        control.Draw();
        device->EndScene();
        // Pixel 15 falls in the clear half of the front strip, so the back colour is expected
        // whichever strip is on top.
        EXPECT_TRUE(NearColour(Pixel(15, 2), BackColour(2 * c.heroine, c.drawnCell)));
    }
}

TEST_F(DevilScControlTest, AStageOutsideTheStripFromADamagedSaveIsClampedAndHasNoFragments) {
    struct Case {
        int32_t stage;
        int drawnCell;
    };
    // The drawn cell is held between 0 and 15: a stage below the strip shows the first cell and
    // one beyond it the last.
    for (const Case& c : {Case{-3, 0}, Case{16, 15}, Case{2000000000, 15}}) {
        SCOPED_TRACE(c.stage);
        SetStage(2, c.stage);
        CDevilScControl control;
        control.SetOwner(&App());
        control.Show(2);
        auto* device = App().GetDrawFrame().GetDevice();
        ASSERT_TRUE(device->BeginScene());
        device->ClearTarget(kBlack);
        control.Draw();
        device->EndScene();
        EXPECT_TRUE(NearColour(Pixel(15, 2), BackColour(4, c.drawnCell)));
        control.SetBreakAllowed(true);
        control.SetBreakActive(true);
        // The shake and the change of stage run as usual, but such a stage has no fragments, so
        // the break goes on to the state without pieces.
        for (int n = 0; n < 19; ++n) {
            control.Update();
        }
        EXPECT_EQ(control.GetBreakState(), CDevilScControl::kBreakNoPieces);
        EXPECT_FALSE(control.GetPiecePicture(0).IsCreated());
        // The step up counts from the stored value, not from the drawn cell, so -3 becomes -2.
        EXPECT_EQ(control.GetNowScNum(), c.stage + 1);
    }
}

TEST_F(DevilScControlTest, TheBreakVoiceByHeroineAndLevel) {
    struct Case {
        int heroine;
        int level;
        const char* voice;
    };
    for (const Case& c : {Case{0, 0, "voice/kln0_9000.ogg"}, Case{1, 4, "voice/tvl0_9004.ogg"},
                          Case{2, 3, "voice/psr0_9003.ogg"}}) {
        WriteSound(c.voice);
        SetLevel(c.level);
        CDevilScControl control;
        control.SetOwner(&App());
        // The voice is loaded together with the pictures, so SetPicture is enough and nothing has
        // to be shown.
        control.SetPicture(c.heroine);
        // Dropping the first six characters removes the folder part, leaving kln0_9000.ogg to be
        // found anywhere in the sound's name.
        EXPECT_NE(control.GetBreakVoice().GetName().find(std::string(c.voice).substr(6)), std::string::npos)
            << control.GetBreakVoice().GetName();
    }

    // Out of range, nothing is loaded; a voice from an earlier SetPicture stays and is played.
    CDevilScControl control;
    control.SetOwner(&App());
    // Levels 0 to 4 have a voice, so 5 and the later -1 lie just outside on either side.
    SetLevel(5);
    control.SetPicture(1);
    EXPECT_EQ(control.GetBreakVoice().GetName(), "");
    // Release lets the next SetPicture load again. It does not drop the voice, which is why
    // tvl0_9004 is still there after the later calls.
    control.Release();
    SetLevel(4);
    control.SetPicture(1);
    control.Release();
    SetLevel(-1);
    control.SetPicture(1);
    EXPECT_NE(control.GetBreakVoice().GetName().find("tvl0_9004"), std::string::npos);
    control.Release();
    SetLevel(0);
    // Heroine 3 has no voice of her own, so even a valid level leaves the earlier one in place.
    control.SetPicture(3);
    EXPECT_NE(control.GetBreakVoice().GetName().find("tvl0_9004"), std::string::npos);
    EXPECT_EQ(control.GetHeroine(), 3);

    // The stage is kept, there are no fragments, and the kept voice plays and is waited for.
    control.SetBreakAllowed(true);
    control.SetBreakActive(true);
    for (int n = 0; n < 19; ++n) {
        control.Update();
    }
    EXPECT_EQ(control.GetBreakState(), CDevilScControl::kBreakNoPieces);
    EXPECT_TRUE(control.GetBreakVoice().IsPlay());
}

TEST_F(DevilScControlTest, TheDrawnBreakJitterFlashesOrderAndAFragment) {
    // At this width one source pixel is one target pixel, so the offsets below can be read
    // directly.
    App().GetConfigData().SetScreenSize(1280, 720);
    SetStage(0, 1);
    WriteSound("voice/kln0_9000.ogg");
    WriteGamePicture(m_Folder, "obj/l100_000", 40, 10, kPiece);
    m_Folder.Write("cfg/DSCont_K.ini", "FallSpeed01_02 1\r\nZRote01_02 90\r\n");
    Control().Show(0);
    StartBreak();
    Updates(2);
    ASSERT_EQ(Control().GetShakePhase(), 0);
    DrawFrame();
    // Phase 0 moves the picture 3 pixels right; front over back.
    EXPECT_EQ(Pixel(1, 5), kBlack);
    EXPECT_TRUE(NearColour(Pixel(4, 5), BackColour(0, 1)));
    EXPECT_TRUE(NearColour(Pixel(41, 5), BackColour(0, 1)));
    Updates(1);
    ASSERT_EQ(Control().GetShakePhase(), 1);
    DrawFrame();
    EXPECT_TRUE(NearColour(Pixel(1, 5), BackColour(0, 1)));
    // Phase 1 moves the picture 3 pixels left: the 40-wide cell now ends before column 37, and
    // column 1 is covered again.
    EXPECT_EQ(Pixel(37, 5), kBlack);

    // This pixel is far from the picture and the fragment, so only a flash can light it. The
    // flashes fall on shake frames 12 and 14, and the frames before, between and after them stay
    // black.
    while (Control().GetShakeFrames() < 11) {
        Updates(1);
        DrawFrame();
        EXPECT_EQ(Pixel(700, 500), kBlack) << Control().GetShakeFrames();
    }
    Updates(1);
    ASSERT_EQ(Control().GetShakeFrames(), 12);
    DrawFrame();
    EXPECT_EQ(Pixel(700, 500), kWhite);
    EXPECT_EQ(Pixel(5, 5), kWhite);
    Updates(1);
    DrawFrame();
    EXPECT_EQ(Pixel(700, 500), kBlack);
    EXPECT_TRUE(NearColour(Pixel(20, 5), BackColour(0, 1)));
    Updates(1);
    DrawFrame();
    EXPECT_EQ(Pixel(700, 500), kWhite);
    // From shake frame 15 the back strip is under the front.
    Updates(1);
    ASSERT_EQ(Control().GetShakeFrames(), 15);
    DrawFrame();
    EXPECT_EQ(Pixel(700, 500), kBlack);
    // Frame 15 is phase 0 again, so pixel 20 shows source column 17, in the filled half of the
    // front strip.
    EXPECT_TRUE(NearColour(Pixel(20, 5), FrontColour(1, 1)));

    // Advanced: cell 2 at rest, the fragment at its place before it falls.
    Updates(2);
    ASSERT_EQ(Control().GetBreakState(), CDevilScControl::kBreakFall);
    DrawFrame();
    EXPECT_TRUE(NearColour(Pixel(10, 5), FrontColour(1, 2)));
    // The fragment covers 40 x 10 pixels from (294,443). The two points lie near opposite corners,
    // and the third is just below its lower edge at 453.
    EXPECT_EQ(Pixel(294 + 2, 443 + 2), kPiece);
    EXPECT_EQ(Pixel(294 + 37, 443 + 7), kPiece);
    EXPECT_EQ(Pixel(294 + 20, 443 + 12), kBlack);

    // Fallen 700 and turned a quarter about its centre (314, 448) + (0, 700): 10 wide and 40 high.
    Updates(15);
    ASSERT_EQ(Control().GetFallCounter(0).GetValue(), 700);
    DrawFrame();
    EXPECT_EQ(Pixel(294 + 2, 443 + 2), kBlack);
    // The target is 800 x 600: compare at half the scale.
    App().GetConfigData().SetScreenSize(640, 360);
    DrawFrame();
    // Centre (157, 574) at half scale; 5 wide and 20 high after the turn.
    EXPECT_EQ(Pixel(157, 566), kPiece);
    EXPECT_EQ(Pixel(157, 582), kPiece);
    EXPECT_EQ(Pixel(150, 574), kBlack);
    EXPECT_EQ(Pixel(164, 574), kBlack);

    // While fading no fragment is drawn.
    Control().FadeOut();
    DrawFrame();
    EXPECT_EQ(Pixel(157, 566), kBlack);
    // No update has run since FadeOut, so the alpha is still full and the back shows its plain
    // colour through the clear half of the front.
    EXPECT_TRUE(NearColour(Pixel(15, 2), BackColour(0, 2)));
}

TEST_F(DevilScControlTest, YawNarrowsAFragmentAndPitchFlattensIt) {
    // Tovala leaves stage 1 with two fragments: the first turns 60 degrees about Y, the second about X.
    App().GetConfigData().SetScreenSize(320, 180);
    SetStage(1, 1);
    WriteGamePicture(m_Folder, "obj/l101_000", 80, 80, kPiece);
    WriteGamePicture(m_Folder, "obj/l101_001", 80, 80, kPiece);
    // Keys left out give no turn, so each fragment turns about a single axis.
    m_Folder.Write("cfg/DSCont_T.ini",
                   "YRote01_02 60\r\nFallSpeed01_02 1\r\nXRote02_02 60\r\nFallSpeed02_02 1\r\n");
    Control().Show(1);
    StartBreak();
    // These are the 19 updates up to the change of stage and the 15 of the delay, whose last one
    // completes a fall of one step.
    Updates(34);
    ASSERT_EQ(Control().GetFallCounter(1).GetValue(), 700);
    DrawFrame();
    // At a quarter scale the first is 20 x 20 about (51, 299.75), the second about (88, 288.25); each is
    // halved across its turn.
    EXPECT_EQ(Pixel(51, 300), kPiece);
    // The first fragment keeps its height of 20, so 8 above the centre is still inside. Its width
    // is 20 * cos 60 = 10, so 8 to either side is outside.
    EXPECT_EQ(Pixel(51, 292), kPiece);
    EXPECT_EQ(Pixel(43, 300), kBlack);
    EXPECT_EQ(Pixel(59, 300), kBlack);
    EXPECT_EQ(Pixel(88, 288), kPiece);
    // For the second the height is halved and the width kept, so the same distances give the
    // opposite results.
    EXPECT_EQ(Pixel(80, 288), kPiece);
    EXPECT_EQ(Pixel(88, 280), kBlack);
    EXPECT_EQ(Pixel(88, 296), kBlack);
}

TEST_F(DevilScControlTest, TheFlashFillsTheWindowWhileFading) {
    SetStage(1, 4);
    Control().ShowFadeIn(1);
    StartBreak();
    // Two updates lead up to the shake and 12 more reach its first flash, while the fade-in needs
    // over 30 and is still running.
    Updates(14);
    ASSERT_EQ(Control().GetShakeFrames(), 12);
    ASSERT_TRUE(Control().IsFading());
    DrawFrame();
    EXPECT_EQ(Pixel(630, 350), kWhite);
    // The target is 800 x 600 but the window only 640 x 360, so this point is outside the window
    // and the flash must not reach it.
    EXPECT_EQ(Pixel(700, 500), kBlack);
}

} // namespace
} // namespace CorvelTest

// The picture panel under the application: its flags through a change, a fade-out and a change back, the
// picture still loaded fading in again, and its draw read back.
#include "game/app/SCControl.h"

#include "platform/audio/Output.h"
#include "tests/game/app/AppFixture.h"
#include "tests/game/app/GamePictures.h"
#include "tests/support/Colours.h"

#include <gtest/gtest.h>

#include <string>

namespace CorvelTest {
namespace {

// Every picture has one plain colour, so a pixel read from the panel tells which picture is drawn
// and how far it has faded.
constexpr uint32_t kColours[CSCControl::kPictureCount] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00,
                                                          0xFF00FFFF};
const char* const kNames[CSCControl::kPictureCount] = {
    "sc/sc_000_000_000_000_000", "sc/sc_001_000_000_000_000", "sc/sc_002_000_000_000_000",
    "sc/sc_003_000_000_000_000", "obj/f001_001"};

class SCControlTest : public AppTest {
protected:
    void SetUp() override {
        // The null output is chosen before the base set-up, and TearDown puts the SDL one back
        // only after the base has finished.
        Platform::Audio::SelectOutput(Platform::Audio::OutputKind::Null);
        AppTest::SetUp();
        for (int i = 0; i < CSCControl::kPictureCount; ++i) {
            WriteGamePicture(m_Folder, kNames[i], 32, 32, kColours[i]);
        }
        MakeApp().GetConfigData().SetScreenSize(800, 450);
        // The owner is set before Init, which leaves picture 0 loaded and fully shown, as the
        // first test checks.
        m_Panel.SetOwner(m_App.get());
        m_Panel.Init();
    }
    void TearDown() override {
        AppTest::TearDown();
        Platform::Audio::SelectOutput(Platform::Audio::OutputKind::Sdl);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            m_Panel.Update();
        }
    }
    // The panel drawn over black, read inside it: it sits at 850 of 1280, 531 of 800.
    uint32_t Drawn() {
        auto* device = m_App->GetDrawFrame().GetDevice();
        EXPECT_TRUE(device->BeginScene());
        device->ClearTarget(kBlack);
        m_Panel.Draw();
        device->EndScene();
        // A point just left of the panel's edge at 531 must stay black, so each reading also
        // checks where the panel begins.
        EXPECT_EQ(TargetPixelOfApp(529, 5), kBlack);
        return TargetPixelOfApp(540, 5);
    }

    CSCControl m_Panel;
};

TEST_F(SCControlTest, FadesOutEmptiesThenFadesTheNewPictureIn) {
    EXPECT_TRUE(m_Panel.IsVisible());
    EXPECT_FALSE(m_Panel.IsChanging());
    EXPECT_EQ(Drawn(), kColours[0]);
    // Update does nothing while not changing.
    Frames(3);
    EXPECT_TRUE(m_Panel.IsVisible());

    // A fade lasts 15 updates. After 5 of them two thirds of the red is left, 255 x 10 / 15 = 170;
    // after 14 the panel is still changing, and the 15th ends the fade and drops the picture.
    m_Panel.FadeOut();
    EXPECT_TRUE(m_Panel.IsChanging());
    Frames(5);
    EXPECT_TRUE(NearColour(Drawn(), Rgb(170, 0, 0)));
    Frames(9);
    EXPECT_TRUE(m_Panel.IsChanging());
    Frames(1);
    EXPECT_FALSE(m_Panel.IsChanging());
    EXPECT_FALSE(m_Panel.IsVisible());
    EXPECT_FALSE(m_Panel.IsPictureLoaded());
    EXPECT_EQ(Drawn(), kBlack);
    // Fading out what is not visible does nothing.
    m_Panel.FadeOut();
    EXPECT_FALSE(m_Panel.IsChanging());

    // The panel counts as visible at once, although it still draws as black until the first
    // update. After 10 of 15 updates the yellow is at 255 x 10 / 15 = 170.
    m_Panel.ChangePicture(3);
    EXPECT_TRUE(m_Panel.IsVisible());
    EXPECT_TRUE(m_Panel.IsChanging());
    EXPECT_EQ(m_Panel.GetPictureIndex(), 3);
    EXPECT_EQ(Drawn(), kBlack);
    Frames(10);
    EXPECT_TRUE(NearColour(Drawn(), Rgb(170, 170, 0)));
    Frames(5);
    EXPECT_FALSE(m_Panel.IsChanging());
    EXPECT_TRUE(m_Panel.IsVisible());
    EXPECT_EQ(Drawn(), kColours[3]);
}

TEST_F(SCControlTest, ChangingWhileAPictureIsLoadedFadesThatPictureInAgain) {
    // The index moves to 2 at once, but the red picture 0 is still held and is what fades in. A
    // new picture appears only after a fade-out has emptied the panel.
    m_Panel.ChangePicture(2);
    EXPECT_EQ(m_Panel.GetPictureIndex(), 2);
    Frames(15);
    EXPECT_FALSE(m_Panel.IsChanging());
    EXPECT_EQ(Drawn(), kColours[0]);
}

TEST_F(SCControlTest, APictureIndexOutsideTheFiveShowsNothing) {
    // The panel is emptied first, since a picture still loaded would fade in again and hide the
    // effect of the index. Index 5 is one past the last, and the fade still runs to its end with
    // nothing loaded.
    m_Panel.FadeOut();
    Frames(15);
    m_Panel.ChangePicture(5);
    Frames(15);
    EXPECT_TRUE(m_Panel.IsVisible());
    EXPECT_FALSE(m_Panel.IsPictureLoaded());
    EXPECT_EQ(Drawn(), kBlack);
}

} // namespace
} // namespace CorvelTest

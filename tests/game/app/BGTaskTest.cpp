// The flickering room background under the application, frame by frame on a pattern of the test's: the
// wait, the fade-in with the lit room hidden, the flicker from the first lamp level, the buzz, the setting
// that keeps the lamp full, and the draws read back.
#include "game/app/BGTask.h"

#include "platform/audio/Output.h"
#include "tests/game/app/AppFixture.h"
#include "tests/game/app/GamePictures.h"
#include "tests/support/Colours.h"

#include <gtest/gtest.h>

namespace CorvelTest {
namespace {

constexpr int kSide = 64;

class BGTaskTest : public AppTest {
protected:
    void SetUp() override {
        Platform::Audio::SelectOutput(Platform::Audio::OutputKind::Null);
        AppTest::SetUp();
    }
    void TearDown() override {
        AppTest::TearDown();
        Platform::Audio::SelectOutput(Platform::Audio::OutputKind::Sdl);
    }
    // The four layers in colours of their own; the frame is a white band down the left edge.
    void WritePictures(uint32_t base = kBlue) {
        WriteGamePicture(m_Folder, "obj/b000_000", kSide, kSide, base);
        WriteGamePicture(m_Folder, "bg/bg_001_000_000_000_001", kSide, kSide, kGreen);
        WriteGamePicture(m_Folder, "bg/bg_001_000_000_000_000", kSide, kSide, kRed);
        WriteGamePicture(m_Folder, "obj/d000_000", kSide, kSide,
                         [](int x, int) { return x < 8 ? kWhite : 0u; });
    }
    // An application at 800 wide with the buzz loaded, the flicker setting as given.
    CApp& StartApp(int32_t flicker) {
        CApp& app = MakeApp();
        app.GetConfigData().SetScreenSize(800, 450);
        app.GetConfigData().SetConfigData(55, flicker);
        WriteSound("sys/buzz.ogg");
        EXPECT_TRUE(app.GetSoundEffect().Load("sys\\buzz.ogg"));
        return app;
    }
    void Start(CBGTask& task, CApp& app) {
        task.SetOwner(&app);
        task.Init();
        task.Load();
    }
    void Frames(CBGTask& task, int n) {
        for (int i = 0; i < n; ++i) {
            task.Update();
        }
    }
    // The background drawn alone over black; the pixel well inside the room, and the frame's band.
    std::pair<uint32_t, uint32_t> DrawnColours(CBGTask& task) {
        auto* device = m_App->GetDrawFrame().GetDevice();
        EXPECT_TRUE(device->BeginScene());
        device->ClearTarget(0xFF000000);
        task.Draw();
        device->EndScene();
        return {TargetPixelOfApp(20, 20), TargetPixelOfApp(2, 20)};
    }
};

TEST_F(BGTaskTest, WaitsThenFadesInWithTheLitRoomHiddenThenFlickersFromTheFirstLevel) {
    m_Folder.Write("cfg/light_info.ini", "#p 0\r\nlight 2 255\r\nlight 4 51\r\nwait 1\r\n##\r\n");
    WritePictures();
    CApp& app = StartApp(1);
    CBGTask task;
    Start(task, app);
    CLightFlicker& flicker = task.GetFlicker();
    EXPECT_EQ(flicker.GetLampLevel(), 128);
    EXPECT_EQ(DrawnColours(task), std::make_pair(kBlue, kWhite));

    Frames(task, 29);
    EXPECT_EQ(task.GetStage(), CBGTask::kFirstWait);
    EXPECT_EQ(flicker.GetLamp().GetValue(), 0);
    Frames(task, 1);
    EXPECT_EQ(task.GetStage(), CBGTask::kFadeIn);

    Frames(task, 15);
    EXPECT_EQ(flicker.GetLamp().GetValue(), 127);
    // The unlit room half in; the lit one hidden until the fade ends.
    EXPECT_TRUE(NearColour(DrawnColours(task).first, Rgb(0, 127, 128)));
    Frames(task, 14);
    EXPECT_EQ(task.GetStage(), CBGTask::kFadeIn);
    Frames(task, 1);
    EXPECT_EQ(task.GetStage(), CBGTask::kFlicker);
    EXPECT_EQ(flicker.GetLamp().GetValue(), 255);

    // Choose, then the first light step starts from 128, not from the fade's 255: no buzz.
    Frames(task, 2);
    EXPECT_EQ(flicker.GetPhase(), CLightFlicker::kLight);
    EXPECT_EQ(flicker.GetLamp().GetValue(), 128);
    EXPECT_FALSE(app.GetSoundEffect().IsPlay());
    EXPECT_TRUE(NearColour(DrawnColours(task).first, Rgb(128, 127, 0)));
    Frames(task, 2);
    EXPECT_EQ(flicker.GetLampLevel(), 255);
    // The next light step starts at exactly 255: the buzz.
    Frames(task, 1);
    EXPECT_TRUE(app.GetSoundEffect().IsPlay());
    Frames(task, 2);
    EXPECT_EQ(flicker.GetLamp().GetValue(), 153);
    const auto [room, frame] = DrawnColours(task);
    EXPECT_TRUE(NearColour(room, Rgb(153, 102, 0)));
    EXPECT_EQ(frame, kWhite);
}

TEST_F(BGTaskTest, WithTheFlickerOffTheLampStaysFullAndNothingBuzzes) {
    m_Folder.Write("cfg/light_info.ini", "#p 0\nlight 1 255\nlight 1 0\n##\n");
    WritePictures();
    CApp& app = StartApp(0);
    CBGTask task;
    Start(task, app);
    EXPECT_EQ(task.GetFlicker().GetLampLevel(), 255);
    Frames(task, 60);
    ASSERT_EQ(task.GetStage(), CBGTask::kFlicker);
    for (int frame = 0; frame < 20; ++frame) {
        task.Update();
        EXPECT_EQ(task.GetFlicker().GetLamp().GetValue(), 255);
    }
    EXPECT_EQ(task.GetFlicker().GetPhase(), CLightFlicker::kChoose);
    EXPECT_FALSE(app.GetSoundEffect().IsPlay());
    EXPECT_TRUE(NearColour(DrawnColours(task).first, kRed));
}

TEST_F(BGTaskTest, WithoutTheFileTheLampStaysAtTheFadeInsFullLight) {
    WritePictures();
    CApp& app = StartApp(1);
    CBGTask task;
    Start(task, app);
    Frames(task, 100);
    EXPECT_EQ(task.GetFlicker().GetPhase(), CLightFlicker::kStartStep);
    EXPECT_TRUE(NearColour(DrawnColours(task).first, kRed));
}

// At full light a room with a clear hole lets what lies under it show there: the layers it does not wholly
// cover are still drawn.
TEST_F(BGTaskTest, AtFullLightARoomWithAHoleShowsTheLayersUnderIt) {
    auto holed = [](uint32_t colour) {
        return [colour](int x, int y) { return x >= 16 && x < 48 && y >= 16 && y < 48 ? 0u : colour; };
    };
    const struct Case {
        bool unlitHoled, litHoled;
        uint32_t room;
    } cases[] = {{false, false, kRed}, {false, true, kGreen}, {true, true, kBlue}};
    m_Folder.Write("cfg/light_info.ini", "#p 0\nlight 1 255\nlight 1 0\n##\n");
    WritePictures();
    CApp& app = StartApp(0);
    CBGTask task;
    Start(task, app);
    Frames(task, 60);
    ASSERT_EQ(task.GetStage(), CBGTask::kFlicker);
    ASSERT_EQ(task.GetFlicker().GetLamp().GetValue(), 255);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "unlit holed " << c.unlitHoled << ", lit holed " << c.litHoled);
        task.Release();
        WritePictures();
        if (c.unlitHoled) {
            WriteGamePicture(m_Folder, "bg/bg_001_000_000_000_001", kSide, kSide, holed(kGreen));
        }
        if (c.litHoled) {
            WriteGamePicture(m_Folder, "bg/bg_001_000_000_000_000", kSide, kSide, holed(kRed));
        }
        task.Load();
        const auto [room, frame] = DrawnColours(task);
        EXPECT_TRUE(NearColour(room, c.room)) << std::hex << room;
        EXPECT_EQ(frame, kWhite);
    }
}

TEST_F(BGTaskTest, DrawsNothingBeforeLoadAndLoadKeepsLoadedPictures) {
    WritePictures();
    CApp& app = StartApp(1);
    CBGTask task;
    task.SetOwner(&app);
    task.Init();
    EXPECT_EQ(DrawnColours(task).first, 0xFF000000u);
    task.Load();
    WritePictures(kWhite);
    task.Load();
    EXPECT_EQ(DrawnColours(task).first, kBlue);
}

} // namespace
} // namespace CorvelTest

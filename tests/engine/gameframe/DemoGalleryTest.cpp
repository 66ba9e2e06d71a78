// The demo's galleries as the program finds them: the layouts and tables of demo/cfg with the pictures the
// picture tool makes. The pictures the talk sample shows unlock their entries, which open in the viewer; the
// music it plays is listed in the music room and plays there.
#include "engine/base/sound/DirectSoundManager.h"
#include "engine/gameframe/ExecuteDataScene.h"
#include "engine/gameframe/ExecuteSoundViewScene.h"
#include "platform/audio/Output.h"
#include "tests/engine/gameframe/GalleryFixture.h"
#include "tools/testpicture/GalleryDemo.h"
#include "tools/testpicture/TalkDemo.h"
#include "tools/testpicture/TestPicture.h"
#include "tools/testsound/TestSound.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>

namespace QuonGameSDK4th::GameFrameWithScript {
namespace {

using Test::GalleryTest;
using Scene = CExecuteGalleryScene;

using Test::Loaded;

class DemoGalleryTest : public GalleryTest {
protected:
    void SetUp() override {
        GalleryTest::SetUp();
        std::filesystem::copy(CORVEL_DEMO_CFG, m_Folder.Host() / "cfg",
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        const std::string folder = m_Folder.Host().string();
        ASSERT_TRUE(Tools::TestPicture::WriteGalleryDemo(folder));
        ASSERT_TRUE(Tools::TestPicture::WriteTalkDemo(folder));
        ASSERT_TRUE(Tools::TestPicture::WritePicture(folder + "/testbutton", Tools::TestPicture::kButtonWidth,
                                                     Tools::TestPicture::kButtonHeight * 5,
                                                     Tools::TestPicture::MakeButtonTexels()));
    }
};

TEST_F(DemoGalleryTest, TheTalkSamplesPicturesOpenInTheViewer) {
    StartScene(kSceneCgView);
    CExecuteCgViewScene* gallery = Gallery();
    ASSERT_NE(gallery, nullptr);
    EXPECT_EQ(gallery->GetObjects().size(), 1u);
    EXPECT_EQ(gallery->GetCellsPerPage(), 12);
    for (int id : {int{Scene::kGotoCgView}, int{Scene::kGotoPlayView}, int{Scene::kReturn},
                   int{Scene::kCategoryFirst}, Scene::kCategoryFirst + 1, int{Scene::kSubPageFirst}}) {
        EXPECT_TRUE(Loaded(*gallery->GetButton(id))) << id;
    }
    EXPECT_TRUE(gallery->GetButton(Scene::kGotoCgView)->IsPush());
    // Every control shares the one help note.
    EXPECT_EQ(gallery->GetHelp()->GetShare(Scene::kReturn), Scene::kGotoCgView);
    EXPECT_TRUE(gallery->GetCell(0)->over.IsDisable());

    // As the talk sample's picture commands mark them.
    m_Frame->GetConfigData().SetCgViewed("cg\\talkdemo_cg_a.bmp");
    m_Frame->GetConfigData().SetCgViewed("bg\\talkdemo_bg.bmp");
    gallery->ChooseCategory(0);
    EXPECT_TRUE(gallery->GetCell(0)->thumbnail.IsLoaded());
    EXPECT_NE(gallery->GetCell(0)->hoverMotion, nullptr);
    EXPECT_TRUE(gallery->GetCell(1)->over.IsDisable());
    EXPECT_TRUE(gallery->GetCell(2)->over.IsDisable());

    ClickAt(120, 125);
    Frames(25);
    CExecuteCgViewInnerScene* viewer = Viewer();
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->HasPicture());
    EXPECT_EQ(viewer->GetCategory(), 0);
    EXPECT_EQ(viewer->GetEntry(), 0);
    // The talk sample's first event picture, full screen.
    EXPECT_EQ(DrawnAt(10, 10), Tools::TestPicture::kTalkCgColors[0]);
    ASSERT_NE(viewer->GetPlate(), nullptr);
    EXPECT_TRUE(viewer->GetPlate()->IsLoaded());
    EXPECT_EQ(viewer->GetCounterGlyphs(), (std::array<int, 5>{1, 0, 10, 1, 0}));
    // The next entry with a seen picture is the background, in the second category.
    ClickAt(124, 570);
    EXPECT_EQ(viewer->GetCategory(), 1);
    EXPECT_EQ(viewer->GetEntry(), 0);
}

TEST_F(DemoGalleryTest, TheReplayGalleryListsItsEntriesLocked) {
    StartScene(kScenePlayView);
    CExecutePlayViewScene* replay = Replay();
    ASSERT_NE(replay, nullptr);
    EXPECT_TRUE(replay->GetButton(Scene::kGotoPlayView)->IsPush());
    EXPECT_EQ(replay->GetSubPageCount(), 1);
    for (int k = 0; k < 2; ++k) {
        EXPECT_TRUE(Loaded(replay->GetCell(k)->over)) << k;
        EXPECT_TRUE(replay->GetCell(k)->over.IsDisable()) << k;
    }
    EXPECT_FALSE(Loaded(replay->GetCell(2)->over));
}

TEST_F(DemoGalleryTest, ASaveFromTheDemoShowsItsThumbnailAndDateInItsSlot) {
    CGameFrameWithScript& frame = MakeFrame({"SaveSmallImageSizeW 160", "SaveSmallImageSizeH 90"});
    frame.JumpUserScene(1, 0, 0);
    Frames(1);
    frame.CallSystemScene(kSceneSave, 0, 0);
    Frames(1);
    auto* save = SceneOf<CExecuteDataScene>(kSceneSave);
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->GetCellsPerPage(), 12);
    for (int id :
         {int{Scene::kGotoSave}, int{Scene::kGotoLoad}, int{Scene::kReturn}, int{Scene::kSubPageFirst}}) {
        EXPECT_TRUE(Loaded(*save->GetButton(id))) << id;
    }
    EXPECT_TRUE(save->GetButton(Scene::kGotoSave)->IsPush());
    EXPECT_FALSE(save->GetCell(0)->thumbnail.IsLoaded());

    // The first slot, in the middle of its frame.
    m_Mouse.SetPos(120, 125);
    Press(kEnter);
    ASSERT_TRUE(save->GetSlot(0)->saved);
    EXPECT_TRUE(save->GetCell(0)->thumbnail.IsLoaded());
    EXPECT_EQ(save->GetHoveredCell(), 0);
    EXPECT_GE(save->GetSlot(0)->stamp[0], 2000);
}

TEST_F(DemoGalleryTest, TheMusicRoomListsAndPlaysTheTalkSamplesMusic) {
    ASSERT_TRUE(Tools::TestSound::WriteTalkDemoSounds(m_Folder.Host().string()));
    Platform::Audio::SelectOutput(Platform::Audio::OutputKind::Null);
    ASSERT_TRUE(Base::Sound::CDirectSoundManager::Initialize(Application().Handle()));
    CGameFrameWithScript& frame = MakeFrame();
    // As the talk sample's music command marks it.
    frame.GetConfigData().SetSoundHeard("bgm\\talkdemo.ogg");
    frame.JumpUserScene(1, 0, 0);
    Frames(1);
    frame.CallSystemScene(kSceneSoundView, 0, 0);
    Frames(1);
    auto* room = SceneOf<CExecuteSoundViewScene>(kSceneSoundView);
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->GetCellsPerPage(), 6);
    for (int id : {int{Scene::kGotoSoundView}, int{Scene::kReturn}, int{CExecuteSoundViewScene::kPlay},
                   int{CExecuteSoundViewScene::kRepeat}}) {
        EXPECT_TRUE(Loaded(*room->GetButton(id))) << id;
    }
    EXPECT_TRUE(Loaded(room->GetCell(0)->over));
    EXPECT_FALSE(Loaded(room->GetCell(1)->over)); // the sound effect, not marked here

    // The first track, in the middle of its button.
    ClickAt(100, 100);
    EXPECT_EQ(room->GetCurrentTrack(), 0);
    EXPECT_TRUE(room->GetPlayer().IsPlay());
    ASSERT_NE(room->GetTitle(), nullptr);
    EXPECT_TRUE(room->GetTitle()->IsLoaded());
    m_Frame.reset();
    Base::Sound::CDirectSoundManager::Release(Application().Handle());
    Platform::Audio::SelectOutput(Platform::Audio::OutputKind::Sdl);
}

} // namespace
} // namespace QuonGameSDK4th::GameFrameWithScript

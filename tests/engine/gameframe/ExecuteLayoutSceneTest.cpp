// The skeleton the laid-out screens share, seen through the picture gallery: the layout file's blocks, the
// cell grid, the control buttons with their help pictures, the cancel key, the confirmation and the exit
// fade, and the draw order.
#include "tests/engine/gameframe/GalleryFixture.h"
#include "tests/support/Colours.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace QuonGameSDK4th::GameFrameWithScript {
namespace {

using Test::GalleryTest;
using Test::TableEntry;

using Scene = CExecuteGalleryScene;

using CorvelTest::kWhite;
constexpr uint32_t kThumbColor = 0xFF0000FF;

bool Loaded(CGameScript_ButtonSpriteTask* button) {
    const auto rect = button->GetRect();
    return rect.right > rect.left;
}

int PosX(CGameScript_ButtonSpriteTask& button) {
    int x = 0, y = 0;
    button.GetPos(&x, &y);
    return x;
}

int PosY(CGameScript_ButtonSpriteTask& button) {
    int x = 0, y = 0;
    button.GetPos(&x, &y);
    return y;
}

int Logged(CorvelTest::LogCapture& log, const std::string& part) {
    const std::vector<std::string> lines = log.Lines();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.find(part) != std::string::npos;
    }));
}

class LayoutSceneTest : public GalleryTest {
protected:
    void SetUp() override {
        GalleryTest::SetUp();
        WriteBmp("thumb", 6, 6, std::vector<uint32_t>(36, kThumbColor));
        WriteBmp("obj", 16, 8, std::vector<uint32_t>(16 * 8, 0xFFC0C0C0));
    }
    // Entries of category 0, every one seen.
    void SeenEntries(int count) {
        std::vector<TableEntry> entries;
        for (int i = 0; i < count; ++i) {
            entries.push_back({0, "thumb.bmp", "help.bmp", {"p" + std::to_string(i) + ".bmp"}});
        }
        WriteCgTable(entries);
    }
    void SeeAll(int count) {
        for (int i = 0; i < count; ++i) {
            m_Frame->GetConfigData().SetCgViewed("p" + std::to_string(i) + ".bmp");
        }
    }
    void Layout(const std::string& text) { m_Folder.Write("cfg/CgViewScene.ini", text); }
};

TEST_F(LayoutSceneTest, TheLayoutFileIsReadBlockByBlock) {
    Layout("// the picture gallery\n"
           "#object\nobj.bmp\n5,6\n2,1\n1,0\nan extra line\n#button_return\nbtn.bmp\n##\n"
           "#nothing here\n"
           "#button_gotosave\nbtn.bmp\n30,40\n5,1\n##\n"
           "#page_show_object\n0,1\nobj.bmp\n7,8\n2,1\n0,0\n##\n"
           "#page_show_object\n0,0\nobj.bmp\n7,8\n2,1\n0,0\n##\n"
           "#page_show_object\n0,0\nnone.bmp\n##\n"
           "#page_show_object\n10,0\nobj.bmp\n7,8\n2,1\n0,0\n##\n"
           "#page_show_object\n0,-1\nobj.bmp\n##\n" +
           Grid(4, 3) + "#button_gotocgview\nbtn.bmp\n90,70\n5,1\n0,0\n1,0\n");
    CorvelTest::LogCapture log;
    StartScene(kSceneCgView);
    Scene* scene = Gallery();
    ASSERT_NE(scene, nullptr);

    ASSERT_EQ(scene->GetObjects().size(), 1u);
    const CGameScript_DivideSpriteTask& object = *scene->GetObjects()[0];
    EXPECT_EQ(object.m_Property.x, 5);
    EXPECT_EQ(object.m_Property.y, 6);
    EXPECT_EQ(object.m_CellX, 1);
    EXPECT_EQ(object.m_Property.bright, 255);
    // A tag inside a block is one of its lines.
    EXPECT_FALSE(Loaded(scene->GetButton(Scene::kReturn)));
    // Closed after its third line: placed, every state on cell (0, 0).
    CGameScript_ButtonSpriteTask* save = scene->GetButton(Scene::kGotoSave);
    ASSERT_TRUE(Loaded(save));
    EXPECT_EQ(PosX(*save), 30);
    EXPECT_EQ(PosY(*save), 40);
    // Shown only on its own page; a later block for a place empties it even when its picture fails.
    ASSERT_NE(scene->GetPageObject(0, 1), nullptr);
    EXPECT_EQ(scene->GetPageObject(0, 1)->m_Property.bright, 0);
    EXPECT_EQ(scene->GetPageObject(0, 0), nullptr);
    EXPECT_EQ(Logged(log, "#page_show_object"), 2);
    // The file ends inside the last block: its button stands, pushed down as the screen's own.
    CGameScript_ButtonSpriteTask* own = scene->GetButton(Scene::kGotoCgView);
    EXPECT_EQ(PosX(*own), 90);
    EXPECT_TRUE(own->IsPush());
    EXPECT_EQ(scene->GetCellsPerPage(), 12);
    scene->ChooseSubPage(1);
    EXPECT_EQ(scene->GetPageObject(0, 1)->m_Property.bright, 255);
}

TEST_F(LayoutSceneTest, WithoutTheLayoutNothingIsBuiltAndTheCancelKeyReturns) {
    SeenEntries(3);
    StartScene(kSceneCgView);
    SeeAll(3);
    Scene* scene = Gallery();
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(scene->GetObjects().empty());
    EXPECT_FALSE(Loaded(scene->GetButton(Scene::kGotoCgView)));
    EXPECT_FALSE(Loaded(&scene->GetCell(0)->over));
    ASSERT_EQ(StackKinds().size(), 2u);
    Press(kEsc);
    EXPECT_EQ(StackKinds().size(), 1u);
    Frames(25);
    EXPECT_EQ(Gallery(), nullptr);
}

TEST_F(LayoutSceneTest, TheGridPlacesCellsByColumnAndRowAndKeepsItsCountsInBounds) {
    const struct {
        int columns;
        int rows;
        int perPage;
        bool logged;
    } cases[] = {{4, 3, 12, false}, {0, -3, 1, false}, {600, 1, 500, true}, {1000, 1000, 500, true}};
    SeenEntries(501);
    for (const auto& test : cases) {
        SCOPED_TRACE(test.columns);
        Layout(Grid(test.columns, test.rows) + Controls());
        CorvelTest::LogCapture log;
        StartScene(kSceneCgView);
        Scene* scene = Gallery();
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(scene->GetCellsPerPage(), test.perPage);
        EXPECT_EQ(Logged(log, "keeps only its first"), test.logged ? 1 : 0);
        EXPECT_EQ(scene->GetSubPageCount(), (501 + test.perPage - 1) / test.perPage);
        m_Frame.reset();
    }

    Layout(Grid(4, 3, 1) + Controls());
    SeenEntries(6);
    StartScene(kSceneCgView);
    SeeAll(6);
    Scene* scene = Gallery();
    scene->ChooseCategory(0);
    // Cell 5 stands in column 1, row 1.
    Scene::Cell& cell = *scene->GetCell(5);
    EXPECT_EQ(PosX(cell.over), 10);
    EXPECT_EQ(PosY(cell.over), 10);
    EXPECT_EQ(PosX(cell.under), 10);
    EXPECT_EQ(cell.thumbnail.m_Property.x, 11);
    EXPECT_EQ(cell.thumbnail.m_Property.y, 11);
    ASSERT_NE(cell.hoverMotion, nullptr);
    GameBase::CMotionTextureBase::POINT pos;
    cell.hoverMotion->GetPos(&pos);
    EXPECT_EQ(pos.x, 101);
    EXPECT_EQ(pos.y, 61);
    EXPECT_FALSE(Loaded(&scene->GetCell(6)->over));
}

TEST_F(LayoutSceneTest, OnlyTheFirstControlButtonUnderThePointerTakesInput) {
    Layout(Grid(4, 3) + Button("#button_gotoload", 104, 20) + Button("#button_gotosave", 100, 20));
    StartScene(kSceneCgView);
    Scene* scene = Gallery();
    ClickAt(105, 22);
    EXPECT_TRUE(scene->GetButton(Scene::kGotoSave)->IsPush());
    EXPECT_FALSE(scene->GetButton(Scene::kGotoLoad)->IsPush());
    EXPECT_EQ(StackKinds().back(), kSceneSave);
}

TEST_F(LayoutSceneTest, TwoButtonsNamingOnePictureAtOnePlaceShareItsHelp) {
    Layout(Grid(4, 3) + Button("#button_gotosave", 100, 20, "help.bmp", 60, 70) +
           Button("#button_gotoload", 100, 40, "help.bmp", 60, 70) +
           Button("#button_gotoconfig", 100, 50, "help.bmp", 61, 70) +
           Button("#button_gototitle", 110, 50, "help.bmp", 0, 0, 6));
    StartScene(kSceneCgView);
    Scene* scene = Gallery();
    CHelpPictureTable& help = *scene->GetHelp();
    EXPECT_EQ(help.GetShare(Scene::kGotoLoad), Scene::kGotoSave);
    EXPECT_EQ(help.GetShare(Scene::kGotoConfig), -1);
    EXPECT_NE(help.GetMotion(Scene::kGotoConfig), nullptr);
    // A motion kind outside 0 to 5 gives no help picture.
    EXPECT_EQ(help.GetMotion(Scene::kGotoTitle), nullptr);
    GameBase::CMotionTextureBase* shared = help.GetMotion(Scene::kGotoSave);
    ASSERT_EQ(help.GetMotion(Scene::kGotoLoad), shared);

    m_Frame->GetConfigData().SetConfigData(10, 1);
    HoverAt(102, 42);
    EXPECT_TRUE(shared->IsVisible());
    EXPECT_EQ(DrawnAt(61, 71), kWhite);
    // Tutorial off: still shown, but not drawn.
    m_Frame->GetConfigData().SetConfigData(10, 0);
    EXPECT_NE(DrawnAt(61, 71), kWhite);
    // The null motion hides in the next update.
    HoverAt(102, 52);
    Frames(1);
    EXPECT_FALSE(shared->IsVisible());
    EXPECT_TRUE(help.GetMotion(Scene::kGotoConfig)->IsVisible());
    HoverAt(102, 22);
    Frames(1);
    EXPECT_TRUE(shared->IsVisible());
    EXPECT_FALSE(help.GetMotion(Scene::kGotoConfig)->IsVisible());
    HoverAt(0, 90);
    Frames(1);
    EXPECT_FALSE(shared->IsVisible());
}

TEST_F(LayoutSceneTest, TheExitButtonAsksFirstWithTheConfirmationSettingAndTheFadeClosesTheProgram) {
    WriteQuestionBoxes();
    Layout(Grid(4, 3) + Button("#button_gotoexit", 100, 20) + Button("#button_gototitle", 100, 10));
    StartScene(kSceneCgView);
    Scene* scene = Gallery();
    m_Frame->GetConfigData().SetConfigData(11, 1);
    ClickAt(102, 22);
    CGameScript_MessageBoxTask* box = scene->GetMessageBox();
    EXPECT_TRUE(box->IsVisible());
    EXPECT_FALSE(scene->IsFading());
    // The cancel key waits for the box to stand, then closes it and lets the exit button go; the screen
    // stays.
    Press(kEsc);
    EXPECT_TRUE(box->IsVisible());
    Frames(15);
    Press(kEsc);
    EXPECT_FALSE(box->IsVisible());
    EXPECT_FALSE(scene->GetButton(Scene::kGotoExit)->IsPush());
    EXPECT_EQ(Gallery(), scene);
    EXPECT_EQ(StackKinds().size(), 2u);
    // While the box is open the buttons take no input.
    Frames(20);
    ClickAt(102, 22);
    Frames(15);
    ClickAt(102, 12);
    EXPECT_FALSE(scene->GetButton(Scene::kGotoTitle)->IsPush());
    ClickAt(36, 44);
    EXPECT_TRUE(scene->IsFading());
    Frames(55);
    EXPECT_EQ(m_Counting->m_ForceCloses, 0);
    Frames(5);
    EXPECT_EQ(m_Counting->m_ForceCloses, 1);
    Frames(5);
    EXPECT_EQ(m_Counting->m_ForceCloses, 1);
    m_Frame.reset();

    // Without the setting the fade starts at once.
    StartScene(kSceneCgView);
    m_Frame->GetConfigData().SetConfigData(11, 0);
    ClickAt(102, 22);
    EXPECT_TRUE(Gallery()->IsFading());
    EXPECT_FALSE(Gallery()->GetMessageBox()->IsVisible());
}

TEST_F(LayoutSceneTest, EachLayerIsDrawnOverTheOneBelow) {
    WriteBmp("big", 128, 96, std::vector<uint32_t>(128 * 96, 0xFFC0C0C0));
    Layout("#object\nbig.bmp\n0,0\n1,1\n0,0\n##\n" + Grid(4, 3) + Button("#button_gotosave", 100, 20) +
           Button("#button_gotoexit", 100, 30));
    SeenEntries(1);
    StartScene(kSceneCgView);
    SeeAll(1);
    Gallery()->ChooseCategory(0);
    m_Frame->GetConfigData().SetConfigData(10, 1);
    // The over frame's rim above the thumbnail, the thumbnail above the under frame, all above the object.
    EXPECT_EQ(DrawnAt(0, 0), GameFrameWithScript::Test::kStateColors[0]);
    EXPECT_EQ(DrawnAt(3, 3), kThumbColor);
    EXPECT_EQ(DrawnAt(7, 7), GameFrameWithScript::Test::kStateColors[0]);
    EXPECT_EQ(DrawnAt(20, 20), 0xFFC0C0C0);
    EXPECT_EQ(DrawnAt(102, 22), GameFrameWithScript::Test::kStateColors[0]);
    // The cell's hover picture shows above everything while the pointer is on the cell.
    HoverAt(3, 3);
    EXPECT_EQ(DrawnAt(100, 60), kWhite);
    HoverAt(50, 50);
    EXPECT_NE(DrawnAt(100, 60), kWhite);
    // The exit fade darkens everything, to black at its end.
    m_Frame->GetConfigData().SetConfigData(11, 0);
    ClickAt(102, 32);
    Frames(28);
    const uint32_t half = DrawnAt(20, 20);
    EXPECT_LT(half & 0xFF, 0xC0u);
    EXPECT_GT(half & 0xFF, 0u);
    Frames(35);
    EXPECT_EQ(DrawnAt(20, 20), 0xFF000000);
}

} // namespace
} // namespace QuonGameSDK4th::GameFrameWithScript

// The picture gallery: sub pages per category, cells locked and unlocked by the seen flags, entries past the
// page, and the viewer called fast and returned from, with the entry last viewed shown pushed; and the
// scene-replay gallery's cells from the unlock flags.
#include "tests/engine/gameframe/GalleryFixture.h"

#include <gtest/gtest.h>

namespace QuonGameSDK4th::GameFrameWithScript {
namespace {

using Test::GalleryTest;
using Test::TableEntry;
using Scene = CExecuteGalleryScene;

using Test::Loaded;

// Entries of a category, each of one picture named by category and number.
std::vector<TableEntry> Entries(int category, int count) {
    // Position i in the result is also the entry's number within its category. The picture name,
    // such as c1_13, is what a test passes to SetCgViewed to unlock that entry.
    std::vector<TableEntry> entries;
    for (int i = 0; i < count; ++i) {
        const std::string name = "c" + std::to_string(category) + "_" + std::to_string(i);
        entries.push_back({category, "thumb.bmp", "help.bmp", {name}});
    }
    return entries;
}

class CgViewTest : public GalleryTest {
protected:
    void SetUp() override {
        GalleryTest::SetUp();
        WriteBmp("thumb", 6, 6, std::vector<uint32_t>(36, 0xFF0000FF));
    }
};

TEST_F(CgViewTest, EachCategoryHasItsSubPagesAndAPageShowsOnlyItsOwnEntries) {
    // The grid has 4 x 3 = 12 cells, so 13 entries need two sub pages and 25 need three (12 + 12 +
    // 1). Category 1 gets no entries at all and must still count one sub page.
    std::vector<TableEntry> table = Entries(0, 13);
    const std::vector<TableEntry> third = Entries(2, 25);
    table.insert(table.end(), third.begin(), third.end());
    WriteCgTable(table);
    m_Folder.Write("cfg/CgViewScene.ini", Grid(4, 3) + Controls());
    StartScene(kSceneCgView);
    Scene* scene = Gallery();
    const struct {
        int category;
        int subPages;
    } cases[] = {{0, 2}, {1, 1}, {2, 3}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.category);
        scene->ChooseCategory(test.category);
        EXPECT_EQ(scene->GetSubPageCount(), test.subPages);
        // Only the first two category buttons are laid out.
        EXPECT_EQ(scene->GetButton(Scene::kCategoryFirst)->IsPush(), test.category == 0);
        // Category 2 has no button of its own, so choosing it has to leave both of these let go.
        EXPECT_EQ(scene->GetButton(Scene::kCategoryFirst + 1)->IsPush(), test.category == 1);
        for (int s = 0; s < 3; ++s) {
            // A sub page button past the count is disabled and has brightness 0, so it neither
            // reacts nor shows. Choosing a category starts again at sub page 0, whose button is
            // then the pushed one.
            CGameScript_ButtonSpriteTask* button = scene->GetButton(Scene::kSubPageFirst + s);
            EXPECT_EQ(button->IsDisable(), s >= test.subPages) << s;
            EXPECT_EQ(button->m_Property.bright, s < test.subPages ? 255 : 0) << s;
            EXPECT_EQ(button->IsPush(), s == 0) << s;
        }
        // No picture has been seen here, yet the cell's button picture is loaded: a locked entry
        // keeps its button, and only a cell without an entry has none.
        EXPECT_EQ(Loaded(scene->GetCell(0)->over), test.category != 1);
    }
    // 13 entries on pages of 12: the second holds entry 12 alone.
    scene->ChooseCategory(0);
    ClickAt(114, 84);
    EXPECT_EQ(scene->GetSubPage(), 1);
    EXPECT_TRUE(scene->GetButton(Scene::kSubPageFirst + 1)->IsPush());
    EXPECT_FALSE(scene->GetButton(Scene::kSubPageFirst)->IsPush());
    EXPECT_TRUE(Loaded(scene->GetCell(0)->over));
    // The first page filled all twelve cells, so turning the page must also empty those it doesn't
    // use.
    for (int k = 1; k < 12; ++k) {
        EXPECT_FALSE(Loaded(scene->GetCell(k)->over)) << k;
    }
    // The category buttons choose too.
    ClickAt(84, 84);
    EXPECT_EQ(scene->GetCategory(), 0);
    ClickAt(94, 84);
    EXPECT_EQ(scene->GetCategory(), 1);
}

TEST_F(CgViewTest, AnEntryIsUnlockedByAnyOfItsPicturesSeen) {
    // Entry 0 has no seen picture, entry 1 only its last one, and entry 2 is seen but its
    // thumbnail and help files don't exist.
    WriteCgTable({{0, "thumb.bmp", "help.bmp", {"p0", "p1", "p2"}},
                  {0, "thumb.bmp", "help.bmp", {"q0", "q1", "q2"}},
                  {0, "missing.bmp", "missing.bmp", {"r0"}}});
    m_Folder.Write("cfg/CgViewScene.ini", Grid(4, 3));
    StartScene(kSceneCgView);
    // The flags are set after the gallery has started, so the cells show them only once
    // ChooseCategory fills the page again.
    m_Frame->GetConfigData().SetCgViewed("q2");
    m_Frame->GetConfigData().SetCgViewed("r0");
    Scene* scene = Gallery();
    scene->ChooseCategory(0);
    Scene::Cell& locked = *scene->GetCell(0);
    EXPECT_TRUE(locked.over.IsDisable());
    EXPECT_TRUE(locked.under.IsDisable());
    EXPECT_FALSE(locked.thumbnail.IsLoaded());
    EXPECT_EQ(locked.hoverMotion, nullptr);
    Scene::Cell& open = *scene->GetCell(1);
    EXPECT_FALSE(open.over.IsDisable());
    EXPECT_TRUE(open.thumbnail.IsLoaded());
    EXPECT_NE(open.hoverMotion, nullptr);
    // Without its pictures the cell still opens.
    Scene::Cell& bare = *scene->GetCell(2);
    EXPECT_FALSE(bare.over.IsDisable());
    EXPECT_FALSE(bare.thumbnail.IsLoaded());
    EXPECT_EQ(bare.hoverMotion, nullptr);

    // A locked cell takes no push.
    ClickAt(CellX(0, 4), CellY(0, 4));
    EXPECT_EQ(StackKinds().back(), kSceneCgView);
}

TEST_F(CgViewTest, TheViewerComesBackToThePageOfTheEntryItLastShowed) {
    std::vector<TableEntry> table = Entries(0, 1);
    const std::vector<TableEntry> second = Entries(1, 14);
    table.insert(table.end(), second.begin(), second.end());
    WriteCgTable(table);
    m_Folder.Write("cfg/CgViewScene.ini", Grid(4, 3) + Controls());
    // With this single button at (20, 80), the click at (24, 84) further down asks the viewer for
    // the next entry.
    m_Folder.Write("cfg/CgViewSceneInner.ini", Button("#button_nextcg", 20, 80));
    StartScene(kSceneCgView);
    m_Frame->GetConfigData().SetCgViewed("c0_0");
    m_Frame->GetConfigData().SetCgViewed("c1_13");
    CExecuteCgViewScene* scene = Gallery();
    scene->ChooseCategory(0);

    ClickAt(CellX(0, 4), CellY(0, 4));
    // This is a reference to the shared hand-off, so the later checks on it see what the viewer
    // and the gallery write in the meantime.
    const CgViewHandOff& handOff = GetCgViewHandOff();
    EXPECT_EQ(handOff.category, 0);
    EXPECT_EQ(handOff.entry, 0);
    EXPECT_FALSE(handOff.returned);
    EXPECT_EQ(StackKinds().back(), kSceneCgViewInner);
    // The viewer is on top of the stack right after the click, but it gets these frames to come in
    // before it is used.
    Frames(25);
    CExecuteCgViewInnerScene* viewer = Viewer();
    ASSERT_NE(viewer, nullptr);
    // The gallery waits underneath, as it was.
    EXPECT_EQ(Gallery(), scene);
    ClickAt(24, 84);
    // Only c0_0 and c1_13 are marked as seen, so the search leaves category 0 and passes over
    // entries 0 to 12 of category 1.
    EXPECT_EQ(viewer->GetCategory(), 1);
    EXPECT_EQ(viewer->GetEntry(), 13);
    m_Keyboard.m_Next = {kEsc};
    Frames(1);
    m_Keyboard.m_Next.clear();
    EXPECT_TRUE(handOff.returned);

    // Resumed at the start of the way back: category 1, sub page 1, the entry's cell pushed, the mouse held.
    int frames = 0;
    // The wait is bounded, so a gallery that never resumes fails the assertion below instead of
    // hanging the test.
    while (!scene->IsReturnLocked() && frames < 30) {
        Frames(1);
        ++frames;
    }
    ASSERT_TRUE(scene->IsReturnLocked());
    // The gallery clears the flag as it takes the result over, so one return is handled once.
    EXPECT_FALSE(handOff.returned);
    // Entry 13 on pages of 12 lies on sub page 13 / 12 = 1, in cell 13 % 12 = 1. Cell 0 there is
    // entry 12, which was not seen and stays locked.
    EXPECT_EQ(scene->GetCategory(), 1);
    EXPECT_EQ(scene->GetSubPage(), 1);
    EXPECT_TRUE(scene->GetCell(1)->over.IsPush());
    EXPECT_TRUE(scene->GetCell(0)->over.IsDisable());
    EXPECT_TRUE(m_Mouse.IsLock());
    // The cell is still pushed after 14 frames and let go on the 15th, together with the return
    // lock. The mouse is free again at most two frames later.
    Frames(14);
    EXPECT_TRUE(scene->GetCell(1)->over.IsPush());
    Frames(1);
    EXPECT_FALSE(scene->IsReturnLocked());
    EXPECT_FALSE(scene->GetCell(1)->over.IsPush());
    // The locked cell beside it stays locked.
    EXPECT_TRUE(scene->GetCell(0)->over.IsDisable());
    Frames(2);
    EXPECT_FALSE(m_Mouse.IsLock());
    Frames(10);
    // The viewer has to be gone by now, which leaves the same gallery on top of the stack.
    EXPECT_EQ(Viewer(), nullptr);
    EXPECT_EQ(StackKinds().back(), kSceneCgView);
}

TEST_F(CgViewTest, TheReplayGalleryUnlocksByItsFlagsAndAPushedCellOnlyShowsPushed) {
    // Replay entries list no pictures, so nothing seen in the picture gallery can unlock them;
    // they depend on flags set by entry number.
    WritePlayTable({{0, "thumb.bmp", "help.bmp", {}},
                    {0, "thumb.bmp", "help.bmp", {}},
                    {0, "missing.bmp", "help.bmp", {}},
                    {1, "thumb.bmp", "help.bmp", {}}});
    m_Folder.Write("cfg/PlayViewScene.ini",
                   Grid(4, 3) + Controls() + Button("#button_gotoplayview", 100, 10));
    StartScene(kScenePlayView);
    CExecutePlayViewScene* scene = Replay();
    ASSERT_NE(scene, nullptr);
    // As saved, nothing is unlocked.
    for (int k = 0; k < 3; ++k) {
        EXPECT_TRUE(scene->GetCell(k)->over.IsDisable()) << k;
        EXPECT_FALSE(scene->GetCell(k)->thumbnail.IsLoaded()) << k;
    }
    EXPECT_TRUE(scene->GetButton(Scene::kGotoPlayView)->IsPush());

    // Entries 1 and 2 fall into cells 1 and 2 because category 0 comes first in the table. Entry 0
    // keeps its lock, and entry 2 opens although its thumbnail is missing.
    SetPlayViewed(m_Frame->GetConfigData(), 1);
    SetPlayViewed(m_Frame->GetConfigData(), 2);
    scene->ChooseCategory(0);
    EXPECT_TRUE(scene->GetCell(0)->over.IsDisable());
    EXPECT_TRUE(scene->GetCell(1)->thumbnail.IsLoaded());
    EXPECT_NE(scene->GetCell(1)->hoverMotion, nullptr);
    EXPECT_FALSE(scene->GetCell(2)->over.IsDisable());
    EXPECT_FALSE(scene->GetCell(2)->thumbnail.IsLoaded());

    // The depth is noted before the click, so that the comparison below shows a pushed cell
    // neither calls another scene nor leaves this one.
    const size_t depth = StackKinds().size();
    ClickAt(CellX(2, 4), CellY(2, 4));
    EXPECT_TRUE(scene->GetCell(2)->over.IsPush());
    // Thirty frames are more than the 25 the viewer gets to come in above, so a delayed scene
    // change would show up too.
    Frames(30);
    EXPECT_TRUE(scene->GetCell(2)->over.IsPush());
    EXPECT_EQ(StackKinds().size(), depth);
    EXPECT_EQ(Replay(), scene);
}

} // namespace
} // namespace QuonGameSDK4th::GameFrameWithScript

// The picture gallery under the application: its pages and cells from a table of its own, the cells' digits
// read back, both cascades frame by frame, the input it withholds, the cancel key, the hand-over to the
// viewer and the return from it.
#include "game/menus/CgViewScene.h"

#include "game/app/ConfirmationWindow.h"
#include "game/menus/CgViewSeen.h"
#include "tests/game/app/MenuBarFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace CorvelTest {
namespace {

using QuonGameSDK4th::GameBase::CButton;
using QuonGameSDK4th::GameBase::kSceneReturn;
using QuonGameSDK4th::GameBase::kSceneTransition;
using QuonGameSDK4th::GameLibrary::CConfigData;

constexpr int kFrameWidth = 200;
constexpr int kFrameHeight = 180;

// Category 0: nine entries, the first of two pictures, the ninth seen; category 1: one seen entry;
// category 2: none; category 3: one seen entry.
std::string Gallery() {
    // An entry opens with "#p", its category and its thumbnail, lists one picture a line and ends
    // with "##". The picture names are what the tests pass to WithScene as seen.
    std::string text = "#p 0 obj\\t0.bmp\nx y cg\\a0.bmp\nx y cg\\a1.bmp\n##\n";
    // Eight more entries make nine, one more than a page of eight cells holds, so category 0 gets
    // a second page with c8 in its first cell.
    for (int i = 1; i < 9; ++i) {
        text += "#p 0 obj\\t" + std::to_string(i) + ".bmp\nx y cg\\c" + std::to_string(i) + ".bmp\n##\n";
    }
    text += "#p 1 obj\\t0.bmp\nx y cg\\d0.bmp\n##\n";
    text += "#p 3 obj\\t0.bmp\nx y cg\\f0.bmp\n##\n";
    return text;
}

// Each picture is given colours that tell its parts apart, so a test can read one pixel of the
// drawn screen and know which frame, digit or thumbnail is there.
class CgViewSceneTest : public MenuBarTestBase {
protected:
    void SetUp() override {
        // Written before the base set-up, so that whatever starts from there on finds this table.
        m_Folder.Write("cfg/cg_view.ini", Gallery());
        MenuBarTestBase::SetUp();
        WriteButtons("obj/f001_000", 5);
        WriteButtons("obj/e003_001", 10);
        // Five cell frames lie one below the other, with blue values 10, 60, 110, 160 and 210 from
        // the top.
        WriteGamePicture(m_Folder, "obj/f000_000", kFrameWidth, 5 * kFrameHeight,
                         [](int, int y) { return Rgb(0, 0, y / kFrameHeight * 50 + 10); });
        // Thirteen digit cells of 10 x 10 lie side by side. Blue is 16 times the cell number plus
        // 8, so cell 2 has 40 and cell 12 has 200.
        WriteGamePicture(m_Folder, "obj/e004_001", 13 * 10, 10,
                         [](int x, int) { return Rgb(200, 0, x / 10 * 16 + 8); });
        WriteGamePicture(m_Folder, "obj/t0", 20, 20, kThumbnail);
    }
    // The scene made inside one frame, with the given pictures seen first.
    void WithScene(const std::vector<std::string>& seen,
                   const std::function<void(CSceneTaskControl&)>& body) {
        InLoop(kScaledWidth, 1, [&](CSceneTaskControl& scenes) {
            // Pictures are marked as seen before Init, so the first page is already built with the
            // right cells unlocked.
            for (const std::string& name : seen) {
                m_App->GetConfigData().SetCgViewed(name);
            }
            m_Scene = std::make_unique<CCgViewScene>();
            m_Scene->SetOwner(m_App.get());
            m_Scene->Init();
            body(scenes);
            // Destroyed inside the frame, while the application that owns it is still running.
            m_Scene.reset();
        });
    }
    void Frame(const MenuBarInput& input = {}) { m_Scene->UpdateWith(input); }
    // A click at the middle of a button.
    static MenuBarInput ClickOn(CButton& button) {
        int x = 0, y = 0, w = 0, h = 0;
        button.GetPos(&x, &y);
        button.GetSize(&w, &h);
        // The position is used as it stands, but the size is still that of the picture, so half of
        // it is scaled by 0.625, which makes 5/16. A button 40 wide is clicked 12 pixels in.
        return {true, false, x + w * 5 / 16, y + h * 5 / 16};
    }
    static bool OffScreen(CButton& button) {
        int x = 0, y = 0;
        button.GetPos(&x, &y);
        // Buttons without an entry or page are parked at this place, where the pointer does not
        // reach them. A locked cell is disabled too but keeps its place.
        return x == -9999 && y == -9999;
    }
    uint32_t DrawnAt(float layoutX, float layoutY) {
        auto* device = m_App->GetDrawFrame().GetDevice();
        EXPECT_TRUE(device->BeginScene());
        // Clearing to black first keeps an earlier drawing from being read as part of this one.
        device->ClearTarget(0xFF000000u);
        m_Scene->Draw();
        device->EndScene();
        // Layout places are turned into window pixels by cutting off the fraction: (105, 155) is
        // read at (65, 96).
        return TargetPixelOfApp(static_cast<int>(layoutX * 0.625f), static_cast<int>(layoutY * 0.625f));
    }
    // The digit cell drawn with its top-left at the layout place.
    uint32_t DigitAt(int x, int y) {
        // Five pixels in is the middle of a 10 x 10 digit, away from edges that scaling may blend
        // with their surroundings.
        return DrawnAt(static_cast<float>(x) + 5.0f, static_cast<float>(y) + 5.0f);
    }
    // The same formula as the digit strip in SetUp; the two must change together.
    static uint32_t Digit(int cell) { return Rgb(200, 0, cell * 16 + 8); }

    std::unique_ptr<CCgViewScene> m_Scene;
};

TEST_F(CgViewSceneTest, PageButtonsAndCellsFollowTheEntriesAndTheirSeenPictures) {
    WithScene({"cg\\a0.bmp", "cg\\c8.bmp"}, [&](CSceneTaskControl&) {
        CPageFrame& frame = m_Scene->GetFrame();
        EXPECT_FALSE(frame.GetPageButton(0).IsDisable());
        EXPECT_FALSE(frame.GetPageButton(1).IsDisable());
        EXPECT_TRUE(frame.GetPageButton(2).IsDisable());
        EXPECT_TRUE(OffScreen(frame.GetPageButton(2)));
        // Two pictures, one seen: unlocked; none seen: locked in its place.
        EXPECT_TRUE(m_Scene->IsUnlocked(0));
        // Counts and locks are asked for by cell on the page shown, not by entry. Cell 0 is the
        // entry with a0 and a1, of which only a0 is seen.
        EXPECT_EQ(m_Scene->GetSeenCount(0), 1);
        EXPECT_EQ(m_Scene->GetPictureCount(0), 2);
        EXPECT_FALSE(frame.GetCell(0).IsDisable());
        EXPECT_FALSE(m_Scene->IsUnlocked(1));
        EXPECT_TRUE(frame.GetCell(1).IsDisable());
        EXPECT_FALSE(OffScreen(frame.GetCell(1)));

        // Cell 0 now stands for the ninth entry, unlocked through c8. The other seven cells have
        // no entry, so they are parked and not just locked.
        frame.SetPage(1);
        EXPECT_TRUE(m_Scene->IsUnlocked(0));
        for (int cell = 1; cell < CPageFrame::kCellCount; ++cell) {
            EXPECT_TRUE(OffScreen(frame.GetCell(cell))) << cell;
            EXPECT_TRUE(frame.GetCell(cell).IsDisable()) << cell;
        }

        frame.SelectTab(2); // no entries: page 0 alone, no cells
        EXPECT_EQ(frame.GetPage(), 0);
        EXPECT_FALSE(frame.GetPageButton(0).IsDisable());
        EXPECT_TRUE(frame.GetPageButton(1).IsDisable());
        for (int cell = 0; cell < CPageFrame::kCellCount; ++cell) {
            EXPECT_TRUE(OffScreen(frame.GetCell(cell))) << cell;
        }
    });
}

TEST_F(CgViewSceneTest, CellsShowTheirThumbnailNumberAndCountsOrPlaceholders) {
    WithScene({"cg\\a0.bmp"}, [&](CSceneTaskControl&) {
        // Cell 0 with its frame at (90, 139): thumbnail, number 01, 01/02.
        EXPECT_TRUE(NearColour(DrawnAt(105, 155), kThumbnail));
        EXPECT_TRUE(NearColour(DigitAt(130, 259), Digit(0)));
        EXPECT_TRUE(NearColour(DigitAt(141, 259), Digit(1)));
        // The digits of 01/02 are 11 apart, and strip cell 10 is the separator between the two
        // counts.
        const std::array<int, 5> seen = {0, 1, 10, 0, 2};
        for (int i = 0; i < 5; ++i) {
            EXPECT_TRUE(NearColour(DigitAt(233 + 11 * i, 290), Digit(seen[i]))) << i;
        }
        // Cell 1 at (314, 139): locked, no thumbnail over its disabled frame, number 02, placeholders.
        EXPECT_TRUE(NearColour(DrawnAt(224 + 105, 155), Rgb(0, 0, 4 * 50 + 10)));
        EXPECT_TRUE(NearColour(DigitAt(224 + 141, 259), Digit(2)));
        // A locked cell shows strip cell 12 in place of each digit and keeps the separator, so its
        // counts stay hidden.
        const std::array<int, 5> locked = {12, 12, 10, 12, 12};
        for (int i = 0; i < 5; ++i) {
            EXPECT_TRUE(NearColour(DigitAt(224 + 233 + 11 * i, 290), Digit(locked[i]))) << i;
        }
    });
}

TEST(CgViewSeen, AFlagNumberOutsideTheFlagsIsNotSeen) {
    CConfigData config;
    config.Initialize();
    // Two numbers below the range and two above it, kCgFlagCount being the first one past the end.
    // Each must give false rather than reach for a flag.
    for (const int number : {-1, -5, CConfigData::kCgFlagCount, 12345}) {
        CConfigData::CgViewPicture picture;
        picture.number = number;
        EXPECT_FALSE(IsCgPictureSeen(config, picture)) << number;
    }
}

// The update in which each cell of a slide first moves in the state (the first cell gets it before its
// first update).
std::array<int, CPageFrame::kCellCount> Starts(CPageFrame& frame, CPageFrame::Slide slide, int state,
                                               const std::function<void()>& step, int frames) {
    std::array<int, CPageFrame::kCellCount> starts;
    // -1 means the cell has not been in the state yet. If two neighbours both stay at -1 their
    // difference is 0, so a cascade that never runs fails the callers' check for 2.
    starts.fill(-1);
    // Ends with the slide; the limit on updates keeps a slide that never ends from hanging the
    // test.
    for (int n = 0; n < frames && frame.GetSlide() == slide; ++n) {
        step();
        for (int cell = 0; cell < CPageFrame::kCellCount; ++cell) {
            // Only the first update in the state is noted, counted from 0 and read after the step.
            if (starts[cell] < 0 && frame.GetCellState(slide, cell) == state) {
                starts[cell] = n;
            }
        }
    }
    return starts;
}

TEST_F(CgViewSceneTest, TheTabSlideCascadesOutWaitsForThePanelAndCascadesIn) {
    WithScene({"cg\\f0.bmp"}, [&](CSceneTaskControl&) {
        CPageFrame& frame = m_Scene->GetFrame();
        Frame(ClickOn(frame.GetTab(3)));
        ASSERT_EQ(frame.GetSlide(), CPageFrame::kTabSlide);
        EXPECT_TRUE(m_Scene->GetPanel().IsChanging());
        bool panelGoneAtTurn = false;
        const auto leaving = Starts(
            frame, CPageFrame::kTabSlide, CPageFrame::kLeaving,
            [&] {
                Frame();
                // The category changes in the middle of the slide. The first update that shows it
                // is caught here, when the panel must already have picture 3 and still be fading
                // it in.
                if (frame.GetCategory() == 3 && !panelGoneAtTurn) {
                    panelGoneAtTurn = true;
                    EXPECT_TRUE(m_Scene->GetPanel().IsChanging()); // the new picture fading in
                    EXPECT_EQ(m_Scene->GetPanel().GetPictureIndex(), 3);
                }
            },
            200);
        for (int cell = 1; cell < CPageFrame::kCellCount; ++cell) {
            // Cell 0 leaves first and each next cell two updates later, so cell 7 starts 14
            // updates after cell 0.
            EXPECT_EQ(leaving[cell] - leaving[cell - 1], 2) << cell; // from cell 0 on
        }
        EXPECT_TRUE(panelGoneAtTurn);
        EXPECT_EQ(frame.GetSlide(), CPageFrame::kNoSlide);
        EXPECT_EQ(frame.GetCategory(), 3);
        EXPECT_TRUE(m_Scene->GetPanel().IsVisible());
        EXPECT_FALSE(m_Scene->GetPanel().IsChanging());
    });
}

TEST_F(CgViewSceneTest, ThePageSlideCascadesFromTheLastCellDownAndLeavesThePanel) {
    WithScene({}, [&](CSceneTaskControl&) {
        CPageFrame& frame = m_Scene->GetFrame();
        // SetPage changes the page without a slide, so the slide looked at below comes from the
        // click alone.
        frame.SetPage(1);
        Frame(ClickOn(frame.GetPageButton(0)));
        ASSERT_EQ(frame.GetSlide(), CPageFrame::kPageSlide);
        // Starts follows one state, so the arrivals are collected by hand in its step, both in a
        // single run of the slide.
        std::array<int, CPageFrame::kCellCount> arriving;
        arriving.fill(-1);
        int n = 0;
        const auto leaving = Starts(
            frame, CPageFrame::kPageSlide, CPageFrame::kLeaving,
            [&] {
                EXPECT_FALSE(m_Scene->GetPanel().IsChanging());
                for (int cell = 0; cell < CPageFrame::kCellCount; ++cell) {
                    // This is read before the update while Starts reads after it, so arrivals
                    // count one higher than departures. Only differences within one array are
                    // compared, so that does no harm.
                    if (arriving[cell] < 0 &&
                        frame.GetCellState(CPageFrame::kPageSlide, cell) == CPageFrame::kArriving) {
                        arriving[cell] = n;
                    }
                }
                ++n;
                Frame();
            },
            200);
        for (int cell = 0; cell + 1 < CPageFrame::kCellCount; ++cell) {
            // The reverse of the tab slide: cell 7 goes first and cell 0 last, both on the way out
            // and on the way in.
            EXPECT_EQ(leaving[cell] - leaving[cell + 1], 2) << cell; // from cell 7 down
            EXPECT_EQ(arriving[cell] - arriving[cell + 1], 2) << cell;
        }
        EXPECT_EQ(frame.GetSlide(), CPageFrame::kNoSlide);
        EXPECT_EQ(frame.GetPage(), 0);
        EXPECT_TRUE(frame.GetPageButton(0).IsPush());
        EXPECT_FALSE(frame.GetPageButton(1).IsPush());
    });
}

TEST_F(CgViewSceneTest, NoTabPageOrCellReactsWhileTheQuestionIsUpOrATransitionWaits) {
    WithScene({"cg\\a0.bmp"}, [&](CSceneTaskControl& scenes) {
        CPageFrame& frame = m_Scene->GetFrame();
        m_Scene->GetConfirmationWindow()->Open(5);
        // Cell 0 is unlocked and would open the viewer, so only the question can be what holds the
        // clicks back, in its first updates as well as later.
        for (int n = 0; n < 3; ++n) {
            Frame(ClickOn(frame.GetCell(0)));
            Frame(ClickOn(frame.GetTab(1)));
        }
        EXPECT_EQ(frame.GetSlide(), CPageFrame::kNoSlide);
        EXPECT_FALSE(m_App->m_CgViewRequest);
        // Closing starts a fade, and input stays withheld until that is over, not just until the
        // answer.
        m_Scene->GetConfirmationWindow()->Close();
        Frame(ClickOn(frame.GetCell(0))); // still fading out
        EXPECT_FALSE(m_App->m_CgViewRequest);
        // Takes away what has been posted so far, so that the jump below is the only thing
        // waiting.
        Drop(scenes);

        m_App->JumpScene(20, 1, 30);
        Frame(ClickOn(frame.GetTab(1)));
        EXPECT_EQ(frame.GetSlide(), CPageFrame::kNoSlide);
    });
}

TEST_F(CgViewSceneTest, CancelReturnsAndConvertsTheTitleMarker) {
    // Each pair is the value of entry 40 before and after cancelling: 1 becomes 3 and 2 becomes 4,
    // while 0 and 3 stay as they are.
    for (const auto& [marker, converted] : std::vector<std::pair<int, int>>{{0, 0}, {1, 3}, {2, 4}, {3, 3}}) {
        WithScene({}, [&](CSceneTaskControl& scenes) {
            m_App->GetConfigData().SetConfigData(40, marker);
            MenuBarInput cancel;
            cancel.no = true;
            Frame(cancel);
            // The return has to be posted ahead of its transition, here of kind 1 with 30.
            EXPECT_EQ(Drop(scenes), (std::vector<Posted>{{kSceneReturn, 0, 0}, {kSceneTransition, 1, 30}}));
            EXPECT_EQ(m_App->GetConfigData().GetConfigData(40), converted) << marker;
            EXPECT_TRUE(Played(1));
        });
    }
}

TEST_F(CgViewSceneTest, ACellClickHandsOverAndTheReturnedCellIsReleased) {
    WithScene({"cg\\c1.bmp"}, [&](CSceneTaskControl& scenes) {
        CPageFrame& frame = m_Scene->GetFrame();
        Frame(ClickOn(frame.GetCell(1)));
        EXPECT_TRUE(m_App->m_CgViewRequest);
        EXPECT_EQ(m_App->m_CgViewRequestPage, 0);
        EXPECT_EQ(m_App->m_CgViewRequestIndex, 1);
        // The entry holds 100 plus the cell, so 101 for cell 1. While it is 100 or more the viewer
        // is taken to be open and the cell stays pushed.
        EXPECT_EQ(m_App->GetConfigData().GetConfigData(CCgViewScene::kOpenCellEntry), 101);
        const std::vector<Posted> posted = Drop(scenes);
        ASSERT_FALSE(posted.empty());
        EXPECT_EQ(std::get<1>(posted.front()), CCgViewScene::kViewerScene);
        EXPECT_TRUE(frame.GetCell(1).IsPush());

        // The viewer took 100 off as it closed.
        m_App->GetConfigData().SetConfigData(CCgViewScene::kOpenCellEntry, 1);
        // A value below 100 tells the scene that the viewer has closed. This update releases the
        // cell it names and writes -1, so that it happens once.
        Frame();
        EXPECT_FALSE(frame.GetCell(1).IsPush());
        EXPECT_EQ(m_App->GetConfigData().GetConfigData(CCgViewScene::kOpenCellEntry), -1);
    });
}

TEST_F(CgViewSceneTest, TheReturnOntoAnotherEntryShowsItsCategoryAndPageAtOnce) {
    WithScene({"cg\\d0.bmp", "cg\\c8.bmp"}, [&](CSceneTaskControl& scenes) {
        CPageFrame& frame = m_Scene->GetFrame();
        // The click comes from category 1, so the category, the page and the panel's picture all
        // have to change on the return.
        frame.SelectTab(1);
        Frame(ClickOn(frame.GetCell(0)));
        ASSERT_TRUE(m_App->m_CgViewRequest);
        Drop(scenes);
        // The viewer walked on to the ninth entry of category 0.
        m_App->m_CgViewRequestPage = 0;
        // The request names a category and an entry within it, not a cell. With eight cells a
        // page, entry 8 is page 1, cell 0.
        m_App->m_CgViewRequestIndex = 8;
        Frame();
        // The return jumps straight to the new place: neither the cells slide nor the panel fades,
        // and the request is cleared so that later updates do not jump again.
        EXPECT_EQ(frame.GetSlide(), CPageFrame::kNoSlide);
        EXPECT_EQ(frame.GetCategory(), 0);
        EXPECT_EQ(frame.GetPage(), 1);
        EXPECT_TRUE(m_Scene->IsUnlocked(0));
        EXPECT_FALSE(m_App->m_CgViewRequest);
        EXPECT_EQ(m_Scene->GetPanel().GetPictureIndex(), 0);
        EXPECT_TRUE(m_Scene->GetPanel().IsVisible());
        EXPECT_FALSE(m_Scene->GetPanel().IsChanging());
    });
}

} // namespace
} // namespace CorvelTest

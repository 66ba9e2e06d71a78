// The picture viewer under the application: its walk over tables of seen flags, its buttons, the click area,
// the wheel, the automatic advance, the panel's states, the 4:3 layout, panning and the hand-over back.
#include "game/menus/InnerCgViewScene.h"

#include "tests/game/app/MenuBarFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace CorvelTest {
namespace {

using QuonGameSDK4th::GameBase::CButton;
using QuonGameSDK4th::GameBase::kSceneReturn;
using QuonGameSDK4th::GameBase::kSceneTransition;

constexpr int kWidth = 1280;

// Category 0: entry 0 of four pictures, entry 1 of one; category 1 without entries; category 2: one entry of
// two pictures.
constexpr const char* kGallery =
    "#p 0 obj\\t.bmp\nx y cg\\a0.bmp\nx y cg\\a1.bmp\nx y cg\\a2.bmp\nx y cg\\a3.bmp\n##\n"
    "#p 0 obj\\t.bmp\nx y cg\\b0.bmp\n##\n"
    "#p 2 obj\\t.bmp\nx y cg\\c0.bmp\nx y cg\\c1.bmp\n##\n";

// Where the walk stands: category, entry, picture.
struct Place {
    int category;
    int entry;
    int index;
    bool operator==(const Place&) const = default;
};

// gtest finds this operator by argument lookup when a comparison of places fails, so it has to
// stay in the namespace of Place; without it the failure message shows raw bytes.
std::ostream& operator<<(std::ostream& out, const Place& p) {
    return out << "(" << p.category << ", " << p.entry << ", " << p.index << ")";
}

class InnerCgViewSceneTest : public MenuBarTestBase {
protected:
    // The table goes to disk before the base SetUp runs, so an application set up there can
    // already find it.
    void SetUp() override {
        m_Folder.Write("cfg/cg_view.ini", kGallery);
        MenuBarTestBase::SetUp();
        WriteButtons("obj/f002_003", 2);
        WriteButtons("obj/f002_004", 3);
        WriteButtons("obj/i000_001", 3);
        // A viewer opened on entry (0, 0) starts on a1, because a0 is not marked seen. The width
        // gives the panning test 1600 - 1280 = 320 pixels to move over, and the flat colour shows
        // the drawing test that this picture reached the target.
        WriteGamePicture(m_Folder, "cg/a1", 1600, 16, 0xFF00C000u);
    }
    // The viewer opened on (category, entry) inside one frame, with the pictures seen first and the cell of
    // the gallery marked open.
    void WithViewer(int category, int entry, bool fourThree,
                    const std::function<void(CSceneTaskControl&)>& body) {
        InLoop(kWidth, 1, [&](CSceneTaskControl& scenes) {
            // Leaves a0, a2 and c1 unseen, so the walk can stop at (0, 0, 1), (0, 0, 3), (0, 1, 0)
            // and (2, 0, 0).
            for (const char* name : {"cg\\a1.bmp", "cg\\a3.bmp", "cg\\b0.bmp", "cg\\c0.bmp"}) {
                m_App->GetConfigData().SetCgViewed(name);
            }
            m_App->GetConfigData().SetConfigData(52, fourThree ? 1 : 0);
            // 100 on top of the cell's number 3 marks that cell as open; the tests that return
            // expect the 100 to be taken off again.
            m_App->GetConfigData().SetConfigData(41, 103);
            // These fields work both ways: set before Init they choose the opening place, and the
            // viewer moves them along as it walks, which is why Where() reads the category and
            // entry from the application.
            m_App->m_CgViewRequest = true;
            m_App->m_CgViewRequestPage = category;
            m_App->m_CgViewRequestIndex = entry;
            m_Viewer = std::make_unique<CInnerCgViewScene>();
            m_Viewer->SetOwner(m_App.get());
            m_Viewer->Init();
            body(scenes);
            // The viewer goes while the application is still inside its frame. If the body has
            // already reset it, this does nothing.
            m_Viewer.reset();
        });
    }
    Place Where() { return {m_App->m_CgViewRequestPage, m_App->m_CgViewRequestIndex, m_Viewer->GetIndex()}; }
    void Frame(const MenuBarInput& input = {}, int wheel = 0) { m_Viewer->UpdateWith(input, wheel); }
    // A click on the button, then the frames until it has come up again.
    void Click(int i) {
        CButton& button = m_Viewer->GetButton(i);
        int x = 0, y = 0;
        button.GetPos(&x, &y);
        Frame({true, false, x + 4, y + 4});
        // These frames pass with the pointer off the window. They count for the automatic advance
        // too, once its button has switched it on.
        for (int n = 0; n < 8; ++n) {
            Frame({false, false, -1, -1});
        }
    }
    static MenuBarInput At(int x, int y) { return {true, false, x, y}; }

    std::unique_ptr<CInnerCgViewScene> m_Viewer;
};

TEST_F(InnerCgViewSceneTest, WalksWithinTheEntryWrappingBothWays) {
    WithViewer(0, 0, false, [&](CSceneTaskControl&) {
        EXPECT_EQ(Where(), (Place{0, 0, 1})); // picture 0 not seen
        // The walk passes the unseen 2 and lands on 3. The next click wraps over the end, passes
        // the unseen 0 and lands on 1; button 0 makes that last step in reverse.
        Click(1);
        EXPECT_EQ(Where(), (Place{0, 0, 3}));
        Click(1);
        EXPECT_EQ(Where(), (Place{0, 0, 1}));
        Click(0);
        EXPECT_EQ(Where(), (Place{0, 0, 3}));
    });
}

TEST_F(InnerCgViewSceneTest, WalksAcrossEntriesAndCategoriesSkippingEmptyOnesBothWays) {
    WithViewer(0, 0, false, [&](CSceneTaskControl&) {
        // The wheel leaves an entry when it holds no further seen picture. After (0, 1, 0) it
        // skips the empty category 1, and after c0 it passes the unseen c1 and wraps to the first
        // category.
        const std::vector<Place> forward = {{0, 0, 3}, {0, 1, 0}, {2, 0, 0}, {0, 0, 1}};
        for (const Place& p : forward) {
            Frame({}, 1);
            EXPECT_EQ(Where(), p);
        }
        // Going backward, an entry is entered at its last seen picture: category 2 at 0, since c1
        // is unseen, and entry (0, 0) at 3 rather than 1.
        const std::vector<Place> backward = {{2, 0, 0}, {0, 1, 0}, {0, 0, 3}, {0, 0, 1}};
        for (const Place& p : backward) {
            Frame({}, -1);
            EXPECT_EQ(Where(), p);
        }
    });
}

TEST_F(InnerCgViewSceneTest, NextEntryOnTheLastEntryMovesToTheNextCategoryWithEntries) {
    WithViewer(0, 1, false, [&](CSceneTaskControl&) {
        Click(3);
        EXPECT_EQ(Where(), (Place{2, 0, 0}));
    });
}

TEST_F(InnerCgViewSceneTest, TheClickAreaIsAboveThePanelUntilItIsHidden) {
    WithViewer(0, 0, false, [&](CSceneTaskControl& scenes) {
        Frame(At(100, 600));
        EXPECT_EQ(Where(), (Place{0, 0, 3}));
        Frame(At(100, 700)); // beside the panel's buttons
        EXPECT_EQ(Where(), (Place{0, 0, 3}));

        // Hiding takes longer than the nine frames of Click, so the state in between can still be
        // observed; the 30 further frames see it through.
        Click(5);
        EXPECT_EQ(m_Viewer->GetPanelState(), CInnerCgViewScene::kHiding);
        for (int n = 0; n < 30; ++n) {
            Frame({false, false, -1, -1});
        }
        EXPECT_EQ(m_Viewer->GetPanelState(), CInnerCgViewScene::kHidden);
        // The same point that did nothing beside the panel now advances, and it leaves the entry
        // after its last seen picture as the wheel does.
        Frame(At(100, 700));
        EXPECT_EQ(Where(), (Place{0, 1, 0}));

        // The first cancel brings the panel back, the second returns.
        MenuBarInput cancel;
        cancel.no = true;
        // Keeps the pointer off the window, so that the cancel is not also taken as pointing at
        // something.
        cancel.x = -1;
        Frame(cancel);
        EXPECT_EQ(m_Viewer->GetPanelState(), CInnerCgViewScene::kShown);
        EXPECT_TRUE(Drop(scenes).empty());
        Frame(cancel);
        EXPECT_EQ(Drop(scenes), (std::vector<Posted>{{kSceneReturn, 0, 0}, {kSceneTransition, 1, 30}}));
        EXPECT_EQ(m_App->GetConfigData().GetConfigData(41), 3);
    });
}

TEST_F(InnerCgViewSceneTest, TheAutomaticAdvanceChangesEvery300FramesAndRestartsOnAnyChange) {
    WithViewer(0, 0, false, [&](CSceneTaskControl&) {
        Click(2);
        ASSERT_TRUE(m_Viewer->IsAuto());
        // The frames inside Click have already been counted, so the loop starts from the viewer's
        // own count and stops at 299, one frame short of the change.
        const int counted = m_Viewer->GetAutoCount();
        for (int n = counted; n < 299; ++n) {
            Frame();
        }
        EXPECT_EQ(Where(), (Place{0, 0, 1}));
        Frame();
        EXPECT_EQ(Where(), (Place{0, 0, 3}));
        for (int n = 0; n < 100; ++n) {
            Frame();
        }
        // The wheel's change restarts the count within its frame.
        Frame({}, 1);
        const Place wheeled = Where();
        // The wheel's frame counts as 1 after the restart, and 298 more make 299. Without the
        // restart the earlier 100 frames would bring the change well inside this loop.
        for (int n = 0; n < 298; ++n) {
            Frame();
        }
        EXPECT_EQ(Where(), wheeled);
        Frame();
        EXPECT_NE(Where(), wheeled);
        // A second click releases it.
        Click(2);
        EXPECT_FALSE(m_Viewer->IsAuto());
    });
}

TEST_F(InnerCgViewSceneTest, AWidePicturePansWithThePointer) {
    WithViewer(0, 0, false, [&](CSceneTaskControl&) {
        // The pointer at the right edge shows the right end of the picture, so its left side lies
        // at 1280 - 1600 = -320.
        Frame({false, false, 1280, 10});
        EXPECT_FLOAT_EQ(m_Viewer->GetPictureX(), -320.0f);
        Frame({false, false, 0, 10});
        EXPECT_FLOAT_EQ(m_Viewer->GetPictureX(), 0.0f);
        // The pointer is in the middle of the window here, so a picture that still followed it
        // would have left 0.
        Frame({false, false, 640, 900}); // below the picture: the last place stays
        EXPECT_FLOAT_EQ(m_Viewer->GetPictureX(), 0.0f);
    });
}

TEST_F(InnerCgViewSceneTest, InA43WindowThePanelLiesLowerAndCannotBeHidden) {
    WithViewer(0, 0, true, [&](CSceneTaskControl& scenes) {
        int x = 0, y = 0;
        m_Viewer->GetButton(4).GetPos(&x, &y);
        EXPECT_EQ(y, 648 + 240);
        EXPECT_TRUE(m_Viewer->GetButton(5).IsDisable());
        Frame(At(100, 700)); // the whole picture area
        EXPECT_EQ(Where(), (Place{0, 0, 3}));
        // Button 4 returns with a single click, since no hidden panel has to be brought back
        // first.
        Click(4);
        EXPECT_EQ(Drop(scenes), (std::vector<Posted>{{kSceneReturn, 0, 0}, {kSceneTransition, 1, 30}}));
        EXPECT_EQ(m_App->GetConfigData().GetConfigData(41), 3);
    });
}

TEST_F(InnerCgViewSceneTest, ClosingTellsTheGalleryAndThePictureIsDrawn) {
    WithViewer(0, 0, false, [&](CSceneTaskControl&) {
        auto* device = m_App->GetDrawFrame().GetDevice();
        EXPECT_TRUE(device->BeginScene());
        // Black underneath means that the green read back below can come from the picture alone.
        device->ClearTarget(0xFF000000u);
        m_Viewer->Draw();
        device->EndScene();
        EXPECT_TRUE(NearColour(TargetPixelOfApp(5, 5), 0xFF00C000u));
        // The request flag is cleared by the viewer's destruction, so it has to be destroyed here,
        // before the check.
        m_Viewer.reset();
        EXPECT_FALSE(m_App->m_CgViewRequest);
    });
}

} // namespace
} // namespace CorvelTest

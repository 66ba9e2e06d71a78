// Help areas with recording pictures: shown while the pointer is inside (the right and bottom edges outside),
// several at once, moved on with the hint setting off, and drawn only with it on.
#include "game/app/TutorialManager.h"

#include "tests/game/app/AppFixture.h"
#include "tests/game/app/FakeButtons.h"

#include <gtest/gtest.h>

#include <string>

namespace CorvelTest {
namespace {

// Drives CTutorialManager with pictures that write each call into a shared log, so both the calls
// and their order can be compared. Areas are added with a picture and its left, top, right and
// bottom; each pointer update then sets what is visible and moves the pictures on. The second test
// adds an application, whose setting 10 decides about drawing alone.
TEST(TutorialManagerTest, APictureShowsWhileThePointerIsInsideItsAreaAndEveryPictureMovesOn) {
    std::string log;
    FakeHint left("l", &log);
    FakeHint wide("w", &log);
    CTutorialManager manager;
    manager.AddArea(&left, 10, 20, 50, 60);
    manager.AddArea(&wide, 0, 0, 200, 100);
    // An area without a picture is accepted and skipped by updates and refreshes.
    manager.AddArea(nullptr, 0, 0, 200, 100);

    manager.UpdateInput(10, 20);
    // The top left corner counts as inside. Areas are handled in the order they were added, each
    // shown before it is updated.
    EXPECT_EQ(log, "l.show l.update w.show w.update ");
    const struct {
        int x, y;
        bool left, wide;
    } cases[] = {{49, 59, true, true},    {50, 30, false, true}, {30, 60, false, true},
                 {200, 30, false, false}, {9, 30, false, true},  {30, 19, false, true}};
    // The area from 10 to 50 holds 49 but not 50 or 9. Visibility follows each new position, so
    // the order of the cases does not matter.
    for (const auto& c : cases) {
        manager.UpdateInput(c.x, c.y);
        EXPECT_EQ(left.IsVisible(), c.left) << c.x << "," << c.y;
        EXPECT_EQ(wide.IsVisible(), c.wide) << c.x << "," << c.y;
    }
    log.clear();
    manager.Refresh();
    EXPECT_EQ(log, "l.refresh w.refresh ");
}

using TutorialManagerDrawTest = AppTest;

TEST_F(TutorialManagerDrawTest, PicturesMoveWithTheHintSettingOffButAreDrawnOnlyWithItOn) {
    CApp& app = MakeApp();
    std::string log;
    FakeHint help("h", &log);
    CTutorialManager manager;
    manager.SetOwner(&app);
    manager.AddArea(&help, 0, 0, 100, 100);
    app.GetConfigData().SetConfigData(10, 0);
    manager.UpdateInput(5, 5);
    const Matrix m = Translation(3.0f, 4.0f);
    manager.DrawWithMatrix(m);
    manager.Draw();
    // Neither draw call left an entry, though the picture was shown and updated.
    EXPECT_EQ(log, "h.show h.update ");

    app.GetConfigData().SetConfigData(10, 1);
    log.clear();
    manager.DrawWithMatrix(m);
    EXPECT_EQ(log, "h.draw ");
    ExpectMatrix(help.m_Last, m);
    manager.Draw();
    // Draw is the same as drawing with the identity matrix.
    ExpectMatrix(help.m_Last, Identity());
}

} // namespace
} // namespace CorvelTest

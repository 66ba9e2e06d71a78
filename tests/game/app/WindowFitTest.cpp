// The window's fit to its type once per configuration, the move of old picture flags, and which types fit
// the desktop.
#include "tests/game/app/AppFixture.h"

#include <gtest/gtest.h>

namespace CorvelTest {
namespace {

// Type 11 stands for a 1024 x 768 window. The fit places the window at (0, 0), resizes it, moves
// the flags and leaves 1 in global entry 45. With that entry set, the second call further down
// changes nothing.
TEST_F(AppTest, TheFirstFitSizesTheWindowToItsTypeAndMovesOldPictureFlagsOnce) {
    CApp& app = MakeApp();
    QuonGameSDK4th::GameLibrary::CConfigData& config = app.GetConfigData();
    config.SetConfigData(50, 11);
    // Each flag holds its own number, so every move shows where its value came from.
    for (int flag = 1000; flag < 1110; ++flag) {
        config.SetCgFlag(flag, flag);
    }
    m_Window.Reset();

    app.FitWindowToType();
    EXPECT_EQ(m_Window.m_Moves, (std::vector<std::pair<int, int>>{{0, 0}}));
    EXPECT_EQ(m_Window.m_Resizes, (std::vector<std::pair<int, int>>{{1024, 768}}));
    std::vector<int32_t> moved;
    for (int flag = 1010; flag <= 1026; ++flag) {
        moved.push_back(config.GetCgFlag(flag));
    }
    // Read by place from 1010: 1011 to 1017 now hold what 1016 to 1022 held, 1018 to 1022 hold
    // what 1011 to 1015 held, and 1023 to 1025 hold 1106 to 1108. 1010 and 1026 keep their own.
    // Sources and targets overlap, so a move in place must not overwrite a value it still has to
    // read.
    EXPECT_EQ(moved, (std::vector<int32_t>{1010, 1016, 1017, 1018, 1019, 1020, 1021, 1022, 1011, 1012, 1013,
                                           1014, 1015, 1106, 1107, 1108, 1026}));
    // The three sources are zeroed once moved; 1105 and 1109 keep their values, which pins both
    // ends of the cleared range.
    for (int flag : {1105, 1106, 1107, 1108, 1109}) {
        EXPECT_EQ(config.GetCgFlag(flag), flag == 1105 || flag == 1109 ? flag : 0) << flag;
    }
    EXPECT_EQ(config.GetGlobalData(45), 1);

    // Already fixed up: neither the window nor the flags change again.
    const std::vector<int32_t> before = [&] {
        std::vector<int32_t> flags;
        for (int flag = 1000; flag < 1110; ++flag) {
            flags.push_back(config.GetCgFlag(flag));
        }
        return flags;
    }();
    m_Window.Reset();
    app.FitWindowToType();
    EXPECT_TRUE(m_Window.m_Moves.empty());
    EXPECT_TRUE(m_Window.m_Resizes.empty());
    for (int flag = 1000; flag < 1110; ++flag) {
        EXPECT_EQ(config.GetCgFlag(flag), before[flag - 1000]) << flag;
    }
}

TEST_F(AppTest, TheFirstFitLeavesAWindowOfTheRightSizeAndTakesType0As1280x720AndUnknownTypesAsNoSize) {
    CApp& app = MakeApp();
    struct Case {
        int32_t type;
        int width;
        int height;
        bool resized;
    };
    for (const Case& c : {Case{12, 800, 600, false}, Case{0, 800, 600, true}, Case{7, 800, 600, false}}) {
        // Clearing entry 45 arms the fit again, so one application serves all three cases.
        app.GetConfigData().SetGlobalData(45, 0);
        app.GetConfigData().SetConfigData(50, c.type);
        m_Window.Reset();
        m_Window.m_Width = c.width;
        m_Window.m_Height = c.height;
        app.FitWindowToType();
        EXPECT_EQ(m_Window.m_Resizes.size(), c.resized ? 1u : 0u) << c.type;
        EXPECT_EQ(m_Window.m_Width, c.resized ? 1280 : c.width) << c.type;
        EXPECT_EQ(m_Window.m_Height, c.resized ? 720 : c.height) << c.type;
    }
}

TEST(WindowTypeFit, ADesktopFitsATypeFromItsSizeUpAndOtherIndicesTakeIndex0) {
    struct Case {
        int index;
        int width;
        int height;
    };
    for (const Case& c : {Case{0, 1280, 720}, Case{1, 1024, 576}, Case{2, 800, 450}, Case{3, 1280, 960},
                          Case{4, 1024, 768}, Case{5, 800, 600}, Case{-1, 1280, 720}, Case{6, 1280, 720}}) {
        // The index goes between width and height in the call. A desktop of exactly the type's
        // size fits, and one pixel less on either side does not. Indices -1 and 6 are held to the
        // 1280 x 720 of index 0.
        EXPECT_TRUE(CApp::GetFittingWindowTypes(c.width, c.index, c.height)) << c.index;
        EXPECT_FALSE(CApp::GetFittingWindowTypes(c.width - 1, c.index, c.height)) << c.index;
        EXPECT_FALSE(CApp::GetFittingWindowTypes(c.width, c.index, c.height - 1)) << c.index;
    }
}

} // namespace
} // namespace CorvelTest

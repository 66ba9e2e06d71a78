// The scene-kind and transition name tables: exact names only.
#include "engine/gameframe/GameFrameNames.h"

#include <gtest/gtest.h>

namespace QuonGameSDK4th::GameFrameWithScript {
namespace {

// The comparison is exact: another case, a trailing space or an empty name gives -1, the same
// answer as for a script path.
TEST(GameFrameNamesTest, SceneNamesGiveTheirKindsAndAnyOtherTextIsAScriptFile) {
    const std::pair<const char*, int32_t> cases[] = {
        {"Normal", 0},
        {"Talk", 1},
        {"Talk_PlayView", 2},
        {"Config", 3},
        {"CgView", 4},
        {"PlayView", 5},
        {"SoundView", 6},
        {"Save", 7},
        {"Load", 8},
        {"CgView_Inner", 9},
        {"ScriptTool", 10},
        {"Clear_JumpInitScene", 11},
        {"Clear_JumpTitleScene", 12},
        {"normal", -1},
        {"Normal ", -1},
        {"", -1},
        {"scene\\main.txt", -1},
    };
    for (const auto& [name, kind] : cases) {
        EXPECT_EQ(FindSceneKind(name), kind) << name;
    }
}

// An unknown name gives 0, the number of "Trans_None", so it cannot be told from it. The -1
// belongs to "Trans_Flush" alone and is no sign of failure here.
TEST(GameFrameNamesTest, TransitionNamesGiveTheFactorysNumbersAndAnyOtherNameNone) {
    // Several rows pin the ends of a numbered family: "Trans_Wave1" is 12 and "Trans_Wave6" is 17,
    // so "Trans_Wave7" has to be 0 and not 18.
    const std::pair<const char*, int32_t> cases[] = {
        {"Trans_None", 0},
        {"Trans_Fade", 1},
        {"Trans_BitmapFade", 2},
        {"Trans_MosaicFade3", 11},
        {"Trans_Wave1", 12},
        {"Trans_Wave6", 17},
        {"Trans_RotateZoomFade4", 29},
        {"Trans_TriangleBreakFade4", 37},
        {"Trans_Blur3", 40},
        {"Trans_BlindFade6", 52},
        {"Trans_Zoom3", 53},
        {"Trans_ZyamiZyami2", 55},
        {"Trans_Flush", -1},
        {"trans_fade", 0},
        {"Trans_Wave7", 0},
        {"", 0},
    };
    for (const auto& [name, type] : cases) {
        EXPECT_EQ(FindTransitionType(name), type) << name;
    }
}

} // namespace
} // namespace QuonGameSDK4th::GameFrameWithScript

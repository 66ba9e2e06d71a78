// The scene-kind and transition name tables.
#include "engine/gameframe/GameFrameNames.h"

namespace QuonGameSDK4th::GameFrameWithScript {

namespace {

// A name's index is its SceneKind value, so the order has to follow the enum: "Save" sits at index
// 7, which is kSceneSave. The array bound rejects a name too many but not one too few; a missing
// entry would be a null pointer, which FindSceneKind must not compare with.
constexpr const char* kSceneNames[kSceneKindCount] = {
    "Normal",
    "Talk",
    "Talk_PlayView",
    "Config",
    "CgView",
    "PlayView",
    "SoundView",
    "Save",
    "Load",
    "CgView_Inner",
    "ScriptTool",
    "Clear_JumpInitScene",
    "Clear_JumpTitleScene",
};

// Unlike the scene names, each row carries its own number, so moving a row changes no result. That
// also gives "Trans_Flush" its -1, which no index could express.
constexpr struct {
    const char* name;
    int32_t type;
} kTransitions[] = {
    {"Trans_None", 0},
    {"Trans_Fade", 1},
    {"Trans_BitmapFade", 2},
    {"Trans_Bit1", 3},
    {"Trans_Bit2", 4},
    {"Trans_Bit3", 5},
    {"Trans_Mosaic1", 6},
    {"Trans_MosaicFade1", 7},
    {"Trans_Mosaic2", 8},
    {"Trans_MosaicFade2", 9},
    {"Trans_Mosaic3", 10},
    {"Trans_MosaicFade3", 11},
    {"Trans_Wave1", 12},
    {"Trans_Wave2", 13},
    {"Trans_Wave3", 14},
    {"Trans_Wave4", 15},
    {"Trans_Wave5", 16},
    {"Trans_Wave6", 17},
    {"Trans_Zoom1", 18},
    {"Trans_ZoomFade1", 19},
    {"Trans_Zoom2", 20},
    {"Trans_ZoomFade2", 21},
    {"Trans_RotateZoom1", 22},
    {"Trans_RotateZoomFade1", 23},
    {"Trans_RotateZoom2", 24},
    {"Trans_RotateZoomFade2", 25},
    {"Trans_RotateZoom3", 26},
    {"Trans_RotateZoomFade3", 27},
    {"Trans_RotateZoom4", 28},
    {"Trans_RotateZoomFade4", 29},
    {"Trans_TriangleBreak1", 30},
    {"Trans_TriangleBreakFade1", 31},
    {"Trans_TriangleBreak2", 32},
    {"Trans_TriangleBreakFade2", 33},
    {"Trans_TriangleBreak3", 34},
    {"Trans_TriangleBreakFade3", 35},
    {"Trans_TriangleBreak4", 36},
    {"Trans_TriangleBreakFade4", 37},
    {"Trans_Blur1", 38},
    {"Trans_Blur2", 39},
    {"Trans_Blur3", 40},
    {"Trans_Blind1", 41},
    {"Trans_BlindFade1", 42},
    {"Trans_Blind2", 43},
    {"Trans_BlindFade2", 44},
    {"Trans_Blind3", 45},
    {"Trans_BlindFade3", 46},
    {"Trans_Blind4", 47},
    {"Trans_BlindFade4", 48},
    {"Trans_Blind5", 49},
    {"Trans_BlindFade5", 50},
    {"Trans_Blind6", 51},
    {"Trans_BlindFade6", 52},
    {"Trans_Zoom3", 53},
    {"Trans_ZyamiZyami1", 54},
    {"Trans_ZyamiZyami2", 55},
    {"Trans_Flush", -1},
};

} // namespace

// The whole text has to match, case included: "Talk" gives 1 and "Talk_PlayView" gives 2, while
// "talk" matches no row.
int32_t FindSceneKind(const std::string& name) {
    for (int32_t kind = 0; kind < kSceneKindCount; ++kind) {
        if (name == kSceneNames[kind]) {
            return kind;
        }
    }
    // The scene factory would read -1 as user kind 1, so a caller has to test for it before
    // queueing the result as a kind.
    return -1;
}

// A negative result is not a failure here, since "Trans_Flush" itself is -1.
int32_t FindTransitionType(const std::string& name) {
    for (const auto& row : kTransitions) {
        if (name == row.name) {
            return row.type;
        }
    }
    // An unknown name thus ends up the same as "Trans_None", and the caller cannot tell the two
    // apart.
    return 0;
}

} // namespace QuonGameSDK4th::GameFrameWithScript

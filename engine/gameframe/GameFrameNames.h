// The two name tables of the script frame: scene kinds and screen transitions, as scripts name them.
#pragma once

#include <cstdint>
#include <string>

namespace QuonGameSDK4th::GameFrameWithScript {

enum SceneKind : int32_t {
    kSceneNormal = 0,
    kSceneTalk = 1,
    kSceneTalkPlayView = 2,
    kSceneConfig = 3,
    kSceneCgView = 4,
    kScenePlayView = 5,
    kSceneSoundView = 6,
    kSceneSave = 7,
    kSceneLoad = 8,
    kSceneCgViewInner = 9,
    kSceneScriptTool = 10,
    kSceneClearJumpInit = 11,
    kSceneClearJumpTitle = 12,
    kSceneKindCount = 13,
};

inline constexpr int32_t kTransitionFade = 1;

// The kind of an exact scene name; -1 for any other text, which scripts mean as a script file.
int32_t FindSceneKind(const std::string& name);
// The transition number of an exact name; 0 (none) for any other text.
int32_t FindTransitionType(const std::string& name);
// The menu screens ("Config" to "CgView_Inner"), which a save thumbnail is taken before.
inline bool IsMenuSceneKind(int32_t kind) {
    return kind >= kSceneConfig && kind <= kSceneCgViewInner;
}

} // namespace QuonGameSDK4th::GameFrameWithScript

// The scenes that clear the playthrough and start the entry-point or title script afresh.
#pragma once

#include "engine/gameframe/ExecuteScene.h"

#include <cstdint>

namespace QuonGameSDK4th::GameFrameWithScript {

// Black for 70 frames while every talk sound fades out; then both talk managers, the scene stack and the game
// data are cleared and the script is jumped to once. Game thread only.
class CExecuteClearAndJumpScene : public IExecuteScene {
public:
    static constexpr int32_t kWaitFrames = 70;

    // True: the title script; false: the entry-point script.
    explicit CExecuteClearAndJumpScene(bool title) : m_Title(title) {}

    void Init() override;
    void Update() override;
    void Draw() override;
    void Refresh() override {}
    void OnSuspend() override {}
    void OnResume() override {}
    void OnRemove() override {}

    bool IsTitle() const { return m_Title; }
    int32_t GetFrameCount() const { return m_FrameCount; }

private:
    bool m_Title;
    int32_t m_FrameCount = 0;
};

class CExecuteClearAndJumpInitScene : public CExecuteClearAndJumpScene {
public:
    CExecuteClearAndJumpInitScene() : CExecuteClearAndJumpScene(false) {}
};

class CExecuteClearAndJumpTitleScene : public CExecuteClearAndJumpScene {
public:
    CExecuteClearAndJumpTitleScene() : CExecuteClearAndJumpScene(true) {}
};

} // namespace QuonGameSDK4th::GameFrameWithScript

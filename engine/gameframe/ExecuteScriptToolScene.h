// The scene that plays talk scripts for the outside script tool and ends the program when they are done.
#pragma once

#include "engine/gameframe/ExecuteScene.h"

#include <cstdint>

namespace QuonGameSDK4th::GameFrameWithScript {

// Outside a tool run it stays idle. Each script plays in a talk scene called over this one; this scene's
// Update runs again only once that talk scene has returned. Game thread only.
class CExecuteScriptToolScene : public IExecuteScene {
public:
    // The scripts named on the command line, one after another, or else the one the tool's shared block
    // names.
    void Init() override;
    // Once the last script has ended, the program closes at once.
    void Update() override;
    void Draw() override;
    void Refresh() override {}
    void OnSuspend() override {}
    void OnResume() override {}
    void OnRemove() override {}

    bool IsActive() const { return m_Active; }
    bool IsListMode() const { return m_ListMode; }
    int32_t GetNextIndex() const { return m_NextIndex; }

private:
    void _Play(const std::string& name);

    bool m_Active = false;
    bool m_ListMode = false;
    int32_t m_NextIndex = 0;
};

} // namespace QuonGameSDK4th::GameFrameWithScript

// The script scene: one screen script run with the script function library and the frame's functions.
#pragma once

#include "engine/gameframe/ExecuteScene.h"
#include "engine/gameframe/GameScript.h"
#include "engine/gamelibrary/talk/ConfigData.h"

#include <string>

namespace QuonGameSDK4th::GameFrameWithScript {

// A missing script file or entry function leaves a black screen while the library runs on; a script that
// never suspends runs its entry function to the end inside Init. Game thread only.
class CExecuteScriptScene : public IExecuteScene, public GameLibrary::INotifyUpdateConfig {
public:
    CExecuteScriptScene() = default;
    CExecuteScriptScene(const CExecuteScriptScene&) = delete;
    CExecuteScriptScene& operator=(const CExecuteScriptScene&) = delete;
    ~CExecuteScriptScene() override;

    // The factory sets them before the scene is added.
    void SetScript(const std::string& file, const std::string& function) {
        m_File = file;
        m_Function = function;
    }
    const std::string& GetScriptFile() const { return m_File; }
    const std::string& GetScriptFunction() const { return m_Function; }
    CGameScript& GetGameScript() { return m_GameScript; }

    // Opens the machine, binds the library's and the frame's functions, runs the file's top level, then its
    // entry function until it ends or suspends; listens to the settings from then on.
    void Init() override;
    void Update() override { m_GameScript.Update(); }
    // On opaque black.
    void Draw() override;
    void Refresh() override { m_GameScript.Refresh(); }
    void OnSuspend() override { m_GameScript.OnSuspend(); }
    void OnResume() override { m_GameScript.OnResume(); }
    // The machine ends and every bound function object goes; the settings are no longer heard.
    void OnRemove() override;
    // Music, effect and voice volumes (settings 21, 22 and 24, 0 .. 100) to the library's sounds.
    void OnUpdateConfig(const GameLibrary::CConfigData& config) override;

private:
    void _CallEntry();

    CGameScript m_GameScript;
    std::string m_File;
    std::string m_Function;
    bool m_Listening = false;
};

} // namespace QuonGameSDK4th::GameFrameWithScript

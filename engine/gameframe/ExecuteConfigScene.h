// The settings screen of the script frame, laid out by "cfg\ConfigScene.ini": radio buttons, voice toggles
// and sliders that change the live settings at once, a copy to cancel to, help pictures for the controls,
// tabs to the other screens and a confirmed way to the title or out of the game.
#pragma once

#include "engine/base/math/Counter.h"
#include "engine/gameframe/ConfigMater.h"
#include "engine/gameframe/ConfigNumber.h"
#include "engine/gameframe/ConfigSceneLayout.h"
#include "engine/gameframe/ExecuteScene.h"
#include "engine/gameframe/GameScriptButtonSprite.h"
#include "engine/gameframe/GameScriptDivideSprite.h"
#include "engine/gameframe/GameScriptMessageBox.h"
#include "engine/gameframe/HelpPictureTable.h"
#include "engine/gamelibrary/talk/ConfigData.h"

#include <array>
#include <memory>
#include <vector>

namespace QuonGameSDK4th::GameFrameWithScript {

// Game thread only. Nothing is written to disk here: the frame saves the settings when it goes.
class CExecuteConfigScene : public IExecuteScene, public GameLibrary::INotifyUpdateConfig {
public:
    static constexpr const char* kLayoutFile = "cfg\\ConfigScene.ini";
    static constexpr int kButtonCount = ConfigSceneLayout::kButtonCount;
    static constexpr int kMaterSlots = 10;
    static constexpr int kMaterHelpFirst = 100;
    static constexpr int kExitSteps = 60;
    // The settings each slider and number stands for, by index; the wait runs to 200.
    static constexpr int kMaterConfig[ConfigSceneLayout::kMaterCount] = {6, 4, 5, 9, 21, 22, 24};
    static constexpr int kWaitMater = 3;

    CExecuteConfigScene() = default;
    CExecuteConfigScene(const CExecuteConfigScene&) = delete;
    CExecuteConfigScene& operator=(const CExecuteConfigScene&) = delete;
    ~CExecuteConfigScene() override;

    // Without the layout file the screen stays empty and only the cancel key leaves it.
    void Init() override;
    void Update() override;
    void Draw() override;
    void Refresh() override;
    void OnSuspend() override;
    void OnResume() override;
    void OnRemove() override;
    // Buttons and sliders follow the settings.
    void OnUpdateConfig(const GameLibrary::CConfigData& config) override;

    bool IsExiting() const { return m_Exiting; }
    // Null outside Init .. OnRemove, and for an index outside the table.
    CGameScript_ButtonSpriteTask* GetButton(int index);
    CConfigMater* GetMater(int index);
    CGameScript_MessageBoxTask* GetMessageBox() { return m_MessageBox.get(); }
    CHelpPictureTable* GetHelp() { return m_Help.get(); }
    int GetObjectCount() const { return static_cast<int>(m_Objects.size()); }
    // The glyph each place of a number shows now (-1 where none is drawn), places 0 to 3.
    std::array<int, ConfigSceneLayout::kNumberPosCount> GetNumberGlyphs(int index) const;

private:
    void _Build(const ConfigSceneLayout::Block& block);
    bool _InputOpen() const;
    void _Ask(int kind);
    void _StartExit();
    void _ReleaseTitleAndExit();
    void _MessageBoxButtons();
    void _ButtonActions();
    void _WriteSettings();
    int _Config(int index) const;

    bool m_Listening = false;
    std::unique_ptr<GameLibrary::CConfigData> m_Backup;
    std::vector<std::unique_ptr<CGameScript_DivideSpriteTask>> m_Objects;
    std::array<std::unique_ptr<CGameScript_ButtonSpriteTask>, kButtonCount> m_Buttons;
    std::array<std::unique_ptr<CConfigMater>, kMaterSlots> m_Maters;
    // The value each slider was last set to from the settings: only a slider moved since writes back, so a
    // maximum other than 100 cannot wear a setting down by rounding it every frame.
    std::array<int32_t, kMaterSlots> m_MaterSynced{};
    std::array<std::unique_ptr<CConfigNumber>, kMaterSlots> m_Numbers;
    std::array<std::array<ConfigSceneLayout::Point, ConfigSceneLayout::kNumberPosCount>, kMaterSlots>
        m_NumberPos{};
    std::unique_ptr<CHelpPictureTable> m_Help;
    std::unique_ptr<CGameScript_MessageBoxTask> m_MessageBox;
    int m_BoxKind = CGameScript_MessageBoxTask::kExit;
    bool m_Exiting = false;
    // The application is asked to close once.
    bool m_Closed = false;
    Base::Math::CLinearCounter m_ExitCounter;
};

} // namespace QuonGameSDK4th::GameFrameWithScript

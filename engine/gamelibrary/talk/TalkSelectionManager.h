// The choices over a talk scene: the dimmed screen, the choice plate and one button per choice, kept in a
// save record so that a save made while they are shown brings them back.
#pragma once

#include "engine/base/appframe/InitializerScript.h"
#include "engine/base/graphics3d/TextureMulti.h"
#include "engine/gamebase/Button.h"
#include "engine/gamebase/Task.h"
#include "engine/gamebase/TexturePool.h"
#include "engine/gamelibrary/talk/ConfigData.h"
#include "engine/gamelibrary/talk/TalkManagerData.h"

#include <cstdint>
#include <string>

namespace QuonGameSDK4th::GameLibrary {

// Positions and images are used unscaled. States: 0 hidden, 2 shown.
class CTalkSelectionManager : public GameBase::ITask {
public:
    static constexpr int kChoiceCount = TalkSelectionManagerData::kNameCount;
    static constexpr int kPositionCount = 9;

    // Reads the 21 choice keys from the settings given, or from the application's start-up settings when
    // none are given (none at all: every key reads 0 or empty).
    explicit CTalkSelectionManager(CConfigData& config,
                                   const Base::AppFrame::CInitializerScript* settings = nullptr);
    ~CTalkSelectionManager() override;
    CTalkSelectionManager(const CTalkSelectionManager&) = delete;
    CTalkSelectionManager& operator=(const CTalkSelectionManager&) = delete;

    void Init() override {}
    void Update() override;
    // Dim, plate and buttons; nothing while hidden.
    void Draw() override;
    void Refresh() override;
    void OnSuspend() override { m_TexturePool.ReleaseAllTexture(); }
    void OnResume() override { m_TexturePool.ReloadAllTexture(); }
    void OnRemove() override {}

    // The count is clamped into 0..20. Choices beyond the ninth are kept in the record but get no button,
    // since no position is configured for them.
    void SetChoices(int count, const std::string names[]);
    void Show();
    void Clear();
    // True on the first click taken (later buttons are not fed this frame), or while the pointer is on a
    // choice.
    bool UpdateInput(bool click, int x, int y);
    TalkSelectionManagerData CaptureData() const { return m_Data; }
    // Shows the record's choices when its shown flag is set; otherwise nothing changes.
    void RestoreData(const TalkSelectionManagerData& data);

    int GetState() const { return m_State; }
    int GetCount() const { return m_Count; }
    // Null outside 0..19.
    GameBase::CButton* GetButton(int i);

private:
    std::string _GetString(const std::string& key) const;
    int _GetInt(const std::string& key) const;
    void _CreateChoiceButtons();
    void _ReleaseChoiceImages();

    CConfigData* m_pConfig;
    const Base::AppFrame::CInitializerScript* m_pSettings;
    std::string m_PlateFileName;
    int32_t m_PlateX = 0, m_PlateY = 0;
    int32_t m_ChoiceX[kPositionCount] = {};
    int32_t m_ChoiceY[kPositionCount] = {};
    Base::Graphics::Graphics3D::CTextureMulti m_PlateImage;
    int32_t m_State = 0;
    int32_t m_Count = 0;
    std::string m_Names[kChoiceCount];
    GameBase::CButton m_Buttons[kChoiceCount];
    Base::Graphics::Graphics3D::CTextureMulti* m_pImages[kChoiceCount] = {};
    GameBase::CTexturePool m_TexturePool;
    TalkSelectionManagerData m_Data;
};

} // namespace QuonGameSDK4th::GameLibrary

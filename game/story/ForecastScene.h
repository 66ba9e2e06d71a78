// The story's forecast: three answers for the current day with the heroines' inner voices while one is
// pointed at, the relationship tree at the day's level, and the in-story menu bar. The answer goes into the
// running game and the story's step machine moves on. Survives a change of window type. Game thread only.
#pragma once

#include "engine/base/graphics3d/TextureMulti.h"
#include "engine/gamebase/Button.h"
#include "engine/gamebase/DivideTexture.h"
#include "engine/gamebase/FadeAnimeButton.h"
#include "game/app/ButtonManager.h"
#include "game/app/ChangeWindow.h"
#include "game/app/ConfirmationWindow.h"
#include "game/app/GameMainMenuBar.h"
#include "game/app/GameMainTask.h"
#include "game/story/MindVoice.h"
#include "game/story/TreeDiagram.h"

#include <array>
#include <cstdint>
#include <memory>

class CApp;

class CForecastScene : public IGameMainTask, public IChangeWindow {
public:
    static constexpr int kAnswerCount = 3;
    // Local scenario values of the running game.
    static constexpr int kAnswerValue = 2050;
    static constexpr int kStartedValue = 2060;

    CForecastScene() = default;
    CForecastScene(const CForecastScene&) = delete;
    CForecastScene& operator=(const CForecastScene&) = delete;
    ~CForecastScene() override;

    void Init() override;
    void Update() override;
    void Draw() override;
    void Refresh() override {}
    void OnSuspend() override {}
    void OnResume() override {}
    void OnRemove() override {}

    // The running game written to the snapshot, then the confirmation window gone for good.
    void OnBeforeChange() override;
    // The snapshot read back; the story builds the forecast again.
    void OnAfterChange() override;

    // State the tests read.
    int32_t GetDecision() const { return m_Decision; }
    int32_t GetPointed() const { return m_Pointed; }
    // The answer key and day last handed to the inner voices.
    int32_t GetVoiceKey() const { return m_VoiceKey; }
    int32_t GetDay() const { return m_Day; }
    bool IsAnyPointed() const { return m_AnyPointed; }
    QuonGameSDK4th::GameBase::CFadeAnimeButton& GetAnswerButton(int e) { return m_AnswerButtons[e]; }
    QuonGameSDK4th::GameBase::CButton& GetTreeButton() { return m_TreeButton; }
    CTreeDiagram& GetTree() { return m_Tree; }
    CMindVoice& GetMindVoice() { return m_MindVoice; }
    CGameMainMenuBar& GetMenuBar() { return m_MenuBar; }
    // Null from a window change's start until the scene is replaced.
    CConfirmationWindow* GetConfirmationWindow() { return m_Confirmation.get(); }

private:
    CApp& _App();
    float _Scale();
    void _Load();
    void _CreateButtons(float s);
    // True when an answer was picked this frame.
    bool _PointAndPick();
    void _HandOverKey();
    void _DrawDigits(const Platform::Gpu::Matrix& screen);

    std::unique_ptr<CConfirmationWindow> m_Confirmation;

    // Pictures.
    using CTextureMulti = QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti;
    using CDivideTexture = QuonGameSDK4th::GameBase::CDivideTexture;
    std::array<CTextureMulti, 3> m_Layers;
    std::array<CTextureMulti, 3> m_PointedLayers;
    CTextureMulti m_Band;
    CTextureMulti m_Frame;
    // "obj\o000_002.bmp", "obj\n002_000.bmp", "obj\o000_001.bmp".
    std::array<CTextureMulti, 3> m_Smalls;
    CTextureMulti m_Digits;
    CDivideTexture m_DigitGrid;
    CTextureMulti m_LowerArea;
    CTextureMulti m_LowerDay;
    CDivideTexture m_LowerDayGrid;
    CTextureMulti m_LowerDayCaption;
    CDivideTexture m_LowerDayCaptionGrid;

    // Answers.
    CButtonManager m_AnswerManager;
    std::array<CTextureMulti, kAnswerCount> m_AnswerImages;
    std::array<QuonGameSDK4th::GameBase::CFadeAnimeButton, kAnswerCount> m_AnswerButtons;
    CTextureMulti m_AnswerLabels;
    CDivideTexture m_AnswerLabelGrid;
    std::array<CTextureMulti, kAnswerCount> m_DayPictures;
    std::array<CDivideTexture, kAnswerCount> m_DayGrids;

    // The tree button and the lower frame.
    CButtonManager m_TreeManager;
    CTextureMulti m_TreeImage;
    QuonGameSDK4th::GameBase::CButton m_TreeButton;
    CTextureMulti m_LowerFrame;

    CGameMainMenuBar m_MenuBar;
    CTreeDiagram m_Tree;
    CMindVoice m_MindVoice;

    int32_t m_Day = 0;
    int32_t m_DayCounter = 0;
    int32_t m_Hour = 0;
    int32_t m_Pointed = 0;
    int32_t m_VoiceKey = 0;
    std::array<bool, kAnswerCount> m_PointedFlags{};
    bool m_AnyPointed = false;
    int32_t m_Decision = -1;
    bool m_Listening = false;
};

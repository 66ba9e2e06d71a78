// The story's choice screen: a caption plate, a caption that springs open and two to four buttons that flip
// in one after another over the talk pictures, with the in-story menu bar and its question usable
// throughout. The pick goes into the game data and the story's step machine moves on.
#pragma once

#include "engine/base/graphics3d/TextureMulti.h"
#include "engine/base/math/Counter.h"
#include "engine/gamebase/Button.h"
#include "engine/gamebase/DivideTexture.h"
#include "engine/gamelibrary/talk/GameData.h"
#include "game/app/ButtonManagerEx.h"
#include "game/app/ChangeWindow.h"
#include "game/app/ConfirmationWindow.h"
#include "game/app/GameMainMenuBar.h"
#include "game/app/GameMainTask.h"

#include <cstdint>
#include <memory>

class CApp;

// The story describes the choice in the first game data before it starts the scene: system strings 100 (the
// buttons' picture) and 101 (the caption's), system integers 130 (choices), 131 (the button picture's
// columns; the pick on the way out), 132 and 133 (the caption's columns and the one shown), 140 + i (choice
// i's column) and 150 (layout). Game thread only.
class CGameSelectScene : public IGameMainTask, public IChangeWindow {
public:
    static constexpr int kMaxButtons = 4;
    enum Step : int32_t { kFadeIn = 0, kFlipping = 1, kChoosing = 2, kChosen = 3, kLeaving = 4, kDone = 5 };
    enum Layout : int32_t { kSideBySide = 0, kList = 1 };
    // System integers and strings of the first game data.
    static constexpr int kButtonPicture = 100;
    static constexpr int kCaptionPicture = 101;
    static constexpr int kChoiceCount = 130;
    static constexpr int kPick = 131;
    static constexpr int kCaptionColumns = 132;
    static constexpr int kCaptionCell = 133;
    static constexpr int kChoiceColumn = 140;
    static constexpr int kLayout = 150;

    CGameSelectScene() = default;
    CGameSelectScene(const CGameSelectScene&) = delete;
    CGameSelectScene& operator=(const CGameSelectScene&) = delete;
    ~CGameSelectScene() override;

    void Init() override;
    void Update() override;
    void Draw() override;
    void Refresh() override;
    void OnSuspend() override;
    void OnResume() override;
    void OnRemove() override {}

    // Gives up every picture and writes the snapshot.
    void OnBeforeChange() override;
    // The story builds the choice again from the snapshot.
    void OnAfterChange() override;

    int32_t GetStep() const { return m_Step; }
    int GetButtonCount() const { return m_ButtonCount; }
    QuonGameSDK4th::GameBase::CButton& GetButton(int i) { return m_Buttons[i]; }
    CGameMainMenuBar& GetMenuBar() { return m_MenuBar; }
    // Null between a window change's start and its end.
    CConfirmationWindow* GetConfirmationWindow() { return m_Confirmation.get(); }
    QuonGameSDK4th::Base::Math::CLinearCounter& GetFadeIn() { return m_FadeIn; }
    QuonGameSDK4th::Base::Math::CLinearCounter& GetSpring() { return m_Spring; }

private:
    CApp& _App();
    float _Scale();
    void _Load();
    void _CreateButtons();
    void _PlaceButtons();
    void _StepMachine();
    void _Choose();
    void _DrawCaption(const Platform::Gpu::Matrix& screen, float y, uint32_t plateColor, float stretch);

    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_Band;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_Plate;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_Caption;
    QuonGameSDK4th::GameBase::CDivideTexture m_CaptionGrid;
    CButtonManagerEx m_Manager;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_ButtonPicture;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_ExtraPicture;
    QuonGameSDK4th::GameBase::CButton m_Buttons[kMaxButtons];
    CGameMainMenuBar m_MenuBar;
    QuonGameSDK4th::Base::Math::CLinearCounter m_FadeIn;
    QuonGameSDK4th::Base::Math::CLinearCounter m_Spring;
    QuonGameSDK4th::Base::Math::CLinearCounter m_ButtonTimer;
    std::unique_ptr<CConfirmationWindow> m_Confirmation;
    int m_NextButton = 0;
    int32_t m_Step = kFadeIn;
    int32_t m_Layout = kSideBySide;
    int m_ButtonCount = 0;
};

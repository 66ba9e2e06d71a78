// The in-story menu bar: hidden below the bottom edge, it rises while the pointer stays near the bottom and
// leads to the save, load and configuration screens, the title and the exit.
#pragma once

#include "engine/base/graphics3d/TextureMulti.h"
#include "engine/base/template/Mediator.h"
#include "engine/gamebase/Button.h"
#include "engine/gamebase/FadeMotionTexture.h"
#include "engine/gamebase/Task.h"
#include "game/app/ButtonManager.h"
#include "game/app/MenuBarParts.h"

#include <cstdint>

class CConfirmationWindow;

// The owning scene sets the owner, calls Init, then sets its confirmation window, and hands the window's
// answer to AnswerQuestion.
class CGameMainMenuBar : public QuonGameSDK4th::GameBase::ITask,
                         public QuonGameSDK4th::Base::Template::mediator<CApp> {
public:
    static constexpr int kButtonCount = 7;
    static constexpr int32_t kSlideSteps = 10;

    CGameMainMenuBar() = default;
    CGameMainMenuBar(const CGameMainMenuBar&) = delete;
    CGameMainMenuBar& operator=(const CGameMainMenuBar&) = delete;
    ~CGameMainMenuBar() override = default;

    void Init() override;
    // With the application's input.
    void Update() override;
    void Draw() override;
    void Refresh() override { m_Manager.Refresh(); }
    void OnSuspend() override { m_Manager.OnSuspend(); }
    void OnResume() override { m_Manager.OnResume(); }
    void OnRemove() override {}

    // One frame with the input given.
    void UpdateWith(const MenuBarInput& input);
    void DrawWithMatrix(const Platform::Gpu::Matrix& m);
    // The first button held pushed, or -1.
    int GetPushedIndex();
    void ReleasePushedButton();
    // The open question's answer: NO (the key) and No close it and release the button, true; Yes to the title
    // or exit button leaves the story. False while the question is not open or still waits.
    bool AnswerQuestion(CConfirmationWindow& question, bool no);

    void SetConfirmationWindow(CConfirmationWindow* window) { m_ConfirmationWindow = window; }
    // The pointer is over the raised bar: the owning scene keeps its own buttons from the click.
    bool IsPointerOverBar() const { return m_PointerOverBar; }
    int32_t GetBarTop() const { return m_BarTop; }
    int32_t GetSlideStep() const { return m_SlideStep; }
    // Rising or falling: neither hidden nor fully up.
    bool IsMoving() const { return m_SlideStep > 0 && m_SlideStep < kSlideSteps; }
    QuonGameSDK4th::GameBase::CButton& GetButton(int i) { return m_Buttons[i]; }

private:
    // 240 on the 4:3 screens, whose picture area is 960 high.
    int32_t _AspectOffset();
    // Each button at its place raised by the offset, with its rectangle at the screen scale.
    void _PlaceButtons(int32_t offset);
    void _Act(int i);

    CConfirmationWindow* m_ConfirmationWindow = nullptr;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_BarPicture;
    CButtonManager m_Manager;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_ButtonPicture;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_HintPicture;
    QuonGameSDK4th::GameBase::CButton m_Buttons[kButtonCount];
    QuonGameSDK4th::GameBase::CFadeMotionTexture m_Hints[kButtonCount];
    bool m_PointerOverBar = false;
    int32_t m_BarTop = 0;
    int32_t m_SlideStep = 0;
    int32_t m_SlideSteps = kSlideSteps;
};

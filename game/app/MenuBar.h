// The fixed bar along the bottom of the system screens: save, load, picture gallery, scene replay, music
// room, configuration, title, quit and back.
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

// The owning screen sets the owner, calls Init, then sets its confirmation window before the first Update;
// the bar asks its questions there and acts on the answers itself. Release before a window change.
class CMenuBar : public QuonGameSDK4th::GameBase::ITask,
                 public QuonGameSDK4th::Base::Template::mediator<CApp> {
public:
    static constexpr int kButtonCount = 9;

    CMenuBar() = default;
    CMenuBar(const CMenuBar&) = delete;
    CMenuBar& operator=(const CMenuBar&) = delete;
    ~CMenuBar() override = default;

    // Save is disabled without a story scene alive; save, the picture gallery, the replay list and the music
    // room are disabled while a replayed one is.
    void Init() override;
    // With the application's input; nothing while a scene transition runs or waits.
    void Update() override;
    void Draw() override { m_Manager.Draw(); }
    void Refresh() override { m_Manager.Refresh(); }
    void OnSuspend() override { m_Manager.OnSuspend(); }
    void OnResume() override { m_Manager.OnResume(); }
    void OnRemove() override {}

    // One frame with the input given.
    void UpdateWith(const MenuBarInput& input);
    // Clears the manager, then releases the buttons, the hints' pictures and both pictures.
    void Release();
    // Marks button i as the screen being opened: every other button up, save disabled again without a story
    // scene.
    void SelectButton(int i);

    void SetConfirmationWindow(CConfirmationWindow* window) { m_ConfirmationWindow = window; }
    // A button has started a scene change.
    bool IsLeaving() const { return m_Leaving; }
    QuonGameSDK4th::GameBase::CButton& GetButton(int i) { return m_Buttons[i]; }

private:
    void _Act(int i);
    void _Answer(const MenuBarInput& input);
    void _ReleaseQuestionButtons();

    CConfirmationWindow* m_ConfirmationWindow = nullptr;
    CButtonManager m_Manager;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_ButtonPicture;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_HintPicture;
    QuonGameSDK4th::GameBase::CButton m_Buttons[kButtonCount];
    QuonGameSDK4th::GameBase::CFadeMotionTexture m_Hints[kButtonCount];
    bool m_Leaving = false;
};

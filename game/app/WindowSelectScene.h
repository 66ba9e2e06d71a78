// The window-type selection: six window types as radio buttons with a preview of their size against the
// desktop, a decide button and a switch asking again at every start; deciding switches the window and asks
// for confirmation in it.
#pragma once

#include "engine/base/graphics3d/TextureMulti.h"
#include "engine/base/math/Counter.h"
#include "engine/gamebase/Button.h"
#include "game/app/ButtonManager.h"
#include "game/app/ChangeWindow.h"
#include "game/app/GameTask.h"
#include "game/app/MenuBarParts.h"
#include "game/app/WindowSizeSelector.h"

#include <cstdint>
#include <memory>

class CConfirmationWindow;

// Laid out in pixels of the 800 x 600 window it is always shown in.
class CWindowSelectScene : public IGameTask, public IChangeWindow {
public:
    static constexpr int kTypeCount = 6;
    enum Step : int32_t { kChoose = 0, kAsk = 1, kConfirmed = 2, kWait = 3, kFade = 4, kDone = 5 };

    CWindowSelectScene();
    CWindowSelectScene(const CWindowSelectScene&) = delete;
    CWindowSelectScene& operator=(const CWindowSelectScene&) = delete;
    ~CWindowSelectScene() override;

    void Init() override;
    void Update() override;
    // One frame with the input given.
    void UpdateWith(const MenuBarInput& input);
    void Draw() override;
    void Refresh() override;
    void OnSuspend() override;
    void OnResume() override;
    void OnRemove() override {}

    void OnBeforeChange() override;
    void OnAfterChange() override;

    int32_t GetStep() const { return m_Step; }
    int32_t GetSelected() const { return m_Selected; }
    bool IsPreviewVisible() const { return m_PreviewVisible; }
    CWindowSizeSelector& GetPreview() { return m_Preview; }
    QuonGameSDK4th::GameBase::CButton& GetTypeButton(int i) { return m_TypeButtons[i]; }
    QuonGameSDK4th::GameBase::CButton& GetDecideButton() { return m_DecideButton; }
    QuonGameSDK4th::GameBase::CButton& GetSwitchButton() { return m_SwitchButton; }
    CConfirmationWindow* GetConfirmationWindow() { return m_ConfirmationWindow.get(); }

private:
    void _Load();
    void _UpdateRadio();
    void _Choose();
    void _UpdatePreview(const MenuBarInput& input);

    std::unique_ptr<CConfirmationWindow> m_ConfirmationWindow;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_Screen;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_Behind;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_Band;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_TypeCells;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_DecideCells;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_SwitchCells;
    CButtonManager m_TypeManager;
    CButtonManager m_DecideManager;
    CButtonManager m_SwitchManager;
    QuonGameSDK4th::GameBase::CButton m_TypeButtons[kTypeCount];
    QuonGameSDK4th::GameBase::CButton m_DecideButton;
    QuonGameSDK4th::GameBase::CButton m_SwitchButton;
    CWindowSizeSelector m_Preview;
    bool m_PreviewVisible = false;
    QuonGameSDK4th::Base::Math::CLinearCounter m_Wait;
    QuonGameSDK4th::Base::Math::CLinearCounter m_Fade;
    int32_t m_Step = kChoose;
    int32_t m_Selected = -1;
};

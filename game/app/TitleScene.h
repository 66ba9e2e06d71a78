// The title: the animated room, the main menu with its start and gallery sub-menus sliding out of their
// buttons, the download button, the extra button of the second pack and the exit question.
#pragma once

#include "engine/base/graphics3d/TextureMulti.h"
#include "engine/base/math/Counter.h"
#include "engine/gamebase/Button.h"
#include "engine/gamebase/FadeMotionTexture.h"
#include "game/app/BGTask.h"
#include "game/app/ButtonManager.h"
#include "game/app/ChangeWindow.h"
#include "game/app/GameTask.h"
#include "game/app/MenuBarParts.h"

#include <cstdint>
#include <memory>

// A forward declaration is enough because the scene holds only a unique_ptr to it; code that
// destroys or uses the window needs the full type.
class CConfirmationWindow;

// Authored for a 1280-wide window and scaled by its width; reloaded for a new window type at the same step.
class CTitleScene : public IGameTask, public IChangeWindow {
public:
    // The extra button is not part of this count or of the arrays sized by it; it takes index 6
    // through the accessors.
    static constexpr int kMainCount = 6;
    // Both sub-menus draw their buttons from one array of this size, so an index counts across the
    // two.
    static constexpr int kSubCount = 5;
    enum Step : int32_t {
        kWaitBackground = 0,
        kPause = 1,
        kFadeIn = 4,
        kMainMenu = 5,
        kStartMenu = 10,
        kGalleryMenu = 15,
        kChangingMenu = 999
    };
    // kMain is 0, a real menu, so "none" needs -1: test a pending menu against kNoMenu, not
    // against zero.
    enum Menu : int32_t { kNoMenu = -1, kMain = 0, kStart = 1, kGallery = 2 };

    CTitleScene();
    CTitleScene(const CTitleScene&) = delete;
    CTitleScene& operator=(const CTitleScene&) = delete;
    // Defined out of line, since deleting the confirmation window through its unique_ptr needs the
    // complete class.
    ~CTitleScene() override;

    void Init() override;
    void Update() override;
    // One frame with the input given.
    void UpdateWith(const MenuBarInput& input);
    void Draw() override;
    void Refresh() override;
    void OnSuspend() override;
    void OnResume() override;
    void OnRemove() override {}

    // Sent by CApp::ChangeWindowType before it destroys the Direct3D object, so device resources
    // have to be released here.
    void OnBeforeChange() override;
    // Sent after the Direct3D object was created anew and the window type applied, so sizes read
    // here belong to the new window.
    void OnAfterChange() override;

    int32_t GetStep() const { return m_Step; }
    int32_t GetMenu() const { return m_Menu; }
    int32_t GetPendingMenu() const { return m_PendingMenu; }
    bool HasExtraButton() const { return m_HasExtra; }
    CBGTask& GetBackground() { return m_Background; }
    CButtonManager& GetMainManager() { return m_MainManager; }
    CButtonManager& GetStartManager() { return m_StartManager; }
    CButtonManager& GetGalleryManager() { return m_GalleryManager; }
    // 0 to 5, then 6 for the extra button.
    QuonGameSDK4th::GameBase::CButton& GetMainButton(int i) {
        // Any index from 6 up gives the extra button, whether or not m_HasExtra is set; i must not
        // be negative.
        return i < kMainCount ? m_MainButtons[i] : m_ExtraButton;
    }
    QuonGameSDK4th::GameBase::CFadeMotionTexture& GetMainHint(int i) {
        // Indexed like GetMainButton, so one i gives a button and its own hint.
        return i < kMainCount ? m_MainHints[i] : m_ExtraHint;
    }
    // Not range-checked: i must be 0 to 4.
    QuonGameSDK4th::GameBase::CButton& GetSubButton(int i) { return m_SubButtons[i]; }
    QuonGameSDK4th::GameBase::CFadeMotionTexture& GetSubHint(int i) { return m_SubHints[i]; }
    // Null while no window is held; the scene keeps ownership.
    CConfirmationWindow* GetConfirmationWindow() { return m_ConfirmationWindow.get(); }
    int32_t GetFade() { return m_Fade.GetValue(); }

private:
    void _Load();
    void _LoadMainMenu(float s);
    void _LoadSubMenus(float s);
    void _ReadReturnMarker();
    // True when the update ends with the question.
    bool _Answer(const MenuBarInput& input);
    void _CompleteMenuChange();
    void _MainMenu();
    void _ActMain(int i);
    // True when NO closed the sub-menu.
    bool _CancelSubMenu(const MenuBarInput& input);
    void _StartMenu();
    void _GalleryMenu();
    void _RequestMenu(int32_t menu);
    void _OpenDownload();
    // Bounds loops over GetMainButton and GetMainHint: 7 with the extra button, so index 6 is
    // reached, otherwise 6.
    int _MainButtonCount() const { return m_HasExtra ? kMainCount + 1 : kMainCount; }

    std::unique_ptr<CConfirmationWindow> m_ConfirmationWindow;
    CBGTask m_Background;
    // The pictures are declared before the buttons and hints; as members are destroyed in reverse
    // order, they outlive both.
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_Band;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_Logo;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_Frame;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_MainCells;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_DownloadCells;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_MainHintStrips;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_ExtraCells;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_ExtraHintPicture;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_SubCells;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_SubHintStrips;
    QuonGameSDK4th::Base::Math::CQuadraticCounter m_Fade;
    QuonGameSDK4th::Base::Math::CLinearCounter m_Wait;
    CButtonManager m_MainManager;
    CButtonManager m_StartManager;
    CButtonManager m_GalleryManager;
    QuonGameSDK4th::GameBase::CButton m_MainButtons[kMainCount];
    QuonGameSDK4th::GameBase::CFadeMotionTexture m_MainHints[kMainCount];
    QuonGameSDK4th::GameBase::CButton m_ExtraButton;
    QuonGameSDK4th::GameBase::CFadeMotionTexture m_ExtraHint;
    QuonGameSDK4th::GameBase::CButton m_SubButtons[kSubCount];
    QuonGameSDK4th::GameBase::CFadeMotionTexture m_SubHints[kSubCount];
    bool m_HasExtra = false;
    int32_t m_Step = kWaitBackground;
    bool m_MenuChanging = false;
    int32_t m_Menu = kMain;
    // Starts as kNoMenu, while m_Menu starts as kMain: the main menu is current and no change is
    // waiting.
    int32_t m_PendingMenu = kNoMenu;
};

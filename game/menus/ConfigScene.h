// The configuration screen: four setting pages behind tabs and arrows, and the return, restore and defaults
// buttons. Every change is written into the settings and applied at once; the screen writes no file.
#pragma once

#include "engine/base/graphics3d/TextureMulti.h"
#include "engine/gamebase/Button.h"
#include "engine/gamebase/DivideTexture.h"
#include "engine/gamebase/FadeMotionTexture.h"
#include "engine/gamebase/TaskControl.h"
#include "game/app/BGTask.h"
#include "game/app/ButtonManager.h"
#include "game/app/ChangeWindow.h"
#include "game/app/GameTask.h"
#include "game/app/MenuBar.h"

#include <cstdint>
#include <memory>

// Declares the scene that holds the configuration screen's state: the pages, their tabs and
// arrows, the command buttons and a copy of the settings. The scene is both a game task, called
// once a frame, and a listener for window changes. Init must come first, since it creates the
// confirmation window and background that the frame update uses without a test. The button
// managers refer to buttons stored in the scene itself, so they have to be cleared before those
// buttons are released.
class CConfirmationWindow;
class CConfigPage;
class CConfigDisplay;
class CConfigMessage;
class CConfigSystem;
class CConfigSound;

// Not copyable: the window manager, the button managers and the title strip hold addresses of this
// object or its members, which a copy would not update.
class CConfigScene : public IGameTask, public IChangeWindow {
public:
    // The values double as tab indices and tab picture columns, and the arrows count through them,
    // so they must stay 0 to 3 without gaps.
    enum Page : int32_t { kDisplayPage = 0, kMessagePage = 1, kSystemPage = 2, kSoundPage = 3 };
    // Four tabs, then the previous and next arrows.
    static constexpr int kPageButtonCount = 6;
    static constexpr int kCommandCount = 3;

    CConfigScene();
    CConfigScene(const CConfigScene&) = delete;
    CConfigScene& operator=(const CConfigScene&) = delete;
    ~CConfigScene() override;

    void Init() override;
    void Update() override;
    // One frame with the keys pushed this frame, the OK key held and the pointer.
    void UpdateWith(const MenuBarInput& input, bool held);
    void Draw() override;
    void Refresh() override;
    void OnSuspend() override;
    void OnResume() override;
    void OnRemove() override {}

    // Belongs in a pair with OnAfterChange; between the two calls the page getters return null.
    void OnBeforeChange() override;
    void OnAfterChange() override;

    int32_t GetCurrentPage() const { return m_CurrentPage; }
    CConfigPage* GetPage(int page);
    CConfigDisplay* GetDisplayPage() { return m_Display; }
    CConfigMessage* GetMessagePage() { return m_Message; }
    CConfigSystem* GetSystemPage() { return m_System; }
    CConfigSound* GetSoundPage() { return m_Sound; }
    CConfirmationWindow* GetConfirmationWindow() { return m_ConfirmationWindow.get(); }
    CMenuBar& GetMenuBar() { return m_MenuBar; }
    // The index is not checked; it must be 0 to 5 here and 0 to 2 for the command buttons.
    QuonGameSDK4th::GameBase::CButton& GetPageButton(int i) { return m_PageButtons[i]; }
    QuonGameSDK4th::GameBase::CButton& GetCommandButton(int i) { return m_CommandButtons[i]; }
    const QuonGameSDK4th::GameLibrary::CConfigData& GetBackup() const { return m_Backup; }

private:
    // Expects nothing to be loaded: it follows either construction or OnBeforeChange.
    void _Load();
    void _LoadBackground();
    void _ChangePage(int page);
    void _ResetPages();
    void _OnPageButton(int i);
    void _UpdateTabs();
    void _OnCommandButton(int i);
    void _Restore();
    void _Defaults();
    void _ApplyAndSync();

    QuonGameSDK4th::GameBase::CTaskControl m_Pages;
    // Plain pointers to the pages placed in m_Pages. The scene does not delete them itself; it
    // removes the tasks and clears these.
    CConfigDisplay* m_Display = nullptr;
    CConfigMessage* m_Message = nullptr;
    CConfigSystem* m_System = nullptr;
    CConfigSound* m_Sound = nullptr;
    std::unique_ptr<CConfirmationWindow> m_ConfirmationWindow;
    CMenuBar m_MenuBar;
    // Made again after a window change, so that its pictures go with the old device.
    std::unique_ptr<CBGTask> m_Background;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_TitlePicture;
    QuonGameSDK4th::GameBase::CDivideTexture m_Title;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_Band;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_UpperFrame;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_LowerFrame;
    // Written in Init and not afterwards, so it stays the state at the opening.
    QuonGameSDK4th::GameLibrary::CConfigData m_Backup;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_TabBar;
    CButtonManager m_PageManager;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_TabPicture;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_ArrowPicture;
    QuonGameSDK4th::GameBase::CButton m_PageButtons[kPageButtonCount];
    CButtonManager m_CommandManager;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_CommandPicture;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_LabelPicture;
    QuonGameSDK4th::GameBase::CButton m_CommandButtons[kCommandCount];
    QuonGameSDK4th::GameBase::CFadeMotionTexture m_Labels[kCommandCount];
    // Kept in range by _OnPageButton, which passes a tab index or a remainder of the page count.
    int32_t m_CurrentPage = kDisplayPage;
};

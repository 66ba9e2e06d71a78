// The game's application base.
#include "game/app/MyAppBase.h"

#include "engine/base/appframe/AppInitializer.h"
#include "engine/gamelibrary/talk/ConfigData.h"
#include "game/app/App.h"
#include "game/app/WindowTypes.h"
#include "platform/window/MessageBox.h"

using namespace QuonGameSDK4th::Base;

namespace {

constexpr int kSizeByTypeEntry = 30;

// The saved window type's client size; type 0 takes the start-up settings' size.
bool SavedWindowSize(const AppFrame::CInitializerScript& settings, int* width, int* height) {
    QuonGameSDK4th::GameLibrary::CConfigData config;
    config.Load();
    // Such a start turns the window to this type before its first frame: opened at that size, it is not
    // resized first, which waits on the display server and builds the first device at the wrong size.
    if (AsksWindowType(config)) {
        return GetWindowTypeSize(kFirstRunWindowType, width, height);
    }
    if (config.GetConfigData(kSizeByTypeEntry) == 0) {
        *width = 800;
        *height = 600;
        return true;
    }
    const int32_t type = config.GetConfigData(kWindowTypeEntry);
    if (type == 0) {
        *width = settings.GetInt("WindowWidth");
        *height = settings.GetInt("WindowHeight");
        return true;
    }
    return GetWindowTypeSize(type, width, height);
}

} // namespace

void CMyAppBase::MainLoop() {
    CApp app;
    app.Start();
}

void CMyAppBase::OnWindowInfo(AppFrame::CWindowInfo& info) {
    const AppFrame::CInitializerScript& settings =
        AppFrame::CAppInitializer::GetInstance()->GetInitializerScript();
    int width = 0;
    int height = 0;
    if (SavedWindowSize(settings, &width, &height)) {
        info.m_Width = width;
        info.m_Height = height;
    }
    info.m_Title = settings.GetString("WindowTitle");
    info.m_Class.className = "CorvelGame";
    info.m_Class.iconName = "ID_ICON";
}

bool CMyAppBase::OnClose() {
    return Platform::Window::MessageBox(GetHWnd(), "ゲームを終了します。\nよろしいですか？", "終了確認",
                                        Platform::Window::MB_YESNO | Platform::Window::MB_ICONINFORMATION) ==
           Platform::Window::IDYES;
}

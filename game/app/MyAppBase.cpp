// The game's application base.
#include "game/app/MyAppBase.h"

#include "engine/base/appframe/AppFrame.h"
#include "engine/base/appframe/AppInitializer.h"
#include "engine/base/input/Keyboard.h"
#include "engine/base/input/Mouse.h"
#include "engine/base/timer/FPSTimer.h"

using namespace QuonGameSDK4th::Base;

void CMyAppBase::OnWindowInfo(AppFrame::CWindowInfo& info) {
    const AppFrame::CInitializerScript& settings =
        AppFrame::CAppInitializer::GetInstance()->GetInitializerScript();
    info.m_Class.className = "CorvelGame";
    info.m_Class.iconName = "ID_ICON";
    info.m_Title = settings.GetString("WindowTitle");
    info.m_Width = 800;
    info.m_Height = 600;
}

void CMyAppBase::MainLoop() {
    AppFrame::CAppFrame frame;
    Input::CKeyboard keyboard;
    Input::CMouse mouse;
    keyboard.Create();
    mouse.Create();
    Timer::CFPSTimer pacer;
    while (frame.IsRunning()) {
        pacer.Start();
        keyboard.Update();
        mouse.Update();
        pacer.GetElapsed();
        pacer.Wait();
    }
}

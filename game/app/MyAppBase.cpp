// The game's application base.
#include "game/app/MyAppBase.h"

#include "engine/base/appframe/AppFrame.h"
#include "engine/base/appframe/AppInitializer.h"
#include "engine/base/graphics3d/D3DTexture.h"
#include "engine/base/graphics3d/DebugStringLayer3D.h"
#include "engine/base/graphics3d/Direct3DDrawFrame.h"
#include "engine/base/graphics3d/TextureMulti.h"
#include "engine/base/input/Keyboard.h"
#include "engine/base/input/Mouse.h"
#include "engine/base/timer/FPSTimer.h"

#include <memory>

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
    Graphics::Graphics3D::CDirect3DDrawFrame drawFrame;
    drawFrame.Create();
    // Until the game has scenes of its own it shows the test picture that run.sh puts beside it.
    Graphics::Graphics3D::CTextureMulti picture;
    picture.LoadFile("testpicture.bmp", 21, Graphics::Graphics3D::kPoolManaged, false);
    std::unique_ptr<Graphics::Graphics3D::CDebugStringLayer3D> statistics;
    if (AppFrame::CAppInitializer::GetInstance()->GetInitializerScript().GetInt("DebugMode") != 0) {
        statistics = std::make_unique<Graphics::Graphics3D::CDebugStringLayer3D>();
    }
    while (frame.IsRunning()) {
        pacer.Start();
        keyboard.Update();
        mouse.Update();
        if (drawFrame.IsDeviceLost()) {
            drawFrame.RestoreDevice();
        } else if (drawFrame.Clear(0xFF202040) && drawFrame.BeginScene()) {
            picture.Draw(0, 0, 0xFFFFFFFF);
            if (statistics != nullptr) {
                statistics->Draw();
            }
            drawFrame.EndScene();
            if (drawFrame.Present() && statistics != nullptr) {
                statistics->Tick();
            }
        }
        pacer.GetElapsed();
        pacer.Wait();
    }
}

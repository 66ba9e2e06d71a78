// A test program for the end-to-end run: a screen's controls in a 1280 x 720 window. Three buttons of the
// test sheet slide in from the top-left corner: a toggle at (100, 120), a button that springs back at
// (100, 220) and a quit button at (100, 320). The quit button asks question 4 in the yes/no window; No closes
// the window and releases the quit button, Yes ends the program with status 0. The buttons take the pointer
// only while the window is closed. Started with "room", it shows the flickering room background with the
// system screens' menu bar along the bottom instead; a bar button that leaves (a screen, the title, quit
// with a Yes) ends the program with status 0.
#include "engine/base/appframe/AppBase.h"
#include "engine/base/appframe/AppInitializer.h"
#include "engine/base/graphics2d/PixelFormat.h"
#include "engine/base/graphics3d/D3DDevice.h"
#include "engine/base/graphics3d/D3DMatrix.h"
#include "engine/gamebase/Button.h"
#include "game/app/App.h"
#include "game/app/BGTask.h"
#include "game/app/ButtonManager.h"
#include "game/app/ConfirmationWindow.h"
#include "game/app/MenuBar.h"
#include "game/app/ProgramEntry.h"

using namespace QuonGameSDK4th;
using namespace QuonGameSDK4th::Base;

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr uint32_t kBackground = 0xFF102030;
constexpr int kButtonCount = 3;
constexpr int kButtonX = 100;
constexpr int kButtonY[kButtonCount] = {120, 220, 320};
constexpr int kQuitButton = 2;
constexpr int kQuitQuestion = 4;

class CControlsApp : public CApp {
public:
    void Run() override {
        GetConfigData().SetScreenSize(kWidth, kHeight);
        GetConfigData().SetConfigData(10, 1);
        GetConfigData().SetConfigData(11, 1);
        if (AppFrame::CAppInitializer::GetInstance()->GetArgument(1) == "room") {
            _RunRoom();
        } else {
            _RunButtons();
        }
    }

private:
    void _RunButtons() {
        Graphics::Graphics3D::CTextureMulti sheet;
        sheet.LoadFile("testbutton.bmp", Graphics::Graphics2D::FORMAT_A8R8G8B8,
                       Graphics::Graphics3D::kPoolManaged, false);
        GameBase::CButton buttons[kButtonCount];
        CButtonManager manager;
        manager.SetOwner(this);
        for (int i = 0; i < kButtonCount; ++i) {
            buttons[i].Create(&sheet, 1, 5, 0, 0, 0, 1, 0, 2, 0, 3, 0, 4);
            buttons[i].SetAutoPushUp(i == 1);
            buttons[i].SetEnablePushIntersect(true);
            buttons[i].SetPos(kButtonX, kButtonY[i]);
            manager.AddButton(&buttons[i]);
        }
        manager.Show();
        CConfirmationWindow question(this);
        Platform::Gpu::Matrix screen;
        Graphics::Graphics3D::MatrixIdentity(&screen);

        while (IsRunning()) {
            GetFPSTimer().Start();
            GetKeyboard().Update();
            GetMouse().Update();
            if (GetDrawFrame().IsDeviceLost() && GetDrawFrame().RestoreDevice()) {
                manager.Refresh();
                question.Refresh();
            }
            const Input::MousePoint pointer = GetMouse().GetPos();
            const bool clicked = GetMouse().IsLeftPush();
            question.UpdateInput(clicked, pointer.x, pointer.y);
            question.Update();
            if (question.GetState() == CConfirmationWindow::kClosed) {
                manager.UpdateInput(clicked, pointer.x, pointer.y);
            } else {
                manager.UpdateInput(false, -9999, -9999);
            }
            manager.Update();
            if (buttons[kQuitButton].IsPushDown()) {
                question.Open(kQuitQuestion);
            }
            if (question.GetState() == CConfirmationWindow::kOpen) {
                if (question.GetAnswer() == CConfirmationWindow::kYes) {
                    Close();
                } else if (question.GetAnswer() == CConfirmationWindow::kNo) {
                    question.Close();
                    manager.PushUp(kQuitButton);
                }
            }
            GetFPSTimer().GetElapsed();
            if (!GetDrawFrame().IsDeviceLost() && GetDrawFrame().BeginScene()) {
                GetDrawFrame().GetDevice()->ClearTarget(kBackground);
                manager.DrawWithMatrix(screen, 0xFFFFFFFFu);
                manager.DrawHints(screen);
                question.Draw();
                GetDrawFrame().EndScene();
                GetDrawFrame().Present();
            }
            GetFPSTimer().Wait();
        }
    }

    void _RunRoom() {
        GetConfigData().SetConfigData(55, 1);
        CBGTask room;
        room.SetOwner(this);
        room.Init();
        room.Load();
        CConfirmationWindow question(this);
        CMenuBar bar;
        bar.SetOwner(this);
        bar.Init();
        bar.SetConfirmationWindow(&question);

        while (IsRunning()) {
            GetFPSTimer().Start();
            GetKeyboard().Update();
            GetMouse().Update();
            if (GetDrawFrame().IsDeviceLost() && GetDrawFrame().RestoreDevice()) {
                bar.Refresh();
                question.Refresh();
            }
            const Input::MousePoint pointer = GetMouse().GetPos();
            question.UpdateInput(GetMouse().IsLeftPush(), pointer.x, pointer.y);
            question.Update();
            room.Update();
            bar.Update();
            // There are no screens to go to: leaving is the end.
            if (bar.IsLeaving()) {
                Close();
            }
            GetFPSTimer().GetElapsed();
            if (!GetDrawFrame().IsDeviceLost() && GetDrawFrame().BeginScene()) {
                GetDrawFrame().GetDevice()->ClearTarget(kBackground);
                room.Draw();
                bar.Draw();
                question.Draw();
                GetDrawFrame().EndScene();
                GetDrawFrame().Present();
            }
            GetFPSTimer().Wait();
        }
    }
};

class CControlsHostApp : public AppFrame::CGameAppBase {
public:
    ~CControlsHostApp() override { Stop(); }

    void OnWindowInfo(AppFrame::CWindowInfo& info) override {
        info.m_Class.className = "CorvelControls";
        info.m_Title =
            AppFrame::CAppInitializer::GetInstance()->GetInitializerScript().GetString("WindowTitle");
        info.m_Width = kWidth;
        info.m_Height = kHeight;
    }

    void MainLoop() override {
        CControlsApp app;
        app.Start();
    }
};

} // namespace

int main() {
    return RunProgram([] { return std::make_unique<CControlsHostApp>(); });
}

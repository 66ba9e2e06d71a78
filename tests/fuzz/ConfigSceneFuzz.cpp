// The input is a "cfg\ConfigScene.ini" in a game folder that holds small pictures ("btn.bmp", "bar.bmp",
// "knob.bmp", "help.bmp", "digits.bmp") and a "cfg\MessageBox.ini" naming "box.bmp" and "btn.bmp", so that
// the layouts naming them load. The settings screen is built on a script frame over a headless device and
// updated while the pointer sweeps the screen clicking, dragging and cancelling, drawn now and then, and
// removed; every picture it took must go back to the pool.
#include "engine/gameframe/ExecuteConfigScene.h"
#include "engine/gameframe/GameFrameWithScript.h"
#include "platform/window/MessageBox.h"
#include "tests/engine/gameframe/ScriptHost.h"
#include "tests/fuzz/FuzzPictures.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/FuzzTalkSetup.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <tuple>

namespace {

using namespace QuonGameSDK4th;
using CorvelFuzz::Check;
using GameFrameWithScript::CExecuteConfigScene;
using GameFrameWithScript::CGameFrameWithScript;

constexpr int kWidth = 128;
constexpr int kHeight = 96;
constexpr int kEnter = 0x0D;
constexpr int kEsc = 0x1B;
constexpr int kFrames = 48;

// The frame with its input, over the game folder with its pictures and the headless device, made once.
struct Host {
    Host() {
        device = CorvelFuzz::TalkDevice(kWidth, kHeight, [] {
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            std::filesystem::create_directories(CorvelFuzz::Folder().Host() / "Corvel");
            Platform::Window::SetMessageBoxHandler(
                [](const std::string&, const std::string&, uint32_t) { return Platform::Window::IDOK; });
            for (const auto& [name, width, height] :
                 std::initializer_list<std::tuple<const char*, int, int>>{{"btn", 40, 8},
                                                                          {"bar", 40, 4},
                                                                          {"knob", 2, 2},
                                                                          {"help", 6, 6},
                                                                          {"digits", 48, 4},
                                                                          {"box", 40, 20}}) {
                CorvelFuzz::WritePicture(name, width, height);
            }
            std::string box = "box.bmp\n30,30\n2,1\n1,0\n";
            for (int x : {34, 50}) {
                box += "btn.bmp\n" + std::to_string(x) + ",40\n5,1\n0 0\n1 0\n2 0\n3 0\n4 0\n";
            }
            CorvelFuzz::Folder().Write("cfg/MessageBox.ini",
                                       "#msgbox_exit\n" + box + "##\n#msgbox_gototitle\n" + box + "##\n");
        });
        const CorvelTest::CurrentFolder current(CorvelFuzz::Folder().Host());
        frame = std::make_unique<CGameFrameWithScript>();
        frame->GetConfigData().SetScreenSize(kWidth, kHeight);
        keys.Bind(Base::Input::GK_OK, &keyboard, kEnter);
        keys.Bind(Base::Input::GK_NO, &keyboard, kEsc);
        frame->SetKeyboard(&keyboard);
        frame->SetMouse(&mouse);
        frame->SetVirtualKey(&keys);
    }

    Base::Graphics::Graphics3D::CD3DDevice* device = nullptr;
    GameFrameWithScript::Test::FakeKeyboard keyboard;
    CorvelTest::FakeMouse mouse;
    Base::Input::CVirtualKey keys;
    std::unique_ptr<CGameFrameWithScript> frame;
};

Host& TheHost() {
    static Host host;
    return host;
}

// Scene changes the screen asked for are dropped: the frame never runs its queue here.
void DropSceneCommands(CGameFrameWithScript& frame) {
    frame.GetSceneTaskControl().m_Commands.clear();
    frame.GetSceneTaskControl().m_TransitionPending = false;
    frame.GetGameData().ClearScene();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Host& host = TheHost();
    Base::Graphics::Graphics3D::CD3DDevice* device = host.device;
    Check(device != nullptr);
    CorvelFuzz::Folder().Write("cfg/ConfigScene.ini", CorvelFuzz::AsString(data, size));
    // The fuzzer reads its corpus by relative paths, so the game folder is current only meanwhile.
    const CorvelTest::CurrentFolder current(CorvelFuzz::Folder().Host());
    CGameFrameWithScript& frame = *host.frame;
    GameLibrary::CConfigData& config = frame.GetConfigData();
    config.SetDefaultConfig();
    config.SetConfigData(11, static_cast<int32_t>(size & 1));
    config.SetConfigData(10, static_cast<int32_t>(size >> 1 & 1));
    const int poolBefore = frame.GetTexturePool().GetEntryCount();
    {
        CExecuteConfigScene scene;
        scene.SetOwner(&frame);
        scene.Init();
        for (int i = 0; i < kFrames; ++i) {
            // The pointer crosses the screen and a little beyond on a slanted grid; OK is pushed on every
            // third frame and held on the next, the cancel key pushed now and then.
            host.mouse.SetPos(i * 37 % (kWidth + 20) - 10, i * 23 % (kHeight + 20) - 10);
            host.keyboard.m_Next.clear();
            if (i % 3 != 2) {
                host.keyboard.m_Next.insert(kEnter);
            }
            if (i % 17 == 16) {
                host.keyboard.m_Next.insert(kEsc);
            }
            host.keyboard.Update();
            host.mouse.Update();
            scene.Update();
            // A return or a jump would end the screen; here it stays to meet more input.
            DropSceneCommands(frame);
            if (i % 12 == 0 && device->BeginScene()) {
                device->ClearTarget(0xFF000000);
                scene.Draw();
                device->EndScene();
            }
        }
        scene.OnSuspend();
        scene.OnResume();
        scene.Refresh();
        for (int glyph : scene.GetNumberGlyphs(3)) {
            Check(glyph >= -1 && glyph <= 11);
        }
        scene.OnRemove();
    }
    Check(frame.GetTexturePool().GetEntryCount() == poolBefore);
    return 0;
}

// The input is the layout file of the picture gallery, the replay gallery and the picture viewer at once, in
// a game folder whose gallery and replay tables and pictures are made here. Each screen is built by the
// frame's scene factory, updated with the pointer sweeping the screen and OK and the cancel key pushed now
// and then, drawn on a headless device, and removed; every picture it took from the pool must be back.
#include "engine/base/graphics3d/D3DDevice.h"
#include "engine/gameframe/CgViewHandOff.h"
#include "engine/gameframe/GameFrameNames.h"
#include "engine/gameframe/GameFrameWithScript.h"
#include "tests/engine/gameframe/ScriptHost.h"
#include "tests/fuzz/FuzzPictures.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/FuzzTalkSetup.h"

namespace {

using namespace QuonGameSDK4th;
using CorvelFuzz::Check;
using CorvelFuzz::WritePicture;
using GameFrameWithScript::CGameFrameWithScript;

constexpr int kWidth = 128;
constexpr int kHeight = 96;
constexpr int kUpdates = 48;
constexpr int kEnter = 0x0D;
constexpr int kEsc = 0x1B;

Base::Graphics::Graphics3D::CD3DDevice* Device() {
    return CorvelFuzz::TalkDevice(kWidth, kHeight, [] {
        for (const char* name : {"frame", "btn", "plate", "digits", "thumb", "help", "p0", "p1"}) {
            WritePicture(name, 40, 8);
        }
        // Two categories of pictures, the first entry seen in part, and two replay entries.
        CorvelFuzz::Folder().Write("cfg/cg_view.ini", "#p 0 thumb.bmp help.bmp\nx y p0.bmp\nx y p1.bmp\n##\n"
                                                      "#p 0 thumb.bmp help.bmp\nx y q.bmp\n##\n"
                                                      "#p 1 thumb.bmp help.bmp\nx y p1.bmp\n##\n");
        CorvelFuzz::Folder().Write("cfg/play_view_room.ini",
                                   "#p 0 thumb.bmp help.bmp\n#p 1 thumb.bmp x.bmp\n");
    });
}

void RunScene(CGameFrameWithScript& frame, GameFrameWithScript::Test::FakeKeyboard& keyboard,
              CorvelTest::FakeMouse& mouse, int kind) {
    GameBase::CTexturePool& pool = frame.GetTexturePool();
    const int entries = pool.GetEntryCount();
    GameFrameWithScript::CGameFrameWithScript_InnerTaskFactory factory(&frame);
    GameBase::ITask* scene = factory.Create(kind);
    Check(scene != nullptr);
    scene->Init();
    for (int i = 0; i < kUpdates; ++i) {
        keyboard.m_Next.clear();
        if (i % 3 == 1) {
            keyboard.m_Next.insert(kEnter);
        }
        if (i == kUpdates - 6 || i == 20) {
            keyboard.m_Next.insert(kEsc);
        }
        mouse.SetPos(i * 37 % kWidth, i * 23 % kHeight);
        keyboard.Update();
        mouse.Update();
        scene->Update();
        if (i % 16 == 15 && Device()->BeginScene()) {
            Device()->ClearTarget(0xFF000000);
            scene->Draw();
            Device()->EndScene();
        }
    }
    scene->OnSuspend();
    scene->OnResume();
    scene->OnRemove();
    factory.Release(scene);
    Check(pool.GetEntryCount() == entries);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Check(Device() != nullptr);
    const std::string text = CorvelFuzz::AsString(data, size);
    for (const char* file : {"cfg/CgViewScene.ini", "cfg/PlayViewScene.ini", "cfg/CgViewSceneInner.ini"}) {
        CorvelFuzz::Folder().Write(file, text);
    }
    // The fuzzer reads its corpus by relative paths, so the game folder is current only meanwhile.
    const CorvelTest::CurrentFolder current(CorvelFuzz::Folder().Host());
    GameFrameWithScript::Test::FakeKeyboard keyboard;
    CorvelTest::FakeMouse mouse;
    Base::Input::CVirtualKey keys;
    keys.Bind(Base::Input::GK_OK, &keyboard, kEnter);
    keys.Bind(Base::Input::GK_NO, &keyboard, kEsc);
    CGameFrameWithScript frame;
    frame.GetConfigData().SetScreenSize(kWidth, kHeight);
    frame.GetConfigData().SetConfigData(10, 1);
    frame.GetConfigData().SetCgViewed("p1.bmp");
    frame.SetKeyboard(&keyboard);
    frame.SetMouse(&mouse);
    frame.SetVirtualKey(&keys);
    GameFrameWithScript::GetCgViewHandOff() = {};
    for (int kind : {GameFrameWithScript::kSceneCgView, GameFrameWithScript::kScenePlayView,
                     GameFrameWithScript::kSceneCgViewInner}) {
        RunScene(frame, keyboard, mouse, kind);
    }
    return 0;
}

// The input is the save and load screen's layout file, then after a zero byte the bytes of its first slot
// file (its second slot gets their first half), in a game folder whose pictures and one good slot are made
// here. Each screen is built by the frame's scene factory, updated with the pointer sweeping the screen and
// OK and the cancel key pushed now and then, drawn on a headless device, and removed; every picture it took
// from the pool must be back.
#include "engine/base/graphics3d/D3DDevice.h"
#include "engine/gameframe/ExecuteDataScene.h"
#include "engine/gameframe/GameFrameNames.h"
#include "engine/gameframe/GameFrameWithScript.h"
#include "engine/gamelibrary/talk/GameData.h"
#include "platform/fs/PathMapping.h"
#include "tests/engine/gameframe/ScriptHost.h"
#include "tests/fuzz/FuzzPictures.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/FuzzTalkSetup.h"

#include <filesystem>
#include <fstream>

namespace {

using namespace QuonGameSDK4th;
using CorvelFuzz::Check;
using CorvelFuzz::WritePicture;
using GameFrameWithScript::CExecuteDataScene;
using GameFrameWithScript::CGameFrameWithScript;

constexpr int kWidth = 128;
constexpr int kHeight = 96;
constexpr int kUpdates = 80;
constexpr int kEnter = 0x0D;
constexpr int kEsc = 0x1B;

Base::Graphics::Graphics3D::CD3DDevice* Device() {
    return CorvelFuzz::TalkDevice(kWidth, kHeight, [] {
        for (const char* name : {"frame", "btn", "bg", "digits", "help"}) {
            WritePicture(name, 40, 8);
        }
    });
}

void WriteHost(const std::string& windowsPath, const std::string& bytes) {
    const std::filesystem::path host = Platform::Fs::ToHostPath(windowsPath);
    std::filesystem::create_directories(host.parent_path());
    std::ofstream(host, std::ios::binary) << bytes;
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
        if (i == kUpdates - 6) {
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
    const std::string input = CorvelFuzz::AsString(data, size);
    const size_t split = input.find('\0');
    const std::string layout = input.substr(0, split);
    const std::string slot = split == std::string::npos ? std::string() : input.substr(split + 1);
    CorvelFuzz::Folder().Write("cfg/DataScene.ini", layout);
    // Every input starts from the same slots: its own two and one good save.
    std::filesystem::remove_all(
        std::filesystem::path(Platform::Fs::ToHostPath(CExecuteDataScene::SlotFile(1))).parent_path());
    WriteHost(CExecuteDataScene::SlotFile(1), slot);
    WriteHost(CExecuteDataScene::SlotFile(2), slot.substr(0, slot.size() / 2));
    {
        GameLibrary::CGameData saved;
        saved.SetLocalSystemData(6, static_cast<int32_t>(size % 300) - 50);
        Check(saved.Save(CExecuteDataScene::SlotFile(3), true));
    }
    const CorvelTest::CurrentFolder current(CorvelFuzz::Folder().Host());
    GameFrameWithScript::Test::FakeKeyboard keyboard;
    CorvelTest::FakeMouse mouse;
    Base::Input::CVirtualKey keys;
    keys.Bind(Base::Input::GK_OK, &keyboard, kEnter);
    keys.Bind(Base::Input::GK_NO, &keyboard, kEsc);
    CGameFrameWithScript frame;
    frame.GetConfigData().SetScreenSize(kWidth, kHeight);
    frame.GetConfigData().SetConfigData(10, 1);
    frame.GetConfigData().SetConfigData(11, static_cast<int32_t>(size % 2));
    frame.SetKeyboard(&keyboard);
    frame.SetMouse(&mouse);
    frame.SetVirtualKey(&keys);
    for (int kind : {GameFrameWithScript::kSceneSave, GameFrameWithScript::kSceneLoad}) {
        RunScene(frame, keyboard, mouse, kind);
    }
    return 0;
}

// One talk frame at 1280x720 (input, Update, window buttons and Draw over the base layer and the message
// window, a three-line message typing at message speed 99) beside the message manager's own frame doing the
// same typing: the talk manager's share of a frame is the difference.
#include "bench/engine/base/graphics3d/BenchApplication.h"
#include "engine/base/graphics3d/D3DDevice.h"
#include "engine/base/graphics3d/TextureTextPool.h"
#include "engine/gamebase/TextureFilter.h"
#include "engine/gamelibrary/talk/TalkManager.h"
#include "platform/text/ShiftJis.h"
#include "tests/support/TempFolder.h"
#include "tools/talkscript/TalkScript.h"
#include "tools/testpicture/TestPicture.h"

#include <benchmark/benchmark.h>

#include <string>

namespace QuonGameSDK4th::GameLibrary {
namespace {

using namespace Base::Graphics::Graphics3D;

constexpr int kMessageSpeed = 99;
// The message task's extra updates per frame at that speed.
constexpr int kExtraUpdates = (kMessageSpeed - 50) / 5;

const std::string kText =
    Platform::Text::Utf8ToShiftJis(u8"朝から雨が降っていたので、傘を持って駅まで歩いた。"
                                   u8"電車の中は人が多くて少し疲れたけれど、窓の外を"
                                   u8"流れる景色を眺めているうちに気分が晴れてきた。");

// A game folder with the window picture and the message keys, settings of a 1280x720 screen.
class TalkScene {
public:
    TalkScene() : m_Window(1280, 720), m_Current(m_Folder.Host()) {
        Tools::TestPicture::WritePicture((m_Folder.Host() / "testwindow").string(),
                                         Tools::TestPicture::kWindowWidth, Tools::TestPicture::kWindowHeight,
                                         Tools::TestPicture::MakeWindowTexels());
        m_Folder.Write("cfg/init.ini", "MsgFontSize 24\nMsgColorR 255\nMsgColorG 255\nMsgColorB 255\n"
                                       "MsgMaxCharNum 40\nMsgMaxLineNum 3\nMsgNamePosX 100\nMsgNamePosY 500\n"
                                       "MsgStringPosX 100\nMsgStringPosY 540\nMsgWinFilename testwindow.bmp\n"
                                       "MsgWinPosX 40\nMsgWinPosY 500\n");
        m_Config.SetDefaultConfig();
        m_Config.ApplyWindowType();
        m_Config.SetConfigData(4, kMessageSpeed);
        m_Message.m_Name = Platform::Text::Utf8ToShiftJis(u8"名前");
        m_Message.m_Text = kText;
    }
    ~TalkScene() { CTextureTextPool::GetInstance()->Clear(); }
    // A new message typing once the last one is whole.
    void Retype(CTalkMessageManager& messages) {
        if (!messages.IsMessageShowing()) {
            messages.SetMessage(m_Message);
            messages.m_TextRequest = CTalkMessageManager::kTextShow;
        }
    }

    CDeviceWindow m_Window;
    CorvelTest::TempFolder m_Folder;
    CorvelTest::CurrentFolder m_Current;
    CConfigData m_Config;
    MSG_INFO m_Message;
};

void TalkManagerFrame(benchmark::State& state) {
    TalkScene scene;
    GameBase::CTexturePool pool;
    Base::Input::CVirtualKey keys;
    CGameData data;
    CTalkManager talk(&scene.m_Config, &pool, &keys, nullptr, false, &data);
    talk.Init();
    // A wait for input holds the script while the messages are set directly.
    std::string bytes, error;
    Tools::TalkScript::Compile("start\nShowMsgWindow\nWait 0 0 1\n", "bench", &bytes, &error);
    scene.m_Folder.Write("bench.bin", bytes);
    talk.PlayScript(scene.m_Folder.Windows("bench.bin"));
    talk.Update();
    talk.Update();
    // Argument 0 takes the full-screen base layer away, to show what its blend costs.
    if (state.range(0) == 0) {
        talk.GetCgImageManager()->DeleteCg(CTalkManager::kBaseLayer, true);
    }
    CD3DDevice* device = scene.m_Window.Device();
    SetLinearTextureFilter();
    for (auto _ : state) {
        scene.Retype(*talk.GetMessageManager());
        talk.UpdateInput(false, false, -1, -1);
        talk.Update();
        talk.UpdateMsgWinButtons();
        device->BeginScene();
        talk.Draw();
        device->EndScene();
    }
}

// The yardstick: the message manager alone with the window, typing as fast.
void MessageManagerTypingFrame(benchmark::State& state) {
    TalkScene scene;
    CTalkMessageManager messages(scene.m_Config, false);
    messages.Init();
    messages.SetShowDelay(1);
    messages.SetShowMotion(1, ((kMessageSpeed - 50) / 5 * 5) / 2);
    messages.ShowWindowNow();
    CD3DDevice* device = scene.m_Window.Device();
    SetLinearTextureFilter();
    for (auto _ : state) {
        scene.Retype(messages);
        messages.Update();
        for (int i = 0; i < kExtraUpdates; ++i) {
            messages.GetMsgTask().Update();
        }
        device->BeginScene();
        messages.Draw();
        device->EndScene();
    }
}

BENCHMARK(TalkManagerFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(MessageManagerTypingFrame)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace QuonGameSDK4th::GameLibrary

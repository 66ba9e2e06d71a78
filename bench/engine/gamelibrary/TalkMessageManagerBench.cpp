// One frame of the message manager (Update and Draw) while a three-line message types out at one frame per
// character, beside the Update and Draw of the name's and the text's laid-out texts alone.
#include "bench/engine/base/graphics3d/BenchApplication.h"
#include "engine/base/graphics3d/D3DDevice.h"
#include "engine/base/graphics3d/TextureTextPool.h"
#include "engine/gamebase/TextureFilter.h"
#include "engine/gamelibrary/talk/TalkMessageManager.h"
#include "platform/text/ShiftJis.h"
#include "tests/support/TempFolder.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace QuonGameSDK4th::GameLibrary {
namespace {

using namespace Base::Graphics::Graphics3D;

const std::string kText =
    Platform::Text::Utf8ToShiftJis(u8"朝から雨が降っていたので、傘を持って駅まで歩いた。"
                                   u8"電車の中は人が多くて少し疲れたけれど、窓の外を"
                                   u8"流れる景色を眺めているうちに気分が晴れてきた。");

// Settings of a 1280-wide screen with the message texts' keys only.
class MessageScene {
public:
    MessageScene() : m_Window(1280, 720), m_Current(m_Folder.Host()) {
        m_Folder.Write("cfg/init.ini", "MsgFontSize 24\nMsgColorR 255\nMsgColorG 255\nMsgColorB 255\n"
                                       "MsgMaxCharNum 40\nMsgMaxLineNum 3\nMsgNamePosX 100\nMsgNamePosY 500\n"
                                       "MsgStringPosX 100\nMsgStringPosY 540\n");
        m_Config.SetDefaultConfig();
        m_Config.ApplyWindowType();
        m_Message.m_Name = Platform::Text::Utf8ToShiftJis(u8"名前");
        m_Message.m_Text = kText;
    }
    ~MessageScene() { CTextureTextPool::GetInstance()->Clear(); }

    CD3DDevice* Device() { return m_Window.Device(); }

    CDeviceWindow m_Window;
    CorvelTest::TempFolder m_Folder;
    CorvelTest::CurrentFolder m_Current;
    CConfigData m_Config;
    MSG_INFO m_Message;
};

void MessageManagerFrame(benchmark::State& state) {
    MessageScene scene;
    CTalkMessageManager manager(scene.m_Config, false);
    manager.SetShowDelay(1);
    manager.ShowWindowNow();
    CD3DDevice* device = scene.Device();
    SetLinearTextureFilter();
    for (auto _ : state) {
        if (!manager.IsMessageShowing()) {
            manager.SetMessage(scene.m_Message);
            manager.m_TextRequest = CTalkMessageManager::kTextShow;
        }
        manager.Update();
        device->BeginScene();
        manager.Draw();
        device->EndScene();
    }
}

// The yardstick: the same two texts in the manager's styles, driven directly.
void MessageTextsFrame(benchmark::State& state) {
    MessageScene scene;
    CTalkMessageManager styles(scene.m_Config, false);
    GameBase::CStringTexture& styledName = styles.GetMsgTask().GetNameText();
    GameBase::CStringTexture& styledText = styles.GetMsgTask().GetMessageText();
    styledText.SetShowDelay(1);
    CD3DDevice* device = scene.Device();
    SetLinearTextureFilter();
    for (auto _ : state) {
        if (!styledText.IsShowing()) {
            styledName.SetText(scene.m_Message.m_Name);
            styledText.SetText(scene.m_Message.m_Text);
            styledName.ShowNow();
            styledText.Show();
        }
        styledName.Update();
        styledText.Update();
        device->BeginScene();
        styledName.Draw();
        styledText.Draw();
        device->EndScene();
    }
}

BENCHMARK(MessageManagerFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(MessageTextsFrame)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace QuonGameSDK4th::GameLibrary

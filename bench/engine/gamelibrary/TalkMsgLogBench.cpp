// The message log screen on 60 messages of three lines: opening it beside laying out the same 120 strings
// into laid-out texts alone, and one frame of the open screen (Update and Draw) beside drawing its visible
// textures directly.
#include "bench/engine/base/graphics3d/BenchApplication.h"
#include "engine/base/graphics3d/D3DDevice.h"
#include "engine/base/graphics3d/TextureText.h"
#include "engine/base/graphics3d/TextureTextPool.h"
#include "engine/gamebase/TextureFilter.h"
#include "engine/gamelibrary/talk/TalkLayout.h"
#include "engine/gamelibrary/talk/TalkMsgLogTask.h"
#include "platform/text/ShiftJis.h"
#include "tests/engine/base/graphics2d/BmpFixture.h"
#include "tests/support/TempFolder.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace QuonGameSDK4th::GameLibrary {
namespace {

using namespace Base::Graphics::Graphics3D;

const std::string kText =
    Platform::Text::Utf8ToShiftJis(u8"朝から雨が降っていたので、傘を持って駅まで歩いた。"
                                   u8"電車の中は人が多くて少し疲れたけれど、窓の外を"
                                   u8"流れる景色を眺めているうちに気分が晴れてきた。");
constexpr int kMessages = 60;

// The screen's images in a folder made current, and the settings of a 1280-wide screen.
class LogScene {
public:
    LogScene() : m_Window(1280, 720), m_Current(m_Folder.Host()) {
        for (const auto& [name, width, height] :
             std::initializer_list<std::tuple<const char*, int, int>>{{"sys/black", 1280, 720},
                                                                      {"obj/i000_001", 96, 160},
                                                                      {"obj/j000_003", 1000, 4},
                                                                      {"obj/j000_000", 10, 504},
                                                                      {"obj/j000_001", 6, 10},
                                                                      {"obj/j000_002", 128, 160}}) {
            Picture(name, width, height);
        }
        m_Config.SetDefaultConfig();
        m_Config.ApplyWindowType();
        m_Style.m_FontSize = 24;
        m_Style.m_Color = 0xFFFFFFFF;
        m_Style.m_MaxCharNum = 40;
        m_Style.m_MaxLineNum = 3;
        m_Log = std::make_unique<CTalkMsgLogTask>(nullptr, &m_Config);
        m_Log->SetStyles(m_Style, m_Style);
        m_Log->Init();
        for (int i = 0; i < kMessages; ++i) {
            MSG_INFO info;
            info.m_Name = Platform::Text::Utf8ToShiftJis(u8"名前") + std::to_string(i);
            info.m_Text = kText;
            m_Log->AddMessage(info);
        }
    }
    ~LogScene() {
        m_Log.reset();
        CTextureTextPool::GetInstance()->Clear();
    }

    CD3DDevice* Device() { return m_Window.Device(); }

    CDeviceWindow m_Window;
    CorvelTest::TempFolder m_Folder;
    CorvelTest::CurrentFolder m_Current;
    CConfigData m_Config;
    MsgTextStyle m_Style;
    std::unique_ptr<CTalkMsgLogTask> m_Log;

private:
    void Picture(const std::string& name, int width, int height) {
        CorvelTest::BmpHeader header;
        header.width = width;
        header.height = height;
        header.bitCount = 32;
        m_Folder.Write(
            name + ".bmp",
            CorvelTest::MakeBmp(header, std::string(static_cast<size_t>(width * height * 4), '\x40')));
    }
};

void OpenLog(benchmark::State& state) {
    LogScene scene;
    scene.m_Log->Open();
    if (scene.m_Log->GetRowCount() != kMessages || scene.m_Log->GetRow(0)->text.GetLineCount() != 3) {
        state.SkipWithError("the log did not open on 60 rows of three lines");
        return;
    }
    for (auto _ : state) {
        scene.m_Log->Close();
        scene.m_Log->Open();
    }
}

// The yardstick: the names and texts laid out and shown at once, into texts of their own.
void LayOutStrings(benchmark::State& state) {
    LogScene scene;
    for (auto _ : state) {
        std::vector<std::unique_ptr<GameBase::CStringTexture>> texts;
        for (int i = 0; i < kMessages; ++i) {
            const MSG_INFO* info = scene.m_Log->GetEntry(i);
            for (const std::string* s : {&info->m_Name, &info->m_Text}) {
                auto text = std::make_unique<GameBase::CStringTexture>();
                ApplyMsgTextStyle(*text, scene.m_Style);
                text->SetText(*s);
                text->ShowNow();
                texts.push_back(std::move(text));
            }
        }
        benchmark::DoNotOptimize(texts.data());
    }
}

void LogFrame(benchmark::State& state) {
    LogScene scene;
    scene.m_Log->Open();
    CD3DDevice* device = scene.Device();
    // The filter the message window leaves for the screens drawn after it.
    SetLinearTextureFilter();
    for (auto _ : state) {
        scene.m_Log->Update();
        device->BeginScene();
        scene.m_Log->Draw();
        device->EndScene();
    }
}

// The yardstick: the images, buttons and characters the open screen shows, drawn directly where it put them.
void DirectLogDraws(benchmark::State& state) {
    LogScene scene;
    CTalkMsgLogTask& log = *scene.m_Log;
    log.Open();
    log.Update();
    CTextureMulti background, track, thumb, rowImage;
    background.LoadFile("sys\\black.bmp", 21, kPoolManaged, false);
    track.LoadFile("obj\\j000_000.bmp", 21, kPoolManaged, false);
    thumb.LoadFile("obj\\j000_001.bmp", 21, kPoolManaged, false);
    rowImage.LoadFile("obj\\j000_003.bmp", 21, kPoolManaged, false);
    const auto identity = TalkScaleMatrix(1.0f);
    const CTalkMsgLogTask::D3DRectF thumbRect = log.GetThumbRect();
    CD3DDevice* device = scene.Device();
    SetLinearTextureFilter();
    for (auto _ : state) {
        device->BeginScene();
        background.Draw(0.0f, 0.0f, 0xB4FFFFFF);
        track.Draw(1125.0f, 108.0f, 0xFFFFFFFF);
        thumb.DrawStretch(thumbRect, {0.0f, 0.0f, 6.0f, 10.0f}, 0xFFFFFFFF);
        for (auto which : {CTalkMsgLogTask::kPageOlder, CTalkMsgLogTask::kLineOlder,
                           CTalkMsgLogTask::kLineNewer, CTalkMsgLogTask::kPageNewer}) {
            log.GetScrollButton(which).DrawWithMatrix(0xFFFFFFFF, identity);
        }
        for (int i = 0; i < CTalkMsgLogTask::kVisibleRows; ++i) {
            CTalkMsgLogTask::Row& row = *log.GetRow(i);
            for (const GameBase::CStringTexture* text : {&row.name, &row.text}) {
                const auto pos = text->GetPos();
                for (const GameBase::STRING_CHAR_INFO& c : text->GetCharInfo()) {
                    const float x = static_cast<float>(pos.x + c.x);
                    const float y = static_cast<float>(pos.y + c.y);
                    const float w = static_cast<float>(c.size.cx);
                    const float h = static_cast<float>(c.size.cy);
                    c.texture->DrawStretch({x, y, x + w, y + h}, {0, 0, w, h}, 0xFFFFFFFF);
                }
            }
            row.replay.DrawWithMatrix(0xFFFFFFFF, identity);
            rowImage.Draw(92.0f, row.nameY + 135.0f, 0xFFFFFFFF);
        }
        device->EndScene();
    }
}

BENCHMARK(OpenLog)->Unit(benchmark::kMillisecond);
BENCHMARK(LayOutStrings)->Unit(benchmark::kMillisecond);
BENCHMARK(LogFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(DirectLogDraws)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace QuonGameSDK4th::GameLibrary

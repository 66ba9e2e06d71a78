// The talk message window, the log screen and the choices on a headless device, driven by the input: a
// settings byte, a message log, then steps of four bytes (operation, x, y, flags) that move the pointer,
// click, hold and drag, turn the wheel, page, open and close the log, move the window and plate, and restore
// choices with any count. Window and plate states, the scroll index and the choice count must stay in range.
#include "engine/gamelibrary/talk/TalkMsgLogTask.h"
#include "engine/gamelibrary/talk/TalkMsgWinTask.h"
#include "engine/gamelibrary/talk/TalkSelectionManager.h"
#include "tests/fuzz/FuzzPictures.h"
#include "tests/fuzz/FuzzTalkSetup.h"
#include "tests/support/FakeMouse.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <tuple>

namespace {

using namespace QuonGameSDK4th;
using CorvelFuzz::ByteReader;
using CorvelFuzz::Check;
using CorvelFuzz::WritePicture;
using GameLibrary::CTalkMsgLogTask;
using GameLibrary::CTalkMsgWinTask;
using GameLibrary::CTalkSelectionManager;

constexpr int kWidth = 128;
constexpr int kHeight = 96;

Base::Graphics::Graphics3D::CD3DDevice* Device() {
    return CorvelFuzz::TalkDevice(kWidth, kHeight, [] {
        for (const auto& [name, width, height] :
             std::initializer_list<std::tuple<const char*, int, int>>{{"sys/black", 16, 9},
                                                                      {"obj/i000_001", 24, 40},
                                                                      {"obj/j000_003", 20, 4},
                                                                      {"obj/j000_000", 10, 504},
                                                                      {"obj/j000_001", 6, 10},
                                                                      {"obj/j000_002", 64, 80},
                                                                      {"win", 40, 10},
                                                                      {"plate", 40, 20},
                                                                      {"button", 8, 40},
                                                                      {"hover", 8, 8},
                                                                      {"choice", 8, 24}}) {
            WritePicture(name, width, height);
        }
        CorvelFuzz::Folder().Write("init.ini", "SelectPlateFilename plate.bmp\r\nSelectButton2PosX 20\r\n"
                                               "SelectButton2PosY 8\r\nSelectPlateDivideNum 3\r\n");
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (Device() == nullptr) {
        __builtin_trap();
    }
    const CorvelTest::CurrentFolder current(CorvelFuzz::Folder().Host());
    ByteReader in(data, size);

    GameLibrary::CConfigData config;
    const uint8_t setup = in.Byte();
    CorvelFuzz::SetTalkWindowType(config, setup);
    config.SetConfigData(10, setup & 0x40 ? 1 : 0);
    config.SetConfigData(6, 100);

    CTalkMsgWinTask window(nullptr, &config);
    window.SetShowType((setup >> 3) % 4, (setup >> 5) % 5);
    window.LoadWindowImage("win.bmp", 8, 70);
    window.LoadPlateImage(!(setup & 0x80), "plate.bmp", 80, 40, 80, 76);
    for (int slot : {0, 1, 20, 21, 40}) {
        window.CreateButton(slot, "button.bmp", "hover.bmp", static_cast<int8_t>(in.Byte()) % 9,
                            80 + slot % 7, 44, 1, 5, 0, 0, 0, 1, 0, 2, 0, 3, 0, 4, 50, 10, 1, 1, 0, 0);
    }

    CorvelTest::FakeMouse mouse;
    CTalkMsgLogTask log(nullptr, &config);
    GameLibrary::MsgTextStyle style;
    style.m_FontSize = 12;
    style.m_Color = 0xFFFFFFFF;
    style.m_MaxCharNum = 8;
    style.m_MaxLineNum = 2;
    log.SetStyles(style, style);
    log.SetMouse(&mouse);
    log.Init();
    log.SetCapacity(static_cast<int8_t>(in.Byte()));
    for (int count = in.Byte() % 13; count > 0; --count) {
        GameLibrary::MSG_INFO info;
        info.m_VoiceType = in.Int();
        info.m_Name = in.ShortText();
        info.m_Text = in.ShortText();
        info.m_VoiceFileName = in.Byte() & 1 ? "voice.wav" : "";
        info.m_VoiceVolume = in.Int();
        info.m_VoicePan = in.Int();
        log.AddMessage(info);
    }

    Base::AppFrame::CInitializerScript settings;
    settings.Load(CorvelFuzz::Folder().Windows("init.ini"));
    CTalkSelectionManager choices(config, &settings);

    for (int step = 0; !in.AtEnd() && step < 128; ++step) {
        const uint8_t op = in.Byte();
        const int x = in.Byte() * config.GetScreenWidth() / 200 - 20;
        const int y = in.Byte() * config.GetScreenHeight() / 200 - 20;
        const uint8_t flags = in.Byte();
        switch (op % 16) {
        case 0:
            window.Show();
            break;
        case 1:
            window.Hide();
            break;
        case 2:
            window.ShowNow();
            break;
        case 3:
            window.HideNow();
            break;
        case 4:
            window.SetShowBank(flags & 1);
            break;
        case 5:
            log.ScrollOlder();
            break; // the wheel
        case 6:
            log.ScrollNewer();
            break;
        case 7:
            log.Close();
            break;
        case 8:
            log.PageOlder(static_cast<int8_t>(flags));
            break;
        case 9:
            log.PageNewer(static_cast<int8_t>(flags));
            break;
        case 10:
            log.SetScroll(static_cast<int8_t>(flags));
            break;
        case 11: {
            GameLibrary::TalkSelectionManagerData record;
            record.m_Show = flags & 1;
            record.m_Count = static_cast<int8_t>(flags) * 3;
            for (std::string& name : record.m_Names) {
                name = flags & 2 ? "choice.bmp" : "";
            }
            choices.RestoreData(record);
            break;
        }
        case 12:
            choices.Clear();
            break;
        case 13:
            log.ReplayVoice(static_cast<int8_t>(flags));
            break;
        default:
            break;
        }
        // Pointer and button for this frame, then the frame in the talk screen's order.
        mouse.SetPos(x, y);
        mouse.m_Next[0] = (flags & 0x10) != 0;
        mouse.Update();
        const bool click = mouse.IsLeftPush();
        if (!choices.UpdateInput(click, x, y)) {
            window.UpdateButtons(log.IsShown() ? -9999 : x, log.IsShown() ? -9999 : y,
                                 click && !log.IsShown());
            log.UpdateInput();
        }
        window.Update();
        log.Update();
        choices.Update();
        // Drawing dominates the time of an input, so only some steps draw.
        if ((flags & 0x60) == 0x60 && (op & 0x80) != 0 && Device()->BeginScene()) {
            Device()->ClearTarget(0xFF000000);
            window.Draw();
            window.DrawPlate();
            window.DrawSquare();
            log.Draw();
            choices.Draw();
            Device()->EndScene();
        }

        Check(window.GetWindowState() >= 0 && window.GetWindowState() <= 3);
        Check(window.GetPlateState() >= 0 && window.GetPlateState() <= 3);
        Check(log.GetScrollIndex() >= 0 && log.GetScrollIndex() <= std::max(log.GetLogCount() - 4, 0));
        Check(choices.GetCount() >= 0 && choices.GetCount() <= CTalkSelectionManager::kChoiceCount);
        const auto thumb = log.GetThumbRect();
        Check(std::isfinite(thumb.top) && std::isfinite(thumb.bottom));
    }
    return 0;
}

// The talk message manager on a headless device, built from random init.ini values and a random button
// declaration file and driven through a few frames of requests. Requests and button slots must stay in range.
#include "engine/gamelibrary/talk/TalkMessageManager.h"
#include "tests/fuzz/FuzzPictures.h"
#include "tests/fuzz/FuzzTalkSetup.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using namespace QuonGameSDK4th;
using CorvelFuzz::ByteReader;
using CorvelFuzz::Check;
using CorvelFuzz::WritePicture;
using GameLibrary::CTalkMessageManager;

constexpr int kWidth = 128;
constexpr int kHeight = 96;

Base::Graphics::Graphics3D::CD3DDevice* Device() {
    return CorvelFuzz::TalkDevice(kWidth, kHeight, [] {
        for (const char* name : {"sys/black", "win", "plate", "button", "hover", "mark"}) {
            WritePicture(name, 16, 16);
        }
    });
}

constexpr const char* kIntKeys[] = {"MsgWaitMarkPattern",
                                    "MsgWaitMarkPosX",
                                    "MsgWaitMarkPosY",
                                    "MsgWinPosX",
                                    "MsgWinPosY",
                                    "MsgWinButtonPlateDisable",
                                    "MsgWinButtonPlatePosX",
                                    "MsgWinButtonPlatePosY",
                                    "MsgWinButtonPlateHiddenPosX",
                                    "MsgWinButtonPlateHiddenPosY",
                                    "MsgWinShowType",
                                    "MsgWinButtonShowType",
                                    "MsgWinSquarePosX",
                                    "MsgWinSquarePosY",
                                    "MsgWinSquareMovement",
                                    "MsgNamePosX",
                                    "MsgNamePosY",
                                    "MsgStringPosX",
                                    "MsgStringPosY",
                                    "MsgFont",
                                    "MsgFontQuality",
                                    "MsgFontType",
                                    "MsgFontSize",
                                    "MsgShadowBright",
                                    "MsgColorR",
                                    "MsgNameColorG",
                                    "MsgLogShadowBright",
                                    "MsgCharInterval",
                                    "MsgLineInterval",
                                    "MsgMaxCharNum",
                                    "MsgMaxLineNum"};
constexpr const char* kFileKeys[] = {"MsgWaitMarkFilename", "MsgWinFilename", "MsgWinButtonPlateFilename",
                                     "MsgWinSquareFilename"};
constexpr const char* kFiles[] = {"", "win.bmp", "plate.bmp", "mark.bmp", "missing.bmp"};
constexpr const char* kNames[] = {"Save", "Skip", "Auto", "HideWin", "Comment", "Nope", ""};

// A small number mostly, now and then any 32-bit value.
std::string Number(ByteReader& in) {
    const uint8_t kind = in.Byte();
    return std::to_string(kind & 0x80 ? in.Int() : static_cast<int8_t>(in.Byte()) * (kind & 0x7F));
}

std::string MakeIni(ByteReader& in) {
    std::string ini = "MsgButtonDeclFilename decl.txt\r\nMsgButtonPlayViewDeclFilename decl.txt\r\n";
    for (int count = in.Byte() % 24; count > 0; --count) {
        ini += std::string(kIntKeys[in.Byte() % std::size(kIntKeys)]) + " " + Number(in) + "\r\n";
    }
    for (const char* key : kFileKeys) {
        ini += std::string(key) + " " + kFiles[in.Byte() % std::size(kFiles)] + "\r\n";
    }
    ini += "MsgWaitMarkSpeed " + in.ShortText() + "\r\n";
    return ini;
}

std::string MakeDecl(ByteReader& in) {
    std::string decl;
    for (int lines = in.Byte() * 2; lines > 0 && !in.AtEnd(); --lines) {
        switch (in.Byte() % 8) {
        case 0:
            decl += std::string("#under ") + kNames[in.Byte() % std::size(kNames)];
            break;
        case 1:
            decl += std::string("#inner ") + kNames[in.Byte() % std::size(kNames)];
            break;
        case 2:
            decl += std::string("#under2 ") + kNames[in.Byte() % std::size(kNames)];
            break;
        case 3:
            decl += "##";
            break;
        case 4:
            decl += in.Byte() & 1 ? "DisableWaitMark" : (in.Byte() & 1 ? "hover.bmp" : "button.bmp");
            break;
        case 5:
            decl += Number(in) + "," + Number(in);
            break;
        case 6:
            decl += Number(in);
            break;
        default:
            decl += in.ShortText();
            break;
        }
        decl += "\n";
    }
    return decl;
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
    config.SetConfigData(52, setup & 0x08 ? 1 : 0);
    config.SetConfigData(10, setup & 0x40 ? 1 : 0);
    CorvelFuzz::Folder().Write("cfg/init.ini", MakeIni(in));
    CorvelFuzz::Folder().Write("decl.txt", MakeDecl(in));

    CTalkMessageManager manager(config, (setup & 0x80) != 0);
    manager.Init();
    for (int step = 0; !in.AtEnd() && step < 64; ++step) {
        const uint8_t op = in.Byte();
        const uint8_t flags = in.Byte();
        switch (op % 16) {
        case 0:
            manager.ShowWindow();
            break;
        case 1:
            manager.ShowWindowNow();
            break;
        case 2:
            manager.HideWindowNow();
            break;
        case 3: {
            GameLibrary::MSG_INFO info;
            info.m_VoiceType = in.Int();
            info.m_Name = in.ShortText();
            info.m_Text = in.ShortText();
            manager.SetMessage(info);
            manager.GetData().PushLog(info);
            manager.GetLogTask().AddMessage(info);
            break;
        }
        case 4:
            manager.m_TextRequest = CTalkMessageManager::kTextShow;
            break;
        case 5:
            manager.ShowMessageNow();
            break;
        case 6:
            manager.EraseMessage();
            break;
        case 7:
            manager.m_WindowRequest = CTalkMessageManager::kWindowHide;
            break;
        case 8:
            flags & 1 ? manager.Reset() : manager.ResetKeepLog();
            break;
        case 9: {
            GameLibrary::TalkMessageManagerData data = manager.CaptureData();
            data.m_LogCapacity = static_cast<int8_t>(flags);
            manager.RestoreData(data);
            break;
        }
        case 10:
            manager.ReloadWindowLayout(flags & 1);
            break;
        case 11:
            manager.SetShowDelay(static_cast<int8_t>(flags) % 5);
            manager.SetShowMotion(flags % 8, flags % 17);
            break;
        case 12:
            flags & 1 ? manager.GetLogTask().Open() : manager.GetLogTask().Close();
            break;
        default:
            break;
        }
        manager.UpdateInput(flags & 0x10, in.Byte() - 10, in.Byte() - 10);
        manager.Update();
        if ((flags & 0x60) == 0x60 && Device()->BeginScene()) {
            Device()->ClearTarget(0xFF000000);
            manager.Draw();
            Device()->EndScene();
        }
        Check(manager.m_WindowRequest >= 0 && manager.m_WindowRequest <= 4);
        Check(manager.m_TextRequest >= 0 && manager.m_TextRequest <= 4);
        for (int id = 0; id < CTalkMessageManager::kButtonIdCount; ++id) {
            Check(manager.GetButtonSlot(id) >= -1 && manager.GetButtonSlot(id) < 60);
        }
    }
    return 0;
}

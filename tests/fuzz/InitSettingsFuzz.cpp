// The start-up settings "cfg\init.ini" from the input, read by everything that reads it here: every key the
// program asks for, as text and as a number; the script frame's settings, with which the frame takes a save
// thumbnail; and the talk choices' plate and positions, with three choices shown, pointed at and drawn on the
// headless device. The message window's keys are TalkMsgManagerFuzz's; the window size, frame rate and user
// folder are read through the application's initializer, which a fuzz target cannot make.
#include "engine/base/appframe/InitializerScript.h"
#include "engine/base/auxiliary/StringHelpers.h"
#include "engine/gamelibrary/talk/TalkSelectionManager.h"
#include "tests/fuzz/FuzzLayoutScene.h"
#include "tests/fuzz/FuzzPictures.h"
#include "tests/fuzz/FuzzTalkSetup.h"

namespace {

using namespace QuonGameSDK4th;
using CorvelFuzz::Check;

constexpr int kWidth = 128;
constexpr int kHeight = 96;

// The keys the program's readers ask for, besides the message window's.
constexpr const char* kKeys[] = {"AppName",
                                 "DebugMode",
                                 "DownLoadURL",
                                 "FPS",
                                 "SaveSmallImageSizeH",
                                 "SaveSmallImageSizeW",
                                 "SelectPlateDivideNum",
                                 "SelectPlateFilename",
                                 "SelectPlatePosX",
                                 "SelectPlatePosY",
                                 "UserDataDirectory",
                                 "WindowHeight",
                                 "WindowTitle",
                                 "WindowWidth",
                                 "EntryPointScriptFilename",
                                 "TitleSceneScriptFilename",
                                 "PhaseWinPosX",
                                 "PhaseWinPosY"};

Base::Graphics::Graphics3D::CD3DDevice* Device() {
    return CorvelFuzz::TalkDevice(kWidth, kHeight, [] {
        for (const char* name : {"plate", "choice1", "choice2", "choice3"}) {
            CorvelFuzz::WritePicture(name, 24, 12);
        }
    });
}

void ReadKeys(const Base::AppFrame::CInitializerScript& settings) {
    for (const char* key : kKeys) {
        Check(settings.GetInt(key) == Base::Auxiliary::StringToInt(settings.GetString(key)));
    }
}

// The frame reads the file itself when it is made.
void TakeThumbnail() {
    CorvelFuzz::LayoutSceneHost host(kWidth, kHeight);
    GameFrameWithScript::CGameFrameWithScript& frame = host.Frame();
    const GameFrameWithScript::GameFrameSettings& settings = frame.GetSettings();
    for (int index = -1; index <= GameFrameWithScript::GameFrameSettings::kPhaseWinNameCount; ++index) {
        settings.GetPhaseWinName(index);
    }
    const bool taken = frame.CaptureSaveThumbnail();
    Check(!taken || (settings.saveSmallImageWidth >= 1 && settings.saveSmallImageHeight >= 1));
}

void ShowChoices(const Base::AppFrame::CInitializerScript& settings,
                 Base::Graphics::Graphics3D::CD3DDevice* device) {
    GameLibrary::CConfigData config;
    CorvelFuzz::SetTalkWindowType(config, 0);
    GameLibrary::CTalkSelectionManager selection(config, &settings);
    const std::string names[] = {"choice1.bmp", "choice2.bmp", "choice3.bmp"};
    selection.SetChoices(3, names);
    selection.Show();
    for (int frame = 0; frame < 8; ++frame) {
        selection.UpdateInput(frame % 3 == 2, frame * 17 % kWidth, frame * 11 % kHeight);
        selection.Update();
        if (device->BeginScene()) {
            device->ClearTarget(0xFF000000);
            selection.Draw();
            device->EndScene();
        }
    }
    selection.Clear();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Base::Graphics::Graphics3D::CD3DDevice* device = Device();
    Check(device != nullptr);
    CorvelFuzz::Folder().Write("cfg/init.ini", CorvelFuzz::AsString(data, size));
    const CorvelTest::CurrentFolder current(CorvelFuzz::Folder().Host());
    const Base::AppFrame::CInitializerScript settings;
    ReadKeys(settings);
    TakeThumbnail();
    ShowChoices(settings, device);
    return 0;
}

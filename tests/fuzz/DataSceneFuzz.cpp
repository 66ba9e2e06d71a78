// The input is the save and load screen's layout file, then after a zero byte the bytes of its first slot
// file (its second slot gets their first half), in a game folder whose pictures and one good slot are made
// here. Both modes run as FuzzLayoutScene.h runs a screen.
#include "engine/base/graphics3d/D3DDevice.h"
#include "engine/gameframe/ExecuteDataScene.h"
#include "engine/gameframe/GameFrameNames.h"
#include "engine/gameframe/GameFrameWithScript.h"
#include "engine/gamelibrary/talk/GameData.h"
#include "platform/fs/PathMapping.h"
#include "tests/fuzz/FuzzLayoutScene.h"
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

constexpr int kWidth = 128;
constexpr int kHeight = 96;
constexpr int kUpdates = 80;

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
    CorvelFuzz::LayoutSceneHost host(kWidth, kHeight);
    host.Frame().GetConfigData().SetConfigData(11, static_cast<int32_t>(size % 2));
    for (int kind : {GameFrameWithScript::kSceneSave, GameFrameWithScript::kSceneLoad}) {
        host.Run(Device(), kind, kUpdates, {kUpdates - 6});
    }
    return 0;
}

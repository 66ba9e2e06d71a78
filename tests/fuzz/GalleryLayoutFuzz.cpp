// The input is the layout file of the picture gallery, the replay gallery and the picture viewer at once, in
// a game folder whose gallery and replay tables and pictures are made here. Each screen runs as
// FuzzLayoutScene.h runs a screen.
#include "engine/base/graphics3d/D3DDevice.h"
#include "engine/gameframe/CgViewHandOff.h"
#include "engine/gameframe/GameFrameNames.h"
#include "engine/gameframe/GameFrameWithScript.h"
#include "tests/fuzz/FuzzLayoutScene.h"
#include "tests/fuzz/FuzzPictures.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/FuzzTalkSetup.h"

namespace {

using namespace QuonGameSDK4th;
using CorvelFuzz::Check;
using CorvelFuzz::WritePicture;

constexpr int kWidth = 128;
constexpr int kHeight = 96;
constexpr int kUpdates = 48;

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Check(Device() != nullptr);
    const std::string text = CorvelFuzz::AsString(data, size);
    for (const char* file : {"cfg/CgViewScene.ini", "cfg/PlayViewScene.ini", "cfg/CgViewSceneInner.ini"}) {
        CorvelFuzz::Folder().Write(file, text);
    }
    // The fuzzer reads its corpus by relative paths, so the game folder is current only meanwhile.
    const CorvelTest::CurrentFolder current(CorvelFuzz::Folder().Host());
    CorvelFuzz::LayoutSceneHost host(kWidth, kHeight);
    host.Frame().GetConfigData().SetCgViewed("p1.bmp");
    GameFrameWithScript::GetCgViewHandOff() = {};
    for (int kind : {GameFrameWithScript::kSceneCgView, GameFrameWithScript::kScenePlayView,
                     GameFrameWithScript::kSceneCgViewInner}) {
        host.Run(Device(), kind, kUpdates, {20, kUpdates - 6});
    }
    return 0;
}

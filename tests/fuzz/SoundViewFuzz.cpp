// The input is the music room's layout file, then after a zero byte its music list, in a game folder whose
// pictures and two short tracks are made here; every other track of the list counts as heard. The room runs
// as FuzzLayoutScene.h runs a screen, on the sound layer's null output.
#include "engine/base/graphics3d/D3DDevice.h"
#include "engine/base/sound/DirectSoundManager.h"
#include "engine/gameframe/ExecuteSoundViewScene.h"
#include "engine/gameframe/GameFrameNames.h"
#include "platform/audio/Output.h"
#include "tests/fuzz/FuzzLayoutScene.h"
#include "tests/fuzz/FuzzPictures.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/FuzzTalkSetup.h"
#include "tests/support/SoundFixtures.h"

namespace {

using namespace QuonGameSDK4th;
using CorvelFuzz::Check;
using CorvelFuzz::WritePicture;

constexpr int kWidth = 128;
constexpr int kHeight = 96;
constexpr int kUpdates = 64;

Base::Graphics::Graphics3D::CD3DDevice* Device() {
    return CorvelFuzz::TalkDevice(kWidth, kHeight, [] {
        for (const char* name : {"btn", "plate", "state", "title", "help"}) {
            WritePicture(name, 40, 8);
        }
        // A few milliseconds each, so tracks end within a run.
        for (const char* name : {"a.wav", "b.wav"}) {
            CorvelFuzz::Folder().Write(name, CorvelTest::Wave(1, 16, 8000, std::string(64, '\x01')));
        }
        Platform::Audio::SelectOutput(Platform::Audio::OutputKind::Null);
        Check(Base::Sound::CDirectSoundManager::Initialize(reinterpret_cast<Base::HWND>(0x5E1D)));
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Check(Device() != nullptr);
    const std::string input = CorvelFuzz::AsString(data, size);
    const size_t split = input.find('\0');
    CorvelFuzz::Folder().Write("cfg/SoundViewScene.ini", input.substr(0, split));
    CorvelFuzz::Folder().Write("cfg/sound_view.ini",
                               split == std::string::npos ? std::string() : input.substr(split + 1));
    GameFrameWithScript::ResetSoundViewRandom();
    const CorvelTest::CurrentFolder current(CorvelFuzz::Folder().Host());
    CorvelFuzz::LayoutSceneHost host(kWidth, kHeight);
    GameLibrary::CConfigData& config = host.Frame().GetConfigData();
    config.SetConfigData(11, static_cast<int32_t>(size % 2));
    for (int n = 0; n < config.GetSoundViewCount(); n += 2) {
        config.SetSoundHeard(config.GetSoundViewFileName(n));
    }
    // The null output plays on only as far as it is mixed: a bit before each run, so some tracks end.
    Platform::Audio::MixNullOutput(4096);
    host.Run(Device(), GameFrameWithScript::kSceneSoundView, kUpdates, {kUpdates - 6});
    return 0;
}

// The strip animation's cross-fade of two 512x720 frames against plain draws of the same two frames (the
// yardstick), and the body animation's frame change to a 512x512 frame picture against reading that file
// into a surface with the image reader alone (the yardstick).
#include "bench/engine/base/graphics3d/BenchApplication.h"
#include "engine/base/graphics2d/ImageFile.h"
#include "engine/base/graphics3d/D3DDevice.h"
#include "engine/base/graphics3d/D3DSurface.h"
#include "engine/gamebase/TexturePool.h"
#include "engine/gamelibrary/effects/TalkCgImage.h"
#include "engine/gamelibrary/effects/TalkCgImageAnimeEx.h"
#include "engine/gamelibrary/effects/TalkCgImageBoobAnime.h"
#include "engine/gamelibrary/talk/ConfigData.h"
#include "platform/fs/PathMapping.h"
#include "platform/system/Clock.h"
#include "tools/testpicture/TestPicture.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace QuonGameSDK4th::GameLibrary {
namespace {

using namespace Base::Graphics::Graphics3D;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kFrameWidth = 512;
constexpr int kBodyFrame = 512;
constexpr int kBodyFrames = 1000;

class CPoolManager : public ITalkCgImageManager {
public:
    GameBase::CTexturePool* GetTexturePool() override { return &m_Pool; }

    GameBase::CTexturePool m_Pool;
};

// A clock the benchmark moves by hand.
class CBenchClock : public Platform::System::IClockSource {
public:
    CBenchClock() { Platform::System::SetClockSource(this); }
    ~CBenchClock() override { Platform::System::SetClockSource(nullptr); }
    uint32_t Now() override { return m_Now; }
    void Sleep(uint32_t milliseconds) override { m_Now += milliseconds; }

    uint32_t m_Now = 1000;
};

const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = [] {
        auto path =
            std::filesystem::temp_directory_path() / ("corvel-anime-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

std::string EngineName(const std::string& relative) {
    return Platform::Fs::FromHostPath((Folder() / relative).string());
}

// The strip of two frames, and each frame on its own; the engine's names of the three.
struct StripFiles {
    std::string strip, first, second;
};

const StripFiles& Strip() {
    static const StripFiles files = [] {
        const auto texels = Tools::TestPicture::MakeTexels(kFrameWidth * 2, kHeight);
        std::vector<uint32_t> first, second;
        for (int y = 0; y < kHeight; ++y) {
            const auto row = texels.begin() + static_cast<ptrdiff_t>(y) * kFrameWidth * 2;
            first.insert(first.end(), row, row + kFrameWidth);
            second.insert(second.end(), row + kFrameWidth, row + kFrameWidth * 2);
        }
        Tools::TestPicture::WritePicture((Folder() / "strip").string(), kFrameWidth * 2, kHeight, texels);
        Tools::TestPicture::WritePicture((Folder() / "first").string(), kFrameWidth, kHeight, first);
        Tools::TestPicture::WritePicture((Folder() / "second").string(), kFrameWidth, kHeight, second);
        return StripFiles{EngineName("strip.bmp"), EngineName("first.bmp"), EngineName("second.bmp")};
    }();
    return files;
}

// The body picture and frames 000..999 (links to one 512x512 picture) with their control line; the
// picture's name. The control file is found from the current folder, which becomes the bench folder.
const std::string& BodyPicture() {
    static const std::string name = [] {
        const std::filesystem::path sys = Folder() / "sys_2";
        std::filesystem::create_directories(sys / "0o_a01_");
        Tools::TestPicture::WritePicture((sys / "bodydemo_a01_b000_pose").string(), 1024, 1024);
        Tools::TestPicture::WritePicture((sys / "frame").string(), kBodyFrame, kBodyFrame);
        for (int n = 0; n < kBodyFrames; ++n) {
            char stem[64];
            std::snprintf(stem, sizeof(stem), "0o_a01_/te0o_a01_b%03d_pose", n);
            std::filesystem::create_hard_link(sys / "frame.bmp", sys / (std::string(stem) + ".bmp"));
            std::filesystem::create_hard_link(sys / "frame.alp", sys / (std::string(stem) + ".alp"));
        }
        std::FILE* control = std::fopen((sys / "anime_control.txt").string().c_str(), "wb");
        std::fputs("#te0o_a01_b000_pose.bmp 1000 60 512 512 256 256\n#end\n", control);
        std::fclose(control);
        std::filesystem::current_path(Folder());
        return std::string("sys_2\\bodydemo_a01_b000_pose.bmp");
    }();
    return name;
}

class CScene {
public:
    CScene() : m_Window(kWidth, kHeight) {
        m_Config.Initialize();
        m_Config.SetConfigData(1, 1);
        m_Config.SetConfigData(50, 0);
        m_Config.ApplyWindowType();
    }
    template <typename Layer>
    void Attach(Layer* layer) {
        layer->m_pConfigData = &m_Config;
        layer->m_pManager = &m_Manager;
    }
    CD3DDevice* Device() { return m_Window.Device(); }

private:
    CDeviceWindow m_Window;
    CConfigData m_Config;
    CPoolManager m_Manager;
};

void PlainFrames(benchmark::State& state) {
    CScene scene;
    CTalkCgImage first, second;
    scene.Attach(&first);
    scene.Attach(&second);
    if (scene.Device() == nullptr || !first.Load(Strip().first) || !second.Load(Strip().second)) {
        state.SkipWithError("no device or picture");
        return;
    }
    for (CTalkCgImage* frame : {&first, &second}) {
        frame->SetPos(384, 0);
        frame->ShowNow();
    }
    for (auto _ : state) {
        scene.Device()->BeginScene();
        first.Draw();
        second.Draw();
        scene.Device()->EndScene();
    }
    first.Release();
    second.Release();
}
BENCHMARK(PlainFrames)->Unit(benchmark::kMillisecond);

void CrossFade(benchmark::State& state) {
    CScene scene;
    CTalkCgImageAnimeEx strip;
    scene.Attach(&strip);
    if (scene.Device() == nullptr || !strip.Load(Strip().strip, 2, true)) {
        state.SkipWithError("no device or picture");
        return;
    }
    strip.SetInterval(10);
    strip.SetPos(384, 0);
    strip.ShowNow();
    for (int i = 0; i < 6; ++i) {
        strip.Update();
    }
    for (auto _ : state) {
        scene.Device()->BeginScene();
        strip.Draw();
        scene.Device()->EndScene();
    }
    strip.Release();
}
BENCHMARK(CrossFade)->Unit(benchmark::kMillisecond);

void ReadFrameIntoSurface(benchmark::State& state) {
    CScene scene;
    BodyPicture();
    const std::string frame = EngineName("sys_2/frame.bmp");
    for (auto _ : state) {
        Base::Graphics::Graphics2D::CImageFile image;
        CD3DSurface surface;
        benchmark::DoNotOptimize(image.Load(frame) && surface.LoadImage(&image, 21, false));
    }
}
BENCHMARK(ReadFrameIntoSurface)->Unit(benchmark::kMillisecond);

void BodyFrameChange(benchmark::State& state) {
    CScene scene;
    CBenchClock clock;
    CTalkCgImageBoobAnime body;
    scene.Attach(&body);
    const auto start = [&] {
        const bool loaded = body.Load(BodyPicture(), true);
        clock.m_Now += 501;
        body.Update();
        return loaded && body.IsAnimating() && !body.IsStartDelay();
    };
    if (scene.Device() == nullptr || !start()) {
        state.SkipWithError("no device or animation");
        return;
    }
    for (auto _ : state) {
        if (body.GetFrameNumber() >= kBodyFrames - 1) {
            state.PauseTiming();
            start();
            state.ResumeTiming();
        }
        clock.m_Now += static_cast<uint32_t>(body.GetFrameTime());
        body.Update();
    }
    body.Release();
}
BENCHMARK(BodyFrameChange)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace QuonGameSDK4th::GameLibrary

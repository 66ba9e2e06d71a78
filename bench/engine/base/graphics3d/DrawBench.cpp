// Frames of a picture drawn through the pictures' draw forms: an 800x600 tiled picture with alpha in an
// 800x600 window, and a full-screen 1280x720 picture, each form and blend group on its own.
#include "bench/engine/base/graphics3d/BenchApplication.h"
#include "engine/base/graphics3d/D3DDevice.h"
#include "engine/base/graphics3d/D3DMatrix.h"
#include "engine/base/graphics3d/D3DTexture.h"
#include "engine/base/graphics3d/TextureMulti.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {
namespace {

// A window of the given size with its device, and a picture of that size whose alpha varies across it.
class CScene {
public:
    CScene(int width, int height) : m_Width(width), m_Height(height), m_Window(width, height) {
        m_Device = m_Window.Device();
        const std::filesystem::path folder =
            std::filesystem::temp_directory_path() / ("corvel-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        WritePicture(folder / "picture", width, height);
        m_Picture.LoadFile("Z:" + (folder / "picture.bmp").string(), 21, kPoolManaged, false);
        std::filesystem::remove_all(folder);
    }
    ~CScene() { m_Picture.Release(); }

    bool IsReady() { return m_Picture.IsCreated(); }

    // One frame: clear, the draw, present.
    bool Frame(const std::function<bool(ITexture&)>& draw) {
        m_Device->ClearTarget(0xFF202040);
        m_Device->BeginScene();
        const bool drawn = draw(m_Picture);
        m_Device->EndScene();
        m_Device->Present();
        return drawn;
    }

    int Width() const { return m_Width; }
    int Height() const { return m_Height; }

private:
    static void Append32(std::string& out, uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
        }
    }
    static void WritePicture(const std::filesystem::path& stem, int width, int height) {
        std::string bmp = "BM";
        Append32(bmp, static_cast<uint32_t>(54 + width * height * 4));
        Append32(bmp, 0);
        Append32(bmp, 54);
        Append32(bmp, 40);
        Append32(bmp, static_cast<uint32_t>(width));
        Append32(bmp, static_cast<uint32_t>(height));
        Append32(bmp, 1 | 32 << 16);
        bmp.append(24, '\0');
        std::string alpha;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                Append32(bmp,
                         static_cast<uint32_t>((x * 255 / width) << 16 | (y * 255 / height) << 8 | 0x80));
                alpha.push_back(static_cast<char>(64 + (x + y) % 192));
            }
        }
        std::ofstream(stem.string() + ".bmp", std::ios::binary) << bmp;
        std::ofstream(stem.string() + ".alp", std::ios::binary) << alpha;
    }

    int m_Width;
    int m_Height;
    CDeviceWindow m_Window;
    CD3DDevice* m_Device = nullptr;
    CTextureMulti m_Picture;
};

struct Form {
    const char* name;
    std::function<bool(ITexture&, const CScene&)> draw;
};

const Form kForms[] = {
    {"Draw", [](ITexture& t, const CScene&) { return t.Draw(0, 0, 0xFFFFFFFF); }},
    {"DrawAdd", [](ITexture& t, const CScene&) { return t.DrawAdd(0, 0, 0xFFFFFFFF); }},
    {"DrawSub", [](ITexture& t, const CScene&) { return t.DrawSub(0, 0, 0xFFFFFFFF); }},
    {"DrawOverwrite", [](ITexture& t, const CScene&) { return t.DrawOverwrite(0, 0, 0xFFFFFFFF); }},
    {"DrawClip",
     [](ITexture& t, const CScene& s) {
         return t.DrawClip(0, 0, {0, 0, s.Width() / 2, s.Height()}, 0xFFFFFFFF);
     }},
    {"DrawStretch",
     [](ITexture& t, const CScene& s) {
         const float w = static_cast<float>(s.Width());
         const float h = static_cast<float>(s.Height());
         return t.DrawStretch({-w / 4, -h / 4, w * 1.25f, h * 1.25f}, {0, 0, w, h}, 0xFFFFFFFF);
     }},
    {"DrawMatrix",
     [](ITexture& t, const CScene& s) {
         Matrix rotation;
         MatrixRotationCentre(&rotation, 0, 0, 0.3f, s.Width(), s.Height());
         return t.DrawMatrix(&rotation, 0, 0, 0xFFFFFFFF);
     }},
};

void RunFrames(benchmark::State& state, int width, int height, const Form& form) {
    CScene scene(width, height);
    if (!scene.IsReady()) {
        state.SkipWithError("the picture could not be made");
        return;
    }
    for (auto _ : state) {
        if (!scene.Frame([&](ITexture& picture) { return form.draw(picture, scene); })) {
            state.SkipWithError("the draw failed");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations());
}

const bool g_Registered = [] {
    for (const Form& form : kForms) {
        benchmark::RegisterBenchmark((std::string("TiledPicture800x600/") + form.name).c_str(),
                                     [&form](benchmark::State& state) { RunFrames(state, 800, 600, form); })
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("FullScreen1280x720/") + form.name).c_str(),
                                     [&form](benchmark::State& state) { RunFrames(state, 1280, 720, form); })
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

} // namespace
} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D

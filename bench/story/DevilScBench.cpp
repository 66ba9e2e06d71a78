// A frame of the devil picture's break at 1280 x 720 with its largest stage (Kelune leaving stage 14: 19
// fragments falling and turning about three axes, over both strips) against the yardstick of one full-screen
// 1280 x 720 alpha-blended picture.
#include "bench/engine/base/graphics3d/BenchApplication.h"
#include "engine/base/appframe/AppInitializer.h"
#include "engine/base/graphics3d/D3DDevice.h"
#include "engine/base/graphics3d/D3DMatrix.h"
#include "engine/base/graphics3d/TextureMulti.h"
#include "game/app/App.h"
#include "game/story/DevilScControl.h"
#include "tests/engine/base/graphics2d/BmpFixture.h"
#include "tests/support/ScopedVariable.h"
#include "tests/support/TempFolder.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace {

using namespace QuonGameSDK4th::Base;
using namespace QuonGameSDK4th::Base::Graphics::Graphics3D;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kCellWidth = 560;
constexpr int kHeroine = 0;
constexpr int kStage = 14;
constexpr int kFallTime = 120;
constexpr int32_t kFormatA8R8G8B8 = 21;

// A 32-bit picture and its alpha plane, texel (x, y) from the function.
void WritePicture(const CorvelTest::TempFolder& folder, const std::string& name, int width, int height,
                  const std::function<uint32_t(int, int)>& texel) {
    std::string body, plane;
    body.reserve(static_cast<size_t>(width) * height * 4);
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            CorvelTest::Append32(body, texel(x, y) & 0x00FFFFFF);
        }
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            plane.push_back(static_cast<char>(texel(x, y) >> 24));
        }
    }
    CorvelTest::BmpHeader header;
    header.width = width;
    header.height = height;
    header.bitCount = 32;
    folder.Write(name + ".bmp", CorvelTest::MakeBmp(header, body));
    folder.Write(name + ".alp", plane);
}

// The application on a headless 1280 x 720 window in a game folder of its own holding the strips, the
// fragments of the stage, their turns and fall times, and the yardstick picture.
class CDevilBench {
public:
    CDevilBench() : m_DataHome("XDG_DATA_HOME", m_Data.Host().c_str()) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        m_Folder.Write("cfg/init.ini", "");
        for (const char* strip : {"obj/l006_000", "obj/l006_001"}) {
            WritePicture(m_Folder, strip, 16 * kCellWidth, kHeight,
                         [](int x, int y) { return 0xFF000000u | static_cast<uint32_t>(x ^ y) * 0x010203u; });
        }
        std::string parameters;
        char line[64];
        int p = 1;
        for (const DevilScPiece& piece : DevilScPieces(kHeroine, kStage)) {
            char name[32];
            std::snprintf(name, sizeof name, "obj/l100_%03d", piece.number);
            WritePicture(m_Folder, name, 48, 40, [](int x, int y) { return 0xFF8040C0u + (x + y); });
            std::snprintf(line, sizeof line, "XRote%02d_15 %d\r\nYRote%02d_15 %d\r\nZRote%02d_15 %d\r\n", p,
                          90 + 10 * p, p, -180 + 7 * p, p, 360 - 13 * p);
            parameters += line;
            std::snprintf(line, sizeof line, "FallSpeed%02d_15 %d\r\n", p, kFallTime);
            parameters += line;
            ++p;
        }
        m_Folder.Write("cfg/DSCont_K.ini", parameters);
        WritePicture(m_Folder, "full", kWidth, kHeight,
                     [](int x, int y) { return 0x80000000u | static_cast<uint32_t>(x + y) * 0x010101u; });

        Platform::Window::CreateParams params;
        params.className = "STATIC";
        params.width = kWidth;
        params.height = kHeight;
        m_Window = Platform::Window::CreateWindow(params);
        m_Base = std::make_unique<CBenchAppBase>(m_Window);
        AppFrame::CAppManager::GetInstance()->SetAppBase(m_Base.get());
        {
            CorvelTest::CurrentFolder stay(m_Folder.Host());
            m_Initializer = std::make_unique<AppFrame::CAppInitializer>("corvel");
        }
        m_Here.emplace(m_Folder.Host());
        m_App = std::make_unique<CApp>();
        m_App->GetConfigData().SetScreenSize(kWidth, kHeight);
        m_App->GetGameData().SetLocalSenarioData(2070 + kHeroine, kStage);
        m_Full.LoadFile("full.bmp", kFormatA8R8G8B8, kPoolManaged, false);
        m_Control = std::make_unique<CDevilScControl>();
        m_Control->SetOwner(m_App.get());
        m_Control->Show(kHeroine);
    }
    ~CDevilBench() {
        m_Control.reset();
        m_Full.Release();
        m_App.reset();
        m_Initializer.reset();
        AppFrame::CAppManager::GetInstance()->ClearAppBase(m_Base.get());
        Platform::Window::DestroyWindow(m_Window);
    }
    CDevilBench(const CDevilBench&) = delete;
    CDevilBench& operator=(const CDevilBench&) = delete;

    CD3DDevice* Device() { return m_App->GetDrawFrame().GetDevice(); }
    CDevilScControl& Control() { return *m_Control; }

    // Runs the break up to the middle of the fall: fragments turned and fallen a good way.
    bool StartFall() {
        m_Control->SetBreakAllowed(true);
        m_Control->SetBreakActive(true);
        for (int n = 0; n < 34 + kFallTime / 4; ++n) {
            m_Control->Update();
        }
        return m_Control->GetBreakState() == CDevilScControl::kBreakFall &&
               m_Control->GetPiecePicture(18).IsCreated();
    }
    // A frame of the fall; the fall is wound back before it ends so that every frame is one of falling.
    void BreakFrame() {
        m_Control->Update();
        if (m_Control->GetFallCounter(0).GetStep() >= kFallTime * 3 / 4) {
            for (int j = 0; j < kDevilScPieceSlots; ++j) {
                for (auto* counter : {&m_Control->GetFallCounter(j), &m_Control->GetXCounter(j),
                                      &m_Control->GetYCounter(j), &m_Control->GetZCounter(j)}) {
                    counter->SetStep(kFallTime / 4);
                }
            }
        }
        Device()->BeginScene();
        m_Control->Draw();
        Device()->EndScene();
    }
    void FullPicture() {
        Platform::Gpu::Matrix identity;
        MatrixScaling(&identity, 1.0f, 1.0f, 1.0f);
        Device()->BeginScene();
        m_Full.DrawMatrix(&identity, 0.0f, 0.0f, 0xFFFFFFFFu);
        Device()->EndScene();
    }

private:
    CorvelTest::TempFolder m_Folder;
    CorvelTest::TempFolder m_Data;
    CorvelTest::ScopedVariable m_DataHome;
    std::optional<CorvelTest::CurrentFolder> m_Here;
    HWND m_Window = nullptr;
    std::unique_ptr<CBenchAppBase> m_Base;
    std::unique_ptr<AppFrame::CAppInitializer> m_Initializer;
    std::unique_ptr<CApp> m_App;
    CTextureMulti m_Full;
    std::unique_ptr<CDevilScControl> m_Control;
};

void BM_DevilBreakFrame1280x720(benchmark::State& state) {
    CDevilBench bench;
    if (bench.Device() == nullptr || !bench.StartFall()) {
        state.SkipWithError("no device or no fall");
        return;
    }
    for (auto _ : state) {
        bench.BreakFrame();
    }
}
BENCHMARK(BM_DevilBreakFrame1280x720)->Unit(benchmark::kMicrosecond);

void BM_FullScreenAlphaPicture1280x720(benchmark::State& state) {
    CDevilBench bench;
    if (bench.Device() == nullptr) {
        state.SkipWithError("no device");
        return;
    }
    for (auto _ : state) {
        bench.FullPicture();
    }
}
BENCHMARK(BM_FullScreenAlphaPicture1280x720)->Unit(benchmark::kMicrosecond);

} // namespace

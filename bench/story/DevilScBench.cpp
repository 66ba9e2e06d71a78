// A frame of the devil picture's break at 1280 x 720 with its largest stage (Kelune leaving stage 14: 19
// fragments falling and turning about three axes, over both strips) against the yardstick of one full-screen
// 1280 x 720 alpha-blended picture.
#include "bench/app/BenchGameApp.h"
#include "game/story/DevilScControl.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <string>

namespace {

using namespace QuonGameSDK4th::Base::Graphics::Graphics3D;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kCellWidth = 560;
constexpr int kHeroine = 0;
constexpr int kStage = 14;
constexpr int kFallTime = 120;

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

// The strips, the fragments of the stage with their turns and fall times, and the break shown.
class CDevilBench {
public:
    CDevilBench() {
        const CorvelTest::TempFolder& folder = m_Game.Folder();
        for (const char* strip : {"obj/l006_000", "obj/l006_001"}) {
            WritePicture(folder, strip, 16 * kCellWidth, kHeight,
                         [](int x, int y) { return 0xFF000000u | static_cast<uint32_t>(x ^ y) * 0x010203u; });
        }
        std::string parameters;
        char line[128];
        int p = 1;
        for (const DevilScPiece& piece : DevilScPieces(kHeroine, kStage)) {
            char name[32];
            std::snprintf(name, sizeof name, "obj/l100_%03d", piece.number);
            WritePicture(folder, name, 48, 40, [](int x, int y) { return 0xFF8040C0u + (x + y); });
            std::snprintf(line, sizeof line, "XRote%02d_15 %d\r\nYRote%02d_15 %d\r\nZRote%02d_15 %d\r\n", p,
                          90 + 10 * p, p, -180 + 7 * p, p, 360 - 13 * p);
            parameters += line;
            std::snprintf(line, sizeof line, "FallSpeed%02d_15 %d\r\n", p, kFallTime);
            parameters += line;
            ++p;
        }
        folder.Write("cfg/DSCont_K.ini", parameters);
        CorvelBench::FullScreenYardstick::Write(folder, kWidth, kHeight);
        CApp& app = m_Game.Start(kWidth, kHeight);
        app.GetGameData().SetLocalSenarioData(2070 + kHeroine, kStage);
        m_Yardstick.Load();
        m_Control.SetOwner(&app);
        m_Control.Show(kHeroine);
    }

    CD3DDevice* Device() { return m_Game.Device(); }

    // Runs the break up to the middle of the fall: fragments turned and fallen a good way.
    bool StartFall() {
        m_Control.SetBreakAllowed(true);
        m_Control.SetBreakActive(true);
        for (int n = 0; n < 34 + kFallTime / 4; ++n) {
            m_Control.Update();
        }
        return m_Control.GetBreakState() == CDevilScControl::kBreakFall &&
               m_Control.GetPiecePicture(18).IsCreated();
    }
    // A frame of the fall; the fall is wound back before it ends so that every frame is one of falling.
    void BreakFrame() {
        m_Control.Update();
        if (m_Control.GetFallCounter(0).GetStep() >= kFallTime * 3 / 4) {
            for (int j = 0; j < kDevilScPieceSlots; ++j) {
                for (auto* counter : {&m_Control.GetFallCounter(j), &m_Control.GetXCounter(j),
                                      &m_Control.GetYCounter(j), &m_Control.GetZCounter(j)}) {
                    counter->SetStep(kFallTime / 4);
                }
            }
        }
        Device()->BeginScene();
        m_Control.Draw();
        Device()->EndScene();
    }
    void FullPicture() { m_Yardstick.Frame(Device()); }

private:
    CorvelBench::BenchGameApp m_Game;
    CorvelBench::FullScreenYardstick m_Yardstick;
    CDevilScControl m_Control;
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

// The day change's two effects at 1280 x 720 on the software device against drawing the same picture once as
// a quad: a frame of the raster wobble (360 strips of two rows) and a frame of the shatter halfway (240
// cells, 480 triangles).
#include "bench/app/BenchGameApp.h"
#include "engine/base/graphics3d/D3DMatrix.h"
#include "game/story/RasterEffect.h"
#include "game/story/TriangleBreak.h"

#include <benchmark/benchmark.h>

namespace {

using namespace QuonGameSDK4th::Base::Graphics::Graphics3D;

// Times a frame of each day change effect and of a plain quad, all showing the same generated
// bitmap. CDayChangeBench starts the game application and loads the picture once for the raster
// effect and once for the shatter and the quad. RunFrames builds a new bench, checks Ready, then
// repeats one frame method, each of which brackets its drawing with BeginScene and EndScene.
constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr const char* kPicture = "obj\\day.bmp";

class CDayChangeBench {
public:
    CDayChangeBench() {
        // The bitmap has to be written before Init and LoadFile below, which load it by path.
        m_Game.Folder().Write("obj/day.bmp", CorvelTest::MakeRampBmp24(kWidth, kHeight));
        CApp& app = m_Game.Start(kWidth, kHeight);
        MatrixIdentity(&m_Identity);
        m_Raster.Init(kPicture);
        m_Picture.LoadFile(kPicture, 21, kPoolManaged, false);
        m_Break.SetOwner(&app);
        m_Break.m_Counter.Set(0, CTriangleBreak::kFullProgress, 30);
        // Step 15 of the 30 set above is the halfway point.
        m_Break.m_Counter.SetStep(15);
    }

    // The frame methods use the device without checking it, so they may run only after this
    // returns true.
    bool Ready() {
        return m_Game.Device() != nullptr && m_Picture.IsCreated() && m_Raster.m_Texture.IsCreated();
    }
    void RasterFrame() {
        m_Game.Device()->BeginScene();
        // Update is part of the timed frame, so the cost of moving the wobble on is counted with
        // the drawing.
        m_Raster.Update();
        m_Raster.Draw(m_Identity);
        m_Game.Device()->EndScene();
    }
    void ShatterFrame() {
        m_Game.Device()->BeginScene();
        m_Break.Draw(&m_Picture, m_Identity, 0xFFFFFFFFu);
        m_Game.Device()->EndScene();
    }
    void QuadFrame() {
        m_Game.Device()->BeginScene();
        m_Picture.DrawMatrix(&m_Identity, 0.0f, 0.0f, 0xFFFFFFFFu);
        m_Game.Device()->EndScene();
    }

private:
    // Declared first so that it is destroyed last, after the effects and textures that were loaded
    // while it was running.
    CorvelBench::BenchGameApp m_Game;
    Platform::Gpu::Matrix m_Identity;
    CRasterEffect m_Raster;
    CTextureMulti m_Picture;
    CTriangleBreak m_Break;
};

// The method is a template argument, so the call in the loop is fixed at compile time.
template <void (CDayChangeBench::*Frame)()>
void RunFrames(benchmark::State& state) {
    CDayChangeBench bench;
    if (!bench.Ready()) {
        state.SkipWithError("no device or no picture");
        return;
    }
    for (auto _ : state) {
        (bench.*Frame)();
    }
}

void BM_RasterWobbleFrame1280x720(benchmark::State& state) {
    RunFrames<&CDayChangeBench::RasterFrame>(state);
}
BENCHMARK(BM_RasterWobbleFrame1280x720)->Unit(benchmark::kMicrosecond);

void BM_ShatterFrame1280x720(benchmark::State& state) {
    RunFrames<&CDayChangeBench::ShatterFrame>(state);
}
BENCHMARK(BM_ShatterFrame1280x720)->Unit(benchmark::kMicrosecond);

void BM_PictureQuad1280x720(benchmark::State& state) {
    RunFrames<&CDayChangeBench::QuadFrame>(state);
}
BENCHMARK(BM_PictureQuad1280x720)->Unit(benchmark::kMicrosecond);

} // namespace

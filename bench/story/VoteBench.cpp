// One frame of a running vote at 1280 x 720 (three columns with their crowds and groups, 30 comment lines
// moving), update plus draw, against the yardstick of one full-screen alpha-blended picture draw.
#include "bench/engine/base/graphics3d/BenchApplication.h"
#include "engine/base/appframe/AppInitializer.h"
#include "engine/base/graphics3d/D3DDevice.h"
#include "engine/base/graphics3d/D3DTexture.h"
#include "engine/base/graphics3d/TextureMulti.h"
#include "game/app/App.h"
#include "game/app/ScreenDraw.h"
#include "game/story/VoteCommentManager.h"
#include "game/story/VoteSystem.h"
#include "tests/engine/base/graphics2d/BmpFixture.h"
#include "tests/support/ScopedVariable.h"
#include "tests/support/TempFolder.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

namespace {

using namespace QuonGameSDK4th::Base;
using namespace QuonGameSDK4th::Base::Graphics::Graphics3D;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int32_t kFormatA8R8G8B8 = 21;
constexpr int kCommentLines = 60;

struct Picture {
    const char* name;
    int width, height;
};

// Sizes near the game's: cells of the grids side by side.
const Picture kPictures[] = {
    {"obj/o010_000.bmp", 400, 560},     {"obj/o012_000.bmp", 30, 24},
    {"obj/o012_001.bmp", 220, 440},     {"obj/o012_002.bmp", 3 * 130, 170},
    {"obj/o012_003.bmp", 12, 300},      {"obj/o012_004.bmp", 220, 440},
    {"obj/o012_005.bmp", 3 * 130, 170}, {"obj/o013_000.bmp", 7 * 60, 110},
    {"obj/o013_001.bmp", 9 * 60, 100},  {"obj/o013_002.bmp", 7 * 60, 100},
    {"obj/o013_003.bmp", 7 * 60, 100},  {"obj/o013_004.bmp", 6 * 60, 100},
    {"obj/o013_005.bmp", 8 * 60, 100},  {"obj/o013_006.bmp", 6 * 120, 180},
    {"obj/o013_007.bmp", 6 * 120, 180}, {"obj/o014_000.bmp", 10 * 90, 90},
    {"obj/o014_001.bmp", 12 * 90, 90},  {"obj/o014_002.bmp", 10 * 90, 90},
    {"obj/o008_001.bmp", 6 * 200, 560}, {"back.bmp", kWidth, kHeight},
};

// The application on a headless 1280 x 720 window, in a game folder and a user data folder of its own.
class CVoteBench {
public:
    CVoteBench() : m_DataHome("XDG_DATA_HOME", m_Data.Host().c_str()) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        m_Folder.Write("cfg/init.ini", "");
        for (const Picture& picture : kPictures) {
            m_Folder.Write(picture.name, CorvelTest::MakeRampBmp24(picture.width, picture.height));
        }
        std::string comments = "#p 0 1 1\n";
        for (int n = 0; n < kCommentLines; ++n) {
            comments += "comment_line_" + std::to_string(n) + "\n";
        }
        m_Folder.Write("cfg/comment.txt", comments + "##\n");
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
        m_Back = std::make_unique<CTextureMulti>();
        m_Vote = std::make_unique<CVoteSystem>();
        m_Comments = std::make_unique<CVoteCommentManager>();
        m_Back->LoadFile("back.bmp", kFormatA8R8G8B8, kPoolManaged, false);
        m_Vote->SetOwner(m_App.get());
        m_Vote->Load("cfg\\behavior.txt", 1000000, 0, -1);
        m_Comments->SetOwner(m_App.get());
        m_Comments->Load("cfg\\comment.txt");
        while (!m_Vote->IsStarted()) {
            m_Vote->Update();
        }
        m_Comments->m_Active = true;
        for (int n = 0; n < 40; ++n) {
            Frame();
        }
    }
    ~CVoteBench() {
        m_Comments.reset();
        m_Vote.reset();
        m_Back.reset();
        m_App.reset();
        m_Initializer.reset();
        AppFrame::CAppManager::GetInstance()->ClearAppBase(m_Base.get());
        Platform::Window::DestroyWindow(m_Window);
    }
    CVoteBench(const CVoteBench&) = delete;
    CVoteBench& operator=(const CVoteBench&) = delete;

    CD3DDevice* Device() { return m_App->GetDrawFrame().GetDevice(); }
    // Keeps 30 lines on screen: the block starts again whenever it has run out.
    void Frame() {
        if (m_Comments->IsFinished()) {
            m_Comments->SelectBlock(0);
        }
        m_Vote->Update();
        m_Comments->Update();
        const Platform::Gpu::Matrix screen = ScreenScaling(1.0f);
        Device()->BeginScene();
        m_Vote->Draw(&screen, 1.0f);
        m_Vote->DrawMessages(&screen, 1.0f);
        m_Comments->Draw(&screen);
        Device()->EndScene();
    }
    void Yardstick() {
        Device()->BeginScene();
        m_Back->Draw(0.0f, 0.0f, 0x80FFFFFFu);
        Device()->EndScene();
    }
    int CommentsOnScreen() {
        int count = 0;
        for (int n = 0; n < CVoteCommentManager::kSlots; ++n) {
            count += m_Comments->GetSlot(n).comment.IsCreated() ? 1 : 0;
        }
        return count;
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
    // Built after the application and let go before it.
    std::unique_ptr<CTextureMulti> m_Back;
    std::unique_ptr<CVoteSystem> m_Vote;
    std::unique_ptr<CVoteCommentManager> m_Comments;
};

void BM_VoteFrame1280x720(benchmark::State& state) {
    CVoteBench bench;
    if (bench.Device() == nullptr) {
        state.SkipWithError("no device");
        return;
    }
    for (auto _ : state) {
        bench.Frame();
    }
    state.counters["comments"] = bench.CommentsOnScreen();
}
BENCHMARK(BM_VoteFrame1280x720)->Unit(benchmark::kMillisecond);

void BM_AlphaPicture1280x720(benchmark::State& state) {
    CVoteBench bench;
    if (bench.Device() == nullptr) {
        state.SkipWithError("no device");
        return;
    }
    for (auto _ : state) {
        bench.Yardstick();
    }
}
BENCHMARK(BM_AlphaPicture1280x720)->Unit(benchmark::kMillisecond);

} // namespace

// The input is a "cfg\MessageBox.ini" in a game folder that holds two small pictures, "box.bmp" and
// "btn.bmp", so that the layouts naming them load. Each kind is loaded, shown with clicks on its buttons
// while it rests, and hidden, drawn on a headless device all along; the hide must end hidden and unloaded.
#include "bench/engine/base/graphics3d/BenchApplication.h"
#include "engine/base/graphics3d/D3DDevice.h"
#include "engine/gamebase/TexturePool.h"
#include "engine/gameframe/GameScriptMessageBox.h"
#include "platform/window/MessageBox.h"
#include "tests/engine/base/graphics2d/BmpFixture.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdlib>
#include <filesystem>

namespace {

using namespace QuonGameSDK4th;
using Box = GameFrameWithScript::CGameScript_MessageBoxTask;

constexpr int kWidth = 128;
constexpr int kHeight = 96;

// A 32-bit picture of stripes, with its alpha plane.
void WritePicture(const std::string& name, int width, int height) {
    std::string body;
    for (int i = 0; i < width * height; ++i) {
        CorvelTest::Append32(body, 0x00102030u * static_cast<uint32_t>(i % 7));
    }
    CorvelTest::BmpHeader header;
    header.width = width;
    header.height = height;
    header.bitCount = 32;
    CorvelFuzz::Folder().Write(name + ".bmp", CorvelTest::MakeBmp(header, body));
    CorvelFuzz::Folder().Write(name + ".alp", std::string(static_cast<size_t>(width * height), '\x80'));
}

// The game folder with its pictures, and the window with its device, made once.
Base::Graphics::Graphics3D::CD3DDevice* Device() {
    static Base::Graphics::Graphics3D::CD3DDevice* device = [] {
        const std::filesystem::path& folder = CorvelFuzz::Folder().Host();
        setenv("XDG_DATA_HOME", folder.c_str(), 1);
        std::filesystem::create_directories(folder / "Corvel");
        Platform::Window::SetMessageBoxHandler(
            [](const std::string&, const std::string&, uint32_t) { return Platform::Window::IDOK; });
        WritePicture("box", 40, 20);
        WritePicture("btn", 40, 8);
        static Base::Graphics::Graphics3D::CDeviceWindow window(kWidth, kHeight);
        return window.Device();
    }();
    return device;
}

void DrawFrame(Box& box) {
    if (Device()->BeginScene()) {
        Device()->ClearTarget(0xFF000000);
        box.Draw();
        Device()->EndScene();
    }
}

// One update, clicking the button's top-left corner, and a drawing where asked (drawing dominates the
// time of an input).
void Step(Box& box, const Box::ButtonLayout& button, bool draw) {
    box.UpdateInput(true, button.x, button.y);
    box.Update();
    if (draw) {
        DrawFrame(box);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (Device() == nullptr) {
        __builtin_trap();
    }
    CorvelFuzz::Folder().Write("cfg/MessageBox.ini", CorvelFuzz::AsString(data, size));
    // The fuzzer reads its corpus by relative paths, so the game folder is current only meanwhile.
    const CorvelTest::CurrentFolder current(CorvelFuzz::Folder().Host());
    GameBase::CTexturePool pool;
    {
        Box box(&pool, kWidth, kHeight);
        for (int kind = 0; kind < Box::kKindCount; ++kind) {
            const Box::Layout& layout = box.GetLayout(kind);
            box.Load(kind);
            box.Show();
            // Drawn moving in, at rest, and after the clicks of every button.
            for (int i = 0; i < 16 + Box::kButtonCount; ++i) {
                Step(box, layout.buttons[i % Box::kButtonCount], i == 1 || i == 15 || i == 25);
                box.IsButtonIntersectFirst(i % Box::kButtonCount);
                box.IsButtonPushDown(i % Box::kButtonCount);
            }
            box.Hide();
            for (int i = 0; i < 15; ++i) {
                Step(box, layout.buttons[0], i == 7);
            }
            if (box.GetState() != Box::kHidden || box.IsLoaded()) {
                __builtin_trap();
            }
        }
    }
    if (pool.GetEntryCount() != 0) {
        __builtin_trap();
    }
    return 0;
}

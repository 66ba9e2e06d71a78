// The layer viewer's window, frame loop and shot.
#include "tools/layerview/LayerViewApp.h"

#include "tools/layerview/LayerViewAnimeKinds.h"

#include "engine/base/graphics3d/D3DDevice.h"
#include "engine/base/graphics3d/D3DSurface.h"
#include "engine/base/graphics3d/Direct3DDrawFrame.h"
#include "engine/base/timer/FPSTimer.h"
#include "engine/gamebase/TaskControlWithTrans.h"
#include "engine/gamelibrary/effects/TalkCgImage.h"
#include "engine/gamelibrary/effects/TalkCgImageColor.h"
#include "engine/gamelibrary/effects/TalkCgImageText.h"
#include "platform/text/ShiftJis.h"
#include "tools/layerview/CommentStream.h"
#include "tools/layerview/DevilPage.h"
#include "tools/layerview/EffectLayers.h"
#include "tools/testpicture/TestPicture.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <vector>

namespace Tools::LayerView {

namespace G3D = QuonGameSDK4th::Base::Graphics::Graphics3D;
using QuonGameSDK4th::GameLibrary::CTalkCgImage;
using QuonGameSDK4th::GameLibrary::CTalkCgImageColor;
using QuonGameSDK4th::GameLibrary::CTalkCgImageText;
using QuonGameSDK4th::GameLibrary::ITalkCgImageTaskBase;

// Shows the layers and comments named in the options in a window and can save one frame as a
// picture. MainLoop either hands the whole run to the devil page or fills the settings, creates
// the device, turns each LayerSpec into a layer through _MakeLayer and then updates and draws
// until the window closes or a shot has been tried. The settings object and the manager are
// members shared by all layers, while the device, the task list and the comment stream live only
// as long as MainLoop.
void CLayerViewApp::OnWindowInfo(QuonGameSDK4th::Base::AppFrame::CWindowInfo& info) {
    info.m_Class.className = "CorvelLayerView";
    info.m_Title = "Corvel layer view";
    GetWindowSize(m_Options.windowType, &info.m_Width, &info.m_Height);
}

// Returns a raw pointer that the caller takes over, or null after a message on the error stream.
// Until the release at the end the layer is held by a unique_ptr, so the early returns destroy it.
ITalkCgImageTaskBase* CLayerViewApp::_MakeLayer(const LayerSpec& spec) {
    std::unique_ptr<ITalkCgImageTaskBase> layer;
    bool created = false;
    // The order of the tests matters only at the end: a kind that none of them recognises is made
    // as a colour layer.
    if (IsAnimeKind(spec.kind)) {
        layer = MakeAnimeLayer(spec, &m_Config, &m_Manager, &created);
    } else if (spec.kind == "picture") {
        auto picture = std::make_unique<CTalkCgImage>();
        picture->m_pConfigData = &m_Config;
        picture->m_pManager = &m_Manager;
        created = picture->Load(spec.fileName);
        layer = std::move(picture);
    } else if (spec.kind == "text") {
        auto text = std::make_unique<CTalkCgImageText>();
        text->m_pConfigData = &m_Config;
        text->m_pManager = &m_Manager;
        created = text->Create(Platform::Text::Utf8ToShiftJis(spec.text), spec.color, 0xFF000000, 1,
                               spec.face, 0, spec.height);
        layer = std::move(text);
    } else if (FindEffectForm(spec.kind) != nullptr) {
        int width = 0, height = 0;
        GetWindowSize(m_Options.windowType, &width, &height);
        layer = MakeEffectLayer(spec, &m_Config, &m_Manager, width, height);
        // Effect layers report failure by a null pointer, animation layers by the flag with a
        // layer still returned. Setting the flag here lets one test below cover both.
        created = layer != nullptr;
    } else {
        auto color = std::make_unique<CTalkCgImageColor>();
        color->m_pConfigData = &m_Config;
        color->m_pManager = &m_Manager;
        created = color->Create(spec.width, spec.height, spec.color);
        layer = std::move(color);
    }
    if (!created) {
        std::cerr << "layerview: layer " << spec.number << " (" << spec.kind << ") could not be made\n";
        return nullptr;
    }
    // A negative showKind means no show motion, and the layer appears at once. Colour layers get
    // neither call.
    if (spec.kind != "color") {
        if (spec.showKind >= 0) {
            layer->SetShowMotion(spec.showKind, spec.showFrames);
            layer->StartShowMotion();
        } else {
            layer->ShowNow();
        }
    }
    layer->SetPos(spec.x, spec.y);
    // The motion is loaded after the position has been set. The file is read in binary, so the
    // script reaches the layer with its line ends unchanged. A file that cannot be opened fails
    // the whole layer.
    if (!spec.motionFile.empty()) {
        std::ifstream in(spec.motionFile, std::ios::binary);
        if (!in) {
            std::cerr << "layerview: cannot read " << spec.motionFile << "\n";
            return nullptr;
        }
        const std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        layer->LoadMotion2(script);
        layer->StartMotion(spec.motionLoop);
    }
    return layer.release();
}

// Saves the current render target as a BMP file. It needs a live device and a finished scene,
// which is why the frame loop calls it after EndScene and before Present. False means that there
// was no device, the copy failed or the file could not be written.
bool WriteShot(const std::string& file) {
    G3D::CD3DDevice* device = G3D::CD3DDeviceReference::GetDevice();
    if (device == nullptr) {
        return false;
    }
    G3D::CD3DSurface target;
    target.Attach(device->GetRenderTargetSurface());
    const auto size = target.GetSize();
    // The pixels are read from a copy with the target's own format and size, not from the render
    // target itself.
    G3D::CD3DSurface copy;
    if (!copy.Create(target.GetFormat(), size.cx, size.cy) ||
        !G3D::CopySurfaceRect(&copy, &target, 0, 0, 0, 0, size.cx, size.cy)) {
        return false;
    }
    std::vector<uint32_t> pixels;
    pixels.reserve(static_cast<size_t>(size.cx) * static_cast<size_t>(size.cy));
    // Rows go in from the top and each from left to right, so pixel (x, y) lands at index y *
    // size.cx + x.
    for (int y = 0; y < size.cy; ++y) {
        for (int x = 0; x < size.cx; ++x) {
            pixels.push_back(copy.GetPixel(x, y));
        }
    }
    std::ofstream out(file, std::ios::binary);
    out << TestPicture::MakeBmp(size.cx, size.cy, pixels);
    return static_cast<bool>(out);
}

// The exit code is set at the end of a full run or taken from the devil page; the early returns
// for a missing device or a failed layer leave it as it was.
void CLayerViewApp::MainLoop() {
    if (m_Options.devilHeroine >= 0) {
        m_ExitCode = RunDevilPage(m_Options);
        return;
    }
    m_Config.Initialize();
    m_Config.SetConfigData(1, m_Options.screenEffects ? 1 : 0);
    m_Config.SetConfigData(50, m_Options.windowType);
    m_Config.SetConfigData(51, m_Options.windowType);
    // The window type packs two numbers: type 12 gives 1 in entry 52 and 2 in entry 53. Entry 52
    // is the aspect class that the comment stream takes below, so this type gets 18 rows and type
    // 2 gets 12.
    m_Config.SetConfigData(52, m_Options.windowType >= 10 ? 1 : 0);
    m_Config.SetConfigData(53, m_Options.windowType % 10);
    m_Config.ApplyWindowType();

    G3D::CDirect3DDrawFrame drawFrame;
    if (!drawFrame.Create()) {
        std::cerr << "layerview: no Direct3D device\n";
        return;
    }
    // Each layer is a task of a transition list at twice its layer number, as in the talk engine's manager:
    // a higher number is drawn over a lower one.
    QuonGameSDK4th::GameBase::CTaskControlWithTrans layers;
    layers.SetDrawOrder(QuonGameSDK4th::GameBase::TaskDrawOrder::LowestIdFirst);
    for (const LayerSpec& spec : m_Options.layers) {
        // One layer that cannot be made ends the run before the first frame. _MakeLayer has
        // already printed the reason.
        ITalkCgImageTaskBase* layer = _MakeLayer(spec);
        if (layer == nullptr) {
            return;
        }
        layers.AddTaskNow(layer, spec.number * 2, true);
    }

    std::vector<std::string> comments;
    for (const std::string& text : m_Options.comments) {
        comments.push_back(Platform::Text::Utf8ToShiftJis(text));
    }
    CCommentStream stream(std::move(comments), m_Config.GetConfigData(52));
    // Comment positions are laid out for a width of 1280, so a window 1920 wide gives a scale of
    // 1.5.
    const float scale = static_cast<float>(m_Config.GetScreenWidth() / 1280.0);

    QuonGameSDK4th::Base::Timer::CFPSTimer pacer;
    int frames = 0;
    // Without a shot file the shot counts as written from the start, so the loop never tries one
    // and the exit code is 0.
    bool shotWritten = m_Options.shotFile.empty();
    while (IsRunning()) {
        pacer.Start();
        // The layers are refreshed only once the device has really come back. While it is lost
        // they are still updated, but nothing is drawn and no frame is counted.
        if (drawFrame.IsDeviceLost() && drawFrame.RestoreDevice()) {
            layers.Refresh();
        }
        layers.Update();
        stream.Update();
        if (!drawFrame.IsDeviceLost() && drawFrame.BeginScene()) {
            layers.Draw();
            stream.Draw(scale);
            drawFrame.EndScene();
            ++frames;
            // Only drawn frames count, and each follows an update: with shotFrames at 60 the shot
            // shows the state after at least 60 updates. The loop ends after the attempt whether
            // or not it succeeded, and the exit code tells which.
            if (!shotWritten && frames >= m_Options.shotFrames) {
                shotWritten = WriteShot(m_Options.shotFile);
                if (!shotWritten) {
                    std::cerr << "layerview: cannot write " << m_Options.shotFile << "\n";
                }
                break;
            }
            drawFrame.Present();
        }
        pacer.GetElapsed();
        pacer.Wait();
    }
    // The layers give their pictures back to the pool before it goes.
    layers.RemoveAllTaskNow();
    m_ExitCode = shotWritten ? 0 : 1;
}

} // namespace Tools::LayerView

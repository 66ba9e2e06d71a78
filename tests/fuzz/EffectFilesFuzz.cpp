// The picture layers' definition files, each the input after its first byte, on a headless device: the first
// byte's low two bits choose the eye animation, the frame animation ("#anime_text"), the aura's side file or
// the body animation's "sys_2\anime_control.txt"; the next bits a window type and the aura's kind. The layer
// is loaded from the file, shown, updated and drawn for a few dozen frames, and released: every picture it
// took from the pool must be back.
#include "engine/base/auxiliary/StringHelpers.h"
#include "engine/gamebase/TexturePool.h"
#include "engine/gamelibrary/effects/BoobAnimeNames.h"
#include "engine/gamelibrary/effects/TalkCgImageAnime2.h"
#include "engine/gamelibrary/effects/TalkCgImageAura.h"
#include "engine/gamelibrary/effects/TalkCgImageBoobAnime.h"
#include "engine/gamelibrary/effects/TalkCgImageEye.h"
#include "engine/gamelibrary/talk/ConfigData.h"
#include "tests/fuzz/FuzzPictures.h"
#include "tests/fuzz/FuzzTalkSetup.h"

#include <memory>

namespace {

using namespace QuonGameSDK4th;
using namespace QuonGameSDK4th::GameLibrary;
using CorvelFuzz::Check;
using CorvelFuzz::WritePicture;

constexpr int kWidth = 128;
constexpr int kHeight = 96;
constexpr int kFrames = 40;
// The body animation's picture: its name's bytes give the frames' folder and the control file's key.
constexpr const char* kBodyPicture = "sys_2\\ABCDEFGHIJKLMNOPQRSTUVW.bmp";

class CPoolManager : public ITalkCgImageManager {
public:
    GameBase::CTexturePool* GetTexturePool() override { return &m_Pool; }

    GameBase::CTexturePool m_Pool;
};

Base::Graphics::Graphics3D::CD3DDevice* Device() {
    return CorvelFuzz::TalkDevice(kWidth, kHeight, [] {
        for (const char* name :
             {"face", "eyes", "cells", "aura", "aura_ol", "sys_2/ABCDEFGHIJKLMNOPQRSTUVW"}) {
            WritePicture(name, 16, 8);
        }
        std::string base, key;
        Check(MakeBoobAnimeNames(kBodyPicture, &base, &key));
        for (int frame = 0; frame < 3; ++frame) {
            const std::string name = Base::Auxiliary::BackslashToSlash(BoobAnimeFrameName(base, frame));
            WritePicture(name.substr(0, name.size() - 4), 8, 8); // without ".bmp"
        }
    });
}

// A layer given its settings and manager before it loads, as the layer manager makes them.
template <typename Layer>
std::unique_ptr<Layer> Made(CConfigData& config, ITalkCgImageManager& manager) {
    auto layer = std::make_unique<Layer>();
    layer->m_pConfigData = &config;
    layer->m_pManager = &manager;
    return layer;
}

// The loaded layer; null when it refused the file.
std::unique_ptr<ITalkCgImageTaskBase> LoadLayer(int kind, int variant, const std::string& text,
                                                CConfigData& config, ITalkCgImageManager& manager) {
    const CorvelTest::TempFolder& folder = CorvelFuzz::Folder();
    switch (kind) {
    case 0: {
        folder.Write("eye.txt", text);
        auto layer = Made<CTalkCgImageEye>(config, manager);
        return layer->Load("eye.txt") ? std::move(layer) : nullptr;
    }
    case 1: {
        folder.Write("anime.txt", text);
        auto layer = Made<CTalkCgImageAnime2>(config, manager);
        return layer->Load("anime.txt", 1000 / 30 * (variant + 1), variant % 2 == 0) ? std::move(layer)
                                                                                     : nullptr;
    }
    case 2: {
        folder.Write("aura.txt", text);
        auto layer = Made<CTalkCgImageAura>(config, manager);
        return layer->LoadAura("aura.bmp", variant) ? std::move(layer) : nullptr;
    }
    default: {
        folder.Write("sys_2/anime_control.txt", text);
        auto layer = Made<CTalkCgImageBoobAnime>(config, manager);
        return layer->Load(kBodyPicture, true) ? std::move(layer) : nullptr;
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    Base::Graphics::Graphics3D::CD3DDevice* device = Device();
    Check(device != nullptr);
    const CorvelTest::CurrentFolder current(CorvelFuzz::Folder().Host());
    static CConfigData config;
    CorvelFuzz::SetTalkWindowType(config, static_cast<uint8_t>(data[0] >> 2));
    config.SetConfigData(1, 1); // screen effects on
    CPoolManager manager;
    {
        std::unique_ptr<ITalkCgImageTaskBase> layer = LoadLayer(
            data[0] & 3, (data[0] >> 5) % 3, CorvelFuzz::AsString(data + 1, size - 1), config, manager);
        if (layer == nullptr) {
            Check(manager.m_Pool.GetEntryCount() == 0);
            return 0;
        }
        layer->ShowNow();
        for (int frame = 0; frame < kFrames; ++frame) {
            layer->Update();
            if (frame % 8 == 7 && device->BeginScene()) {
                device->ClearTarget(0xFF000000);
                layer->Draw();
                device->EndScene();
            }
        }
    }
    Check(manager.m_Pool.GetEntryCount() == 0);
    return 0;
}

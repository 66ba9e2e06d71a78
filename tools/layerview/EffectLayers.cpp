// The viewer's effect kinds.
#include "tools/layerview/EffectLayers.h"

#include "engine/gamelibrary/effects/TalkCgImageAura.h"
#include "engine/gamelibrary/effects/TalkCgImageMovie.h"
#include "engine/gamelibrary/effects/TalkCgImageNoiseEx.h"
#include "engine/gamelibrary/effects/TalkCgImageParticle1.h"
#include "engine/gamelibrary/effects/TalkCgImageRain.h"
#include "engine/gamelibrary/effects/TalkCgImageRainEx.h"
#include "engine/gamelibrary/effects/TalkCgImageSand.h"
#include "engine/gamelibrary/effects/TalkCgImageScrollY.h"
#include "engine/gamelibrary/effects/TalkCgImageZangeki.h"
#include "engine/gamelibrary/talk/ConfigData.h"

#include <iterator>

namespace Tools::LayerView {

namespace GL = QuonGameSDK4th::GameLibrary;

namespace {

// Ties each effect kind's name to the words it takes and builds the layer for it. FindEffectForm
// looks a kind up in this table, and MakeEffectLayer takes the matching branch, attaches the
// settings and manager through Made, and loads or creates the layer. The integer counts here are
// exactly the ones MakeEffectLayer reads from spec.values by index, without looking at its size,
// so a row and its branch must change together.
constexpr EffectForm kForms[] = {
    {"noise", false, 0},
    {"noiseex", true, 0},
    {"scrollx", true, 1},
    {"scrolly", true, 1},
    {"sand", false, 3},
    {"rain", false, 3},
    {"rainex", false, 4},
    // Kind, then A and B in thousandths, C, D, E, F and G: the sprites are the demo's "testparticle0" .. 4.
    {"particle", false, 8},
    // Slash kind 0..4, then its two integers: the demo's "zan" and "zanobj" pictures and "se" sounds.
    {"zangeki", false, 3},
    // The picture (with its "_ol" outline and side file), then the flame colour kind.
    {"aura", true, 1},
    // The movie, then its loop flag; movies are switched on for it.
    {"movie", true, 1},
};

constexpr int kWarmUpUpdates = 1000;

// Returns the concrete type because Load and Create take different arguments for each kind and are
// called on it afterwards. The settings and manager are attached here, so they are in place before
// any loading starts.
template <typename Layer>
std::unique_ptr<Layer> Made(GL::CConfigData* config, GL::ITalkCgImageManager* manager) {
    auto layer = std::make_unique<Layer>();
    layer->m_pConfigData = config;
    layer->m_pManager = manager;
    return layer;
}

} // namespace

// The pointer leads into the static table, so it stays valid for the whole run and the caller must
// not delete it.
const EffectForm* FindEffectForm(const std::string& kind) {
    for (const EffectForm& form : kForms) {
        if (kind == form.kind) {
            return &form;
        }
    }
    return nullptr;
}

// A layer whose Load or Create fails is destroyed here, and the caller sees only null. The spec
// must already carry the number of values its table row names. The window size matters to the two
// noise kinds alone.
std::unique_ptr<GL::ITalkCgImageTaskBase> MakeEffectLayer(const LayerSpec& spec, GL::CConfigData* config,
                                                          GL::ITalkCgImageManager* manager, int windowWidth,
                                                          int windowHeight) {
    const std::vector<int>& v = spec.values;
    if (spec.kind == "noise") {
        auto layer = Made<GL::CTalkCgImageNoise>(config, manager);
        return layer->Load(windowWidth, windowHeight) ? std::move(layer) : nullptr;
    }
    if (spec.kind == "noiseex") {
        auto layer = Made<GL::CTalkCgImageNoiseEx>(config, manager);
        return layer->Load(spec.fileName, windowWidth, windowHeight) ? std::move(layer) : nullptr;
    }
    if (spec.kind == "scrollx" || spec.kind == "scrolly") {
        // Both directions are held through the scrollx type, so one Load call serves them. The
        // value is in thousandths: 1500 becomes 1.5.
        std::unique_ptr<GL::CTalkCgImageScrollX> layer;
        if (spec.kind == "scrollx") {
            layer = Made<GL::CTalkCgImageScrollX>(config, manager);
        } else {
            layer = Made<GL::CTalkCgImageScrollY>(config, manager);
        }
        if (!layer->Load(spec.fileName, static_cast<float>(v[0]) / 1000.0f)) {
            return nullptr;
        }
        layer->SetAlpha(255);
        return layer;
    }
    if (spec.kind == "sand") {
        auto layer = Made<GL::CTalkCgImageSand>(config, manager);
        return layer->Load(v[0], v[1], v[2]) ? std::move(layer) : nullptr;
    }
    if (spec.kind == "rain") {
        auto layer = Made<GL::CTalkCgImageRain>(config, manager);
        return layer->Load(v[0], v[1], v[2]) ? std::move(layer) : nullptr;
    }
    if (spec.kind == "rainex") {
        auto layer = Made<GL::CTalkCgImageRainEx>(config, manager);
        return layer->Load(v[0], v[1], v[2], v[3]) ? std::move(layer) : nullptr;
    }
    if (spec.kind == "particle") {
        // The values 2 1500 500 10 20 30 4 5 give kind 2, scales 1.5 and 0.5, integers 10, 20 and
        // 30, and floats 4.0 and 5.0. Only the two scales are divided by 1000.
        GL::ParticleInitializeInfo info;
        for (int i = 0; i < 5; ++i) {
            info.m_TextureFileName[i] = "testparticle" + std::to_string(i) + ".bmp";
        }
        info.m_Scaled[0] = static_cast<float>(v[1]) / 1000.0f;
        info.m_Scaled[1] = static_cast<float>(v[2]) / 1000.0f;
        info.m_Values[0] = v[3];
        info.m_Values[1] = v[4];
        info.m_Values[2] = v[5];
        info.m_Floats[0] = static_cast<float>(v[6]);
        info.m_Floats[1] = static_cast<float>(v[7]);
        auto layer = Made<GL::CTalkCgImageParticle1>(config, manager);
        if (!layer->Create(v[0], info)) {
            return nullptr;
        }
        // The updates run after a successful Create and before the layer is handed out, so the
        // first frame drawn shows the particles as they stand after all these steps, not at their
        // start.
        for (int i = 0; i < kWarmUpUpdates; ++i) {
            layer->Update();
        }
        layer->SetAlpha(255);
        return layer;
    }
    if (spec.kind == "zangeki") {
        auto layer = Made<GL::CTalkCgImageZangeki>(config, manager);
        return layer->Create(v[0], v[1], v[2]) ? std::move(layer) : nullptr;
    }
    if (spec.kind == "aura") {
        auto layer = Made<GL::CTalkCgImageAura>(config, manager);
        return layer->LoadAura(spec.fileName, v[0]) ? std::move(layer) : nullptr;
    }
    if (spec.kind == "movie") {
        // This is written before Load and into the caller's settings object, not a copy, so it
        // remains set after this layer is made.
        config->SetConfigData(19, 1);
        auto layer = Made<GL::CTalkCgImageMovie>(config, manager);
        return layer->Load(spec.fileName, v[0]) ? std::move(layer) : nullptr;
    }
    // A kind added to the table without a branch above ends here, and its layer is then reported
    // as one that could not be made.
    return nullptr;
}

} // namespace Tools::LayerView

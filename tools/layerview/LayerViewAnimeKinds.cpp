// The layer viewer's animation kinds.
#include "tools/layerview/LayerViewAnimeKinds.h"

#include "engine/gamelibrary/effects/TalkCgImageAnime2.h"
#include "engine/gamelibrary/effects/TalkCgImageAnimeEx.h"
#include "engine/gamelibrary/effects/TalkCgImageBoobAnime.h"
#include "engine/gamelibrary/effects/TalkCgImageEye.h"

namespace Tools::LayerView {

namespace GL = QuonGameSDK4th::GameLibrary;

// Recognises the animation kinds and builds the layer for one of them. MakeAnimeLayer attaches the
// settings and manager before loading, puts the load's result in created and returns the layer
// even when that is false, so a caller must test created and not the pointer. IsAnimeKind has to
// be asked first, because the body animation is what remains when no other kind matches: an
// unknown kind would be built as one.
bool IsAnimeKind(const std::string& kind) {
    return kind == "strip" || kind == "fade" || kind == "animtext" || kind == "eye" || kind == "body";
}

std::unique_ptr<GL::ITalkCgImageTaskBase> MakeAnimeLayer(const LayerSpec& spec, GL::CConfigData* config,
                                                         GL::ITalkCgImageManager* manager, bool* created) {
    const auto attach = [&](GL::ITalkCgImageTaskBase* layer) {
        layer->m_pConfigData = config;
        layer->m_pManager = manager;
    };
    // Both kinds are the same class and take the same steps; only the last argument of Load tells
    // them apart.
    if (spec.kind == "strip" || spec.kind == "fade") {
        auto strip = std::make_unique<GL::CTalkCgImageAnimeEx>();
        attach(strip.get());
        *created = strip->Load(spec.fileName, spec.frames, spec.kind == "fade");
        strip->SetInterval(spec.interval);
        strip->ShowNow();
        return strip;
    }
    if (spec.kind == "animtext") {
        auto text = std::make_unique<GL::CTalkCgImageAnime2>();
        attach(text.get());
        *created = text->Load(spec.fileName, spec.frames, true);
        return text;
    }
    if (spec.kind == "eye") {
        auto eye = std::make_unique<GL::CTalkCgImageEye>();
        attach(eye.get());
        *created = eye->Load(spec.fileName);
        return eye;
    }
    auto body = std::make_unique<GL::CTalkCgImageBoobAnime>();
    attach(body.get());
    *created = body->Load(spec.fileName, true);
    body->ShowNow();
    return body;
}

} // namespace Tools::LayerView

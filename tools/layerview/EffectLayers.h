// The layer viewer's weather, scroll, noise, particle, slash, aura and movie kinds: their command-line forms
// and their creation as the talk commands make them.
#pragma once

#include "engine/gamelibrary/effects/TalkCgImageTaskBase.h"
#include "tools/layerview/LayerViewOptions.h"

#include <memory>
#include <string>

namespace Tools::LayerView {

// A kind's words after its layer number: a file or not, then how many integers.
struct EffectForm {
    const char* kind;
    bool file;
    int values;
};
// Null for a kind that is not an effect kind.
const EffectForm* FindEffectForm(const std::string& kind);

// The layer made, given the settings and manager and loaded as the talk engine loads it (a particle layer
// also takes the manager's 1000 updates); null when its creation fails.
std::unique_ptr<QuonGameSDK4th::GameLibrary::ITalkCgImageTaskBase>
MakeEffectLayer(const LayerSpec& spec, QuonGameSDK4th::GameLibrary::CConfigData* config,
                QuonGameSDK4th::GameLibrary::ITalkCgImageManager* manager, int windowWidth, int windowHeight);

} // namespace Tools::LayerView

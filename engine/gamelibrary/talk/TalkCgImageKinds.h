// The table from a picture layer's type code to how the manager makes the kind: its allocation, its
// creation from the placement arguments and the fields its save record keeps. Placements, restores and the
// preload cache all make layers through it; a kind that lands adds its one row in TalkCgImageKinds.cpp.
#pragma once

#include "engine/gamelibrary/effects/TalkCgImageTaskBase.h"
#include "engine/gamelibrary/talk/TalkManagerData.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace QuonGameSDK4th::GameLibrary {

// Every argument a placement can take; each kind reads its own.
struct TalkCgImageArgs {
    std::string name;         // file name, script name or the text of a text layer
    int32_t values[6] = {};   // the kind's integers in placement order
    uint32_t color = 0;       // colour layer
    float speed = 0.0f;       // scroll layers
    bool flag = false;        // frame animations; a movie layer opens its movie
    int32_t particleKind = 0; // particle emitter
    ParticleInitializeInfo particle;
};

// The arguments that tell two preloads of one kind apart.
struct TalkCgImageKey {
    bool name = false;
    int32_t values = 0; // the first this many integers
    bool color = false;
    bool speed = false;
    bool flag = false;
    bool particle = false;

    bool Equal(const TalkCgImageArgs& a, const TalkCgImageArgs& b) const;
};

struct TalkCgImageKind {
    using GraphicsData = TalkCgImageManagerData::GraphicsData;

    // A new object of the kind; null when there is no row.
    std::function<ITalkCgImageTaskBase*()> make;
    // Runs the kind's creation on the object made by make, after it has its settings and manager.
    std::function<bool(ITalkCgImageTaskBase& layer, const TalkCgImageArgs& args)> create;
    // Writes the kind's arguments into its record (in use, type, number and name are the manager's); null
    // for a kind that keeps only its name. Every code has it, whether or not the build makes the kind.
    void (*record)(GraphicsData& record, const TalkCgImageArgs& args) = nullptr;
    // A picture kind names its file in the trace of a failed load.
    bool picture = false;
    TalkCgImageKey key;

    bool IsValid() const { return make && create; }
};

class CTalkCgImageKinds {
public:
    static constexpr int32_t kCodeCount = 19;

    // The rows of the layer classes this build has.
    CTalkCgImageKinds();

    // An empty row for a code outside 0..18 or a kind without a row.
    const TalkCgImageKind& Find(int32_t code) const;
    // Replaces a row; tests put recording layers in place of the classes. Ignored outside 0..18.
    void Set(int32_t code, TalkCgImageKind kind);

private:
    // The allocation and creation of a landed layer class, beside the record writes every code has.
    void _SetLayerClass(int32_t code, const TalkCgImageKind& kind);

    std::array<TalkCgImageKind, kCodeCount> m_Rows;
};

} // namespace QuonGameSDK4th::GameLibrary

// The rows of the layer kinds: one per landed layer class.
#include "engine/gamelibrary/talk/TalkCgImageKinds.h"

#include "engine/gamelibrary/effects/TalkCgImage.h"
#include "engine/gamelibrary/effects/TalkCgImageAnime2.h"
#include "engine/gamelibrary/effects/TalkCgImageAnimeEx.h"
#include "engine/gamelibrary/effects/TalkCgImageAura.h"
#include "engine/gamelibrary/effects/TalkCgImageBoobAnime.h"
#include "engine/gamelibrary/effects/TalkCgImageColor.h"
#include "engine/gamelibrary/effects/TalkCgImageEye.h"
#include "engine/gamelibrary/effects/TalkCgImageGlasses2.h"
#include "engine/gamelibrary/effects/TalkCgImageMovie.h"
#include "engine/gamelibrary/effects/TalkCgImageNoiseEx.h"
#include "engine/gamelibrary/effects/TalkCgImageParticle1.h"
#include "engine/gamelibrary/effects/TalkCgImageRain.h"
#include "engine/gamelibrary/effects/TalkCgImageRainEx.h"
#include "engine/gamelibrary/effects/TalkCgImageSand.h"
#include "engine/gamelibrary/effects/TalkCgImageScrollY.h"
#include "engine/gamelibrary/effects/TalkCgImageText.h"
#include "engine/gamelibrary/effects/TalkCgImageZangeki.h"

#include <algorithm>

namespace QuonGameSDK4th::GameLibrary {

namespace {

using GraphicsData = TalkCgImageManagerData::GraphicsData;

template <typename Layer>
ITalkCgImageTaskBase* Make() {
    return new (std::nothrow) Layer();
}

// The row of a landed class: its allocation and its creation from the placement arguments.
template <typename Layer, typename Create>
TalkCgImageKind Row(Create create, bool picture = false) {
    TalkCgImageKind kind;
    kind.make = &Make<Layer>;
    kind.create = [create](ITalkCgImageTaskBase& layer, const TalkCgImageArgs& args) {
        return create(static_cast<Layer&>(layer), args);
    };
    kind.picture = picture;
    return kind;
}

// The emitter starts already spread over the screen instead of from its source.
constexpr int kParticleWarmUpUpdates = 1000;

void SetLayerClasses(const std::function<void(int32_t, const TalkCgImageKind&)>& set) {
    set(0, Row<CTalkCgImage>([](CTalkCgImage& l, const TalkCgImageArgs& a) { return l.Load(a.name); }, true));
    set(1, Row<CTalkCgImageAnimeEx>(
               [](CTalkCgImageAnimeEx& l, const TalkCgImageArgs& a) {
                   if (!l.Load(a.name, a.values[0], a.flag)) {
                       return false;
                   }
                   l.SetInterval(a.values[1]);
                   return true;
               },
               true));
    set(2,
        Row<CTalkCgImageAnime2>([](CTalkCgImageAnime2& l,
                                   const TalkCgImageArgs& a) { return l.Load(a.name, a.values[0], a.flag); },
                                true));
    set(3, Row<CTalkCgImageColor>([](CTalkCgImageColor& l, const TalkCgImageArgs& a) {
            return l.Create(a.values[0], a.values[1], a.color);
        }));
    set(4, Row<CTalkCgImageNoise>([](CTalkCgImageNoise& l, const TalkCgImageArgs& a) {
            return l.Load(a.values[0], a.values[1]);
        }));
    set(5, Row<CTalkCgImageNoiseEx>([](CTalkCgImageNoiseEx& l, const TalkCgImageArgs& a) {
            return l.Load(a.name, a.values[0], a.values[1]);
        }));
    set(6, Row<CTalkCgImageScrollX>(
               [](CTalkCgImageScrollX& l, const TalkCgImageArgs& a) { return l.Load(a.name, a.speed); }));
    set(7, Row<CTalkCgImageScrollY>(
               [](CTalkCgImageScrollY& l, const TalkCgImageArgs& a) { return l.Load(a.name, a.speed); }));
    set(8, Row<CTalkCgImageSand>([](CTalkCgImageSand& l, const TalkCgImageArgs& a) {
            return l.Load(a.values[0], a.values[1], a.values[2]);
        }));
    set(9, Row<CTalkCgImageRain>([](CTalkCgImageRain& l, const TalkCgImageArgs& a) {
            return l.Load(a.values[0], a.values[1], a.values[2]);
        }));
    // The second integer only tells preloads apart.
    set(10, Row<CTalkCgImageRainEx>([](CTalkCgImageRainEx& l, const TalkCgImageArgs& a) {
            return l.Load(a.values[0], a.values[2], a.values[3], a.values[4]);
        }));
    set(11, Row<CTalkCgImageAura>(
                [](CTalkCgImageAura& l, const TalkCgImageArgs& a) { return l.LoadAura(a.name, a.values[0]); },
                true));
    set(12, Row<CTalkCgImageZangeki>([](CTalkCgImageZangeki& l, const TalkCgImageArgs& a) {
            return l.Create(a.values[0], a.values[1], a.values[2]);
        }));
    // Opened only when movies are on; the layer listens to the settings to open it later.
    set(13, Row<CTalkCgImageMovie>([](CTalkCgImageMovie& l, const TalkCgImageArgs& a) {
            if (a.flag && !l.Load(a.name, a.values[0])) {
                return false;
            }
            if (l.m_pConfigData != nullptr) {
                l.m_pConfigData->AddNotifyUpdateConfig(&l);
            }
            return true;
        }));
    set(14, Row<CTalkCgImageText>([](CTalkCgImageText& l, const TalkCgImageArgs& a) {
            const int32_t* p = a.values;
            return l.Create(a.name, static_cast<uint32_t>(p[0]), static_cast<uint32_t>(p[1]), p[2], p[3],
                            p[4], p[5]);
        }));
    set(15, Row<CTalkCgImageParticle1>([](CTalkCgImageParticle1& l, const TalkCgImageArgs& a) {
            if (!l.Create(a.particleKind, a.particle)) {
                return false;
            }
            for (int i = 0; i < kParticleWarmUpUpdates; ++i) {
                l.Update();
            }
            return true;
        }));
    set(16,
        Row<CTalkCgImageEye>([](CTalkCgImageEye& l, const TalkCgImageArgs& a) { return l.Load(a.name); }));
    set(17, Row<CTalkCgImageGlasses2>(
                [](CTalkCgImageGlasses2& l, const TalkCgImageArgs& a) { return l.Load(a.name); }, true));
    set(18,
        Row<CTalkCgImageBoobAnime>(
            [](CTalkCgImageBoobAnime& l, const TalkCgImageArgs& a) { return l.Load(a.name, false); }, true));
}

const TalkCgImageKind kNoKind;

// What each kind's record keeps of its placement arguments, whether this build can make the kind or not:
// the mirror-only placements and restores of saves depend on it.
void RecordSize(GraphicsData& record, const TalkCgImageArgs& args) {
    record.m_Size = {args.values[0], args.values[1]};
}

void CopyThree(int32_t (&to)[3], const TalkCgImageArgs& args) {
    std::copy(args.values, args.values + 3, to);
}

using RecordFill = void (*)(GraphicsData&, const TalkCgImageArgs&);

constexpr RecordFill kRecordFills[CTalkCgImageKinds::kCodeCount] = {
    nullptr, // 0 picture: the name only
    [](GraphicsData& r, const TalkCgImageArgs& a) {
        r.m_CellCount = a.values[0];
        r.m_CellFrames = a.values[1];
        r.m_AnimeFlag = a.flag;
    },
    [](GraphicsData& r, const TalkCgImageArgs& a) {
        r.m_CellFrames = a.values[0];
        r.m_AnimeFlag = a.flag;
    },
    [](GraphicsData& r, const TalkCgImageArgs& a) {
        r.m_Color = a.color;
        RecordSize(r, a);
    },
    &RecordSize,
    &RecordSize,
    [](GraphicsData& r, const TalkCgImageArgs& a) { r.m_ScrollSpeedX = a.speed; },
    [](GraphicsData& r, const TalkCgImageArgs& a) { r.m_ScrollSpeedY = a.speed; },
    [](GraphicsData& r, const TalkCgImageArgs& a) { CopyThree(r.m_SandParams, a); },
    [](GraphicsData& r, const TalkCgImageArgs& a) { CopyThree(r.m_RainParams, a); },
    [](GraphicsData& r, const TalkCgImageArgs& a) {
        CopyThree(r.m_RainExParams, a);
        r.m_RainExParams45 = {a.values[3], a.values[4]};
    },
    [](GraphicsData& r, const TalkCgImageArgs& a) { r.m_AuraParam = a.values[0]; },
    [](GraphicsData& r, const TalkCgImageArgs& a) { CopyThree(r.m_ZangekiParams, a); },
    [](GraphicsData& r, const TalkCgImageArgs& a) { r.m_MovieParam = a.values[0]; },
    [](GraphicsData& r, const TalkCgImageArgs& a) {
        r.m_Color = static_cast<uint32_t>(a.values[0]);
        r.m_TextParam1 = static_cast<uint32_t>(a.values[1]);
        r.m_TextParam2 = a.values[2];
        r.m_TextParam3 = a.values[3];
        r.m_Size = {a.values[4], a.values[5]};
    },
    [](GraphicsData& r, const TalkCgImageArgs& a) {
        r.m_ParticleKind = a.particleKind;
        r.m_ParticleInfo = a.particle;
    },
    nullptr, // 16 eyes
    nullptr, // 17 glasses
    nullptr, // 18 body
};

// name, integers, colour, speed, flag, particle set-up
constexpr TalkCgImageKey kKeys[CTalkCgImageKinds::kCodeCount] = {
    {true, 0},                             // 0 picture
    {true, 2, false, false, true},         // 1 frame animation
    {true, 1, false, false, true},         // 2 scripted animation
    {false, 2, true},                      // 3 colour
    {false, 2},                            // 4 noise
    {true, 2},                             // 5 picture noise
    {true, 0, false, true},                // 6 scroll
    {true, 0, false, true},                // 7 scroll
    {false, 3},                            // 8 sand
    {false, 3},                            // 9 rain
    {false, 5},                            // 10 3-D rain
    {true, 1},                             // 11 aura
    {false, 3},                            // 12 slash
    {true, 0},                             // 13 movie
    {true, 6},                             // 14 text
    {false, 0, false, false, false, true}, // 15 particles: emitter kind and set-up
    {true, 0},                             // 16 eyes
    {true, 0},                             // 17 glasses
    {true, 0},                             // 18 body
};

bool SameParticle(const ParticleInitializeInfo& a, const ParticleInitializeInfo& b) {
    return std::equal(a.m_TextureFileName, a.m_TextureFileName + 5, b.m_TextureFileName) &&
           std::equal(a.m_Scaled, a.m_Scaled + 2, b.m_Scaled) &&
           std::equal(a.m_Values, a.m_Values + 3, b.m_Values) &&
           std::equal(a.m_Floats, a.m_Floats + 2, b.m_Floats);
}

} // namespace

bool TalkCgImageKey::Equal(const TalkCgImageArgs& a, const TalkCgImageArgs& b) const {
    return (!name || a.name == b.name) && std::equal(a.values, a.values + values, b.values) &&
           (!color || a.color == b.color) && (!speed || a.speed == b.speed) && (!flag || a.flag == b.flag) &&
           (!particle || (a.particleKind == b.particleKind && SameParticle(a.particle, b.particle)));
}

CTalkCgImageKinds::CTalkCgImageKinds() {
    for (int32_t code = 0; code < kCodeCount; ++code) {
        m_Rows[static_cast<size_t>(code)].record = kRecordFills[code];
        m_Rows[static_cast<size_t>(code)].key = kKeys[code];
    }
    SetLayerClasses([this](int32_t code, const TalkCgImageKind& kind) { _SetLayerClass(code, kind); });
}

const TalkCgImageKind& CTalkCgImageKinds::Find(int32_t code) const {
    if (code < 0 || code >= kCodeCount) {
        return kNoKind;
    }
    return m_Rows[static_cast<size_t>(code)];
}

void CTalkCgImageKinds::_SetLayerClass(int32_t code, const TalkCgImageKind& kind) {
    TalkCgImageKind& row = m_Rows[static_cast<size_t>(code)];
    row.make = kind.make;
    row.create = kind.create;
    row.picture = kind.picture;
}

void CTalkCgImageKinds::Set(int32_t code, TalkCgImageKind kind) {
    if (code >= 0 && code < kCodeCount) {
        m_Rows[static_cast<size_t>(code)] = std::move(kind);
    }
}

} // namespace QuonGameSDK4th::GameLibrary

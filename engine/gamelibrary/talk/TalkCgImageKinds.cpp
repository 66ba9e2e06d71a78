// The rows of the layer kinds: one per landed layer class.
#include "engine/gamelibrary/talk/TalkCgImageKinds.h"

#include "engine/gamelibrary/effects/TalkCgImage.h"
#include "engine/gamelibrary/effects/TalkCgImageColor.h"
#include "engine/gamelibrary/effects/TalkCgImageText.h"

#include <algorithm>

namespace QuonGameSDK4th::GameLibrary {

namespace {

using GraphicsData = TalkCgImageManagerData::GraphicsData;

template <typename Layer>
ITalkCgImageTaskBase* Make() {
    return new (std::nothrow) Layer();
}

TalkCgImageKind ImageRow() {
    TalkCgImageKind kind;
    kind.make = &Make<CTalkCgImage>;
    kind.create = [](ITalkCgImageTaskBase& layer, const TalkCgImageArgs& args) {
        return static_cast<CTalkCgImage&>(layer).Load(args.name);
    };
    kind.picture = true;
    return kind;
}

TalkCgImageKind ColorRow() {
    TalkCgImageKind kind;
    kind.make = &Make<CTalkCgImageColor>;
    kind.create = [](ITalkCgImageTaskBase& layer, const TalkCgImageArgs& args) {
        return static_cast<CTalkCgImageColor&>(layer).Create(args.values[0], args.values[1], args.color);
    };
    return kind;
}

TalkCgImageKind TextRow() {
    TalkCgImageKind kind;
    kind.make = &Make<CTalkCgImageText>;
    kind.create = [](ITalkCgImageTaskBase& layer, const TalkCgImageArgs& args) {
        const int32_t* p = args.values;
        return static_cast<CTalkCgImageText&>(layer).Create(
            args.name, static_cast<uint32_t>(p[0]), static_cast<uint32_t>(p[1]), p[2], p[3], p[4], p[5]);
    };
    return kind;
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

} // namespace

CTalkCgImageKinds::CTalkCgImageKinds() {
    for (int32_t code = 0; code < kCodeCount; ++code) {
        m_Rows[static_cast<size_t>(code)].record = kRecordFills[code];
    }
    _SetLayerClass(0, ImageRow());
    _SetLayerClass(3, ColorRow());
    _SetLayerClass(14, TextRow());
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

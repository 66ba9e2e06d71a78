// The rows of the layer kinds: one per landed layer class.
#include "engine/gamelibrary/talk/TalkCgImageKinds.h"

#include "engine/gamelibrary/effects/TalkCgImage.h"
#include "engine/gamelibrary/effects/TalkCgImageColor.h"
#include "engine/gamelibrary/effects/TalkCgImageText.h"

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
    kind.record = [](GraphicsData& record, const TalkCgImageArgs& args) {
        record.m_Color = args.color;
        record.m_Size = {args.values[0], args.values[1]};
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
    kind.record = [](GraphicsData& record, const TalkCgImageArgs& args) {
        const int32_t* p = args.values;
        record.m_Color = static_cast<uint32_t>(p[0]);
        record.m_TextParam1 = static_cast<uint32_t>(p[1]);
        record.m_TextParam2 = p[2];
        record.m_TextParam3 = p[3];
        record.m_Size = {p[4], p[5]};
    };
    return kind;
}

const TalkCgImageKind kNoKind;

} // namespace

CTalkCgImageKinds::CTalkCgImageKinds() {
    m_Rows[0] = ImageRow();
    m_Rows[3] = ColorRow();
    m_Rows[14] = TextRow();
}

const TalkCgImageKind& CTalkCgImageKinds::Find(int32_t code) const {
    if (code < 0 || code >= kCodeCount) {
        return kNoKind;
    }
    return m_Rows[static_cast<size_t>(code)];
}

void CTalkCgImageKinds::Set(int32_t code, TalkCgImageKind kind) {
    if (code >= 0 && code < kCodeCount) {
        m_Rows[static_cast<size_t>(code)] = std::move(kind);
    }
}

} // namespace QuonGameSDK4th::GameLibrary

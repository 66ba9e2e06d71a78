// The table of motion kinds, and the memory kept between a motion and the next of its kind.
#include "engine/gamebase/MotionTextureFactory.h"

#include "engine/gamebase/FadeMotionTexture.h"
#include "engine/gamebase/MoveMotionTexture.h"
#include "engine/gamebase/RotateMotionTexture.h"
#include "engine/gamebase/ZoomMotionTexture.h"
#include "engine/gamebase/ZyamizyamiMotionTexture.h"

#include <iterator>
#include <new>
#include <typeinfo>

namespace QuonGameSDK4th::GameBase {

namespace {

struct Kind {
    const std::type_info* type;
    size_t size;
    // Builds the motion in memory of the kind's size.
    CMotionTextureBase* (*construct)(void* memory);
};

template <typename Motion>
constexpr Kind Make() {
    // The memory comes from the plain operator new, so that a direct delete frees it as it would any motion.
    static_assert(alignof(Motion) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    // Every member of the kinds has its initialiser: a zero fill first would only cost time.
    return {&typeid(Motion), sizeof(Motion),
            [](void* memory) -> CMotionTextureBase* { return new (memory) Motion; }};
}

// Indexed by kind; entry 0 stands for every kind outside the table.
// clang-format off
constexpr Kind kKinds[] = {
    Make<CNullMotionTexture>(),
    Make<CFadeMotionTexture>(),
    Make<CZoom1MotionTexture>(),       Make<CZoomFade1MotionTexture>(),
    Make<CZoom2MotionTexture>(),       Make<CZoomFade2MotionTexture>(),
    Make<CZoom3MotionTexture>(),       Make<CZoomFade3MotionTexture>(),
    Make<CZoom4MotionTexture>(),       Make<CZoomFade4MotionTexture>(),
    Make<CZoom5MotionTexture>(),       Make<CZoomFade5MotionTexture>(),
    Make<CZoom6MotionTexture>(),       Make<CZoomFade6MotionTexture>(),
    Make<CZoom7MotionTexture>(),       Make<CZoomFade7MotionTexture>(),
    Make<CZoom8MotionTexture>(),       Make<CZoomFade8MotionTexture>(),
    Make<CZoom9MotionTexture>(),       Make<CZoomFade9MotionTexture>(),
    Make<CZoom10MotionTexture>(),      Make<CZoomFade10MotionTexture>(),
    Make<CZoom11MotionTexture>(),      Make<CZoomFade11MotionTexture>(),
    Make<CZoom12MotionTexture>(),      Make<CZoomFade12MotionTexture>(),
    Make<CMove1MotionTexture>(),       Make<CMoveFade1MotionTexture>(),
    Make<CMove2MotionTexture>(),       Make<CMoveFade2MotionTexture>(),
    Make<CMove3MotionTexture>(),       Make<CMoveFade3MotionTexture>(),
    Make<CMove4MotionTexture>(),       Make<CMoveFade4MotionTexture>(),
    Make<CMove5MotionTexture>(),       Make<CMoveFade5MotionTexture>(),
    Make<CMove6MotionTexture>(),       Make<CMoveFade6MotionTexture>(),
    Make<CRotate1MotionTexture>(),     Make<CRotateFade1MotionTexture>(),
    Make<CRotate2MotionTexture>(),     Make<CRotateFade2MotionTexture>(),
    Make<CZyamizyami1MotionTexture>(), Make<CZyamizyami2MotionTexture>(),
};
// clang-format on

constexpr int kKindCount = static_cast<int>(std::size(kKinds));

// Blocks kept per kind: two motions for each character of the longest message, with room to spare.
constexpr size_t kMaxSpareBlocks = 512;

// The table entry of the motion's own class, or -1 for a class outside the table.
int EntryOf(const std::type_info& type) {
    for (int entry = 0; entry < kKindCount; ++entry) {
        if (*kKinds[entry].type == type) {
            return entry;
        }
    }
    return -1;
}

// The table entry of a kind number.
int EntryOfKind(int kind) {
    return kind > 0 && kind < kKindCount ? kind : 0;
}

} // namespace

CMotionTextureFactory::~CMotionTextureFactory() {
    for (Spare& spare : m_Spares) {
        for (void* block : spare.blocks) {
            ::operator delete(block);
        }
    }
}

CMotionTextureFactory::Spare& CMotionTextureFactory::_Spare(int entry) {
    for (Spare& spare : m_Spares) {
        if (spare.entry == entry) {
            return spare;
        }
    }
    Spare& added = m_Spares.emplace_back(Spare{entry, {}});
    // Reserved at once, so that keeping a block never has to grow the list after its motion is gone.
    added.blocks.reserve(kMaxSpareBlocks);
    return added;
}

CMotionTextureBase* CMotionTextureFactory::Create(int kind) {
    const int entry = EntryOfKind(kind);
    const Kind& made = kKinds[entry];
    void* memory = nullptr;
    for (Spare& spare : m_Spares) {
        if (spare.entry == entry && !spare.blocks.empty()) {
            memory = spare.blocks.back();
            spare.blocks.pop_back();
            break;
        }
    }
    if (memory == nullptr) {
        memory = ::operator new(made.size, std::nothrow);
        if (memory == nullptr) {
            return nullptr;
        }
    }
    return made.construct(memory);
}

void CMotionTextureFactory::Release(CMotionTextureBase* texture) {
    if (texture == nullptr) {
        return;
    }
    const std::type_info& type = typeid(*texture);
    Spare* kept = nullptr;
    for (Spare& spare : m_Spares) {
        if (*kKinds[spare.entry].type == type) {
            kept = &spare;
            break;
        }
    }
    if (kept == nullptr) {
        const int entry = EntryOf(type);
        kept = entry >= 0 ? &_Spare(entry) : nullptr;
    }
    if (kept == nullptr || kept->blocks.size() >= kMaxSpareBlocks) {
        delete texture;
        return;
    }
    void* memory = dynamic_cast<void*>(texture);
    texture->~CMotionTextureBase();
    kept->blocks.push_back(memory);
}

CMotionTextureBase* CMotionTextureFactory::Remake(CMotionTextureBase* texture, int kind) {
    const Kind& made = kKinds[EntryOfKind(kind)];
    if (texture == nullptr || typeid(*texture) != *made.type) {
        Release(texture);
        return Create(kind);
    }
    void* memory = dynamic_cast<void*>(texture);
    texture->~CMotionTextureBase();
    return made.construct(memory);
}

} // namespace QuonGameSDK4th::GameBase

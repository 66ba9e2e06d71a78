// The slash picture table, its wipes and the zoom.
#include "engine/gamelibrary/effects/SlashPicture.h"

#include "engine/gamelibrary/effects/ZangekiBase.h"

#include <iterator>

namespace QuonGameSDK4th::GameLibrary {

namespace {

// Animates a slash sprite with counters the caller owns. LoadSlashPicture takes file and direction
// from the table and sets the counter's range to match; WipeSlashPicture, called once a frame with
// that same direction, turns the counter's value into the visible rectangle. ZoomSlashPicture is a
// separate animation whose three counters the caller sets up.
struct SlashEntry {
    const char* file;
    int32_t direction;
};

constexpr SlashEntry kSlashPictures[] = {
    {"zan\\zan000-000.bmp", 0}, {"zan\\zan000-001.bmp", 0}, {"zan\\zan000-002.bmp", 0},
    {"zan\\zan000-003.bmp", 0}, {"zan\\zan000-004.bmp", 1}, {"zan\\zan000-005.bmp", 1},
    {"zan\\zan000-006.bmp", 0}, {"zan\\zan000-007.bmp", 0}, {"zan\\zan000-008.bmp", 2},
    {"zan\\zan000-009.bmp", 3}, {"zan\\zan004-000.bmp", 2}, {"zan\\zan004-001.bmp", 3},
};

constexpr int32_t kW = CZangekiBase::kWidth;
constexpr int32_t kH = CZangekiBase::kHeight;
constexpr int32_t kWipeFrames = 10;

} // namespace

void LoadSlashPicture(int32_t index, GameBase::CSpriteTexture* picture, Base::Math::CLinearCounter* counter,
                      int32_t* direction) {
    if (index >= 0 && index < static_cast<int32_t>(std::size(kSlashPictures))) {
        picture->Load(kSlashPictures[index].file);
        *direction = kSlashPictures[index].direction;
    }
    picture->SetPos(0, 0);
    picture->SetAlpha(255);
    // 0 uncovers from the top down, 1 from the bottom up, 2 from left to right, 3 from right to
    // left. 1 and 3 count down because the moving edge is the rectangle's top or left.
    switch (*direction) {
    case 0:
        counter->Set(0, kH, kWipeFrames);
        break;
    case 1:
        counter->Set(kH, 0, kWipeFrames);
        break;
    case 2:
        counter->Set(0, kW, kWipeFrames);
        break;
    case 3:
        counter->Set(kW, 0, kWipeFrames);
        break;
    default:
        break;
    }
}

bool WipeSlashPicture(int32_t direction, GameBase::CSpriteTexture* picture,
                      Base::Math::CLinearCounter* counter) {
    counter->Next();
    const int32_t v = counter->GetValue();
    GameBase::CSpriteTexture::RECT rect;
    switch (direction) {
    case 0:
        rect = {0, 0, kW, v};
        break;
    case 1:
        rect = {0, v, kW, kH};
        break;
    case 2:
        rect = {0, 0, v, kH};
        break;
    case 3:
        rect = {v, 0, kW, kH};
        break;
    default:
        return counter->IsEnd();
    }
    // Equal rectangles uncover the picture in place, without stretching it.
    picture->m_DstRect = rect;
    picture->m_SrcRect = rect;
    return counter->IsEnd();
}

bool ZoomSlashPicture(GameBase::CSpriteTexture* picture, Base::Math::CLinearCounter* x,
                      Base::Math::CLinearCounter* y, Base::Math::CLinearCounter* alpha, int32_t bottom) {
    x->Next();
    y->Next();
    alpha->Next();
    const int32_t a = x->GetValue();
    const int32_t b = y->GetValue();
    // With a = 40 the 800-pixel width becomes 880, from -40 to 840.
    picture->m_DstRect = {-a, -b, a + kW, b + bottom};
    picture->SetAlpha(alpha->GetValue());
    // Only x decides the end, so y and alpha should not need more frames than x.
    return x->IsEnd();
}

} // namespace QuonGameSDK4th::GameLibrary

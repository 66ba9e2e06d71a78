// The slash pictures of the single-cut effects: the twelve cut pictures with their wipe directions, the wipe
// that uncovers a picture in place, and the zoom that spreads a picture out while it fades.
#pragma once

#include "engine/base/math/Counter.h"
#include "engine/gamebase/SpriteTexture.h"

#include <cstdint>

namespace QuonGameSDK4th::GameLibrary {

// The picture of the index (0..11) loaded into the sprite at (0, 0), opaque, with the index's direction
// stored and the counter set for it. An index outside 0..11 loads nothing: the sprite is placed, made opaque
// and the counter set by the direction kept from before.
void LoadSlashPicture(int32_t index, GameBase::CSpriteTexture* picture, Base::Math::CLinearCounter* counter,
                      int32_t* direction);

// One frame of a wipe: the counter advances and the picture's destination and source become the uncovered
// rectangle (a direction outside 0..3 only advances the counter). True once the counter is at its end.
bool WipeSlashPicture(int32_t direction, GameBase::CSpriteTexture* picture,
                      Base::Math::CLinearCounter* counter);

// One frame of a zoom: the three counters advance; the destination becomes (-x, -y)-(x + 800, y + bottom)
// and the alpha the third counter's value, clamped. True once the first counter is at its end.
bool ZoomSlashPicture(GameBase::CSpriteTexture* picture, Base::Math::CLinearCounter* x,
                      Base::Math::CLinearCounter* y, Base::Math::CLinearCounter* alpha, int32_t bottom);

} // namespace QuonGameSDK4th::GameLibrary

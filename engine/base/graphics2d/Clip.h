// Clipping of unscaled and scaled blits against a clip rectangle and both surfaces.
#pragma once

#include "engine/base/graphics2d/Geometry.h"

namespace QuonGameSDK4th::Base::Graphics::Graphics2D {

// Trims srcRect and the point dstPoint on which its top-left corner lands, first to dstClip, then to the
// source, then to the destination; every cut moves the matching edges of both together. False, with both
// left as they were, when a size is not positive, dstClip is empty or ends at or left of / above 0, or
// nothing visible remains.
bool ClipBlitRect(RECT& srcRect, POINT& dstPoint, const RECT& dstClip, int dstWidth, int dstHeight,
                  int srcWidth, int srcHeight);

// The same for a scaled blit: edges of one rectangle move those of the other in proportion
// ((other extent - 1) / (this extent - 1)), truncated. False, with both left as they were, when dstClip is
// empty or ends at or above 0, when either rectangle is not more than 1 pixel wide and high, or when
// nothing visible remains.
bool ClipStretchBlitRect(RECT& dstRect, RECT& srcRect, const RECT& dstClip, int dstWidth, int dstHeight,
                         int srcWidth, int srcHeight);

} // namespace QuonGameSDK4th::Base::Graphics::Graphics2D

// The software passes of the screen transitions: ordered, spiral and random-block dissolves and horizontal
// and vertical static streaks, from any of the ten pixel formats into any other.
#pragma once

#include "engine/base/graphics2d/Geometry.h"

#include <cstdint>

namespace QuonGameSDK4th::Base::Graphics::Graphics2D {
class ISurface;
} // namespace QuonGameSDK4th::Base::Graphics::Graphics2D

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

using Graphics2D::ISurface;
using Graphics2D::RECT;

// Every pass writes into the destination those pixels of the source rectangle placed at (x, y) that its
// pattern uncovers at a progress clamped into 0..1024, by the blend's per-pixel rule at opacity 255 in the
// mode the planes and the source's key flag choose; every other destination pixel stays. The streaks spill
// past the rectangle's ends along their lines, never past the destination or the clip rectangle. The flag is
// passed to nobody.
//
// Surface entries lock the destination then the source and answer false, writing nothing, for a null surface,
// a surface not created, an empty source or clip rectangle, a refused lock, or a format outside the ten
// (A8 included); then the destination's OnBlended hears of the covered rectangle, with opacity 255 and the
// progress. The whole-surface entry takes the whole source, the rectangle entry the whole destination as
// clip.

// Ordered 4 x 4 dissolve: two more cells every 128 steps of progress, all from 960.
bool BitDissolve1Surface(ISurface* source, ISurface* destination, bool flag, int32_t progress, int32_t x,
                         int32_t y);
bool BitDissolve1SurfaceRect(ISurface* source, ISurface* destination, bool flag, int32_t progress, int32_t x,
                             int32_t y, RECT srcRect);
bool BitDissolve1SurfaceClipped(ISurface* source, ISurface* destination, bool flag, int32_t progress,
                                int32_t x, int32_t y, RECT srcRect, RECT clipRect);
// Spiral 4 x 4 dissolve: one cell from progress 0, one more every 64 steps, clockwise inward.
bool BitDissolve2Surface(ISurface* source, ISurface* destination, bool flag, int32_t progress, int32_t x,
                         int32_t y);
bool BitDissolve2SurfaceRect(ISurface* source, ISurface* destination, bool flag, int32_t progress, int32_t x,
                             int32_t y, RECT srcRect);
bool BitDissolve2SurfaceClipped(ISurface* source, ISurface* destination, bool flag, int32_t progress,
                                int32_t x, int32_t y, RECT srcRect, RECT clipRect);
// Random 4 x 4 blocks, each written with chance (progress + 1) / 1024, drawn anew at every call.
bool BitDissolve3Surface(ISurface* source, ISurface* destination, bool flag, int32_t progress, int32_t x,
                         int32_t y);
bool BitDissolve3SurfaceRect(ISurface* source, ISurface* destination, bool flag, int32_t progress, int32_t x,
                             int32_t y, RECT srcRect);
bool BitDissolve3SurfaceClipped(ISurface* source, ISurface* destination, bool flag, int32_t progress,
                                int32_t x, int32_t y, RECT srcRect, RECT clipRect);
// Rows cut into runs of random length below 1024 - progress, each filled with the source pixel under its
// middle.
bool Streak1Surface(ISurface* source, ISurface* destination, bool flag, int32_t progress, int32_t x,
                    int32_t y);
bool Streak1SurfaceRect(ISurface* source, ISurface* destination, bool flag, int32_t progress, int32_t x,
                        int32_t y, RECT srcRect);
bool Streak1SurfaceClipped(ISurface* source, ISurface* destination, bool flag, int32_t progress, int32_t x,
                           int32_t y, RECT srcRect, RECT clipRect);
// The same down columns.
bool Streak2Surface(ISurface* source, ISurface* destination, bool flag, int32_t progress, int32_t x,
                    int32_t y);
bool Streak2SurfaceRect(ISurface* source, ISurface* destination, bool flag, int32_t progress, int32_t x,
                        int32_t y, RECT srcRect);
bool Streak2SurfaceClipped(ISurface* source, ISurface* destination, bool flag, int32_t progress, int32_t x,
                           int32_t y, RECT srcRect, RECT clipRect);

// The format dispatch of each pass on locked pixels: false for a code outside the ten on either side or for
// null pixels, otherwise true. colorKey is the source's key in A8R8G8B8 order with its top byte 0xFF.
bool DispatchBitDissolve1Rect(bool flag, uint8_t* dstBits, const uint8_t* srcBits, int32_t dstFormat,
                              int32_t srcFormat, uint8_t* dstAlphaBits, const uint8_t* srcAlphaBits,
                              bool colorKeyOn, uint32_t colorKey, int32_t dstPitch, int32_t srcPitch,
                              int32_t dstAlphaPitch, int32_t srcAlphaPitch, int32_t progress,
                              int32_t dstWidth, int32_t dstHeight, int32_t srcWidth, int32_t srcHeight,
                              int32_t x, int32_t y, RECT srcRect, RECT clipRect);
bool DispatchBitDissolve2Rect(bool flag, uint8_t* dstBits, const uint8_t* srcBits, int32_t dstFormat,
                              int32_t srcFormat, uint8_t* dstAlphaBits, const uint8_t* srcAlphaBits,
                              bool colorKeyOn, uint32_t colorKey, int32_t dstPitch, int32_t srcPitch,
                              int32_t dstAlphaPitch, int32_t srcAlphaPitch, int32_t progress,
                              int32_t dstWidth, int32_t dstHeight, int32_t srcWidth, int32_t srcHeight,
                              int32_t x, int32_t y, RECT srcRect, RECT clipRect);
bool DispatchBitDissolve3Rect(bool flag, uint8_t* dstBits, const uint8_t* srcBits, int32_t dstFormat,
                              int32_t srcFormat, uint8_t* dstAlphaBits, const uint8_t* srcAlphaBits,
                              bool colorKeyOn, uint32_t colorKey, int32_t dstPitch, int32_t srcPitch,
                              int32_t dstAlphaPitch, int32_t srcAlphaPitch, int32_t progress,
                              int32_t dstWidth, int32_t dstHeight, int32_t srcWidth, int32_t srcHeight,
                              int32_t x, int32_t y, RECT srcRect, RECT clipRect);
bool DispatchStreak1Rect(bool flag, uint8_t* dstBits, const uint8_t* srcBits, int32_t dstFormat,
                         int32_t srcFormat, uint8_t* dstAlphaBits, const uint8_t* srcAlphaBits,
                         bool colorKeyOn, uint32_t colorKey, int32_t dstPitch, int32_t srcPitch,
                         int32_t dstAlphaPitch, int32_t srcAlphaPitch, int32_t progress, int32_t dstWidth,
                         int32_t dstHeight, int32_t srcWidth, int32_t srcHeight, int32_t x, int32_t y,
                         RECT srcRect, RECT clipRect);
bool DispatchStreak2Rect(bool flag, uint8_t* dstBits, const uint8_t* srcBits, int32_t dstFormat,
                         int32_t srcFormat, uint8_t* dstAlphaBits, const uint8_t* srcAlphaBits,
                         bool colorKeyOn, uint32_t colorKey, int32_t dstPitch, int32_t srcPitch,
                         int32_t dstAlphaPitch, int32_t srcAlphaPitch, int32_t progress, int32_t dstWidth,
                         int32_t dstHeight, int32_t srcWidth, int32_t srcHeight, int32_t x, int32_t y,
                         RECT srcRect, RECT clipRect);

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D

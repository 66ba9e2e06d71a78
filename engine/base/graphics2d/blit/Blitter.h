// The software blitter's entry points: surface copies and blends, their dispatchers by format pair, fill,
// recolour, 24-bit export, the stretched copy and the modified-rectangle query.
#pragma once

#include "engine/base/graphics2d/Geometry.h"

#include <cstdint>

namespace QuonGameSDK4th::Base::Graphics::Graphics2D {

class ISurface;

// Pixel buffers are top-down rows pitch bytes apart in one of the ten formats (codes 20-27, 29, 30); an
// alpha plane is one byte a pixel with its own pitch, or null. Every routine refuses (false, nothing written)
// a null pixel buffer and any other format code, A8 (28) included. Otherwise it clips first (ClipBlitRect:
// srcRect landing at (x, y), inside clipRect and both buffers) and answers true, writing nothing outside the
// clipped rectangle and nothing at all when nothing is visible. Nothing is logged.

// On surfaces: lock destination then source, check (source not null, both created, srcRect and clipRect not
// empty, both locks held), dispatch, then hand the modified rectangle to the destination's OnBlended.
bool BlitSurfaceClipped(ISurface* destination, ISurface* source, int32_t x, int32_t y, RECT srcRect,
                        RECT clipRect);
// clipRect = the whole destination.
bool BlitSurfaceRect(ISurface* destination, ISurface* source, int32_t x, int32_t y, RECT srcRect);
// The blends take the source first. Opacity is clamped into 0..255; the source's colour key (at its own
// precision, top byte 0xFF) hides matching pixels when its flag is on and neither side has a plane.
bool BlendSurfaceClipped(ISurface* source, ISurface* destination, int32_t opacity, int32_t x, int32_t y,
                         RECT srcRect, RECT clipRect);
bool BlendSurfaceRect(ISurface* source, ISurface* destination, int32_t opacity, int32_t x, int32_t y,
                      RECT srcRect);
// srcRect = the whole source; false at once for a null source.
bool BlendSurface(ISurface* source, ISurface* destination, int32_t opacity, int32_t x, int32_t y);

// The destination rectangle a copy, blend or transition pass with these values writes, after the same locks
// and checks as the entry points; {0, 0, 0, 0} when a check fails (a surface that refuses a second lock
// while an entry point holds it included), for a format outside the ten, or when nothing is visible.
RECT GetBlitModifiedRect(ISurface* destination, ISurface* source, int32_t x, int32_t y, RECT srcRect,
                         RECT clipRect);
RECT DispatchModifiedRect(int32_t dstFormat, int32_t srcFormat, int32_t dstWidth, int32_t dstHeight,
                          int32_t srcWidth, int32_t srcHeight, int32_t x, int32_t y, RECT srcRect,
                          RECT clipRect);
// {x', y', x' + width', y' + height'} of the clipped blit, or {0, 0, 0, 0}.
RECT GetModifiedRect(int32_t dstWidth, int32_t dstHeight, int32_t srcWidth, int32_t srcHeight, int32_t x,
                     int32_t y, RECT srcRect, RECT clipRect);

// Converts each pixel. The alpha mode comes from the planes: with a destination plane the plane takes the
// source alpha (times the source plane byte when there is one) and alpha bits become opaque; with only a
// source plane the alpha bits take source alpha x plane / 255. The colour-key flag plays no part.
bool DispatchCopyRect(uint8_t* dstBits, const uint8_t* srcBits, int32_t dstFormat, int32_t srcFormat,
                      uint8_t* dstAlphaBits, const uint8_t* srcAlphaBits, bool colorKeyOn, int32_t dstPitch,
                      int32_t srcPitch, int32_t dstAlphaPitch, int32_t srcAlphaPitch, int32_t dstWidth,
                      int32_t dstHeight, int32_t srcWidth, int32_t srcHeight, int32_t x, int32_t y,
                      RECT srcRect, RECT clipRect);

// Lays the source over the destination at the opacity in one of five alpha modes (planes, key or plain).
bool DispatchBlendRect(uint8_t* dstBits, const uint8_t* srcBits, int32_t dstFormat, int32_t srcFormat,
                       uint8_t* dstAlphaBits, const uint8_t* srcAlphaBits, bool colorKeyOn, uint32_t colorKey,
                       int32_t dstPitch, int32_t srcPitch, int32_t dstAlphaPitch, int32_t srcAlphaPitch,
                       int32_t opacity, int32_t dstWidth, int32_t dstHeight, int32_t srcWidth,
                       int32_t srcHeight, int32_t x, int32_t y, RECT srcRect, RECT clipRect);

// Fills the part of rect on the surface with an A8R8G8B8 colour packed into the format (top bits kept).
// With a plane the plane takes the colour's alpha and the pixel's alpha bits become opaque. A rectangle off
// the surface is no failure.
bool DispatchFillRect(int32_t format, uint8_t* bits, int32_t pitch, uint8_t* alphaBits, int32_t alphaPitch,
                      uint32_t colour, int32_t width, int32_t height, RECT rect);
// Only red, green and blue change; alpha bits stay, X8R8G8B8 and X4R4G4B4 keep their X bits, X1R5G5B5's
// bit 15 becomes 0.
bool DispatchFillRectRgb(int32_t format, uint8_t* bits, int32_t pitch, uint32_t colour, int32_t width,
                         int32_t height, RECT rect);

// Writes srcRect as 24-bit pixels (blue, green, red) into dibHeight rows of dibRowBytes bytes, bottom-up:
// target row y + i holds the clipped rectangle's row bottom - 1 - i. Row padding is not written.
bool DispatchCopyRectToDib24(int32_t srcFormat, const uint8_t* srcBits, int32_t srcPitch, uint8_t* dibBits,
                             int32_t dibRowBytes, int32_t dibWidth, int32_t dibHeight, int32_t srcWidth,
                             int32_t srcHeight, int32_t x, int32_t y, RECT srcRect, RECT clipRect);

// Scaled copy: locks and checks as the copy (dstRect not empty too), clips both rectangles in proportion
// (ClipStretchBlitRect) and copies with nearest-pixel sampling of the clipped source rectangle, converting
// as the copy does; then hands the trimmed destination rectangle to the destination's OnStretchBlitted.
// True when it drew, and when nothing was visible.
bool StretchBlitSurfaceClipped(ISurface* destination, ISurface* source, RECT dstRect, RECT srcRect,
                               RECT clipRect);
bool StretchBlitRect(int32_t dstFormat, int32_t srcFormat, uint8_t* dstBits, const uint8_t* srcBits,
                     uint8_t* dstAlphaBits, const uint8_t* srcAlphaBits, int32_t dstPitch, int32_t srcPitch,
                     int32_t dstAlphaPitch, int32_t srcAlphaPitch, int32_t dstWidth, int32_t dstHeight,
                     int32_t srcWidth, int32_t srcHeight, RECT dstRect, RECT srcRect, RECT clipRect);
RECT GetStretchBlitModifiedRect(ISurface* destination, ISurface* source, RECT dstRect, RECT srcRect,
                                RECT clipRect);
RECT DispatchStretchModifiedRect(int32_t dstFormat, int32_t srcFormat, int32_t dstWidth, int32_t dstHeight,
                                 int32_t srcWidth, int32_t srcHeight, RECT dstRect, RECT srcRect,
                                 RECT clipRect);
RECT GetStretchModifiedRect(int32_t dstWidth, int32_t dstHeight, int32_t srcWidth, int32_t srcHeight,
                            RECT dstRect, RECT srcRect, RECT clipRect);

} // namespace QuonGameSDK4th::Base::Graphics::Graphics2D

// The software blitter's entry points: rectangle copy, fill, recolour, blend, 24-bit export, scaled copy.
#pragma once

#include "engine/base/graphics2d/Geometry.h"

#include <cstdint>

namespace QuonGameSDK4th::Base::Graphics::Graphics2D {

class ISurface;

// Pixel buffers are top-down rows pitch bytes apart in one of the ten formats; an alpha plane is one byte
// per pixel with its own pitch, or null. Every routine clips with ClipBlitRect first (the source rectangle
// landing at the destination point, inside the clip rectangle and both buffers) and returns true, writing
// nothing, when nothing is left; false for a null buffer or a format outside the ten. The alpha-plane mode
// comes from which planes exist: with only a destination plane it receives the source alpha and alpha bits
// become 255; with only a source plane the destination's alpha bits get source alpha x plane / 255; with
// both, the destination plane gets that product and alpha bits 255.

// Converts each pixel; the colour-key flag plays no part in a copy.
bool DispatchCopyRect(uint8_t* dstBits, const uint8_t* srcBits, int32_t dstFormat, int32_t srcFormat,
                      uint8_t* dstAlphaBits, const uint8_t* srcAlphaBits, bool colorKeyOn, int32_t dstPitch,
                      int32_t srcPitch, int32_t dstAlphaPitch, int32_t srcAlphaPitch, SIZE dstSize,
                      SIZE srcSize, RECT srcRect, POINT dstPoint, RECT clipRect);

// Lays the source over the destination at opacity 0..255 (clamped). Coverage is the source alpha times the
// opacity, or the source plane byte times it; with the key on and no planes, source pixels equal to
// colorKey (A8R8G8B8 order, compared with alpha) leave the destination alone.
bool DispatchBlendRect(uint8_t* dstBits, const uint8_t* srcBits, int32_t dstFormat, int32_t srcFormat,
                       uint8_t* dstAlphaBits, const uint8_t* srcAlphaBits, bool colorKeyOn, uint32_t colorKey,
                       int32_t dstPitch, int32_t srcPitch, int32_t dstAlphaPitch, int32_t srcAlphaPitch,
                       int opacity, SIZE dstSize, SIZE srcSize, RECT srcRect, POINT dstPoint, RECT clipRect);

// Fills rect (landing at dstPoint, inside clipRect) with an A8R8G8B8 colour in the buffer's format; with an
// alpha plane the plane takes the colour's alpha and alpha bits become 255.
bool DispatchFillRect(int32_t format, uint8_t* bits, int32_t pitch, uint8_t* alphaBits, int32_t alphaPitch,
                      uint32_t colour, SIZE size, POINT dstPoint, RECT rect, RECT clipRect);
// Only red, green and blue of each pixel change; alpha bits (and any plane) stay, X1R5G5B5's bit 15 clears.
bool DispatchFillRectRgb(int32_t format, uint8_t* bits, int32_t pitch, uint32_t colour, SIZE size,
                         POINT dstPoint, RECT rect, RECT clipRect);

// Writes srcRect as 24-bit rows (blue, green, red; the padding is not written) dibRowBytes apart, the
// rectangle's bottom row at target row dstPoint.y. The target spans clipRect's right and bottom.
bool DispatchCopyRectToDib24(int32_t srcFormat, const uint8_t* srcBits, int32_t srcPitch, uint8_t* dibBits,
                             int32_t dibRowBytes, SIZE srcSize, RECT srcRect, POINT dstPoint, RECT clipRect);

// Checks and locks both surfaces and clips the three rectangles in proportion. No pixel is written: true
// when nothing would be visible, false otherwise and on any failure.
bool StretchBlitSurfaceClipped(ISurface* destination, ISurface* source, RECT dstRect, RECT srcRect,
                               RECT clipRect);

// Copies srcRect of the source to (x, y) of the destination, clipped to the destination. False when a
// surface is missing or not created, a rectangle is empty, a lock fails or the copy fails.
bool BlitSurfaceRect(ISurface* destination, ISurface* source, int x, int y, RECT srcRect);

// Blends the whole source onto the destination with its top-left corner at (x, y); the source's colour key
// (at the source's precision, alpha 0xFF) applies when its flag is on and neither side has a plane.
bool BlendSurface(ISurface* source, ISurface* destination, int opacity, int x, int y);

} // namespace QuonGameSDK4th::Base::Graphics::Graphics2D

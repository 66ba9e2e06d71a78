// Whole-image conversions from bottom-up image rows into top-down surface rows, and the alpha-plane block.
#pragma once

#include <cstddef>
#include <cstdint>

namespace QuonGameSDK4th::Base::Graphics::Graphics2D {

// Every conversion returns false, writing nothing, when either format is not one of the ten; otherwise it
// writes exactly width x height pixels, taking destination row y from source row height - 1 - y, and
// returns true (also for a width or height of 0). The alpha plane, when given, is top-down.

// The colour of each pixel; in a format with alpha, the alpha is the plane byte (255 without a plane) and 0
// for a pixel whose colour equals the key's b, g and r (bits 24-31 of the key are ignored). The pixel and
// the key are compared at the precision both formats share, so a key reduced to the destination's format
// still finds the full-precision source colour it came from.
bool ConvertImageToSurfaceColorKey(uint8_t* dstBits, int32_t dstPitch, int32_t dstFormat,
                                   const uint8_t* srcBits, int32_t srcPitch, int32_t srcFormat,
                                   const uint8_t* alphaBits, int32_t alphaPitch, uint32_t colorKey,
                                   int32_t width, int32_t height);
// The same without a key.
bool ConvertImageToSurface(uint8_t* dstBits, int32_t dstPitch, int32_t dstFormat, const uint8_t* srcBits,
                           int32_t srcPitch, int32_t srcFormat, const uint8_t* alphaBits, int32_t alphaPitch,
                           int32_t width, int32_t height);
// The blue component of each source (mask) pixel becomes the alpha of the destination pixel; its colour
// stays. A destination without alpha bits is left alone.
bool ApplyImageAlphaToSurface(uint8_t* dstBits, int32_t dstPitch, int32_t dstFormat, const uint8_t* srcBits,
                              int32_t srcPitch, int32_t srcFormat, int32_t width, int32_t height);
// The colour with the source's own alpha (255 for a source without alpha); equal formats copy the bytes.
bool ConvertImageRows(uint8_t* dstBits, const uint8_t* srcBits, int32_t dstFormat, int32_t srcFormat,
                      int32_t dstPitch, int32_t srcPitch, int32_t width, int32_t height);

// Frees *alphaPlane (when not null) and stores a new uninitialised block of size bytes; false, with
// *alphaPlane null, when no memory is left.
bool AllocAlphaPlane(uint8_t** alphaPlane, size_t size);

} // namespace QuonGameSDK4th::Base::Graphics::Graphics2D

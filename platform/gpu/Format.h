// Pixel formats of surfaces and textures: sizes, alpha, and conversion of pixels to and from ARGB.
#pragma once

#include "platform/gpu/Constants.h"

#include <cstdint>

namespace Platform::Gpu {

// Bytes per pixel of one of the ten colour formats (and D16); 0 for any other code.
int BytesPerPixel(Format format);

// One of the ten colour formats a surface or texture may have.
bool IsColorFormat(Format format);

bool HasAlpha(Format format);

// A pixel as 0xAARRGGBB; fields narrower than 8 bits are widened by repeating their top bits, formats
// without alpha read as alpha 255.
std::uint32_t ReadPixel(Format format, const std::uint8_t* pixel);

// Stores 0xAARRGGBB keeping the top bits of each field.
void WritePixel(Format format, std::uint8_t* pixel, std::uint32_t argb);

void ReadRow(Format format, const std::uint8_t* source, std::uint32_t* argb, int count);
// As ReadRow, with alpha 255 whatever the format holds.
void ReadOpaqueRow(Format format, const std::uint8_t* source, std::uint32_t* argb, int count);
// 32-bit pixels copied with alpha 255: X8R8G8B8 as it reads, whatever its unused byte holds.
void CopyOpaque(std::uint32_t* to, const std::uint32_t* from, int count);
// The same eight pixels a step; only on a processor with AVX2.
void CopyOpaqueAvx2(std::uint32_t* to, const std::uint32_t* from, int count);
// Whether every one of the ARGB pixels has alpha 255.
bool IsOpaqueRow(const std::uint32_t* pixels, int count);
void WriteRow(Format format, std::uint8_t* destination, const std::uint32_t* argb, int count);

} // namespace Platform::Gpu

// The flame generation over 32-bit and 16-bit pixels.
#include "engine/gamelibrary/effects/AuraFlame.h"

#include "engine/base/graphics2d/PixelFormat.h"
#include "engine/base/math/Random.h"
#include "engine/base/math/SinTable.h"

#include <algorithm>
#include <emmintrin.h>

namespace QuonGameSDK4th::GameLibrary {

namespace {

namespace G2D = Base::Graphics::Graphics2D;

// Where the two flame channels of a kind sit in a pixel, as shifts of A8R8G8B8 or A4R4G4B4.
struct Channels {
    int plain;
    int cooled;
};

// Bit positions in A8R8G8B8. Halved, they are the positions in A4R4G4B4: 16 becomes 8, 8 becomes
// 4, 0 stays 0.
constexpr int kRed = 16;
constexpr int kGreen = 8;
constexpr int kBlue = 0;

// The pairs must agree with the switch in Rise32 and with the colours of GetAuraFlameColors. A
// seed colour in a third channel would vanish at the first rise.
Channels ChannelsOf(int32_t kind) {
    switch (kind) {
    case 1:
        return {kBlue, kGreen};
    case 2:
        return {kGreen, kBlue};
    default:
        return {kRed, kGreen};
    }
}

// 32-bit pixels in place of 0xAARRGGBB, 16-bit ones keeping the high nibble of each 8-bit channel.
uint32_t To4444(uint32_t argb) {
    // For example 0xFF0080FF becomes 0xF08F.
    return (argb >> 16 & 0xF000) | (argb >> 12 & 0x0F00) | (argb >> 8 & 0x00F0) | (argb >> 4 & 0x000F);
}

template <typename Pixel>
Pixel* Row(uint8_t* bits, int32_t pitch, int y) {
    // Pitch counts bytes and may exceed the width of the pixels, so the row is found on the byte
    // pointer before the cast.
    return reinterpret_cast<Pixel*>(bits + static_cast<ptrdiff_t>(y) * pitch);
}

void Seed(uint8_t* bits, int32_t pitch, bool wide, int width, int height, int32_t phase, int32_t intensity,
          int32_t kind) {
    const AuraFlameColors colors = GetAuraFlameColors(kind);
    const int q = width / 4;
    // The band grows with intensity up to the width less two quarters. At width 64, q is 16 and
    // the middle is 32: intensity 40 gives 32 * 40 / 128 = 10 pixels, intensity 128 gives all 32.
    const int64_t bandLength = (static_cast<int64_t>(width - 2 * q) * intensity) >> 7;
    const int64_t c = Base::Math::CSinTable::Get(static_cast<uint32_t>(phase + 128) & 511);
    // The table value is used as 16-bit fixed point: 65536 would shift the start by a full q, from
    // 16 to 32 at width 64. The start does not depend on intensity, so a growing band extends to
    // the right. The mask makes the sway repeat every 512 phases.
    const int64_t bandStart = q + ((c * q) >> 16);
    Base::Math::CRandom random;
    // The row below this one is never written by the generation, yet the rise reads it as the
    // lower neighbour of the seed row.
    const int y = height - 2;
    for (int x = 0; x < width; ++x) {
        uint32_t color = 0;
        if (x >= bandStart && x < bandStart + bandLength) {
            color = colors.band;
        } else if (random.GenRand() % 3 == 0) {
            color = colors.hot;
        }
        if (wide) {
            Row<uint32_t>(bits, pitch, y)[x] = color;
        } else {
            Row<uint16_t>(bits, pitch, y)[x] = static_cast<uint16_t>(To4444(color));
        }
    }
}

// One pixel of row y - 1 from its neighbours in rows y and y + 1.
template <int Plain, int Cooled>
uint32_t Risen(uint32_t left, uint32_t middle, uint32_t right, uint32_t under) {
    // Each channel is masked out before adding, so no carry reaches its neighbour. Four values of
    // 255 sum to 1020 and average back to 255: this channel loses only by rounding down.
    const uint32_t plain = ((left >> Plain & 0xFF) + (middle >> Plain & 0xFF) + (right >> Plain & 0xFF) +
                            (under >> Plain & 0xFF)) >>
                           2;
    // The masks 0xF9 and 0xF2 drop low bits, so this channel fades faster and the flame shifts
    // towards the plain colour as it rises. Four values of 255 give (249 + 242 + 255 + 255) / 4 =
    // 250, where the plain channel keeps 255.
    const uint32_t cooled = ((middle >> Cooled & 0xF9) + (under >> Cooled & 0xF2) + (left >> Cooled & 0xFF) +
                             (right >> Cooled & 0xFF)) >>
                            2;
    return 0xFF000000u | plain << Plain | cooled << Cooled;
}

// Four pixels at a time of the same sums.
template <int Plain, int Cooled>
__m128i Risen(__m128i left, __m128i middle, __m128i right, __m128i under) {
    // Shifting before masking gives the same integers as the one-pixel version, and sums up to
    // 1020 fit their 32-bit lanes. The two versions must stay equal, or the last pixels of a row
    // would burn differently from the rest.
    const auto channel = [](__m128i v, int shift, int mask) {
        return _mm_and_si128(_mm_srli_epi32(v, shift), _mm_set1_epi32(mask));
    };
    const __m128i plain =
        _mm_srli_epi32(_mm_add_epi32(_mm_add_epi32(channel(left, Plain, 0xFF), channel(middle, Plain, 0xFF)),
                                     _mm_add_epi32(channel(right, Plain, 0xFF), channel(under, Plain, 0xFF))),
                       2);
    const __m128i cooled = _mm_srli_epi32(
        _mm_add_epi32(_mm_add_epi32(channel(middle, Cooled, 0xF9), channel(under, Cooled, 0xF2)),
                      _mm_add_epi32(channel(left, Cooled, 0xFF), channel(right, Cooled, 0xFF))),
        2);
    return _mm_or_si128(_mm_set1_epi32(static_cast<int>(0xFF000000u)),
                        _mm_or_si128(_mm_slli_epi32(plain, Plain), _mm_slli_epi32(cooled, Cooled)));
}

// Row y - 1 from rows y and y + 1, which this pass has not written yet.
template <int Plain, int Cooled>
void Rise32(uint8_t* bits, int32_t pitch, int width, int height) {
    const auto load = [](const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
    // The order from top to bottom matters because the work is done in place. Row y is read before
    // the next pass of the loop overwrites it, so the fire climbs one row per call; going upwards
    // from the bottom would carry the seed through the whole column at once. At height 2 the loop
    // does not run.
    for (int y = 1; y <= height - 2; ++y) {
        uint32_t* out = Row<uint32_t>(bits, pitch, y - 1);
        const uint32_t* row = Row<uint32_t>(bits, pitch, y);
        const uint32_t* below = Row<uint32_t>(bits, pitch, y + 1);
        int x = 1;
        // Pixels 0 and width - 1 are never written, which leaves both side neighbours inside the
        // row. At width 64 the blocks start at 1, 5 and so on to 57, covering pixels 1 to 60, and
        // the loop below does 61 and 62. The side loads start at x - 1 and x + 1, hence the
        // unaligned access.
        for (; x + 3 <= width - 2; x += 4) {
            _mm_storeu_si128(
                reinterpret_cast<__m128i*>(out + x),
                Risen<Plain, Cooled>(load(row + x - 1), load(row + x), load(row + x + 1), load(below + x)));
        }
        for (; x <= width - 2; ++x) {
            out[x] = Risen<Plain, Cooled>(row[x - 1], row[x], row[x + 1], below[x]);
        }
    }
}

void Rise32(uint8_t* bits, int32_t pitch, int width, int height, int32_t kind) {
    // The channel shifts are template arguments, so the run-time kind is turned into them once per
    // texture and not per pixel.
    switch (kind) {
    case 1:
        Rise32<kBlue, kGreen>(bits, pitch, width, height);
        break;
    case 2:
        Rise32<kGreen, kBlue>(bits, pitch, width, height);
        break;
    default:
        Rise32<kRed, kGreen>(bits, pitch, width, height);
        break;
    }
}

// Both channels are plain averages at 4 bits.
void Rise16(uint8_t* bits, int32_t pitch, int width, int height, Channels ch) {
    const int plainShift = ch.plain / 2;
    const int cooledShift = ch.cooled / 2;
    auto at = [](const uint16_t* row, int x, int shift) {
        // A nibble is scaled by 16 and scaled back after averaging, which is a plain average
        // rounded down: 15, 15, 15 and 14 sum to 944, then 236, then 14.
        return static_cast<uint32_t>(row[x] >> shift & 0xF) * 16;
    };
    for (int y = 1; y <= height - 2; ++y) {
        uint16_t* out = Row<uint16_t>(bits, pitch, y - 1);
        const uint16_t* row = Row<uint16_t>(bits, pitch, y);
        const uint16_t* below = Row<uint16_t>(bits, pitch, y + 1);
        for (int x = 1; x <= width - 2; ++x) {
            // Starting from opaque alpha leaves the channel outside the pair at 0.
            uint32_t pixel = 0xF000;
            for (const int shift : {plainShift, cooledShift}) {
                const uint32_t sum =
                    at(row, x - 1, shift) + at(row, x, shift) + at(row, x + 1, shift) + at(below, x, shift);
                pixel |= ((sum >> 2) >> 4) << shift;
            }
            out[x] = static_cast<uint16_t>(pixel);
        }
    }
}

// Four additions' worth of the squared terms of 16 channels.
__m128i FourTerms(__m128i channels) {
    const auto terms = [](__m128i c) {
        // This is c * c / 255, rounded, without a division. For 255, 65025 + 128 = 65153 still
        // fits 16 unsigned bits, and the high half of its product with 257 is 255. For 64 the term
        // is 16, so four additions give 64.
        const __m128i t =
            _mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(c, c), _mm_set1_epi16(128)), _mm_set1_epi16(257));
        return _mm_slli_epi16(t, 2);
    };
    const __m128i zero = _mm_setzero_si128();
    // Four terms reach at most 1020, which is positive as a signed 16-bit value, so the pack
    // clamps it to 255. Terms are never negative, so clamping once equals clamping after each
    // addition.
    return _mm_packus_epi16(terms(_mm_unpacklo_epi8(channels, zero)),
                            terms(_mm_unpackhi_epi8(channels, zero)));
}

uint32_t FourTerms(uint32_t pixel) {
    uint32_t sum = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        // Same arithmetic as the 16-channel version, which it must match for the pixels left over
        // at the end of a row. Alpha goes through it as well: 255 stays 255.
        const uint32_t c = pixel >> shift & 0xFF;
        sum |= std::min<uint32_t>(255, 4 * (((c * c + 128) * 257) >> 16)) << shift;
    }
    return sum;
}

} // namespace

AuraFlameColors GetAuraFlameColors(int32_t kind) {
    switch (kind) {
    case 1:
        return {0xFF008080u, 0xFF0080FFu};
    case 2:
        return {0xFF008080u, 0xFF00FFFFu};
    default:
        return {0xFF808000u, 0xFFFFFF00u};
    }
}

void GenerateAuraFlame(Base::Graphics::Graphics3D::CD3DTexture* texture, int32_t phase, int32_t intensity,
                       int32_t kind) {
    if (texture == nullptr || !texture->IsCreated()) {
        return;
    }
    const int32_t format = texture->GetFormat();
    const bool wide = format == G2D::FORMAT_A8R8G8B8;
    if (!wide && format != G2D::FORMAT_A4R4G4B4) {
        return;
    }
    const G2D::SIZE size = texture->GetSize();
    // The height test keeps the seed row, height - 2, from falling before the first row. Lock
    // comes last, so none of the other refusals leaves the texture locked.
    if (size.cx < 1 || size.cy < 2 || !texture->Lock()) {
        return;
    }
    uint8_t* bits = texture->GetBits();
    const int32_t pitch = texture->GetPitch();
    // Seeding comes before the rise, so the new seed already feeds row height - 3 in the same
    // call.
    Seed(bits, pitch, wide, size.cx, size.cy, phase, intensity, kind);
    if (wide) {
        Rise32(bits, pitch, size.cx, size.cy, kind);
    } else {
        Rise16(bits, pitch, size.cx, size.cy, ChannelsOf(kind));
    }
    texture->Unlock();
}

bool SumAuraFlameAdditions(Base::Graphics::Graphics3D::CD3DTexture* flame,
                           Base::Graphics::Graphics3D::CD3DTexture* sum) {
    // Only 32-bit textures are summed, although the generation also handles 16-bit ones.
    if (flame == nullptr || sum == nullptr || !flame->IsCreated() || !sum->IsCreated() ||
        flame->GetFormat() != G2D::FORMAT_A8R8G8B8 || sum->GetFormat() != G2D::FORMAT_A8R8G8B8) {
        return false;
    }
    const G2D::SIZE size = flame->GetSize();
    const G2D::SIZE sumSize = sum->GetSize();
    if (size.cx != sumSize.cx || size.cy != sumSize.cy || !flame->Lock()) {
        return false;
    }
    // The flame is already locked here and must be unlocked before giving up.
    if (!sum->Lock()) {
        flame->Unlock();
        return false;
    }
    uint8_t* const fromBits = flame->GetBits();
    uint8_t* const toBits = sum->GetBits();
    const int32_t fromPitch = flame->GetPitch();
    const int32_t toPitch = sum->GetPitch();
    for (int y = 0; y < size.cy; ++y) {
        const uint32_t* from = Row<uint32_t>(fromBits, fromPitch, y);
        uint32_t* to = Row<uint32_t>(toBits, toPitch, y);
        int x = 0;
        // Unlike the rise, this covers the full width, edges included. At width 30 the blocks do
        // 28 pixels and the loop below the last 2.
        for (; x + 4 <= size.cx; x += 4) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + x),
                             FourTerms(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x))));
        }
        for (; x < size.cx; ++x) {
            to[x] = FourTerms(from[x]);
        }
    }
    sum->Unlock();
    flame->Unlock();
    return true;
}

} // namespace QuonGameSDK4th::GameLibrary

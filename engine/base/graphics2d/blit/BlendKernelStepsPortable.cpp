// The blend kernels' steps in plain C++: the formulas one value at a time, with the same skips.
#include "engine/base/graphics2d/blit/BlendKernelSteps.h"

#include <cstring>

namespace QuonGameSDK4th::Base::Graphics::Graphics2D {

namespace {

// floor(value / 256), rounding toward minus infinity.
int32_t FloorShift8(int32_t value) {
    return value >> 8;
}

uint32_t Load16(const uint8_t* p) {
    uint16_t value;
    std::memcpy(&value, p, sizeof(value));
    return value;
}

void Store16(uint8_t* p, uint32_t value) {
    const auto word = static_cast<uint16_t>(value);
    std::memcpy(p, &word, sizeof(word));
}

int32_t Factor(uint8_t plane, int32_t opacity) {
    const int32_t f = plane + opacity - 255;
    return f > 0 ? f : 0;
}

bool AllZero(const uint8_t* plane, int count) {
    for (int i = 0; i < count; ++i) {
        if (plane[i] != 0) {
            return false;
        }
    }
    return true;
}

// Red, green and blue fields of a 16-bit format: where each starts and how wide it is.
struct Fields16 {
    int redShift, redBits, greenBits;
};
constexpr Fields16 kX1R5G5B5 = {10, 5, 5};
constexpr Fields16 kR5G6B5 = {11, 5, 6};

template <const Fields16& F>
uint32_t BlendFields(uint32_t s, uint32_t d, int32_t factor) {
    const auto field = [&](int shift, int bits) {
        const int32_t mask = (1 << bits) - 1;
        const int32_t sf = static_cast<int32_t>(s >> shift) & mask;
        const int32_t df = static_cast<int32_t>(d >> shift) & mask;
        return static_cast<uint32_t>(df + FloorShift8((sf - df) * factor)) << shift;
    };
    return field(F.redShift, F.redBits) | field(5, F.greenBits) | field(0, 5);
}

void PlainBytes(uint8_t* dst, const uint8_t* src, int32_t bytes, int32_t k) {
    for (int32_t i = 0; i < bytes; ++i) {
        dst[i] = static_cast<uint8_t>(src[i] + FloorShift8((dst[i] - src[i]) * k));
    }
}

template <const Fields16& F>
void Plain16(uint8_t* dst, const uint8_t* src, int32_t pixels, int32_t factor) {
    for (int32_t i = 0; i < pixels; ++i) {
        Store16(dst + 2 * i, BlendFields<F>(Load16(src + 2 * i), Load16(dst + 2 * i), factor));
    }
}

template <const Fields16& F>
void SrcAlpha16(uint8_t* dst, const uint8_t* src, const uint8_t* plane, int32_t steps, int32_t opacity) {
    for (int32_t step = 0; step < steps; ++step, dst += 16, src += 16, plane += 8) {
        for (int half = 0; half < 8; half += 4) {
            if (AllZero(plane + half, 4)) {
                continue;
            }
            for (int i = half; i < half + 4; ++i) {
                const int32_t f = Factor(plane[i], opacity);
                Store16(dst + 2 * i,
                        BlendFields<F>(Load16(src + 2 * i), Load16(dst + 2 * i), f > 0 ? f + 1 : 0));
            }
        }
    }
}

template <int BytesPerPixel>
void SrcAlphaBytes(uint8_t* dst, const uint8_t* src, const uint8_t* plane, int32_t steps, int32_t opacity) {
    for (int32_t step = 0; step < steps;
         ++step, dst += 8 * BytesPerPixel, src += 8 * BytesPerPixel, plane += 8) {
        if (AllZero(plane, 8)) {
            continue;
        }
        for (int i = 0; i < 8 * BytesPerPixel; ++i) {
            const int32_t f = Factor(plane[i / BytesPerPixel], opacity);
            dst[i] = static_cast<uint8_t>(dst[i] + FloorShift8((src[i] - dst[i]) * f));
        }
    }
}

constexpr BlendKernelSteps kPortableSteps = {
    PlainBytes,          Plain16<kX1R5G5B5>, Plain16<kR5G6B5>, SrcAlpha16<kX1R5G5B5>,
    SrcAlpha16<kR5G6B5>, SrcAlphaBytes<3>,   SrcAlphaBytes<4>,
};

} // namespace

const BlendKernelSteps& GetPortableBlendKernelSteps() {
    return kPortableSteps;
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics2D

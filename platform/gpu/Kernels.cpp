// Row kernels in plain C++, and the choice of the fastest set at run time.
#include "platform/gpu/Kernels.h"

#include "platform/gpu/ShaderKernels.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Platform::Gpu {
namespace {

// Plain C++ row kernels, gathered by ScalarKernels into the set that works on any processor, and
// the choice between that set and the vector ones. Each kernel handles one pixel at a time through
// the header's shared arithmetic, and the texture readers turn coordinates into texel indices that
// are wrapped or clamped before memory is read. KernelBlendPair gives the index into a set's blend
// table.
struct ScalarBlend {
    template <BlendPair Pair>
    static void Row(std::uint32_t* destination, const std::uint32_t* source, int count, std::uint32_t color,
                    std::uint32_t destinationAlpha) {
        for (int i = 0; i < count; ++i) {
            // The mask goes in before the blend, so factors that read destination alpha see it
            // too.
            destination[i] = BlendPixel(Pair.source, Pair.destination, BlendOp::Add,
                                        ModulateArgb(source[i], color), destination[i] | destinationAlpha);
        }
    }
};

void FillScalar(std::uint32_t* destination, int count, std::uint32_t color) {
    std::fill_n(destination, count, color);
}

void ModulateScalar(std::uint32_t* destination, const std::uint32_t* source, int count, std::uint32_t color) {
    for (int i = 0; i < count; ++i) {
        destination[i] = ModulateArgb(source[i], color);
    }
}

int Nearest(float v) {
    // Halves go to the even integer in the default rounding mode: 2.5 gives 2, 3.5 gives 4.
    return static_cast<int>(std::nearbyint(v));
}

std::uint32_t Texel(const TexelSource& source, int x, int y) {
    std::uint32_t v;
    std::memcpy(&v, source.bits + y * source.pitch + x * 4, 4);
    return source.opaque ? v | 0xFF000000u : v;
}

int Wrap(int i, int size, bool wrap) {
    // The mask needs a power of two size and also brings negatives round: -1 in a width of 8 gives
    // 7.
    return wrap ? (i & (size - 1)) : std::clamp(i, 0, size - 1);
}

void BilinearScalar(const TexelSource& source, const float* s, const float* t, int count,
                    std::uint32_t* argb) {
    for (int i = 0; i < count; ++i) {
        // Less half a texel, since texel centres lie at .5. For s = 2.25 this is 448: texel 1,
        // fraction 192, so texel 2 weighs 192/256 and texel 1 the other 64.
        const int si = Nearest(HoldCoordinate(s[i]) * 256.0f - 128.0f);
        const int ti = Nearest(HoldCoordinate(t[i]) * 256.0f - 128.0f);
        const int x0 = Wrap(si >> 8, source.width, source.wrapU),
                  x1 = Wrap((si >> 8) + 1, source.width, source.wrapU);
        const int y0 = Wrap(ti >> 8, source.height, source.wrapV),
                  y1 = Wrap((ti >> 8) + 1, source.height, source.wrapV);
        argb[i] = BilinearMix(Texel(source, x0, y0), Texel(source, x1, y0), Texel(source, x0, y1),
                              Texel(source, x1, y1), si & 255, ti & 255);
    }
}

void PointScalar(const TexelSource& source, const float* s, const float* t, int count, std::uint32_t* argb) {
    auto floorHeld = [](float v) {
        return static_cast<int>(
            std::floor(v == v ? std::clamp(v, -kCoordinateLimit, kCoordinateLimit) : 0.0f));
    };
    for (int i = 0; i < count; ++i) {
        argb[i] = Texel(source, Wrap(floorHeld(s[i]), source.width, source.wrapU),
                        Wrap(floorHeld(t[i]), source.height, source.wrapV));
    }
}

void RampScalar(float* out, float start, float step, int count, const float* factor) {
    for (int i = 0; i < count; ++i) {
        // Multiplied out from the index, not summed step by step, so rounding errors don't build
        // up along the row.
        const float v = start + static_cast<float>(i) * step;
        out[i] = factor != nullptr ? v * factor[i] : v;
    }
}

} // namespace

int KernelBlendPair(std::uint32_t srcBlend, std::uint32_t destBlend, std::uint32_t op) {
    // This code sets both factors, so the destBlend passed in is ignored.
    if (srcBlend == Blend::BothSrcAlpha) {
        srcBlend = Blend::SrcAlpha;
        destBlend = Blend::InvSrcAlpha;
    }
    // Any operation but ADD stops the loop before its first pass and gives -1, which must not be
    // used as a table index.
    for (std::size_t i = 0; i < kKernelBlendPairCount && op == BlendOp::Add; ++i) {
        if (kKernelBlendPairs[i].source == srcBlend && kKernelBlendPairs[i].destination == destBlend) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

const Kernels& ScalarKernels() {
    static const Kernels kernels{"scalar",       MakeBlendRowTable<ScalarBlend>(),
                                 ModulateScalar, FillScalar,
                                 BilinearScalar, PointScalar,
                                 RampScalar,     &ScalarShaderKernels(),
                                 nullptr};
    return kernels;
}

const Kernels& BestKernels() {
    // Chosen once, on the first call; AVX2 is tried before SSE2.
    static const Kernels& best = Avx2Kernels() != nullptr   ? *Avx2Kernels()
                                 : Sse2Kernels() != nullptr ? *Sse2Kernels()
                                                            : ScalarKernels();
    return best;
}

} // namespace Platform::Gpu

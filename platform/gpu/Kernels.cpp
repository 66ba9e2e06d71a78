// Row kernels in plain C++, and the choice of the fastest set at run time.
#include "platform/gpu/Kernels.h"

namespace Platform::Gpu {
namespace {

void BlendModulatedScalar(std::uint32_t* destination, const std::uint32_t* source, int count,
                          std::uint32_t color) {
    for (int i = 0; i < count; ++i) {
        destination[i] = BlendSrcAlpha(destination[i], ModulateArgb(source[i], color));
    }
}

void BlendSrcAlphaScalar(std::uint32_t* destination, const std::uint32_t* source, int count) {
    for (int i = 0; i < count; ++i) {
        destination[i] = BlendSrcAlpha(destination[i], source[i]);
    }
}

void ModulateScalar(std::uint32_t* destination, const std::uint32_t* source, int count, std::uint32_t color) {
    for (int i = 0; i < count; ++i) {
        destination[i] = ModulateArgb(source[i], color);
    }
}

} // namespace

const Kernels& ScalarKernels() {
    static const Kernels kernels{"scalar", BlendModulatedScalar, BlendSrcAlphaScalar, ModulateScalar};
    return kernels;
}

const Kernels& BestKernels() {
    static const Kernels& best = Avx2Kernels() != nullptr   ? *Avx2Kernels()
                                 : Sse2Kernels() != nullptr ? *Sse2Kernels()
                                                            : ScalarKernels();
    return best;
}

} // namespace Platform::Gpu

// The feature word of the blitter's vector code: the processor identification, or a test's override.
#include "engine/base/graphics2d/blit/BlitFeatures.h"

#include "engine/base/auxiliary/CPUID.h"
#include "platform/system/Cpu.h"

#include <atomic>

namespace QuonGameSDK4th::Base::Graphics::Graphics2D {

namespace {

// Bit 32 marks an override in force.
std::atomic<uint64_t> g_Override{0};
constexpr uint64_t kOverridden = uint64_t{1} << 32;

uint32_t GetProcessorBits() {
    static const uint32_t bits = Auxiliary::CCPUID::GetInstance()->GetFeatureBits() |
                                 (Platform::System::HasAvx2() ? kBlitFeatureAvx2 : 0);
    return bits;
}

} // namespace

uint32_t GetBlitFeatureBits() {
    const uint64_t override = g_Override.load(std::memory_order_relaxed);
    if ((override & kOverridden) == 0) {
        return GetProcessorBits();
    }
    const auto bits = static_cast<uint32_t>(override);
    return (bits & ~kBlitFeatureAvx2) | (bits & GetProcessorBits() & kBlitFeatureAvx2);
}

void SetBlitFeatureBitsOverride(std::optional<uint32_t> bits) {
    g_Override.store(bits.has_value() ? kOverridden | *bits : 0, std::memory_order_relaxed);
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics2D

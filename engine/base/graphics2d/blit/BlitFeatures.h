// The processor features the blitter chooses its vector code by, with an override for tests.
#pragma once

#include <cstdint>
#include <optional>

namespace QuonGameSDK4th::Base::Graphics::Graphics2D {

// Beside the processor's feature word (bit 0 MMX, bit 1 SSE, bit 2 SSE2, ...): AVX2 usable.
inline constexpr uint32_t kBlitFeatureAvx2 = 0x100;

// The processor's feature word with kBlitFeatureAvx2, or the override. An overridden AVX2 bit is honoured
// only where the processor has AVX2, so no override can select code the processor cannot run.
uint32_t GetBlitFeatureBits();
// Tests run every road on every machine with this; nullopt returns to the processor's word.
void SetBlitFeatureBitsOverride(std::optional<uint32_t> bits);

} // namespace QuonGameSDK4th::Base::Graphics::Graphics2D

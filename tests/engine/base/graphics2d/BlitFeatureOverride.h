// Runs the blitter as on a processor with the given features for the life of the object.
#pragma once

#include "engine/base/auxiliary/CPUID.h"
#include "engine/base/graphics2d/blit/BlitFeatures.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace CorvelTest {

using QuonGameSDK4th::Base::Auxiliary::CCPUID;
using QuonGameSDK4th::Base::Graphics::Graphics2D::kBlitFeatureAvx2;

class BlitFeatureOverride {
public:
    explicit BlitFeatureOverride(std::optional<uint32_t> bits) {
        QuonGameSDK4th::Base::Graphics::Graphics2D::SetBlitFeatureBitsOverride(bits);
    }
    BlitFeatureOverride(const BlitFeatureOverride&) = delete;
    BlitFeatureOverride& operator=(const BlitFeatureOverride&) = delete;
    ~BlitFeatureOverride() {
        QuonGameSDK4th::Base::Graphics::Graphics2D::SetBlitFeatureBitsOverride(std::nullopt);
    }
};

struct ProcessorRoad {
    std::string name;
    uint32_t bits;
};

// No vector unit; MMX and SSE without SSE2; SSE2; SSE2 with AVX2 (where the processor has it).
inline std::vector<ProcessorRoad> AllProcessorRoads() {
    return {
        {"no vector unit", 0},
        {"MMX and SSE", CCPUID::kMMX | CCPUID::kSSE},
        {"SSE2", CCPUID::kMMX | CCPUID::kSSE | CCPUID::kSSE2},
        {"AVX2", CCPUID::kMMX | CCPUID::kSSE | CCPUID::kSSE2 | kBlitFeatureAvx2},
    };
}

} // namespace CorvelTest

// What each transition pass writes, from the pass rules and the blend's per-pixel rule alone; the random
// passes draw from model generators that follow the members' own, one per pass and pair of formats.
#pragma once

#include "engine/base/math/Random.h"
#include "platform/system/Clock.h"
#include "tests/engine/base/graphics2d/BlendModel.h"
#include "tests/engine/base/graphics2d/GuardedPicture.h"

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <tuple>
#include <vector>

namespace CorvelTest {

enum class Pass { Ordered, Spiral, RandomBlock, HorizontalStreak, VerticalStreak };

inline constexpr std::array<int32_t, 16> kOrderedThresholds = {256, 640, 128, 768, 896,  512, 1024, 384,
                                                               128, 768, 256, 640, 1024, 384, 896,  512};
inline constexpr std::array<int32_t, 16> kSpiralThresholds = {64,  128,  192, 256, 768, 832, 896, 320,
                                                              704, 1024, 960, 384, 640, 576, 512, 448};

// Every member's generator is seeded with this, through the platform's seed of clock-seeded generators.
inline constexpr uint32_t kPassSeed = 20240613;

// The model generator of a member, seeded as the member's own is when first used.
inline QuonGameSDK4th::Base::Math::CRandom& ModelRandom(Pass pass, int32_t dstFormat, int32_t srcFormat) {
    static std::map<std::tuple<Pass, int32_t, int32_t>, QuonGameSDK4th::Base::Math::CRandom> generators;
    auto found = generators.find({pass, dstFormat, srcFormat});
    if (found == generators.end()) {
        Platform::System::SetClockSeedOverride(kPassSeed);
        found = generators.try_emplace({pass, dstFormat, srcFormat}).first;
    }
    return found->second;
}

// One line of a streak pass: the (source position, destination position) pairs written, in order. draw(n)
// gives a value below n (0 for n = 0 without drawing).
inline std::vector<std::pair<int, int>> StreakLine(const std::function<int32_t(int32_t)>& draw,
                                                   int32_t spread, int32_t length, int32_t firstDst,
                                                   int32_t firstSrc, int32_t srcExtent, int32_t dstLow,
                                                   int32_t dstHigh) {
    std::vector<std::pair<int, int>> writes;
    int32_t offset = draw(spread) - spread / 2;
    while (offset < length + spread) {
        int32_t run = draw(spread);
        if (run < 2) {
            run = 2;
        }
        const int32_t source = firstSrc + offset + run / 2;
        for (int32_t i = 0; i < run; ++i) {
            const int32_t position = firstDst + offset + i;
            if (source >= 0 && source < srcExtent && position >= dstLow && position < dstHigh) {
                writes.emplace_back(source, position);
            }
        }
        offset += run;
    }
    return writes;
}

struct PassCall {
    Pass pass;
    int32_t progress;
    Placement placement;
    bool keyOn;
    uint32_t key;
};

// Applies one pass call to expected, as the rules say the member writes it.
inline void ModelPass(GuardedPicture& expected, GuardedPicture& source, const PassCall& call) {
    const int32_t p = std::clamp(call.progress, 0, 1024);
    const Placement& pl = call.placement;
    const int dstWidth = expected.Width();
    const int dstHeight = expected.Height();
    const int srcWidth = source.Width();
    const int srcHeight = source.Height();
    RECT clipped;
    int srcLeft = 0;
    int srcTop = 0;
    if (!pl.Clipped(dstWidth, dstHeight, srcWidth, srcHeight, &clipped, &srcLeft, &srcTop)) {
        return;
    }
    const int left = clipped.left;
    const int top = clipped.top;
    const int right = clipped.right;
    const int bottom = clipped.bottom;
    const int mode = expected.HasPlane() ? (source.HasPlane() ? 4 : 3)
                     : source.HasPlane() ? 2
                     : call.keyOn        ? 1
                                         : 0;
    const BlendPixelModel model(expected.Format(), source.Format());
    const auto write = [&](int x, int y, int sx, int sy) {
        uint8_t none = 0;
        uint8_t& dstPlane = expected.HasPlane() ? expected.PlaneAt(x, y) : none;
        const uint8_t srcPlane = source.HasPlane() ? source.PlaneAt(sx, sy) : 0;
        expected.SetRaw(
            x, y,
            model.Pixel(mode, expected.Raw(x, y), source.Raw(sx, sy), dstPlane, srcPlane, call.key, 255));
    };
    const auto random = [&]() -> QuonGameSDK4th::Base::Math::CRandom& {
        return ModelRandom(call.pass, expected.Format().code, source.Format().code);
    };

    switch (call.pass) {
    case Pass::Ordered:
    case Pass::Spiral: {
        const auto& thresholds = call.pass == Pass::Ordered ? kOrderedThresholds : kSpiralThresholds;
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                const int cell = (((y - pl.y) % 4 + 4) % 4) * 4 + ((x - pl.x) % 4 + 4) % 4;
                if (p >= thresholds[cell] - 64) {
                    write(x, y, x - left + srcLeft, y - top + srcTop);
                }
            }
        }
        break;
    }
    case Pass::RandomBlock: {
        QuonGameSDK4th::Base::Math::CRandom& generator = random();
        for (int by = top; by < bottom; by += 4) {
            for (int bx = left; bx < right; bx += 4) {
                if (p < static_cast<int32_t>(generator.GenRand() & 0x3FF)) {
                    continue;
                }
                for (int y = by; y < std::min(by + 4, bottom); ++y) {
                    for (int x = bx; x < std::min(bx + 4, right); ++x) {
                        write(x, y, x - left + srcLeft, y - top + srcTop);
                    }
                }
            }
        }
        break;
    }
    case Pass::HorizontalStreak:
    case Pass::VerticalStreak: {
        QuonGameSDK4th::Base::Math::CRandom& generator = random();
        const auto draw = [&](int32_t bound) { return static_cast<int32_t>(generator.GetRand(bound)); };
        const RECT& clip = pl.clipRect;
        if (call.pass == Pass::HorizontalStreak) {
            for (int y = top; y < bottom; ++y) {
                const int sy = y - top + srcTop;
                for (auto [sx, x] : StreakLine(draw, 1024 - p, right - left, left, srcLeft, srcWidth,
                                               std::max(0, clip.left), std::min(dstWidth, clip.right))) {
                    write(x, y, sx, sy);
                }
            }
        } else {
            for (int x = left; x < right; ++x) {
                const int sx = x - left + srcLeft;
                for (auto [sy, y] : StreakLine(draw, 1024 - p, bottom - top, top, srcTop, srcHeight,
                                               std::max(0, clip.top), std::min(dstHeight, clip.bottom))) {
                    write(x, y, sx, sy);
                }
            }
        }
        break;
    }
    }
}

} // namespace CorvelTest

// The blend's vector rows against the per-pixel road, byte for byte: every pair of the six common formats in
// every mode on each vector road, over random pictures with runs of transparent, opaque, same-coloured and
// keyed pixels and of plane bytes 0 and 255, rows of 0 to 300 pixels at odd offsets, top-down and bottom-up.
#include "engine/base/graphics2d/PixelFormat.h"
#include "engine/base/graphics2d/blit/Blitter.h"
#include "tests/engine/base/graphics2d/BlendModel.h"
#include "tests/engine/base/graphics2d/BlitFeatureOverride.h"
#include "tests/engine/base/graphics2d/GuardedPicture.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using namespace QuonGameSDK4th::Base::Graphics::Graphics2D;
using CorvelTest::BlitFeatureOverride;
using CorvelTest::FormatSpec;
using CorvelTest::GuardedPicture;
using CorvelTest::ProcessorRoad;
using CorvelTest::RefPack;
using CorvelTest::RefSetAlpha;
using CorvelTest::RefUnpack;
using CorvelTest::SpecOf;

const int32_t kCommonFormats[] = {FORMAT_R8G8B8, FORMAT_A8R8G8B8, FORMAT_X8R8G8B8,
                                  FORMAT_R5G6B5, FORMAT_X1R5G5B5, FORMAT_A1R5G5B5};
const int kOpacities[] = {0, 1, 127, 128, 254, 255, 300, -5};
constexpr int kRows = 3;

// The vector roads: SSE2, and AVX2 where the processor has it (SSE2 again elsewhere).
std::vector<ProcessorRoad> VectorRoads() {
    const std::vector<ProcessorRoad> all = CorvelTest::AllProcessorRoads();
    return {all[2], all[3]};
}

// A picture seen through its first row and pitch, or bottom-up through its last row and the negative pitch.
struct View {
    uint8_t* bits;
    int32_t pitch;
    uint8_t* plane;
    int32_t planePitch;
};

View ViewOf(GuardedPicture& picture, bool bottomUp) {
    if (!bottomUp) {
        return {picture.Bits(), picture.Pitch(), picture.Plane(), picture.PlanePitch()};
    }
    const int last = picture.Height() - 1;
    return {picture.PixelAt(0, last), -picture.Pitch(),
            picture.HasPlane() ? &picture.PlaneAt(0, last) : nullptr, -picture.PlanePitch()};
}

struct Call {
    bool bottomUp;
    bool keyOn;
    uint32_t key;
    int opacity;
    RECT srcRect;
    int x;
};

bool Blend(GuardedPicture& target, GuardedPicture& source, const Call& c) {
    const View dst = ViewOf(target, c.bottomUp);
    const View src = ViewOf(source, c.bottomUp);
    const RECT clip = {0, 0, target.Width(), target.Height()};
    return DispatchBlendRect(dst.bits, src.bits, target.Format().code, source.Format().code, dst.plane,
                             src.plane, c.keyOn, c.key, dst.pitch, src.pitch, dst.planePitch, src.planePitch,
                             c.opacity, target.Width(), target.Height(), source.Width(), source.Height(), c.x,
                             0, c.srcRect, clip);
}

// Runs of one to twenty pixels of one kind, so that whole blocks are transparent, opaque or unchanged as
// often as single pixels are.
void Season(GuardedPicture& source, GuardedPicture& target, const Call& c, std::mt19937& random) {
    const FormatSpec& s = source.Format();
    const PixelColor key = {static_cast<uint8_t>(c.key), static_cast<uint8_t>(c.key >> 8),
                            static_cast<uint8_t>(c.key >> 16), static_cast<uint8_t>(c.key >> 24)};
    for (int y = 0; y < source.Height(); ++y) {
        int kind = 0;
        int planeKind = 0;
        for (int sx = 0, run = 0; sx < source.Width(); ++sx, --run) {
            if (run <= 0) {
                run = 1 + static_cast<int>(random() % 20);
                kind = static_cast<int>(random() % 6);
                planeKind = static_cast<int>(random() % 3);
            }
            const int dx = sx - c.srcRect.left + c.x;
            const PixelColor own = RefUnpack(s, source.Raw(sx, y));
            if (kind == 1 || kind == 2) {
                source.SetRaw(sx, y, RefSetAlpha(s, source.Raw(sx, y), kind == 1 ? 0 : 255));
            } else if (kind == 3 && dx >= 0 && dx < target.Width()) {
                const PixelColor d = RefUnpack(target.Format(), target.Raw(dx, y));
                const uint8_t alpha = random() % 2 == 0 ? own.a : d.a;
                source.SetRaw(sx, y, RefPack(s, {d.b, d.g, d.r, alpha}));
            } else if (kind == 4) {
                source.SetRaw(sx, y, RefPack(s, key));
            }
            if (source.HasPlane() && planeKind != 0) {
                source.PlaneAt(sx, y) = planeKind == 1 ? 0 : 255;
            }
            if (dx < 0 || dx >= target.Width()) {
                continue;
            }
            if (target.HasPlane() && planeKind != 0) {
                target.PlaneAt(dx, y) = random() % 2 == 0 ? 0 : 255;
            }
            if (kind == 5) {
                target.SetRaw(dx, y, RefSetAlpha(target.Format(), target.Raw(dx, y), 255));
            }
        }
    }
}

// The key as the surfaces give it (the source's colour at its precision, top byte 0xFF), or now and then
// with another top byte.
uint32_t RandomKey(const FormatSpec& s, std::mt19937& random) {
    const uint32_t raw = random();
    PixelColor k =
        RefUnpack(s, RefPack(s, {static_cast<uint8_t>(raw), static_cast<uint8_t>(raw >> 8),
                                 static_cast<uint8_t>(raw >> 16), static_cast<uint8_t>(raw >> 24)}));
    if (raw % 3 != 0) {
        k.a = 255;
    }
    return CorvelTest::Argb(k);
}

std::vector<int> Widths(std::mt19937& random) {
    std::vector<int> widths;
    for (int w = 0; w <= 19; ++w) {
        widths.push_back(w);
    }
    for (int w : {31, 63, 64, 65, 299, 300}) {
        widths.push_back(w);
    }
    widths.push_back(20 + static_cast<int>(random() % 279));
    return widths;
}

TEST(BlendRowsTest, VectorRowsGiveThePerPixelBytesForEveryPairModeAndRoad) {
    std::mt19937 random(18);
    for (const ProcessorRoad& road : VectorRoads()) {
        for (int32_t dstCode : kCommonFormats) {
            for (int32_t srcCode : kCommonFormats) {
                const FormatSpec& d = SpecOf(dstCode);
                const FormatSpec& s = SpecOf(srcCode);
                for (int mode = 0; mode < 5; ++mode) {
                    if (CorvelTest::TakesBlendKernel(dstCode, srcCode, mode)) {
                        continue;
                    }
                    const std::vector<int> widths = Widths(random);
                    for (size_t n = 0; n < widths.size(); ++n) {
                        const int width = widths[n];
                        // Odd and even offsets on both sides.
                        const int left = static_cast<int>(random() % 4);
                        Call c = {n % 2 == 1,
                                  mode == 1,
                                  RandomKey(s, random),
                                  kOpacities[n % 8],
                                  {left, 0, left + width, kRows},
                                  static_cast<int>(random() % 4)};
                        if (n % 8 == 7) {
                            c.opacity = static_cast<int>(random() % 256);
                        }
                        GuardedPicture source(s, width + 3, kRows, mode == 2 || mode == 4, random);
                        GuardedPicture perPixel(d, width + 3, kRows, mode >= 3, random);
                        Season(source, perPixel, c, random);
                        GuardedPicture vector = perPixel;
                        {
                            BlitFeatureOverride none(0);
                            ASSERT_TRUE(Blend(perPixel, source, c));
                        }
                        {
                            BlitFeatureOverride features(road.bits);
                            ASSERT_TRUE(Blend(vector, source, c));
                        }
                        vector.ExpectSameBytes(perPixel, std::string(s.name) + " onto " + d.name + ", mode " +
                                                             std::to_string(mode) + ", width " +
                                                             std::to_string(width) + ", opacity " +
                                                             std::to_string(c.opacity) + ", " + road.name);
                        if (testing::Test::HasFailure()) {
                            return;
                        }
                    }
                }
            }
        }
    }
}

// A blend within one picture whose source lies two pixels left of where it lands reads pixels that earlier
// ones wrote, which only the per-pixel order gives; the vector roads keep to it.
TEST(BlendRowsTest, OverlappingSidesKeepThePixelByPixelOrder) {
    std::mt19937 random(1818);
    const FormatSpec& f = SpecOf(FORMAT_A8R8G8B8);
    for (const ProcessorRoad& road : VectorRoads()) {
        GuardedPicture perPixel(f, 64, 3, false, random);
        GuardedPicture vector = perPixel;
        const RECT srcRect = {0, 0, 60, 3};
        const RECT clip = {0, 0, 64, 3};
        const auto blend = [&](GuardedPicture& picture) {
            return DispatchBlendRect(picture.Bits(), picture.Bits(), f.code, f.code, nullptr, nullptr, false,
                                     0, picture.Pitch(), picture.Pitch(), 0, 0, 200, 64, 3, 64, 3, 2, 0,
                                     srcRect, clip);
        };
        {
            BlitFeatureOverride none(0);
            ASSERT_TRUE(blend(perPixel));
        }
        {
            BlitFeatureOverride features(road.bits);
            ASSERT_TRUE(blend(vector));
        }
        vector.ExpectSameBytes(perPixel, road.name);
    }
}

} // namespace

// The runtime forms of the pixel reader and writer.
#include "engine/base/graphics2d/Pixel.h"

#include "engine/base/graphics2d/PixelFormatTable.h"

namespace QuonGameSDK4th::Base::Graphics::Graphics2D {

namespace {

template <int32_t F>
struct UnpackOp {
    static PixelColor Run(const void* pixel) { return UnpackPixel<F>(pixel); }
};

template <int32_t F>
struct PackOp {
    static void Run(void* pixel, PixelColor c) { PackPixel<F>(pixel, c); }
};

constexpr auto kUnpackers = MakeFormatTable<UnpackOp>();
constexpr auto kPackers = MakeFormatTable<PackOp>();

} // namespace

PixelColor UnpackPixel(int32_t format, const void* pixel) {
    const int index = GetPixelFormatIndex(format);
    return index < 0 ? PixelColor{} : kUnpackers[index](pixel);
}

void PackPixel(int32_t format, void* pixel, PixelColor c) {
    const int index = GetPixelFormatIndex(format);
    if (index >= 0) {
        kPackers[index](pixel, c);
    }
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics2D

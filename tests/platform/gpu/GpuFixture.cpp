// Helpers of the device fixture.
#include "tests/platform/gpu/GpuFixture.h"

#include "platform/gpu/Format.h"

namespace Platform::Gpu {

void GpuTest::WritePixelTo(Format format, std::uint8_t* row, int x, std::uint32_t argb) {
    WritePixel(format, row + x * BytesPerPixel(format), argb);
}

std::vector<std::uint32_t> GpuTest::ReadSurface(CSurface* surface) {
    SurfaceDesc desc;
    surface->GetDesc(&desc);
    LockedRect locked;
    EXPECT_EQ(surface->LockRect(&locked, nullptr, 0), Result::Ok);
    std::vector<std::uint32_t> pixels(desc.Width * desc.Height);
    for (std::uint32_t y = 0; y < desc.Height; ++y) {
        ReadRow(desc.Format, static_cast<const std::uint8_t*>(locked.pBits) + y * locked.Pitch,
                &pixels[y * desc.Width], static_cast<int>(desc.Width));
    }
    surface->UnlockRect();
    return pixels;
}

} // namespace Platform::Gpu

// Storage for pixels: small blocks from the heap, large ones placed for huge pages.
#include "platform/gpu/PixelMemory.h"

#include <gtest/gtest.h>

#include <cstring>

namespace Platform::Gpu {
namespace {

TEST(PixelMemory, EveryByteOfABlockIsUsable) {
    // A frame of 800 x 600, just over 2 MiB, a 4096 x 4096 target, and small sizes.
    for (const std::size_t size : {std::size_t{1}, std::size_t{4096}, std::size_t{800 * 600 * 4},
                                   (std::size_t{2} << 20) + 4, std::size_t{4096} * 4096 * 4}) {
        SCOPED_TRACE(size);
        PixelMemory block = AllocatePixelMemory(size);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block.get()) % 32, 0u);
        std::memset(block.get(), 0xA5, size);
        EXPECT_EQ(block.get()[size - 1], 0xA5);
    }
}

#if !defined(__SANITIZE_ADDRESS__)
TEST(PixelMemory, FrameSizedBlocksStartOnAHugePageBoundary) {
    const PixelMemory block = AllocatePixelMemory(800 * 600 * 4);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block.get()) % (std::size_t{2} << 20), 0u);
}
#endif

} // namespace
} // namespace Platform::Gpu

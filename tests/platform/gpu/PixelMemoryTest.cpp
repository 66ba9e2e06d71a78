// Storage for pixels: small blocks from the heap, large ones placed for huge pages, large ones given back
// kept for the next request of their size.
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

TEST(PixelMemory, ASmallBlockNeverShowsWhatAFreedOneHeld) {
    for (const std::size_t size : {std::size_t{64}, std::size_t{4096}, std::size_t{40} << 10}) {
        SCOPED_TRACE(size);
        {
            const PixelMemory freed = AllocatePixelMemory(size);
            std::memset(freed.get(), 0xC3, size);
        }
        const PixelMemory block = AllocatePixelMemory(size);
        EXPECT_EQ(std::memchr(block.get(), 0xC3, size), nullptr);
    }
}

// Blocks are zeroed again once the outermost of nested scopes has ended, kept and heap blocks alike.
TEST(PixelMemory, BlocksAreZeroedAgainAfterTheUnclearedScopes) {
    for (const std::size_t size : {std::size_t{4096}, std::size_t{512} << 10}) {
        SCOPED_TRACE(size);
        {
            const CUnclearedPixelScope outer;
            {
                const CUnclearedPixelScope inner;
            }
            PixelMemory block = AllocatePixelMemory(size);
            ASSERT_NE(block, nullptr);
            std::memset(block.get(), 0xC3, size);
        }
        const PixelMemory block = AllocatePixelMemory(size);
        EXPECT_EQ(std::memchr(block.get(), 0xC3, size), nullptr);
    }
}

#if !defined(__SANITIZE_ADDRESS__)
TEST(PixelMemory, FrameSizedBlocksStartOnAHugePageBoundary) {
    const PixelMemory block = AllocatePixelMemory(800 * 600 * 4);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block.get()) % (std::size_t{2} << 20), 0u);
}

TEST(PixelMemory, ALargeBlockGivenBackServesTheNextRequestOfItsSizeOnly) {
    for (const std::size_t size : {std::size_t{512} << 10, std::size_t{2} << 20}) {
        SCOPED_TRACE(size);
        std::uint8_t* given = nullptr;
        {
            PixelMemory block = AllocatePixelMemory(size);
            given = block.get();
            std::memset(block.get(), 0xC3, size);
        }
        // Another size does not take it; the same size does, and every byte of it is usable.
        const PixelMemory other = AllocatePixelMemory(size + (std::size_t{64} << 10));
        EXPECT_NE(other.get(), given);
        PixelMemory same = AllocatePixelMemory(size);
        EXPECT_EQ(same.get(), given);
        // Zeroed as a fresh block is: nothing of what was freed shows through.
        EXPECT_EQ(same.get()[0], 0);
        EXPECT_EQ(same.get()[size - 1], 0);
        EXPECT_EQ(std::memchr(same.get(), 0xC3, size), nullptr);
        // Taken once: a second block of the size is another.
        const PixelMemory second = AllocatePixelMemory(size);
        EXPECT_NE(second.get(), given);
    }
}
#endif

} // namespace
} // namespace Platform::Gpu

// The memory manager and the block copy.
#include "engine/base/allocator/Allocator.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace QuonGameSDK4th::Base::Allocator {
namespace {

TEST(Allocator, CountsLiveBlocksAcrossThreads) {
    CAllocatorManager* manager = CAllocatorManager::GetInstance();
    const int64_t before = manager->GetLiveBlockCount();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([] {
            for (int i = 0; i < 1000; ++i) {
                void* block = MemAlloc(64 + i);
                ASSERT_NE(block, nullptr);
                MemFree(block);
            }
        });
    }
    void* kept = MemAlloc(16);
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(manager->GetLiveBlockCount(), before + 1);
    MemFree(kept);
    MemFree(nullptr);
    EXPECT_EQ(manager->GetLiveBlockCount(), before);
}

TEST(Allocator, FastMemCopyIsExactForEverySizeAndAlignment) {
    const size_t sizes[] = {0, 1, 63, 64, 40 * 1024, 1024 * 1024 + 3};
    std::vector<unsigned char> source(1024 * 1024 + 16), destination(source.size());
    for (size_t i = 0; i < source.size(); ++i) {
        source[i] = static_cast<unsigned char>(i * 7 + 3);
    }
    for (size_t size : sizes) {
        for (size_t offset : {0u, 1u, 5u}) {
            std::fill(destination.begin(), destination.end(), 0xEE);
            FastMemCopy(destination.data() + offset, source.data() + 3, size);
            EXPECT_TRUE(
                std::equal(source.begin() + 3, source.begin() + 3 + size, destination.begin() + offset));
            if (offset + size < destination.size()) {
                EXPECT_EQ(destination[offset + size], 0xEE) << size; // nothing past the end
            }
        }
    }
}

} // namespace
} // namespace QuonGameSDK4th::Base::Allocator

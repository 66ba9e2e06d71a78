// Storage for pixels, large blocks in huge pages where the system offers them.
#include "platform/gpu/PixelMemory.h"

#include <sys/mman.h>

#include <cstdlib>

namespace Platform::Gpu {
namespace {

constexpr std::size_t kHeapAlignment = 32;
constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::size_t kPage = 4096;

std::size_t RoundUp(std::size_t size, std::size_t unit) {
    return (size + unit - 1) / unit * unit;
}

// A block of whole huge pages when rounding up wastes at most an eighth of it; otherwise whole small pages,
// starting on a huge-page boundary so that every full 2 MiB of it can still be a huge page.
std::size_t MappedLength(std::size_t size) {
    const std::size_t huge = RoundUp(size, kHugePage);
    return huge - size <= size / 8 ? huge : RoundUp(size, kPage);
}

std::uint8_t* MapForHugePages(std::size_t length) {
    // Over-mapped by a huge page, then cut to an aligned start.
    void* mapped =
        mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) {
        return nullptr;
    }
    auto* start = static_cast<std::uint8_t*>(mapped);
    auto* aligned =
        reinterpret_cast<std::uint8_t*>(RoundUp(reinterpret_cast<std::uintptr_t>(start), kHugePage));
    if (aligned != start) {
        munmap(start, static_cast<std::size_t>(aligned - start));
    }
    const std::size_t tail = static_cast<std::size_t>(start + length + kHugePage - (aligned + length));
    if (tail != 0) {
        munmap(aligned + length, tail);
    }
    // Only advice: without huge pages the block is ordinary memory.
    madvise(aligned, length, MADV_HUGEPAGE);
    return aligned;
}

} // namespace

void PixelMemoryDeleter::operator()(std::uint8_t* p) const {
    if (mapped != 0) {
        munmap(p, mapped);
    } else {
        std::free(p);
    }
}

PixelMemory AllocatePixelMemory(std::size_t size) {
    // The sanitizers watch heap blocks only: under them every block comes from the heap.
#if !defined(__SANITIZE_ADDRESS__)
    if (size >= kHugePage - kHugePage / 8) {
        const std::size_t length = MappedLength(size);
        if (std::uint8_t* block = MapForHugePages(length)) {
            return PixelMemory(block, PixelMemoryDeleter{length});
        }
        return PixelMemory(nullptr, PixelMemoryDeleter{});
    }
#endif
    const std::size_t length = RoundUp(size == 0 ? kHeapAlignment : size, kHeapAlignment);
    return PixelMemory(static_cast<std::uint8_t*>(std::aligned_alloc(kHeapAlignment, length)),
                       PixelMemoryDeleter{});
}

} // namespace Platform::Gpu

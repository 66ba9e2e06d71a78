// Storage for pixels, large blocks in huge pages where the system offers them.
#include "platform/gpu/PixelMemory.h"

#include <sys/mman.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <mutex>
#include <vector>

namespace Platform::Gpu {
namespace {

constexpr std::size_t kHeapAlignment = 32;
constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::size_t kPage = 4096;

// Set while a CUnclearedPixelScope lives on the thread.
thread_local bool t_Uncleared = false;

void Clear(std::uint8_t* block, std::size_t length) {
    if (!t_Uncleared) {
        std::memset(block, 0, length);
    }
}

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

void Free(std::uint8_t* p, const PixelMemoryDeleter& block) {
    if (block.mapped) {
        munmap(p, block.length);
    } else {
        std::free(p);
    }
}

// Blocks of at least kKeptFrom bytes given back, the latest last, at most kKeptBlocks of them and kKeptBytes
// in all: the heap would hand such a block back to the system, and a new one would fault in again.
constexpr std::size_t kKeptFrom = std::size_t{64} << 10;
constexpr std::size_t kKeptBlocks = 8;
constexpr std::size_t kKeptBytes = std::size_t{24} << 20;

class CKeptBlocks {
public:
    // A kept block of that length and kind, else null.
    std::uint8_t* Take(std::size_t length, bool mapped) {
        const std::lock_guard lock(m_Lock);
        for (auto it = m_Blocks.rbegin(); it != m_Blocks.rend(); ++it) {
            if (it->deleter.length == length && it->deleter.mapped == mapped) {
                std::uint8_t* p = it->p;
                m_Bytes -= length;
                m_Blocks.erase(std::next(it).base());
                return p;
            }
        }
        return nullptr;
    }

    void Keep(std::uint8_t* p, const PixelMemoryDeleter& deleter) {
        std::vector<Block> freed;
        {
            const std::lock_guard lock(m_Lock);
            m_Blocks.push_back({p, deleter});
            m_Bytes += deleter.length;
            std::size_t drop = 0;
            for (std::size_t bytes = m_Bytes; m_Blocks.size() - drop > kKeptBlocks || bytes > kKeptBytes;
                 ++drop) {
                bytes -= m_Blocks[drop].deleter.length;
            }
            freed.assign(m_Blocks.begin(), m_Blocks.begin() + static_cast<std::ptrdiff_t>(drop));
            m_Blocks.erase(m_Blocks.begin(), m_Blocks.begin() + static_cast<std::ptrdiff_t>(drop));
            for (const Block& block : freed) {
                m_Bytes -= block.deleter.length;
            }
        }
        for (const Block& block : freed) {
            Free(block.p, block.deleter);
        }
    }

private:
    struct Block {
        std::uint8_t* p;
        PixelMemoryDeleter deleter;
    };
    std::mutex m_Lock;
    std::vector<Block> m_Blocks;
    std::size_t m_Bytes = 0;
};

// Never destroyed: surfaces may outlive every other static. What it holds at exit goes with the process.
CKeptBlocks& KeptBlocks() {
    static CKeptBlocks* const kept = new CKeptBlocks;
    return *kept;
}

// The sanitizers watch heap blocks only: under them every block comes from the heap and goes back to it.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPlaced = false;
#else
constexpr bool kPlaced = true;
#endif

// Zeroed as a fresh block of that size comes from the system, so a surface's first content never depends on
// what was freed before it.
PixelMemory Kept(std::size_t length, bool mapped) {
    if (!kPlaced || length < kKeptFrom) {
        return nullptr;
    }
    std::uint8_t* p = KeptBlocks().Take(length, mapped);
    if (p != nullptr) {
        Clear(p, length);
    }
    return PixelMemory(p, PixelMemoryDeleter{length, mapped});
}

} // namespace

CUnclearedPixelScope::CUnclearedPixelScope() : m_Outer(!t_Uncleared) {
    t_Uncleared = true;
}

CUnclearedPixelScope::~CUnclearedPixelScope() {
    if (m_Outer) {
        t_Uncleared = false;
    }
}

void PixelMemoryDeleter::operator()(std::uint8_t* p) const {
    if (kPlaced && length >= kKeptFrom) {
        KeptBlocks().Keep(p, *this);
    } else {
        Free(p, *this);
    }
}

PixelMemory AllocatePixelMemory(std::size_t size) {
    if (kPlaced && size >= kHugePage - kHugePage / 8) {
        const std::size_t length = MappedLength(size);
        if (PixelMemory kept = Kept(length, true)) {
            return kept;
        }
        if (std::uint8_t* block = MapForHugePages(length)) {
            return PixelMemory(block, PixelMemoryDeleter{length, true});
        }
        return PixelMemory(nullptr, PixelMemoryDeleter{});
    }
    const std::size_t length = RoundUp(size == 0 ? kHeapAlignment : size, kHeapAlignment);
    if (PixelMemory kept = Kept(length, false)) {
        return kept;
    }
    // The heap hands back freed blocks as they were: zero it, as mapped and kept blocks are, so a new
    // surface never shows the pixels of an old one.
    auto* block = static_cast<std::uint8_t*>(std::aligned_alloc(kHeapAlignment, length));
    if (block != nullptr) {
        Clear(block, length);
    }
    return PixelMemory(block, PixelMemoryDeleter{length, false});
}

} // namespace Platform::Gpu

// Storage for pixels. A fresh page costs a fault when it is first written, and on some virtual machines a
// fault takes tens of microseconds, so a frame-sized buffer of 4 KiB pages costs milliseconds before it is
// drawn into. Blocks of about 2 MiB and more are therefore placed where the system can back them with huge
// pages, one fault each, where it offers them on request; and large blocks given back are kept a while for
// the next request of their size, since effects take and give back the same targets every frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace Platform::Gpu {

struct PixelMemoryDeleter {
    // The block's length as allocated, and whether it is a mapping placed for huge pages (else from the
    // heap).
    std::size_t length = 0;
    bool mapped = false;
    void operator()(std::uint8_t* p) const;
};

using PixelMemory = std::unique_ptr<std::uint8_t, PixelMemoryDeleter>;

// size bytes aligned to at least 32, zeroed; null when out of memory.
PixelMemory AllocatePixelMemory(std::size_t size);

// While one lives on a thread, the blocks that thread is given are not zeroed: for a caller that writes every
// pixel of the surfaces it makes before anything reads them, where clearing them first would be a second
// write of every byte. Scopes nest.
class CUnclearedPixelScope {
public:
    CUnclearedPixelScope();
    ~CUnclearedPixelScope();
    CUnclearedPixelScope(const CUnclearedPixelScope&) = delete;
    CUnclearedPixelScope& operator=(const CUnclearedPixelScope&) = delete;

private:
    bool m_Outer;
};

} // namespace Platform::Gpu

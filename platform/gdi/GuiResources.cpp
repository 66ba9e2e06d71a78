// The live count of the objects this layer made.
#include "platform/gdi/GuiResources.h"

#include <atomic>

namespace Platform::Gdi {
namespace {

std::atomic<int64_t> g_GdiObjects{0};

} // namespace

uint32_t GetGuiResources(int kind) {
    return kind == kGuiGdiObjects ? static_cast<uint32_t>(g_GdiObjects.load()) : 0;
}

void CountGdiObject(int delta) {
    g_GdiObjects += delta;
}

} // namespace Platform::Gdi

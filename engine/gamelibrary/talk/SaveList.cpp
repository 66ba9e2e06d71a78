// Lists in the talk save streams.
#include "engine/gamelibrary/talk/SaveList.h"

#include <algorithm>

namespace QuonGameSDK4th::GameLibrary {

namespace {

constexpr uint32_t kListFloor = 1000;

} // namespace

uint32_t LimitListCount(Base::File::IArchive& archive, int32_t count, uint32_t minimumBytes) {
    if (count <= 0) {
        return 0;
    }
    const size_t size = archive.GetBuffer().size();
    const uint32_t position = archive.GetPosition();
    const size_t remaining = position < size ? size - position : 0;
    const size_t limit = std::max<size_t>(remaining / std::max<uint32_t>(minimumBytes, 1), kListFloor);
    return static_cast<uint32_t>(std::min<size_t>(static_cast<uint32_t>(count), limit));
}

} // namespace QuonGameSDK4th::GameLibrary

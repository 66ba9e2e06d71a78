// Which variant packs this installation has beside its program.
#pragma once

#include <cstdint>

namespace QuonGameSDK4th::GameLibrary {

enum PackFlag : int32_t {
    kPackSys1 = 1, // "sys_1.pak" as a file or "sys_1" as a folder in the current folder
    kPackSys2 = 2, // likewise "sys_2.pak" or "sys_2"
};

// The flags of the packs found now.
int32_t DetectPackFlags();

} // namespace QuonGameSDK4th::GameLibrary

// Pack detection.
#include "engine/gamelibrary/talk/PackFlags.h"

#include "platform/fs/FileOperations.h"

namespace QuonGameSDK4th::GameLibrary {

namespace {

bool HasPack(const char* pakFile, const char* folder) {
    bool isDirectory = false;
    if (Platform::Fs::PathExists(pakFile, &isDirectory) && !isDirectory) {
        return true;
    }
    return Platform::Fs::PathExists(folder, &isDirectory) && isDirectory;
}

} // namespace

int32_t DetectPackFlags() {
    int32_t flags = 0;
    if (HasPack("sys_1.pak", "sys_1")) {
        flags |= kPackSys1;
    }
    if (HasPack("sys_2.pak", "sys_2")) {
        flags |= kPackSys2;
    }
    return flags;
}

} // namespace QuonGameSDK4th::GameLibrary

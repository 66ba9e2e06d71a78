// The Windows version code.
#include "engine/base/auxiliary/WindowsVersion.h"

namespace QuonGameSDK4th::Base::Auxiliary {

int GetWindowsVersionEx(int* servicePack) {
    if (servicePack != nullptr) {
        *servicePack = 0;
    }
    return kWindowsNewer;
}

int GetWindowsVersion() {
    return GetWindowsVersionEx(nullptr);
}

} // namespace QuonGameSDK4th::Base::Auxiliary

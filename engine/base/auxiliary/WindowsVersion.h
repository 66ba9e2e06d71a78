// The Windows version code the engine compares against; this system reports the newest code.
#pragma once

namespace QuonGameSDK4th::Base::Auxiliary {

// Codes in ascending order of the systems they stand for; callers compare by order.
enum WindowsVersionCode : int {
    kWindowsUnknown = 0,
    kWindows32s = 1,
    kWindows95 = 2,
    kWindows95OSR2 = 3,
    kWindows98 = 4,
    kWindows98SE = 5,
    kWindowsMe = 6,
    kWindowsNT4 = 7,
    kWindows2000 = 8,
    kWindowsXP = 9,
    kWindowsServer2003 = 10,
    kWindowsVista = 11,
    kWindows7 = 12,
    kWindows8 = 13,
    kWindowsNewer = 14,
};

// Always kWindowsNewer, so every path meant for Vista and later is taken; the service pack is 0.
int GetWindowsVersionEx(int* servicePack);
int GetWindowsVersion();

} // namespace QuonGameSDK4th::Base::Auxiliary

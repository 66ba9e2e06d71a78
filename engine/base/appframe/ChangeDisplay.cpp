// Display-mode changes through the platform's display.
#include "engine/base/appframe/ChangeDisplay.h"

#include "engine/base/auxiliary/DebugPrint.h"
#include "platform/system/Clock.h"
#include "platform/window/Display.h"

namespace QuonGameSDK4th::Base::AppFrame {

CChangeDisplayWin32API::~CChangeDisplayWin32API() {
    if (m_Changed && !Platform::Window::GetDisplay().RestoreMode()) {
        Auxiliary::ErrorPrint("CChangeDisplayWin32API::_Finalize() 後処理に失敗した");
    }
}

bool CChangeDisplayWin32API::ChangeDisplay(int width, int height, int bits) {
    if (bits == 0) {
        return Reset();
    }
    // The settle times let the desktop finish its switch before the device is made for the new mode.
    Platform::System::Sleep(100);
    m_Changed = true;
    if (!Platform::Window::GetDisplay().ChangeMode(width, height, bits)) {
        return false;
    }
    Platform::System::Sleep(200);
    return true;
}

bool CChangeDisplayWin32API::IsModeAvailable(int width, int height, int bits) {
    if (bits == 0) {
        return true;
    }
    return Platform::Window::GetDisplay().IsModeAvailable(width, height, bits == 15 ? 16 : bits);
}

bool CChangeDisplayWin32API::Reset() {
    if (m_Changed && !Platform::Window::GetDisplay().RestoreMode()) {
        return false;
    }
    m_Changed = false;
    return true;
}

} // namespace QuonGameSDK4th::Base::AppFrame

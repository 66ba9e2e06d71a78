// The window's fit to its type at the first start, the one-time move of old picture flags, and which
// types fit the desktop.
#include "engine/base/graphics3d/D3DDevice.h"
#include "engine/gamelibrary/talk/ConfigData.h"
#include "game/app/App.h"
#include "game/app/WindowTypes.h"

#include <iterator>

using namespace QuonGameSDK4th::Base;

namespace {

// Set once the configuration has been fixed up; it is saved with it.
constexpr int kFixedUpGlobal = 45;

// Picture flags moved by the fix-up: every target takes the old value of its source.
struct FlagMove {
    int target;
    int source;
};
constexpr FlagMove kFlagMoves[] = {
    {1011, 1016}, {1012, 1017}, {1013, 1018}, {1014, 1019}, {1015, 1020},
    {1016, 1021}, {1017, 1022}, {1018, 1011}, {1019, 1012}, {1020, 1013},
    {1021, 1014}, {1022, 1015}, {1023, 1106}, {1024, 1107}, {1025, 1108},
};
// Sources cleared once moved.
constexpr int kClearedFlags[] = {1106, 1107, 1108};

} // namespace

bool AsksWindowType(const QuonGameSDK4th::GameLibrary::CConfigData& config) {
    return config.GetConfigData(kAskWindowTypeEntry) != 0 ||
           config.GetGlobalData(kWindowTypeChosenGlobal) == 0;
}

void CApp::FitWindowToType() {
    if (m_ConfigData.GetGlobalData(kFixedUpGlobal) == 1) {
        return;
    }
    AppFrame::IWindow* window = GetAppBase() != nullptr ? GetAppBase()->GetWindow() : nullptr;
    int typeWidth = 0;
    int typeHeight = 0;
    int width = 0;
    int height = 0;
    // A type that is none has no size to fit.
    const bool sized =
        GetWindowTypeSize(m_ConfigData.GetConfigData(kWindowTypeEntry), &typeWidth, &typeHeight);
    if (window != nullptr) {
        window->GetClientSize(&width, &height);
    }
    if (window != nullptr && sized && (width != typeWidth || height != typeHeight)) {
        window->SetPosition(0, 0);
        window->SetClientSize(typeWidth, typeHeight);
        if (Graphics::Graphics3D::CD3DDevice* device = m_DrawFrame.GetDevice()) {
            device->ResetDevice(typeWidth, typeHeight, GetFullScreenBits());
        }
        m_DrawFrame.RestoreDevice();
        _RefreshAll();
    }

    int32_t old[std::size(kFlagMoves)];
    for (size_t i = 0; i < std::size(kFlagMoves); ++i) {
        old[i] = m_ConfigData.GetCgFlag(kFlagMoves[i].source);
    }
    for (size_t i = 0; i < std::size(kFlagMoves); ++i) {
        m_ConfigData.SetCgFlag(kFlagMoves[i].target, old[i]);
    }
    for (int flag : kClearedFlags) {
        m_ConfigData.SetCgFlag(flag, 0);
    }
    m_ConfigData.SetGlobalData(kFixedUpGlobal, 1);
}

bool CApp::GetFittingWindowTypes(int desktopWidth, int index, int desktopHeight) {
    const int n = index >= 0 && index < kWindowTypeCount ? index : 0;
    return desktopWidth >= kWindowTypeWidths[n] && desktopHeight >= kWindowTypeHeights[n];
}

// The NO key's system screen.
#include "game/app/CancelScreen.h"

#include "game/app/App.h"

namespace {

constexpr int kCancelAction = 8;
constexpr int kCallFrames = 30;

} // namespace

// The entry is read afresh on each call, so a changed setting counts from the next one. Value 2
// falls to the default as well.
void CallCancelScreen(CApp& app) {
    switch (app.GetConfigData().GetConfigData(kCancelAction)) {
    case 1:
        app.CallScene(13, kCallFrames);
        break;
    case 3:
        app.CallScene(8, kCallFrames);
        break;
    case 4:
        app.CallScene(7, kCallFrames);
        break;
    default:
        break;
    }
}

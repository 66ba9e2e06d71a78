// The game's application base: its window, the application object on the game thread and the close question.
#pragma once

#include "engine/base/appframe/AppBase.h"

class CMyAppBase : public QuonGameSDK4th::Base::AppFrame::CGameAppBase {
public:
    // The game thread is joined before any part of the application goes.
    ~CMyAppBase() override { Stop(); }
    // Builds the application object and runs its frame loop.
    void MainLoop() override;
    // The size of the saved window type (800 x 600 when configuration entry 30 is 0), the title and icon.
    void OnWindowInfo(QuonGameSDK4th::Base::AppFrame::CWindowInfo& info) override;
    // True when the player answers yes.
    bool OnClose() override;
};

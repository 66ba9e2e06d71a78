// The game's application base: its window and its frame loop on the game thread.
#pragma once

#include "engine/base/appframe/AppBase.h"

class CMyAppBase : public QuonGameSDK4th::Base::AppFrame::CGameAppBase {
public:
    // The game thread is joined before any part of the application goes.
    ~CMyAppBase() override { Stop(); }
    void OnWindowInfo(QuonGameSDK4th::Base::AppFrame::CWindowInfo& info) override;
    void MainLoop() override;
};

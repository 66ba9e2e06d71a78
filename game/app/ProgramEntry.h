// The program's run from its start-up checks to its orderly end, shared by the game and its test hosts.
#pragma once

#include "engine/base/appframe/AppBase.h"

#include <functional>
#include <memory>

// Runs the single-copy and desktop checks, opens the log, then makes the window's application with makeApp
// and runs it until every game thread has ended. Returns the exit status: 0 for a normal end or a second
// copy, 1 when the desktop is refused or the window cannot be made.
int RunProgram(const std::function<std::unique_ptr<QuonGameSDK4th::Base::AppFrame::CGameAppBase>()>& makeApp);

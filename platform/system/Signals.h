// The signals that ask a program to end, turned into a close request the window layer delivers.
#pragma once

namespace Platform::System {

// From now on the first SIGTERM, SIGINT or SIGHUP only leaves a close request (TakeCloseSignal); any later
// one ends the process at once, as the signal would have without this. SIGPIPE is ignored.
void InstallCloseSignals();
// Puts back what InstallCloseSignals found and forgets every signal received.
void UninstallCloseSignals();
// True once for the close request a signal left.
bool TakeCloseSignal();

} // namespace Platform::System

// The signals that ask a program to end, turned into a close request the window layer delivers.
#pragma once

namespace Platform::System {

// From now on every SIGTERM, SIGINT or SIGHUP leaves a close request (TakeCloseSignal) and wakes a thread of
// this module's own, which then calls onSignal (may be null): the window's thread may be held up by a modal
// box that only another thread can end. A signal while a request waits is the same request. SIGPIPE is
// ignored. A second call while installed does nothing.
void InstallCloseSignals(void (*onSignal)() = nullptr);
// Puts back what InstallCloseSignals found, ends its thread and forgets every signal received.
void UninstallCloseSignals();
// True once for the close request signals left.
bool TakeCloseSignal();

} // namespace Platform::System

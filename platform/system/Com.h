// Per-thread COM initialisation as the engine calls it. There is no COM here: the call succeeds unless a
// test makes it fail, and the count of live initialisations is kept for tests.
#pragma once

namespace Platform::System {

// False only when a test asked for the failure.
bool CoInitialize();
void CoUninitialize();

// Test seams: the next count calls of CoInitialize fail; the initialisations not yet undone.
void FailCoInitialize(int count);
int GetCoInitializeBalance();

} // namespace Platform::System

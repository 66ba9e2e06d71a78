// Thread identity and best-effort scheduling priority.
#pragma once

#include <cstdint>

namespace Platform::System {

// The system-wide id of the calling thread (never 0, -1 or -2).
uint32_t GetCurrentThreadId();

// Applies a Win32-style priority (-15 idle .. -2 lowest .. 0 normal .. 2 highest .. 15 time-critical) to a
// thread of this process where the system allows it; raising a priority usually needs privileges, and
// a refusal is ignored.
void ApplyThreadPriority(uint32_t threadId, int priority);

} // namespace Platform::System

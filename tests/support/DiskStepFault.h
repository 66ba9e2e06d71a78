// Runs work in a child process whose n-th disk step (write, flush, rename, ...) fails or ends the process
// there, as a crash or a power cut would, and tells how the work ended: killed at the step, answering true or
// false after a failed step, or done before it came to an n-th step.
#pragma once

#include "platform/fs/DiskSteps.h"

#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace CorvelTest {

enum class StepFault { kKill, kFail };
enum class StepOutcome { kKilled, kTrue, kFalse, kNotReached, kLost };

inline StepOutcome RunWithStepFault(StepFault fault, int step, const std::function<bool()>& work) {
    constexpr int kKilledCode = 10, kTrueCode = 11, kFalseCode = 12, kNotReachedCode = 13;
    const pid_t child = ::fork();
    if (child == 0) {
        static int s_Target, s_Count;
        static StepFault s_Fault;
        s_Target = step;
        s_Count = 0;
        s_Fault = fault;
        Platform::Fs::SetDiskStepHook([](Platform::Fs::DiskStep) {
            if (++s_Count != s_Target) {
                return true;
            }
            if (s_Fault == StepFault::kKill) {
                ::_exit(kKilledCode);
            }
            return false;
        });
        const bool answer = work();
        ::_exit(s_Count < s_Target ? kNotReachedCode : answer ? kTrueCode : kFalseCode);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return StepOutcome::kLost;
    }
    switch (WEXITSTATUS(status)) {
    case kKilledCode:
        return StepOutcome::kKilled;
    case kTrueCode:
        return StepOutcome::kTrue;
    case kFalseCode:
        return StepOutcome::kFalse;
    case kNotReachedCode:
        return StepOutcome::kNotReached;
    default:
        return StepOutcome::kLost;
    }
}

} // namespace CorvelTest

// The steps that change what is on the disk, each asking a hook first: the seam through which tests fail a
// step or end the process at it.
#pragma once

namespace Platform::Fs {

enum class DiskStep {
    kCreate, // a new file made beside another (CHostFile::CreateUnique)
    kWrite,  // one write call on an open file
    kFlush,  // a file or a folder put on the disk
    kRename,
    kDelete,
};

// Answers whether the step may go; false makes it fail as the system's call would. The hook may also end the
// process there. Null, the default, lets every step go.
using DiskStepHook = bool (*)(DiskStep step);

// Tests only; set it while no other thread touches the disk.
void SetDiskStepHook(DiskStepHook hook);

// Called by the steps themselves, just before the system call.
bool MayTakeStep(DiskStep step);

} // namespace Platform::Fs

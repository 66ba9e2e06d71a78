// The processes the desktop shows message boxes in, tied to the program's life.
#pragma once

namespace Platform::Window {

// While it lives, a process forked by this thread (the desktop forks one to show a box) dies with the thread
// that forked it, by the system's hand: it asks for SIGKILL on its parent's death, and ends itself at once
// when that parent was gone before the request took. Up to four such processes at a time are known to
// EndBoxProcesses. Scopes do not nest.
class CBoxProcessScope {
public:
    CBoxProcessScope();
    ~CBoxProcessScope();
    CBoxProcessScope(const CBoxProcessScope&) = delete;
    CBoxProcessScope& operator=(const CBoxProcessScope&) = delete;

    // True once the program is ending: the box's process was ended, or will end as soon as it starts.
    bool Ended() const;

private:
    int m_Slot = -1;
};

// The program is ending: every known box process is killed, and one forked from now on ends at once. Safe on
// any thread, and again.
void EndBoxProcesses();

} // namespace Platform::Window

// The plain task list.
#include "engine/gamebase/TaskControl.h"

#include <algorithm>

namespace QuonGameSDK4th::GameBase {

namespace {

bool SetFlag(TaskEntry* entry, bool TaskEntry::*flag, bool value) {
    if (entry == nullptr) {
        return false;
    }
    entry->*flag = value;
    return true;
}

} // namespace

CTaskControl::~CTaskControl() {
    // Tasks that add others from their OnRemove leave those pending; they go in the next round.
    while (!m_Active.empty() || !m_Pending.empty()) {
        _RemoveAll();
    }
}

void CTaskControl::Update() {
    _Flush();
    ++m_WalkDepth;
    for (size_t i = 0; i < m_Active.size(); ++i) {
        TaskEntry* entry = m_Active[i].get();
        if (!entry->removed && entry->task != nullptr && !entry->updateStop && entry->suspendCount == 0) {
            entry->task->Update();
        }
    }
    --m_WalkDepth;
    _Flush();
}

void CTaskControl::Draw() {
    _DrawWalk(&ITask::Draw);
}

void CTaskControl::Draw2() {
    _DrawWalk(&ITask::Draw2);
}

void CTaskControl::_DrawWalk(void (ITask::*operation)()) {
    _Flush();
    ++m_WalkDepth;
    for (size_t i = m_Active.size(); i-- > 0;) {
        TaskEntry* entry = m_Active[i].get();
        if (!entry->removed && entry->task != nullptr && !entry->drawStop && entry->suspendCount == 0) {
            (entry->task->*operation)();
        }
    }
    --m_WalkDepth;
    _Flush();
}

void CTaskControl::Refresh() {
    _ForEachLive([](TaskEntry* entry) { entry->task->Refresh(); });
}

bool CTaskControl::AddTaskFromFactory(int param, int id, ITaskFactory* factory) {
    return _NewEntryFromFactory(param, id, factory);
}

bool CTaskControl::AddTask(ITask* task, int id, bool deleteOnRemove) {
    return _NewEntry(task, id, deleteOnRemove);
}

void CTaskControl::RemoveTask(ITask* task) {
    _RemoveEntry([task](const TaskEntry& entry) { return entry.task == task; });
}

void CTaskControl::RemoveTaskById(int id) {
    _RemoveEntry([id](const TaskEntry& entry) { return entry.id == id; });
}

void CTaskControl::RemoveAllTask() {
    _RemoveAll();
}

bool CTaskControl::IsExistTask(ITask* task) {
    return _FindEntryByTask(task) != nullptr;
}

bool CTaskControl::IsExistTaskById(int id) {
    return _FindEntryById(id) != nullptr;
}

ITask* CTaskControl::GetTask(int id) {
    TaskEntry* entry = _FindEntryById(id);
    return entry != nullptr ? entry->task : nullptr;
}

bool CTaskControl::SetTaskId(ITask* task, int newId) {
    TaskEntry* entry = _FindEntryByTask(task);
    return entry != nullptr && SetTaskIdById(entry->id, newId);
}

bool CTaskControl::SetTaskIdById(int id, int newId) {
    TaskEntry* entry = _FindEntryById(id);
    if (entry == nullptr || _FindEntryById(newId) != nullptr) {
        return false;
    }
    entry->id = newId;
    if (m_WalkDepth == 0) {
        _Sort();
    } else {
        m_Changed = true;
    }
    return true;
}

int CTaskControl::GetTaskId(ITask* task) {
    TaskEntry* entry = _FindEntryByTask(task);
    return entry != nullptr ? entry->id : 0;
}

bool CTaskControl::SuspendTask(ITask* task) {
    return _Suspend(_FindEntryByTask(task));
}

bool CTaskControl::SuspendTaskById(int id) {
    return _Suspend(_FindEntryById(id));
}

bool CTaskControl::SuspendAllTask() {
    _ForEachLive([this](TaskEntry* entry) { _Suspend(entry); });
    return true;
}

bool CTaskControl::ResumeTask(ITask* task) {
    return _Resume(_FindEntryByTask(task));
}

bool CTaskControl::ResumeTaskById(int id) {
    return _Resume(_FindEntryById(id));
}

bool CTaskControl::ResumeAllTask() {
    _ForEachLive([this](TaskEntry* entry) { _Resume(entry); });
    return true;
}

bool CTaskControl::_Suspend(TaskEntry* entry) {
    if (entry == nullptr) {
        return false;
    }
    if (++entry->suspendCount == 1) {
        _Call(entry, &ITask::OnSuspend);
    }
    return true;
}

bool CTaskControl::_Resume(TaskEntry* entry) {
    if (entry == nullptr || entry->suspendCount <= 0) {
        return false;
    }
    if (--entry->suspendCount == 0) {
        _Call(entry, &ITask::OnResume);
    }
    return true;
}

bool CTaskControl::IsSuspendTask(ITask* task) {
    TaskEntry* entry = _FindEntryByTask(task);
    return entry != nullptr && entry->suspendCount != 0;
}

bool CTaskControl::IsSuspendTaskById(int id) {
    TaskEntry* entry = _FindEntryById(id);
    return entry != nullptr && entry->suspendCount != 0;
}

bool CTaskControl::SetUpdateStop(ITask* task, bool stop) {
    TaskEntry* entry = _FindEntryByTask(task);
    return SetFlag(entry, &TaskEntry::updateStop, stop);
}

bool CTaskControl::SetUpdateStopById(int id, bool stop) {
    TaskEntry* entry = _FindEntryById(id);
    return SetFlag(entry, &TaskEntry::updateStop, stop);
}

bool CTaskControl::SetUpdateStopAll(bool stop) {
    _ForEachLive([stop](TaskEntry* entry) { entry->updateStop = stop; });
    return true;
}

bool CTaskControl::SetDrawStop(ITask* task, bool stop) {
    TaskEntry* entry = _FindEntryByTask(task);
    return SetFlag(entry, &TaskEntry::drawStop, stop);
}

bool CTaskControl::SetDrawStopById(int id, bool stop) {
    TaskEntry* entry = _FindEntryById(id);
    return SetFlag(entry, &TaskEntry::drawStop, stop);
}

bool CTaskControl::SetDrawStopAll(bool stop) {
    _ForEachLive([stop](TaskEntry* entry) { entry->drawStop = stop; });
    return true;
}

bool CTaskControl::IsUpdateStop(ITask* task) {
    TaskEntry* entry = _FindEntryByTask(task);
    return entry != nullptr && entry->updateStop;
}

bool CTaskControl::IsUpdateStopById(int id) {
    TaskEntry* entry = _FindEntryById(id);
    return entry != nullptr && entry->updateStop;
}

bool CTaskControl::IsDrawStop(ITask* task) {
    TaskEntry* entry = _FindEntryByTask(task);
    return entry != nullptr && entry->drawStop;
}

bool CTaskControl::IsDrawStopById(int id) {
    TaskEntry* entry = _FindEntryById(id);
    return entry != nullptr && entry->drawStop;
}

int CTaskControl::GetTaskCount() {
    auto live = [](const std::unique_ptr<TaskEntry>& entry) { return !entry->removed; };
    return static_cast<int>(std::count_if(m_Active.begin(), m_Active.end(), live) +
                            std::count_if(m_Pending.begin(), m_Pending.end(), live));
}

int CTaskControl::GetTaskIdByIndex(int index) {
    if (index < 0) {
        return kNoTaskId;
    }
    for (const EntryList* list : {&m_Active, &m_Pending}) {
        for (const std::unique_ptr<TaskEntry>& entry : *list) {
            if (!entry->removed && index-- == 0) {
                return entry->id;
            }
        }
    }
    return kNoTaskId;
}

bool CTaskControl::SetNotDelete(ITask* task) {
    TaskEntry* entry = _FindEntryByTask(task);
    return SetFlag(entry, &TaskEntry::deleteOnRemove, false);
}

bool CTaskControl::SetNotDeleteById(int id) {
    TaskEntry* entry = _FindEntryById(id);
    return SetFlag(entry, &TaskEntry::deleteOnRemove, false);
}

bool CTaskControl::IsDelete(ITask* task) {
    TaskEntry* entry = _FindEntryByTask(task);
    return entry != nullptr && entry->deleteOnRemove;
}

bool CTaskControl::IsDeleteById(int id) {
    TaskEntry* entry = _FindEntryById(id);
    return entry != nullptr && entry->deleteOnRemove;
}

bool CTaskControl::_NewEntry(ITask* task, int id, bool deleteOnRemove) {
    if (task == nullptr || _FindEntryById(id) != nullptr) {
        return false;
    }
    return _InsertEntry(MakeTaskEntry<TaskEntry>(task, id, deleteOnRemove, nullptr));
}

bool CTaskControl::_NewEntryFromFactory(int param, int id, ITaskFactory* factory) {
    if (factory == nullptr || _FindEntryById(id) != nullptr) {
        return false;
    }
    ITask* task = factory->Create(param);
    return task != nullptr && _InsertEntry(MakeTaskEntry<TaskEntry>(task, id, true, factory));
}

bool CTaskControl::_InsertEntry(std::unique_ptr<TaskEntry> entry) {
    TaskEntry* added = entry.get();
    if (m_WalkDepth == 0) {
        m_Active.push_back(std::move(entry));
        _Sort();
    } else {
        m_Pending.push_back(std::move(entry));
    }
    _Call(added, &ITask::Init);
    return true;
}

template <typename Match>
void CTaskControl::_RemoveEntry(Match match) {
    _Flush();
    const bool immediate = m_WalkDepth == 0;
    ++m_WalkDepth;
    TaskEntry* found[2] = {};
    int count = 0;
    for (const EntryList* list : {&m_Active, &m_Pending}) {
        for (const std::unique_ptr<TaskEntry>& entry : *list) {
            if (!entry->removed && match(*entry)) {
                found[count++] = entry.get();
                break;
            }
        }
    }
    for (int i = 0; i < count; ++i) {
        // Marked before OnRemove, so a task that removes itself again from there is not found twice.
        if (!found[i]->removed) {
            found[i]->removed = true;
            m_Changed = true;
            found[i]->task->OnRemove();
        }
    }
    if (immediate) {
        for (int i = 0; i < count; ++i) {
            DisposeTaskEntry(*found[i]);
        }
    }
    --m_WalkDepth;
    if (immediate) {
        // Tasks removed by those OnRemove calls or destructors stay marked until the next flush.
        for (EntryList* list : {&m_Active, &m_Pending}) {
            std::erase_if(*list, [&](const std::unique_ptr<TaskEntry>& entry) {
                return std::find(found, found + count, entry.get()) != found + count;
            });
        }
    }
}

void CTaskControl::_RemoveAll() {
    _Flush();
    const bool immediate = m_WalkDepth == 0;
    ++m_WalkDepth;
    for (size_t i = 0; i < m_Active.size(); ++i) {
        TaskEntry* entry = m_Active[i].get();
        if (!entry->removed) {
            entry->removed = true;
            m_Changed = true;
            entry->task->OnRemove();
        }
        if (immediate) {
            DisposeTaskEntry(*entry);
        }
    }
    --m_WalkDepth;
    if (immediate) {
        m_Active.clear();
    }
}

TaskEntry* CTaskControl::_FindEntryById(int id) {
    for (const EntryList* list : {&m_Active, &m_Pending}) {
        for (const std::unique_ptr<TaskEntry>& entry : *list) {
            if (!entry->removed && entry->id == id) {
                return entry.get();
            }
        }
    }
    return nullptr;
}

TaskEntry* CTaskControl::_FindEntryByTask(ITask* task) {
    for (const EntryList* list : {&m_Active, &m_Pending}) {
        for (const std::unique_ptr<TaskEntry>& entry : *list) {
            if (!entry->removed && entry->task == task) {
                return entry.get();
            }
        }
    }
    return nullptr;
}

void CTaskControl::_Sort() {
    std::stable_sort(m_Active.begin(), m_Active.end(),
                     [](const std::unique_ptr<TaskEntry>& a, const std::unique_ptr<TaskEntry>& b) {
                         return a->id < b->id;
                     });
}

void CTaskControl::_Flush() {
    if (m_WalkDepth > 0 || (!m_Changed && m_Pending.empty())) {
        return;
    }
    m_Changed = false;
    ++m_WalkDepth;
    for (std::unique_ptr<TaskEntry>& entry : m_Pending) {
        m_Active.push_back(std::move(entry));
    }
    m_Pending.clear();
    for (size_t i = 0; i < m_Active.size(); ++i) {
        if (m_Active[i]->removed) {
            DisposeTaskEntry(*m_Active[i]);
        }
    }
    --m_WalkDepth;
    // An entry marked by a destructor above, behind the walk, still holds its task: the next flush takes it.
    std::erase_if(m_Active, [this](const std::unique_ptr<TaskEntry>& entry) {
        m_Changed |= entry->removed && entry->task != nullptr;
        return entry->removed && entry->task == nullptr;
    });
    _Sort();
}

void CTaskControl::_Call(TaskEntry* entry, void (ITask::*operation)()) {
    ++m_WalkDepth;
    (entry->task->*operation)();
    --m_WalkDepth;
    _Flush();
}

template <typename Visit>
void CTaskControl::_ForEachLive(Visit visit) {
    ++m_WalkDepth;
    for (EntryList* list : {&m_Active, &m_Pending}) {
        // By index and size each time: the pending list may grow while it is walked.
        for (size_t i = 0; i < list->size(); ++i) {
            TaskEntry* entry = (*list)[i].get();
            if (!entry->removed) {
                visit(entry);
            }
        }
    }
    --m_WalkDepth;
    _Flush();
}

} // namespace QuonGameSDK4th::GameBase

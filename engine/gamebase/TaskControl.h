// The plain task list: tasks keyed and ordered by id, with flags and nesting suspend counts, that its own
// tasks may change while it walks them.
#pragma once

#include "engine/gamebase/Task.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace QuonGameSDK4th::GameBase {

// Updated in ascending id order and drawn in descending order, so the lowest id is on top. While a walk runs
// (an update, a draw, or a call into a task on the list's behalf) entries are never erased or moved: new
// entries wait in the pending list, removed ones are only marked, and disposal waits for the flush that ends
// the outermost walk, so no task is deleted while one of its methods runs. Game thread only.
class CTaskControl : public ITask {
public:
    CTaskControl() = default;
    CTaskControl(const CTaskControl&) = delete;
    CTaskControl& operator=(const CTaskControl&) = delete;
    // Removes every entry as Clear does.
    ~CTaskControl() override;

    void Init() override {}
    // A task added during the walk is first updated in the next call.
    void Update() override;
    void Draw() override;
    // Every live entry of both lists, whatever its flags.
    void Refresh() override;
    void OnSuspend() override { SuspendAllTask(); }
    void OnResume() override { ResumeAllTask(); }
    void OnRemove() override {}
    void Draw2() override;

    virtual void Clear() { RemoveAllTask(); }
    // False when a live entry has the id or the factory makes nothing; the task's Init runs before the
    // return.
    virtual bool AddTaskFromFactory(int param, int id, ITaskFactory* factory);
    // False for a null task or an id in use. The same task may be added twice under two ids.
    virtual bool AddTask(ITask* task, int id, bool deleteOnRemove);
    // OnRemove at once; disposal at once outside a walk, else when the outermost walk ends.
    virtual void RemoveTask(ITask* task);
    virtual void RemoveTaskById(int id);
    // Inside a walk, entries added earlier in that walk survive.
    virtual void RemoveAllTask();
    virtual bool IsExistTask(ITask* task);
    virtual bool IsExistTaskById(int id);
    virtual ITask* GetTask(int id);
    virtual bool SetTaskId(ITask* task, int newId);
    // False when newId is in use by a live entry; inside a walk the order changes when the walk ends.
    virtual bool SetTaskIdById(int id, int newId);
    // 0 when the task is not in the list.
    virtual int GetTaskId(ITask* task);
    virtual bool SuspendTask(ITask* task);
    virtual bool SuspendTaskById(int id);
    virtual bool SuspendAllTask();
    virtual bool ResumeTask(ITask* task);
    // False when the entry is not suspended.
    virtual bool ResumeTaskById(int id);
    virtual bool ResumeAllTask();
    virtual bool IsSuspendTask(ITask* task);
    virtual bool IsSuspendTaskById(int id);
    virtual bool SetUpdateStop(ITask* task, bool stop);
    virtual bool SetUpdateStopById(int id, bool stop);
    virtual bool SetUpdateStopAll(bool stop);
    virtual bool SetDrawStop(ITask* task, bool stop);
    virtual bool SetDrawStopById(int id, bool stop);
    virtual bool SetDrawStopAll(bool stop);
    virtual bool IsUpdateStop(ITask* task);
    virtual bool IsUpdateStopById(int id);
    virtual bool IsDrawStop(ITask* task);
    virtual bool IsDrawStopById(int id);
    virtual bool IsEmpty() { return GetTaskCount() == 0; }
    virtual int GetTaskCount();
    // The active list in its order, then the pending list; kNoTaskId outside 0 .. count - 1.
    virtual int GetTaskIdByIndex(int index);
    virtual bool SetNotDelete(ITask* task);
    virtual bool SetNotDeleteById(int id);
    virtual bool IsDelete(ITask* task);
    virtual bool IsDeleteById(int id);

private:
    using EntryList = std::vector<std::unique_ptr<TaskEntry>>;

    bool _NewEntry(ITask* task, int id, bool deleteOnRemove);
    bool _NewEntryFromFactory(int param, int id, ITaskFactory* factory);
    bool _InsertEntry(std::unique_ptr<TaskEntry> entry);
    template <typename Match>
    void _RemoveEntry(Match match);
    void _RemoveAll();
    TaskEntry* _FindEntryById(int id);
    TaskEntry* _FindEntryByTask(ITask* task);
    void _Sort();
    void _Flush();
    // One call into the entry's task as a walk of its own, so nothing it changes is disposed under it.
    void _Call(TaskEntry* entry, void (ITask::*operation)());
    // Every live entry of both lists, active first; entries added meanwhile are visited too.
    template <typename Visit>
    void _ForEachLive(Visit visit);
    void _DrawWalk(void (ITask::*operation)());
    bool _Suspend(TaskEntry* entry);
    bool _Resume(TaskEntry* entry);

    EntryList m_Active;
    EntryList m_Pending;
    int32_t m_WalkDepth = 0;
    // An entry was marked or an id changed since the last flush: it has work beyond merging the pending list.
    bool m_Changed = false;
};

} // namespace QuonGameSDK4th::GameBase

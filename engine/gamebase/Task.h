// The per-frame task interface, the factory that makes tasks by kind, and the entry a task list keeps per
// task.
#pragma once

#include <cstdint>
#include <memory>

namespace QuonGameSDK4th::GameBase {

// Everything that lives from frame to frame: the owning list calls Update once per frame and Draw once per
// drawn frame, and tells the task when it is suspended, resumed, removed or must rebuild device resources.
class ITask {
public:
    // Right after the task's entry is made in a list.
    virtual void Init() = 0;
    virtual void Update() = 0;
    virtual void Draw() = 0;
    // After a lost device was restored or the window size changed; every live task gets it.
    virtual void Refresh() = 0;
    // On the suspend count's 0 -> 1 and 1 -> 0 edges only.
    virtual void OnSuspend() = 0;
    virtual void OnResume() = 0;
    // Once, just before the list disposes of the task.
    virtual void OnRemove() = 0;
    // The second draw pass (the save thumbnail's); walked exactly like Draw.
    virtual void Draw2() { Draw(); }
    virtual ~ITask() = default;
};

// Makes tasks from an integer kind (a scene number for the scene factories) and takes them back.
class ITaskFactory {
public:
    // Null when the kind cannot be made.
    virtual ITask* Create(int param) = 0;
    // Disposes of a task that this factory made.
    virtual void Release(ITask* task) = 0;
    virtual ~ITaskFactory() = default;
};

inline constexpr int32_t kNoTaskId = static_cast<int32_t>(0x80000000u);

struct TaskEntry {
    ITask* task = nullptr;
    // Null for a task added directly.
    ITaskFactory* factory = nullptr;
    int32_t id = 0;
    bool updateStop = false;
    // Skips Draw and Draw2.
    bool drawStop = false;
    // Suspended while above 0.
    int32_t suspendCount = 0;
    // Waits for disposal; no longer live.
    bool removed = false;
    bool deleteOnRemove = false;
};

// A fresh entry of a list's own entry type: live, running, not suspended.
template <typename Entry>
std::unique_ptr<Entry> MakeTaskEntry(ITask* task, int32_t id, bool deleteOnRemove, ITaskFactory* factory) {
    auto entry = std::make_unique<Entry>();
    entry->task = task;
    entry->factory = factory;
    entry->id = id;
    entry->deleteOnRemove = deleteOnRemove;
    return entry;
}

// A removed task goes back to its factory, or is deleted when it came from none; a task the list does not own
// is left to its owner.
inline void DisposeTaskEntry(TaskEntry& entry) {
    if (entry.deleteOnRemove && entry.task != nullptr) {
        if (entry.factory != nullptr) {
            entry.factory->Release(entry.task);
        } else {
            delete entry.task;
        }
    }
    entry.task = nullptr;
}

} // namespace QuonGameSDK4th::GameBase

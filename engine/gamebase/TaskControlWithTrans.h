// The task list that changes its content through screen transitions, with the motion blur over it.
#pragma once

#include "engine/base/graphics3d/transition/MotionBlur3D.h"
#include "engine/base/graphics3d/transition/Transiter3D.h"
#include "engine/base/math/Counter.h"
#include "engine/gamebase/Task.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace QuonGameSDK4th::GameBase {

// An entry goes when no list but the master list holds it any more.
struct TransTaskEntry : TaskEntry {
    int32_t listCount = 0;
};

// At most one per entry in a change list; later changes merge into it.
struct TaskChange {
    TransTaskEntry* entry = nullptr;
    int32_t suspendChange = 0;
    bool setId = false;
    int32_t newId = 0;
};

// Which shown task ends on top. Updates always run in ascending id order.
enum class TaskDrawOrder {
    HighestIdFirst, // the lowest id is drawn last, on top
    LowestIdFirst,  // the highest id is on top
};

// Every change comes in two forms: the plain one is recorded and takes effect when the next transition starts
// (suspend counts and ids when it ends), the Now form at once. While a transition runs, the tasks shown when
// it started (outgoing) and those shown after it are both updated, each group is drawn into its own picture
// and the effect blends the two by progress. Only present entries count: those in the shown or the to-show
// list and not marked to go. Entries are deleted only at the tidy points that open and close Update, Draw
// and Draw2 (and in Clear), never inside a walk. Game thread only.
class CTaskControlWithTrans : public ITask {
public:
    // Registers the motion blur for device loss.
    CTaskControlWithTrans();
    CTaskControlWithTrans(const CTaskControlWithTrans&) = delete;
    CTaskControlWithTrans& operator=(const CTaskControlWithTrans&) = delete;
    // Clear, then the transition is given back.
    ~CTaskControlWithTrans() override;

    void Init() override {}
    void Update() override;
    // Clears the target to opaque black first when the thread's window has a device; the motion blur last.
    void Draw() override;
    // Every entry, outgoing ones included.
    void Refresh() override;
    void OnSuspend() override { SuspendAllTaskNow(); }
    void OnResume() override { ResumeAllTaskNow(); }
    void OnRemove() override {}
    // The shown tasks only: no clear, no transition pictures, no blur.
    void Draw2() override;

    virtual void SetTrans3DFactory(Base::Graphics::Graphics3D::ITrans3DFactory* factory);
    // Ends the blur and any transition; every entry gets OnRemove and is disposed of.
    virtual void Clear();
    // False when a present entry has the id or the factory makes nothing; shown from the next transition.
    virtual bool AddTaskFromFactory(int param, int id, ITaskFactory* factory);
    virtual bool AddTask(ITask* task, int id, bool deleteOnRemove);
    virtual bool AddTaskFromFactoryNow(int param, int id, ITaskFactory* factory);
    virtual bool AddTaskNow(ITask* task, int id, bool deleteOnRemove);
    // The task leaves when the next transition starts, and runs as an outgoing task until it ends.
    virtual void RemoveTask(ITask* task);
    virtual void RemoveTaskById(int id);
    virtual void RemoveTaskNow(ITask* task);
    virtual void RemoveTaskNowById(int id);
    virtual void RemoveAllTask();
    virtual void RemoveAllTaskNow();
    virtual bool IsExistTask(ITask* task);
    virtual bool IsExistTaskById(int id);
    virtual ITask* GetTask(int id);
    // The id changes when the next transition ends. Whether newId is in use is not tested.
    virtual bool SetTaskId(ITask* task, int newId);
    virtual bool SetTaskIdById(int id, int newId);
    // At once; the order follows at the next tidy point.
    virtual bool SetTaskIdNow(ITask* task, int newId);
    virtual bool SetTaskIdNowById(int id, int newId);
    // kNoTaskId when the task is not present.
    virtual int GetTaskId(ITask* task);
    // The count changes when the next transition ends.
    virtual bool SuspendTask(ITask* task);
    virtual bool SuspendTaskById(int id);
    virtual bool SuspendAllTask();
    virtual bool SuspendTaskNow(ITask* task);
    virtual bool SuspendTaskNowById(int id);
    virtual bool SuspendAllTaskNow();
    // Records nothing for an entry that is not suspended counting its pending changes: a count never goes
    // below 0. OnResume comes when the transition starts, the count changes when it ends.
    virtual bool ResumeTask(ITask* task);
    virtual bool ResumeTaskById(int id);
    virtual bool ResumeAllTask();
    virtual bool ResumeTaskNow(ITask* task);
    virtual bool ResumeTaskNowById(int id);
    virtual bool ResumeAllTaskNow();
    // The count with its pending changes is above 0.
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
    // Shown entries first; kNoTaskId out of range.
    virtual int GetTaskIdByIndex(int index);
    // Ends a running transition, applies the recorded list changes and runs the progress 0 to 1024 over the
    // frames. When the effect cannot be made the transition ends at once, a cut, and the answer is false.
    virtual bool StartTransition(int type, int frames);
    // Applies the recorded id and suspend changes.
    virtual void EndTransition();
    virtual bool IsTransition() { return m_Running; }
    // The progress rises 0 to 255 over fadeOutFrames, holds 255 over holdFrames and falls back to 0 over
    // fadeInFrames; -1 skips the rise or the fall.
    virtual bool StartFadeTransition(int type, int ignored, int fadeOutFrames, int holdFrames,
                                     int fadeInFrames);
    // Only with more than 40 MiB of texture memory; always true.
    virtual bool BeginMotionBlur(int level);
    // 0 or less ends it at once, else the level falls to 0 over the frames.
    virtual void EndMotionBlur(int frames);
    virtual void ReleaseMotionBlur() { m_MotionBlur.Release(); }
    virtual bool IsMotionBlur() { return m_MotionBlur.m_pTexture != nullptr; }

    void SetDrawOrder(TaskDrawOrder order) { m_DrawOrder = order; }
    TaskDrawOrder GetDrawOrder() const { return m_DrawOrder; }

private:
    using EntryList = std::vector<TransTaskEntry*>;

    TransTaskEntry* _NewEntry(ITask* task, int id, bool deleteOnRemove, ITaskFactory* factory);
    TransTaskEntry* _NewEntryFromFactory(int param, int id, ITaskFactory* factory);
    bool _AddTo(EntryList& list, TransTaskEntry* entry);
    void _Tidy();
    void _PurgeEntries();
    void _RemoveAll();

    void _Push(EntryList& list, TransTaskEntry* entry);
    void _Take(EntryList& list, size_t index);
    void _Empty(EntryList& list);
    // Present entries that match, shown list first.
    template <typename Match>
    TransTaskEntry* _FindPresent(Match match);
    template <typename Match>
    EntryList _Present(Match match);
    template <typename Match>
    void _ForEachPresent(Match match, void (CTaskControlWithTrans::*action)(TransTaskEntry*));
    template <typename Match>
    void _RemoveFirst(Match match, bool now);

    TaskChange& _NextChange(TransTaskEntry* entry);
    void _RecordSuspend(TransTaskEntry* entry);
    void _RecordResume(TransTaskEntry* entry);
    void _SuspendNow(TransTaskEntry* entry);
    void _ResumeNow(TransTaskEntry* entry);
    bool _IsSuspended(TransTaskEntry* entry);
    // The count the entry will have once its change of the running transition is applied; never below 0.
    int32_t _CountAtEnd(TransTaskEntry* entry);

    void _BeginTransition();
    bool _CreateEffect(int type);
    void _StepTransition();

    // One call into a task as a walk, so nothing is disposed of under it.
    void _Call(TransTaskEntry* entry, void (ITask::*operation)());
    // The tasks of list that may draw, in the draw order.
    void _DrawWalk(const EntryList& list, void (ITask::*operation)());
    void _DrawIncoming();
    void _ClearTarget();

    int32_t m_Phase = -1;
    int32_t m_FadeOutFrames = 0;
    int32_t m_HoldFrames = 0;
    int32_t m_FadeInFrames = 0;
    // Owns every entry, in creation order.
    std::vector<std::unique_ptr<TransTaskEntry>> m_Master;
    EntryList m_Outgoing;
    EntryList m_Shown;
    EntryList m_ToShow;
    EntryList m_ToGo;
    std::vector<TaskChange> m_NextChanges;
    std::vector<TaskChange> m_EndChanges;
    Base::Graphics::Graphics3D::CTransiter3D m_Transiter;
    bool m_Running = false;
    Base::Math::CLinearCounter m_Counter;
    Base::Graphics::Graphics3D::CMotionBlur3D m_MotionBlur;
    TaskDrawOrder m_DrawOrder = TaskDrawOrder::HighestIdFirst;
    int32_t m_WalkDepth = 0;
    // The shown or outgoing order may be broken, or an entry left every list: the next tidy has work.
    bool m_Unsorted = false;
    bool m_PurgeDue = false;
    bool m_Purging = false;
};

} // namespace QuonGameSDK4th::GameBase

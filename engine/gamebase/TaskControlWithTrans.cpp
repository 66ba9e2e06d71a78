// The task list with transitions.
#include "engine/gamebase/TaskControlWithTrans.h"

#include "engine/base/graphics3d/D3DDevice.h"
#include "engine/base/graphics3d/D3DDeviceCaps.h"
#include "engine/base/graphics3d/transition/Trans3DFactory.h"

#include <algorithm>
#include <utility>

namespace QuonGameSDK4th::GameBase {

using Base::Graphics::Graphics3D::CD3DDevice;
using Base::Graphics::Graphics3D::CD3DDeviceCaps;
using Base::Graphics::Graphics3D::CD3DDeviceReference;

namespace {

constexpr uint32_t kClearColor = 0xFF000000;

bool ById(const TransTaskEntry* a, const TransTaskEntry* b) {
    return a->id < b->id;
}

bool Holds(const std::vector<TransTaskEntry*>& list, const TransTaskEntry* entry) {
    return std::find(list.begin(), list.end(), entry) != list.end();
}

TaskChange* FindChange(std::vector<TaskChange>& changes, const TransTaskEntry* entry) {
    for (TaskChange& change : changes) {
        if (change.entry == entry) {
            return &change;
        }
    }
    return nullptr;
}

auto ByTask(ITask* task) {
    return [task](const TransTaskEntry* entry) { return entry->task == task; };
}

auto ByIdOf(int id) {
    return [id](const TransTaskEntry* entry) { return entry->id == id; };
}

bool Every(const TransTaskEntry*) {
    return true;
}

} // namespace

CTaskControlWithTrans::CTaskControlWithTrans() {
    Base::Graphics::Graphics3D::RegisterRestore3DResource(&m_MotionBlur);
}

CTaskControlWithTrans::~CTaskControlWithTrans() {
    Clear();
    // Tasks that add others from their OnRemove leave those behind; they go in the next round.
    while (!m_Master.empty() && m_WalkDepth == 0) {
        _RemoveAll();
    }
    m_Transiter.Release();
}

void CTaskControlWithTrans::Update() {
    _Tidy();
    if (m_MotionBlur.m_Fade) {
        m_MotionBlur.m_FadeCounter.Next();
        m_MotionBlur.m_Level = m_MotionBlur.m_FadeCounter.GetValue();
        if (m_MotionBlur.m_FadeCounter.IsEnd()) {
            m_MotionBlur.Release();
        }
    }
    EntryList walk = m_Shown;
    if (m_Running) {
        // The outgoing tasks keep running to the end of the transition.
        for (TransTaskEntry* entry : m_Outgoing) {
            if (!Holds(m_Shown, entry)) {
                walk.push_back(entry);
            }
        }
        std::stable_sort(walk.begin(), walk.end(), ById);
    }
    ++m_WalkDepth;
    for (TransTaskEntry* entry : walk) {
        if (entry->updateStop) {
            continue;
        }
        // A task being resumed runs from the start of the transition, one being suspended until its end.
        const TaskChange* change = FindChange(m_EndChanges, entry);
        const bool runs = change != nullptr && change->suspendChange < 0 ? _CountAtEnd(entry) == 0
                                                                         : entry->suspendCount == 0;
        if (runs) {
            entry->task->Update();
        }
    }
    --m_WalkDepth;
    _StepTransition();
    _Tidy();
}

void CTaskControlWithTrans::_StepTransition() {
    if (!m_Running) {
        return;
    }
    m_Counter.Next();
    if (!m_Counter.IsEnd()) {
        return;
    }
    if (m_Phase == 1) {
        m_Counter.Set(255, 255, m_HoldFrames);
        m_Phase = 2;
    } else if (m_Phase == 2 && m_FadeInFrames != -1) {
        m_Counter.Set(255, 0, m_FadeInFrames);
        m_Phase = 3;
    } else {
        m_Phase = -1;
        EndTransition();
    }
}

void CTaskControlWithTrans::Draw() {
    _Tidy();
    _ClearTarget();
    if (!m_Running) {
        _DrawWalk(m_Shown, &ITask::Draw);
    } else {
        m_Transiter.BeginGoes();
        _ClearTarget();
        _DrawWalk(m_Outgoing, &ITask::Draw);
        m_Transiter.EndGoes();
        m_Transiter.BeginComes();
        _ClearTarget();
        _DrawIncoming();
        m_Transiter.EndComes();
        m_Transiter.Draw(m_Counter.GetValue());
    }
    m_MotionBlur.Draw();
    _Tidy();
}

void CTaskControlWithTrans::_DrawIncoming() {
    // The shown tasks as they will be when the transition ends: its id and suspend changes are applied for
    // the time of this drawing.
    struct Saved {
        TransTaskEntry* entry;
        int32_t id;
        int32_t suspendCount;
    };
    std::vector<Saved> saved;
    for (TransTaskEntry* entry : m_Shown) {
        const TaskChange* change = FindChange(m_EndChanges, entry);
        if (change == nullptr) {
            continue;
        }
        saved.push_back({entry, entry->id, entry->suspendCount});
        if (change->setId) {
            entry->id = change->newId;
        }
        entry->suspendCount = _CountAtEnd(entry);
    }
    EntryList order = m_Shown;
    if (!saved.empty()) {
        std::stable_sort(order.begin(), order.end(), ById);
    }
    _DrawWalk(order, &ITask::Draw);
    for (const Saved& old : saved) {
        old.entry->id = old.id;
        old.entry->suspendCount = old.suspendCount;
    }
}

void CTaskControlWithTrans::Draw2() {
    _Tidy();
    _DrawWalk(m_Shown, &ITask::Draw2);
    _Tidy();
}

void CTaskControlWithTrans::_DrawWalk(const EntryList& list, void (ITask::*operation)()) {
    const EntryList walk = list;
    ++m_WalkDepth;
    auto draw = [operation](TransTaskEntry* entry) {
        if (!entry->drawStop && entry->suspendCount == 0) {
            (entry->task->*operation)();
        }
    };
    if (m_DrawOrder == TaskDrawOrder::HighestIdFirst) {
        std::for_each(walk.rbegin(), walk.rend(), draw);
    } else {
        std::for_each(walk.begin(), walk.end(), draw);
    }
    --m_WalkDepth;
}

void CTaskControlWithTrans::_ClearTarget() {
    if (CD3DDevice* device = CD3DDeviceReference::GetDevice()) {
        device->ClearTarget(kClearColor);
    }
}

void CTaskControlWithTrans::Refresh() {
    EntryList walk;
    for (const std::unique_ptr<TransTaskEntry>& entry : m_Master) {
        walk.push_back(entry.get());
    }
    ++m_WalkDepth;
    for (TransTaskEntry* entry : walk) {
        entry->task->Refresh();
    }
    --m_WalkDepth;
}

void CTaskControlWithTrans::SetTrans3DFactory(Base::Graphics::Graphics3D::ITrans3DFactory* factory) {
    m_Transiter.SetFactory(factory);
}

void CTaskControlWithTrans::Clear() {
    ReleaseMotionBlur();
    EndTransition();
    _RemoveAll();
    m_Phase = -1;
}

void CTaskControlWithTrans::_RemoveAll() {
    for (EntryList* list : {&m_Outgoing, &m_Shown, &m_ToShow, &m_ToGo}) {
        _Empty(*list);
    }
    m_NextChanges.clear();
    m_EndChanges.clear();
    m_PurgeDue = true;
    _PurgeEntries();
}

bool CTaskControlWithTrans::AddTaskFromFactory(int param, int id, ITaskFactory* factory) {
    TransTaskEntry* entry = _NewEntryFromFactory(param, id, factory);
    return entry != nullptr && _AddTo(m_ToShow, entry);
}

bool CTaskControlWithTrans::AddTask(ITask* task, int id, bool deleteOnRemove) {
    TransTaskEntry* entry = _NewEntry(task, id, deleteOnRemove, nullptr);
    return entry != nullptr && _AddTo(m_ToShow, entry);
}

bool CTaskControlWithTrans::AddTaskFromFactoryNow(int param, int id, ITaskFactory* factory) {
    TransTaskEntry* entry = _NewEntryFromFactory(param, id, factory);
    return entry != nullptr && _AddTo(m_Shown, entry);
}

bool CTaskControlWithTrans::AddTaskNow(ITask* task, int id, bool deleteOnRemove) {
    TransTaskEntry* entry = _NewEntry(task, id, deleteOnRemove, nullptr);
    return entry != nullptr && _AddTo(m_Shown, entry);
}

TransTaskEntry* CTaskControlWithTrans::_NewEntryFromFactory(int param, int id, ITaskFactory* factory) {
    if (factory == nullptr || _FindPresent(ByIdOf(id)) != nullptr) {
        return nullptr;
    }
    ITask* task = factory->Create(param);
    return task != nullptr ? _NewEntry(task, id, true, factory) : nullptr;
}

TransTaskEntry* CTaskControlWithTrans::_NewEntry(ITask* task, int id, bool deleteOnRemove,
                                                 ITaskFactory* factory) {
    if (task == nullptr || _FindPresent(ByIdOf(id)) != nullptr) {
        return nullptr;
    }
    m_Master.push_back(MakeTaskEntry<TransTaskEntry>(task, id, deleteOnRemove, factory));
    return m_Master.back().get();
}

bool CTaskControlWithTrans::_AddTo(EntryList& list, TransTaskEntry* entry) {
    _Push(list, entry);
    _Call(entry, &ITask::Init);
    return true;
}

void CTaskControlWithTrans::RemoveTask(ITask* task) {
    _RemoveFirst(ByTask(task), false);
}

void CTaskControlWithTrans::RemoveTaskById(int id) {
    _RemoveFirst(ByIdOf(id), false);
}

void CTaskControlWithTrans::RemoveTaskNow(ITask* task) {
    _RemoveFirst(ByTask(task), true);
}

void CTaskControlWithTrans::RemoveTaskNowById(int id) {
    _RemoveFirst(ByIdOf(id), true);
}

template <typename Match>
void CTaskControlWithTrans::_RemoveFirst(Match match, bool now) {
    for (EntryList* list : {&m_Shown, &m_ToShow}) {
        auto found = std::find_if(list->begin(), list->end(), match);
        if (found == list->end()) {
            continue;
        }
        if (now) {
            _Take(*list, static_cast<size_t>(found - list->begin()));
        } else if (!Holds(m_ToGo, *found)) {
            _Push(m_ToGo, *found);
        }
    }
}

void CTaskControlWithTrans::RemoveAllTask() {
    for (const EntryList* list : {&m_Shown, &m_ToShow}) {
        for (TransTaskEntry* entry : EntryList(*list)) {
            if (!Holds(m_ToGo, entry)) {
                _Push(m_ToGo, entry);
            }
        }
    }
}

void CTaskControlWithTrans::RemoveAllTaskNow() {
    _Empty(m_Shown);
    _Empty(m_ToShow);
}

bool CTaskControlWithTrans::IsExistTask(ITask* task) {
    return _FindPresent(ByTask(task)) != nullptr;
}

bool CTaskControlWithTrans::IsExistTaskById(int id) {
    return _FindPresent(ByIdOf(id)) != nullptr;
}

ITask* CTaskControlWithTrans::GetTask(int id) {
    TransTaskEntry* entry = _FindPresent(ByIdOf(id));
    return entry != nullptr ? entry->task : nullptr;
}

bool CTaskControlWithTrans::SetTaskId(ITask* task, int newId) {
    for (TransTaskEntry* entry : _Present(ByTask(task))) {
        TaskChange& change = _NextChange(entry);
        change.setId = true;
        change.newId = newId;
    }
    return true;
}

bool CTaskControlWithTrans::SetTaskIdById(int id, int newId) {
    for (TransTaskEntry* entry : _Present(ByIdOf(id))) {
        TaskChange& change = _NextChange(entry);
        change.setId = true;
        change.newId = newId;
    }
    return true;
}

bool CTaskControlWithTrans::SetTaskIdNow(ITask* task, int newId) {
    for (TransTaskEntry* entry : _Present(ByTask(task))) {
        entry->id = newId;
        m_Unsorted = true;
    }
    return true;
}

bool CTaskControlWithTrans::SetTaskIdNowById(int id, int newId) {
    for (TransTaskEntry* entry : _Present(ByIdOf(id))) {
        entry->id = newId;
        m_Unsorted = true;
    }
    return true;
}

int CTaskControlWithTrans::GetTaskId(ITask* task) {
    TransTaskEntry* entry = _FindPresent(ByTask(task));
    return entry != nullptr ? entry->id : kNoTaskId;
}

bool CTaskControlWithTrans::SuspendTask(ITask* task) {
    _ForEachPresent(ByTask(task), &CTaskControlWithTrans::_RecordSuspend);
    return true;
}

bool CTaskControlWithTrans::SuspendTaskById(int id) {
    _ForEachPresent(ByIdOf(id), &CTaskControlWithTrans::_RecordSuspend);
    return true;
}

bool CTaskControlWithTrans::SuspendAllTask() {
    _ForEachPresent(Every, &CTaskControlWithTrans::_RecordSuspend);
    return true;
}

bool CTaskControlWithTrans::SuspendTaskNow(ITask* task) {
    _ForEachPresent(ByTask(task), &CTaskControlWithTrans::_SuspendNow);
    return true;
}

bool CTaskControlWithTrans::SuspendTaskNowById(int id) {
    _ForEachPresent(ByIdOf(id), &CTaskControlWithTrans::_SuspendNow);
    return true;
}

bool CTaskControlWithTrans::SuspendAllTaskNow() {
    _ForEachPresent(Every, &CTaskControlWithTrans::_SuspendNow);
    return true;
}

bool CTaskControlWithTrans::ResumeTask(ITask* task) {
    _ForEachPresent(ByTask(task), &CTaskControlWithTrans::_RecordResume);
    return true;
}

bool CTaskControlWithTrans::ResumeTaskById(int id) {
    _ForEachPresent(ByIdOf(id), &CTaskControlWithTrans::_RecordResume);
    return true;
}

bool CTaskControlWithTrans::ResumeAllTask() {
    _ForEachPresent(Every, &CTaskControlWithTrans::_RecordResume);
    return true;
}

bool CTaskControlWithTrans::ResumeTaskNow(ITask* task) {
    _ForEachPresent(ByTask(task), &CTaskControlWithTrans::_ResumeNow);
    return true;
}

bool CTaskControlWithTrans::ResumeTaskNowById(int id) {
    _ForEachPresent(ByIdOf(id), &CTaskControlWithTrans::_ResumeNow);
    return true;
}

bool CTaskControlWithTrans::ResumeAllTaskNow() {
    _ForEachPresent(Every, &CTaskControlWithTrans::_ResumeNow);
    return true;
}

void CTaskControlWithTrans::_RecordSuspend(TransTaskEntry* entry) {
    ++_NextChange(entry).suspendChange;
}

void CTaskControlWithTrans::_RecordResume(TransTaskEntry* entry) {
    // A resume of a task that is not suspended would take its count below 0, where it never runs again.
    if (_IsSuspended(entry)) {
        --_NextChange(entry).suspendChange;
    }
}

void CTaskControlWithTrans::_SuspendNow(TransTaskEntry* entry) {
    if (++entry->suspendCount == 1) {
        _Call(entry, &ITask::OnSuspend);
    }
}

void CTaskControlWithTrans::_ResumeNow(TransTaskEntry* entry) {
    if (entry->suspendCount > 0 && --entry->suspendCount == 0) {
        _Call(entry, &ITask::OnResume);
    }
}

bool CTaskControlWithTrans::IsSuspendTask(ITask* task) {
    TransTaskEntry* entry = _FindPresent(ByTask(task));
    return entry != nullptr && _IsSuspended(entry);
}

bool CTaskControlWithTrans::IsSuspendTaskById(int id) {
    TransTaskEntry* entry = _FindPresent(ByIdOf(id));
    return entry != nullptr && _IsSuspended(entry);
}

bool CTaskControlWithTrans::_IsSuspended(TransTaskEntry* entry) {
    int32_t count = entry->suspendCount;
    for (std::vector<TaskChange>* changes : {&m_EndChanges, &m_NextChanges}) {
        if (const TaskChange* change = FindChange(*changes, entry)) {
            count += change->suspendChange;
        }
    }
    return count > 0;
}

int32_t CTaskControlWithTrans::_CountAtEnd(TransTaskEntry* entry) {
    const TaskChange* change = FindChange(m_EndChanges, entry);
    const int32_t count = entry->suspendCount + (change != nullptr ? change->suspendChange : 0);
    return std::max(count, 0);
}

TaskChange& CTaskControlWithTrans::_NextChange(TransTaskEntry* entry) {
    if (TaskChange* change = FindChange(m_NextChanges, entry)) {
        return *change;
    }
    m_NextChanges.push_back({entry});
    return m_NextChanges.back();
}

bool CTaskControlWithTrans::SetUpdateStop(ITask* task, bool stop) {
    for (TransTaskEntry* entry : _Present(ByTask(task))) {
        entry->updateStop = stop;
    }
    return true;
}

bool CTaskControlWithTrans::SetUpdateStopById(int id, bool stop) {
    for (TransTaskEntry* entry : _Present(ByIdOf(id))) {
        entry->updateStop = stop;
    }
    return true;
}

bool CTaskControlWithTrans::SetUpdateStopAll(bool stop) {
    for (TransTaskEntry* entry : _Present(Every)) {
        entry->updateStop = stop;
    }
    return true;
}

bool CTaskControlWithTrans::SetDrawStop(ITask* task, bool stop) {
    for (TransTaskEntry* entry : _Present(ByTask(task))) {
        entry->drawStop = stop;
    }
    return true;
}

bool CTaskControlWithTrans::SetDrawStopById(int id, bool stop) {
    for (TransTaskEntry* entry : _Present(ByIdOf(id))) {
        entry->drawStop = stop;
    }
    return true;
}

bool CTaskControlWithTrans::SetDrawStopAll(bool stop) {
    for (TransTaskEntry* entry : _Present(Every)) {
        entry->drawStop = stop;
    }
    return true;
}

bool CTaskControlWithTrans::IsUpdateStop(ITask* task) {
    const EntryList present = _Present(ByTask(task));
    return std::any_of(present.begin(), present.end(), [](TransTaskEntry* e) { return e->updateStop; });
}

bool CTaskControlWithTrans::IsUpdateStopById(int id) {
    const EntryList present = _Present(ByIdOf(id));
    return std::any_of(present.begin(), present.end(), [](TransTaskEntry* e) { return e->updateStop; });
}

bool CTaskControlWithTrans::IsDrawStop(ITask* task) {
    const EntryList present = _Present(ByTask(task));
    return std::any_of(present.begin(), present.end(), [](TransTaskEntry* e) { return e->drawStop; });
}

bool CTaskControlWithTrans::IsDrawStopById(int id) {
    const EntryList present = _Present(ByIdOf(id));
    return std::any_of(present.begin(), present.end(), [](TransTaskEntry* e) { return e->drawStop; });
}

int CTaskControlWithTrans::GetTaskCount() {
    return static_cast<int>(_Present(Every).size());
}

int CTaskControlWithTrans::GetTaskIdByIndex(int index) {
    const EntryList present = _Present(Every);
    return index >= 0 && static_cast<size_t>(index) < present.size() ? present[static_cast<size_t>(index)]->id
                                                                     : kNoTaskId;
}

bool CTaskControlWithTrans::StartTransition(int type, int frames) {
    if (m_Running) {
        EndTransition();
    }
    _BeginTransition();
    m_Running = true;
    m_Counter.Set(0, 1024, frames);
    m_Phase = 0;
    return _CreateEffect(type);
}

bool CTaskControlWithTrans::StartFadeTransition(int type, int, int fadeOutFrames, int holdFrames,
                                                int fadeInFrames) {
    if (m_Running) {
        EndTransition();
    }
    _BeginTransition();
    m_FadeOutFrames = fadeOutFrames;
    m_HoldFrames = holdFrames;
    m_FadeInFrames = fadeInFrames;
    m_Running = true;
    if (fadeOutFrames == -1) {
        m_Counter.Set(255, 255, holdFrames);
        m_Phase = 2;
    } else {
        m_Counter.Set(0, 255, fadeOutFrames);
        m_Phase = 1;
    }
    return _CreateEffect(type);
}

void CTaskControlWithTrans::_BeginTransition() {
    _Empty(m_Outgoing);
    for (TransTaskEntry* entry : m_Shown) {
        _Push(m_Outgoing, entry);
    }
    EntryList shown;
    for (const EntryList* list : {&m_Shown, &m_ToShow}) {
        for (TransTaskEntry* entry : *list) {
            if (!Holds(m_ToGo, entry)) {
                shown.push_back(entry);
            }
        }
    }
    // The new list is counted before the old ones let go, so no staying entry is ever seen held by none.
    EntryList oldShown = std::exchange(m_Shown, {});
    for (TransTaskEntry* entry : shown) {
        _Push(m_Shown, entry);
    }
    _Empty(oldShown);
    _Empty(m_ToShow);
    _Empty(m_ToGo);
    m_EndChanges = std::exchange(m_NextChanges, {});
    // A task being resumed hears it now and runs during the transition; its count changes at the end.
    EntryList resumed;
    for (TransTaskEntry* entry : m_Shown) {
        const TaskChange* change = FindChange(m_EndChanges, entry);
        if (change != nullptr && change->suspendChange != 0 && entry->suspendCount > 0 &&
            entry->suspendCount + change->suspendChange <= 0) {
            resumed.push_back(entry);
        }
    }
    for (TransTaskEntry* entry : resumed) {
        _Call(entry, &ITask::OnResume);
    }
}

bool CTaskControlWithTrans::_CreateEffect(int type) {
    if (m_Transiter.Create(type)) {
        return true;
    }
    // The content still changes, as a cut.
    EndTransition();
    return false;
}

void CTaskControlWithTrans::EndTransition() {
    if (!m_Running) {
        return;
    }
    m_Running = false;
    m_Transiter.Release();
    _Empty(m_Outgoing);
    std::vector<TaskChange> changes = std::exchange(m_EndChanges, {});
    EntryList suspended;
    for (TransTaskEntry* entry : m_Shown) {
        const TaskChange* change = FindChange(changes, entry);
        if (change == nullptr) {
            continue;
        }
        if (change->setId) {
            entry->id = change->newId;
            m_Unsorted = true;
        }
        if (change->suspendChange != 0) {
            const int32_t before = entry->suspendCount;
            entry->suspendCount = std::max(before + change->suspendChange, 0);
            if (before <= 0 && entry->suspendCount > 0) {
                suspended.push_back(entry);
            }
        }
    }
    for (TransTaskEntry* entry : suspended) {
        _Call(entry, &ITask::OnSuspend);
    }
}

bool CTaskControlWithTrans::BeginMotionBlur(int level) {
    m_MotionBlur.Release();
    const CD3DDeviceCaps* caps = CD3DDeviceReference::GetDeviceCaps();
    if (caps != nullptr &&
        caps->GetTotalTextureMemory() > Base::Graphics::Graphics3D::kTrans3DTextureMemory) {
        m_MotionBlur._Create();
        m_MotionBlur.m_Level = level;
        m_MotionBlur.m_Skip = true;
        m_MotionBlur.m_Fade = false;
        m_MotionBlur.m_Rebuild = false;
    }
    return true;
}

void CTaskControlWithTrans::EndMotionBlur(int frames) {
    if (frames <= 0) {
        m_MotionBlur.Release();
        return;
    }
    m_MotionBlur.m_Fade = true;
    m_MotionBlur.m_FadeCounter.Set(m_MotionBlur.m_Level, 0, frames);
}

void CTaskControlWithTrans::_Tidy() {
    if (m_Unsorted) {
        m_Unsorted = false;
        std::stable_sort(m_Outgoing.begin(), m_Outgoing.end(), ById);
        std::stable_sort(m_Shown.begin(), m_Shown.end(), ById);
    }
    _PurgeEntries();
}

void CTaskControlWithTrans::_PurgeEntries() {
    if (m_WalkDepth > 0 || m_Purging || !m_PurgeDue) {
        return;
    }
    m_Purging = true;
    m_PurgeDue = false;
    ++m_WalkDepth;
    // By index: OnRemove and the destructors may add entries.
    for (size_t i = 0; i < m_Master.size(); ++i) {
        TransTaskEntry* entry = m_Master[i].get();
        if (entry->listCount != 0 || entry->removed) {
            continue;
        }
        entry->removed = true;
        std::erase_if(m_NextChanges, [entry](const TaskChange& change) { return change.entry == entry; });
        std::erase_if(m_EndChanges, [entry](const TaskChange& change) { return change.entry == entry; });
        entry->task->OnRemove();
        DisposeTaskEntry(*entry);
    }
    --m_WalkDepth;
    std::erase_if(m_Master, [](const std::unique_ptr<TransTaskEntry>& entry) { return entry->removed; });
    m_Purging = false;
}

void CTaskControlWithTrans::_Push(EntryList& list, TransTaskEntry* entry) {
    list.push_back(entry);
    ++entry->listCount;
    if (&list == &m_Shown || &list == &m_Outgoing) {
        m_Unsorted = true;
    }
}

void CTaskControlWithTrans::_Take(EntryList& list, size_t index) {
    TransTaskEntry* entry = list[index];
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
    if (--entry->listCount == 0) {
        m_PurgeDue = true;
    }
}

void CTaskControlWithTrans::_Empty(EntryList& list) {
    for (TransTaskEntry* entry : std::exchange(list, {})) {
        if (--entry->listCount == 0) {
            m_PurgeDue = true;
        }
    }
}

template <typename Match>
TransTaskEntry* CTaskControlWithTrans::_FindPresent(Match match) {
    for (const EntryList* list : {&m_Shown, &m_ToShow}) {
        for (TransTaskEntry* entry : *list) {
            if (match(entry) && !Holds(m_ToGo, entry)) {
                return entry;
            }
        }
    }
    return nullptr;
}

template <typename Match>
CTaskControlWithTrans::EntryList CTaskControlWithTrans::_Present(Match match) {
    EntryList present;
    for (const EntryList* list : {&m_Shown, &m_ToShow}) {
        for (TransTaskEntry* entry : *list) {
            if (match(entry) && !Holds(m_ToGo, entry)) {
                present.push_back(entry);
            }
        }
    }
    return present;
}

template <typename Match>
void CTaskControlWithTrans::_ForEachPresent(Match match,
                                            void (CTaskControlWithTrans::*action)(TransTaskEntry*)) {
    // A copy first: the actions call into tasks, which may change the lists.
    for (TransTaskEntry* entry : _Present(match)) {
        (this->*action)(entry);
    }
}

void CTaskControlWithTrans::_Call(TransTaskEntry* entry, void (ITask::*operation)()) {
    ++m_WalkDepth;
    (entry->task->*operation)();
    --m_WalkDepth;
}

} // namespace QuonGameSDK4th::GameBase

// The plain task list: walk orders, changes made from inside the tasks it is calling, suspends, flags, and
// the answers for what is not there.
#include "engine/gamebase/TaskControl.h"
#include "tests/engine/gamebase/RecordingTask.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

namespace QuonGameSDK4th::GameBase {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class TaskControlTest : public ::testing::Test {
protected:
    // A task the list owns and deletes.
    CRecordingTask* Add(const std::string& name, int id) {
        auto* task = new CRecordingTask(m_Log, name);
        EXPECT_TRUE(m_List->AddTask(task, id, true));
        return task;
    }
    // One frame: Update, then Draw.
    void Frame() {
        ++m_Log.frame;
        m_List->Update();
        m_List->Draw();
    }

    CCallLog m_Log;
    std::unique_ptr<CTaskControl> m_List = std::make_unique<CTaskControl>();
};

TEST_F(TaskControlTest, UpdatesAscendingAndDrawsDescendingSoTheLowestIdIsOnTop) {
    Add("five", 5);
    Add("one", 1);
    Add("three", 3);
    m_Log.Take();
    Frame();
    m_List->Draw2();
    EXPECT_THAT(m_Log.Take(), ElementsAre("1 one.Update", "1 three.Update", "1 five.Update", "1 five.Draw",
                                          "1 three.Draw", "1 one.Draw", "1 five.Draw2", "1 five.Draw",
                                          "1 three.Draw2", "1 three.Draw", "1 one.Draw2", "1 one.Draw"));
    EXPECT_EQ(m_List->GetTaskIdByIndex(0), 1);
    EXPECT_EQ(m_List->GetTaskIdByIndex(2), 5);
}

TEST_F(TaskControlTest, InitRunsInsideTheAddAndOutsideAWalkTheTaskIsUpdatedNextFrame) {
    CRecordingTask* a = Add("a", 1);
    EXPECT_THAT(m_Log.Take(), ElementsAre("0 a.Init"));
    EXPECT_EQ(m_List->GetTask(1), a);
    Frame();
    EXPECT_THAT(m_Log.Take(), ElementsAre("1 a.Update", "1 a.Draw"));
}

TEST_F(TaskControlTest, ATaskRemovingItselfInItsUpdateIsDeletedOnlyAfterTheWalk) {
    CRecordingTask* a = Add("a", 1);
    Add("b", 2);
    a->Once("Update", [&] {
        m_List->RemoveTask(a);
        EXPECT_FALSE(m_List->IsExistTask(a));
        EXPECT_EQ(m_List->GetTaskCount(), 1);
    });
    m_Log.Take();
    Frame();
    EXPECT_THAT(m_Log.Take(), ElementsAre("1 a.Update", "1 a.OnRemove", "1 b.Update", "1 a.~", "1 b.Draw"));
}

TEST_F(TaskControlTest, ATaskAddedDuringAnUpdateIsDrawnThatFrameAndUpdatedTheNext) {
    CRecordingTask* a = Add("a", 1);
    Add("c", 3);
    a->Once("Update", [&] {
        Add("b", 2);
        // Pending entries count and come after the active list, in creation order.
        EXPECT_EQ(m_List->GetTaskCount(), 3);
        EXPECT_EQ(m_List->GetTaskIdByIndex(2), 2);
    });
    m_Log.Take();
    Frame();
    EXPECT_THAT(m_Log.Take(),
                ElementsAre("1 a.Update", "1 b.Init", "1 c.Update", "1 c.Draw", "1 b.Draw", "1 a.Draw"));
    EXPECT_EQ(m_List->GetTaskIdByIndex(1), 2);
    Frame();
    EXPECT_THAT(m_Log.Take(),
                ElementsAre("2 a.Update", "2 b.Update", "2 c.Update", "2 c.Draw", "2 b.Draw", "2 a.Draw"));
}

TEST_F(TaskControlTest, AnIdChangedDuringAWalkTakesEffectAtOnceAndTheOrderAfterTheWalk) {
    CRecordingTask* a = Add("a", 1);
    Add("b", 2);
    a->Once("Update", [&] {
        EXPECT_FALSE(m_List->SetTaskIdById(1, 2));
        EXPECT_TRUE(m_List->SetTaskId(a, 9));
        EXPECT_EQ(m_List->GetTaskId(a), 9);
        EXPECT_EQ(m_List->GetTaskIdByIndex(0), 9);
    });
    m_Log.Take();
    m_List->Update();
    EXPECT_THAT(m_Log.Take(), ElementsAre("0 a.Update", "0 b.Update"));
    m_List->Update();
    EXPECT_THAT(m_Log.Take(), ElementsAre("0 b.Update", "0 a.Update"));
    EXPECT_TRUE(m_List->SetTaskIdById(9, 0));
    EXPECT_EQ(m_List->GetTaskIdByIndex(0), 0);
}

TEST_F(TaskControlTest, AnIdRemovedDuringAWalkIsFreeForANewTaskInTheSameWalk) {
    CRecordingTask* a = Add("a", 1);
    Add("old", 3);
    a->Once("Update", [&] {
        m_List->RemoveTaskById(3);
        CRecordingTask* fresh = Add("new", 3);
        EXPECT_EQ(m_List->GetTask(3), fresh);
    });
    m_Log.Take();
    Frame();
    EXPECT_THAT(m_Log.Take(), ElementsAre("1 a.Update", "1 old.OnRemove", "1 new.Init", "1 old.~",
                                          "1 new.Draw", "1 a.Draw"));
}

TEST_F(TaskControlTest, RemovingEverythingInsideAWalkKeepsTasksAddedEarlierInThatWalk) {
    CRecordingTask* a = Add("a", 1);
    Add("b", 2);
    a->Once("Update", [&] {
        Add("early", 5);
        m_List->RemoveAllTask();
        EXPECT_EQ(m_List->GetTaskCount(), 1);
    });
    m_Log.Take();
    Frame();
    EXPECT_THAT(m_Log.Take(), ElementsAre("1 a.Update", "1 early.Init", "1 a.OnRemove", "1 b.OnRemove",
                                          "1 a.~", "1 b.~", "1 early.Draw"));
    EXPECT_EQ(m_List->GetTaskIdByIndex(0), 5);
}

TEST_F(TaskControlTest, RemovingOutsideAWalkDisposesAtOnce) {
    Add("a", 1);
    Add("b", 2);
    Add("c", 3);
    m_Log.Take();
    m_List->RemoveTaskById(2);
    EXPECT_THAT(m_Log.Take(), ElementsAre("0 b.OnRemove", "0 b.~"));
    m_List->Clear();
    EXPECT_THAT(m_Log.Take(), ElementsAre("0 a.OnRemove", "0 a.~", "0 c.OnRemove", "0 c.~"));
    EXPECT_TRUE(m_List->IsEmpty());
}

TEST_F(TaskControlTest, TasksTheListDoesNotOwnGetOnRemoveButAreNotDeleted) {
    CRecordingTask kept(m_Log, "kept");
    CRecordingTask* released = Add("released", 2);
    EXPECT_TRUE(m_List->AddTask(&kept, 1, false));
    EXPECT_FALSE(m_List->IsDelete(&kept));
    EXPECT_TRUE(m_List->IsDeleteById(2));
    EXPECT_TRUE(m_List->SetNotDelete(released));
    EXPECT_FALSE(m_List->IsDelete(released));
    m_Log.Take();
    m_List->RemoveAllTask();
    EXPECT_THAT(m_Log.Take(), ElementsAre("0 kept.OnRemove", "0 released.OnRemove"));
    delete released;
    m_Log.Take();
}

TEST_F(TaskControlTest, FactoryTasksGoBackToTheirFactoryAndARefusalLeavesNothing) {
    CRecordingFactory factory(m_Log);
    factory.refused.insert(4);
    EXPECT_TRUE(m_List->AddTaskFromFactory(7, 1, &factory));
    EXPECT_FALSE(m_List->AddTaskFromFactory(8, 1, &factory));
    EXPECT_FALSE(m_List->AddTaskFromFactory(4, 2, &factory));
    EXPECT_FALSE(m_List->AddTaskFromFactory(4, 3, nullptr));
    EXPECT_EQ(m_List->GetTaskCount(), 1);
    EXPECT_TRUE(m_List->IsDeleteById(1));
    m_List->RemoveTaskById(1);
    EXPECT_THAT(m_Log.Take(), ElementsAre("0 factory.Create 7", "0 k7.Init", "0 factory.Create 4",
                                          "0 k7.OnRemove", "0 factory.Release k7", "0 k7.~"));
}

TEST_F(TaskControlTest, SuspendsNestAndFireOnlyOnTheirEdges) {
    CRecordingTask* a = Add("a", 1);
    Add("b", 2);
    m_Log.Take();
    EXPECT_TRUE(m_List->SuspendTask(a));
    EXPECT_TRUE(m_List->SuspendTaskById(1));
    EXPECT_TRUE(m_List->IsSuspendTask(a));
    Frame();
    m_List->Refresh();
    EXPECT_THAT(m_Log.Take(),
                ElementsAre("0 a.OnSuspend", "1 b.Update", "1 b.Draw", "1 a.Refresh", "1 b.Refresh"));
    EXPECT_TRUE(m_List->ResumeTask(a));
    EXPECT_TRUE(m_List->IsSuspendTaskById(1));
    EXPECT_TRUE(m_List->ResumeTaskById(1));
    EXPECT_FALSE(m_List->ResumeTaskById(1));
    EXPECT_FALSE(m_List->IsSuspendTask(a));
    EXPECT_THAT(m_Log.Take(), ElementsAre("1 a.OnResume"));
}

TEST_F(TaskControlTest, TheListAsATaskSuspendsAndResumesEveryTaskOnce) {
    CRecordingTask* a = Add("a", 1);
    Add("b", 2);
    m_List->SuspendTask(a);
    m_Log.Take();
    m_List->OnSuspend();
    EXPECT_THAT(m_Log.Take(), ElementsAre("0 b.OnSuspend"));
    m_List->OnResume();
    EXPECT_THAT(m_Log.Take(), ElementsAre("0 b.OnResume"));
    m_List->ResumeAllTask();
    EXPECT_THAT(m_Log.Take(), ElementsAre("0 a.OnResume"));
}

TEST_F(TaskControlTest, StopFlagsSkipOnlyTheirOwnCalls) {
    CRecordingTask* a = Add("a", 1);
    Add("b", 2);
    EXPECT_TRUE(m_List->SetUpdateStop(a, true));
    EXPECT_TRUE(m_List->SetDrawStopById(2, true));
    EXPECT_TRUE(m_List->IsUpdateStopById(1));
    EXPECT_TRUE(m_List->IsDrawStop(m_List->GetTask(2)));
    m_Log.Take();
    Frame();
    m_List->Draw2();
    EXPECT_THAT(m_Log.Take(), ElementsAre("1 b.Update", "1 a.Draw", "1 a.Draw2", "1 a.Draw"));
    m_List->SetUpdateStopAll(false);
    m_List->SetDrawStopAll(true);
    Frame();
    EXPECT_THAT(m_Log.Take(), ElementsAre("2 a.Update", "2 b.Update"));
    EXPECT_FALSE(m_List->IsUpdateStop(a));
    EXPECT_TRUE(m_List->IsDrawStopById(1));
}

TEST_F(TaskControlTest, AbsentTasksAndIdsAnswerFalseNullZeroOrTheNoIdValue) {
    Add("a", 1);
    CRecordingTask stranger(m_Log, "stranger");
    ITask* absent = &stranger;
    EXPECT_FALSE(m_List->AddTask(nullptr, 3, true));
    EXPECT_FALSE(m_List->AddTask(absent, 1, false));
    EXPECT_FALSE(m_List->IsExistTask(absent));
    EXPECT_FALSE(m_List->IsExistTaskById(2));
    EXPECT_EQ(m_List->GetTask(2), nullptr);
    EXPECT_EQ(m_List->GetTaskId(absent), 0);
    EXPECT_FALSE(m_List->SetTaskId(absent, 4));
    EXPECT_FALSE(m_List->SetTaskIdById(2, 4));
    EXPECT_FALSE(m_List->SuspendTask(absent));
    EXPECT_FALSE(m_List->SuspendTaskById(2));
    EXPECT_FALSE(m_List->ResumeTask(absent));
    EXPECT_FALSE(m_List->IsSuspendTaskById(2));
    EXPECT_FALSE(m_List->SetUpdateStop(absent, true));
    EXPECT_FALSE(m_List->SetDrawStopById(2, true));
    EXPECT_FALSE(m_List->IsUpdateStop(absent));
    EXPECT_FALSE(m_List->SetNotDelete(absent));
    EXPECT_FALSE(m_List->IsDeleteById(2));
    m_List->RemoveTask(absent);
    m_List->RemoveTaskById(2);
    for (int index : {-1, 1, 1000}) {
        EXPECT_EQ(m_List->GetTaskIdByIndex(index), static_cast<int>(0x80000000u)) << index;
    }
    EXPECT_THAT(m_Log.Take(), ElementsAre("0 a.Init"));
}

TEST_F(TaskControlTest, ATaskRemovingItselfFromItsInitIsDeletedOnlyAfterItsInit) {
    auto* a = new CRecordingTask(m_Log, "a");
    a->Once("Init", [&] {
        m_List->RemoveTask(a);
        m_Log.Add("a", "Init ends");
    });
    EXPECT_TRUE(m_List->AddTask(a, 1, true));
    EXPECT_THAT(m_Log.Take(), ElementsAre("0 a.Init", "0 a.OnRemove", "0 a.Init ends", "0 a.~"));
    EXPECT_TRUE(m_List->IsEmpty());
}

TEST_F(TaskControlTest, ATaskRemovingItselfAgainFromItsOnRemoveGetsOneOnRemove) {
    CRecordingTask* a = Add("a", 1);
    a->On("OnRemove", [&] { m_List->RemoveTask(a); });
    m_Log.Take();
    m_List->RemoveTaskById(1);
    EXPECT_THAT(m_Log.Take(), ElementsAre("0 a.OnRemove", "0 a.~"));
}

TEST_F(TaskControlTest, ATaskRemovedFromAnotherTasksOnRemoveWaitsForTheNextFlush) {
    CRecordingTask* a = Add("a", 1);
    Add("b", 2);
    auto* probe = new CRecordingTask(m_Log, "probe");
    m_List->AddTask(probe, 3, true);
    a->On("OnRemove", [&] { m_List->RemoveTaskById(2); });
    m_Log.Take();
    m_List->RemoveTaskById(1);
    EXPECT_THAT(m_Log.Take(), ElementsAre("0 a.OnRemove", "0 b.OnRemove", "0 a.~"));
    EXPECT_EQ(m_List->GetTaskCount(), 1);
    m_List->Update();
    EXPECT_THAT(m_Log.Take(), ElementsAre("0 b.~", "0 probe.Update"));
}

TEST_F(TaskControlTest, TheDestructorRemovesAndDisposesEveryTaskAndWhatTheyAddOnTheirWay) {
    CRecordingTask* a = Add("a", 1);
    CRecordingTask kept(m_Log, "kept");
    m_List->AddTask(&kept, 2, false);
    CTaskControl* list = m_List.get();
    a->Once("OnRemove", [&] { list->AddTask(new CRecordingTask(m_Log, "late"), 3, true); });
    m_Log.Take();
    m_List.reset();
    EXPECT_THAT(m_Log.Take(), ElementsAre("0 a.OnRemove", "0 late.Init", "0 a.~", "0 kept.OnRemove",
                                          "0 late.OnRemove", "0 late.~"));
}

TEST_F(TaskControlTest, AListIsATaskThatNestsInsideAnother) {
    auto* inner = new CTaskControl;
    inner->AddTask(new CRecordingTask(m_Log, "inner"), 1, true);
    Add("outer", 1);
    EXPECT_TRUE(m_List->AddTask(inner, 2, true));
    m_Log.Take();
    Frame();
    m_List->OnSuspend();
    Frame();
    m_List->RemoveTask(inner);
    EXPECT_THAT(m_Log.Take(),
                ElementsAre("1 outer.Update", "1 inner.Update", "1 inner.Draw", "1 outer.Draw",
                            "1 outer.OnSuspend", "1 inner.OnSuspend", "2 inner.OnRemove", "2 inner.~"));
}

} // namespace
} // namespace QuonGameSDK4th::GameBase

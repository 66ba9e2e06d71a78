// The task list with transitions, driven by a recording effect of draw type 0 and without a device: what each
// form of change does and when, what is updated and drawn into each picture while a transition runs, and the
// progress of every drawn frame.
#include "engine/gamebase/TaskControlWithTrans.h"
#include "tests/engine/gamebase/RecordingTask.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

namespace QuonGameSDK4th::GameBase {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// The fixture's log, effect factory, task factory and list share one log, so the expected text
// also proves the order of calls between tasks, effect and factory. m_List is declared last and so
// destroyed first: its destructor still releases the effect and disposes of tasks, which write to
// m_Log. The constructor body runs after the members are built, so it can hand m_Effects to the
// list.
class TaskControlWithTransTest : public ::testing::Test {
protected:
    TaskControlWithTransTest() { m_List->SetTrans3DFactory(&m_Effects); }

    // Passing true gives the task to the list, which deletes it when it disposes of it. The
    // returned pointer is good until then, so a test must not use it after the tidy point that
    // follows a removal.
    CRecordingTask* AddNow(const std::string& name, int id) {
        auto* task = new CRecordingTask(m_Log, name);
        EXPECT_TRUE(m_List->AddTaskNow(task, id, true));
        return task;
    }
    // The task waits for the next transition, but its Init runs here, at the add. The ownership is
    // the same as in AddNow.
    CRecordingTask* AddNext(const std::string& name, int id) {
        auto* task = new CRecordingTask(m_Log, name);
        EXPECT_TRUE(m_List->AddTask(task, id, true));
        return task;
    }
    // The counter goes up before the update, so log lines carry the number of the frame they fall
    // in. Whatever a test does before its first Frame is logged under 0, and calls between two
    // frames carry the number of the earlier one.
    void Frame() {
        ++m_Log.frame;
        m_List->Update();
        m_List->Draw();
    }

    CCallLog m_Log;
    CRecordingEffectFactory m_Effects{m_Log};
    CRecordingFactory m_Factory{m_Log};
    std::unique_ptr<CTaskControlWithTrans> m_List = std::make_unique<CTaskControlWithTrans>();
};

// The transition is started after frame 1, so that frame runs k1 alone and k2 waits, although the
// queries already answer as if the change were made. Progress is 1024 * frame / length rounded
// down: 1024 / 3 gives 341, 2048 / 3 gives 682. The third Update ends the transition before
// drawing: the effect goes first, then k1 is removed and handed back to its factory, and k2 is
// drawn once without an effect.
TEST_F(TaskControlWithTransTest, AChangeForTheNextTransitionRunsBothScenesUntilItEnds) {
    ASSERT_TRUE(m_List->AddTaskFromFactoryNow(1, 1, &m_Factory));
    m_List->RemoveTaskById(1);
    ASSERT_TRUE(m_List->AddTaskFromFactory(2, 2, &m_Factory));
    Frame();
    EXPECT_TRUE(m_List->IsExistTaskById(2));
    EXPECT_FALSE(m_List->IsExistTaskById(1));
    EXPECT_EQ(m_List->GetTaskCount(), 1);
    EXPECT_TRUE(m_List->StartTransition(7, 3));
    for (int i = 0; i < 3; ++i) {
        Frame();
    }
    EXPECT_FALSE(m_List->IsTransition());
    EXPECT_THAT(m_Log.Take(),
                ElementsAre("0 factory.Create 1", "0 k1.Init", "0 factory.Create 2", "0 k2.Init",
                            "1 k1.Update", "1 k1.Draw", "1 effect.Create 7", "2 k1.Update", "2 k2.Update",
                            "2 k1.Draw", "2 k2.Draw", "2 effect.DrawNone 341", "3 k1.Update", "3 k2.Update",
                            "3 k1.Draw", "3 k2.Draw", "3 effect.DrawNone 682", "4 k1.Update", "4 k2.Update",
                            "4 effect.Release", "4 k1.OnRemove", "4 factory.Release k1", "4 k1.~",
                            "4 k2.Draw"));
}

// One transition and what it should draw. The last Update ends the transition before its Draw, so
// drawn holds one value fewer than updates.
struct ProgressCase {
    const char* name;
    // Chooses between StartFadeTransition, which uses three lengths, and StartTransition, which
    // uses frames alone.
    bool fade;
    int frames;       // plain: the length; fade: fade-out frames
    // For the fade phases -1 leaves the phase out, while 0 still costs one Update. Lengths 2, 0, 0
    // therefore take 2 + 1 + 1 = 4 updates, and -1, 3, -1 take 3.
    int holdFrames;   // fade only
    int fadeInFrames; // fade only
    int updates;      // Updates until the transition has ended
    std::vector<int> drawn;
};

class TransitionProgressTest : public TaskControlWithTransTest,
                               public ::testing::WithParamInterface<ProgressCase> {};

// Calls Update and Draw directly instead of Frame, so the log's frame number stays 0 and the
// prefix searched for below can be fixed.
TEST_P(TransitionProgressTest, EachDrawnFrameGetsTheCounterOfItsPhase) {
    const ProgressCase& c = GetParam();
    AddNow("a", 1);
    if (c.fade) {
        ASSERT_TRUE(m_List->StartFadeTransition(56, 0, c.frames, c.holdFrames, c.fadeInFrames));
    } else {
        ASSERT_TRUE(m_List->StartTransition(0, c.frames));
    }
    // Drops the Init and effect.Create lines, leaving the loop with what the frames log.
    m_Log.Take();
    std::vector<int> drawn;
    int updates = 0;
    // The bound of 100 keeps a transition that does not end from hanging the test; the count of
    // updates then fails instead.
    while (m_List->IsTransition() && updates < 100) {
        m_List->Update();
        ++updates;
        m_List->Draw();
        for (const std::string& line : m_Log.Take()) {
            const std::string prefix = "0 effect.DrawNone ";
            // rfind with position 0 can match at the start of the line alone, so this is a test
            // for the prefix. The rest of the line is the counter.
            if (line.rfind(prefix, 0) == 0) {
                drawn.push_back(std::stoi(line.substr(prefix.size())));
            }
        }
    }
    EXPECT_EQ(updates, c.updates);
    EXPECT_THAT(drawn, ElementsAreArray(c.drawn));
}

// Plain lengths count up to 1024: with 30 frames the first step is 1024 / 30 = 34 and the last
// drawn one 29 * 1024 / 30 = 989. Fades count to 255 and back: with 2, 1, 2 the fade-out gives 255
// / 2 = 127, then 255, the hold ends still at 255, the fade-in gives 255 - 127 = 128, and the
// fifth Update ends it.
INSTANTIATE_TEST_SUITE_P(
    Phases, TransitionProgressTest,
    ::testing::Values(ProgressCase{"Plain3", false, 3, 0, 0, 3, {341, 682}},
                      ProgressCase{"Plain30StartsAt34", false, 30, 0, 0, 30, {34,  68,  102, 136, 170, 204,
                                                                              238, 273, 307, 341, 375, 409,
                                                                              443, 477, 512, 546, 580, 614,
                                                                              648, 682, 716, 750, 785, 819,
                                                                              853, 887, 921, 955, 989}},
                      ProgressCase{"PlainOfNoFramesEndsInTheFirstUpdate", false, 0, 0, 0, 1, {}},
                      ProgressCase{"FadeOutHoldFadeIn", true, 2, 1, 2, 5, {127, 255, 255, 128}},
                      ProgressCase{"HoldOnly", true, -1, 3, -1, 3, {255, 255}},
                      ProgressCase{"FadeOutAndHoldWithoutFadeIn", true, 0, 1, -1, 2, {255}},
                      ProgressCase{"ZeroFramePhasesTakeOneStepEach", true, 2, 0, 0, 4, {127, 255, 255}}),
    [](const ::testing::TestParamInfo<ProgressCase>& info) { return std::string(info.param.name); });

// With both fades left out, the 20 updates all belong to the hold: 19 are drawn at 255 and the
// 20th ends it. The task stays in both scenes, so it is updated once but drawn twice, once into
// each picture.
TEST_F(TaskControlWithTransTest, AHoldOfTwentyFramesShows255UntilItEnds) {
    AddNow("a", 1);
    ASSERT_TRUE(m_List->StartFadeTransition(56, 0, -1, 20, -1));
    m_Log.Take();
    for (int i = 0; i < 19; ++i) {
        m_List->Update();
        m_List->Draw();
        EXPECT_THAT(m_Log.Take(), ElementsAre("0 a.Update", "0 a.Draw", "0 a.Draw", "0 effect.DrawNone 255"));
    }
    m_List->Update();
    EXPECT_FALSE(m_List->IsTransition());
}

// IsSuspendTaskById answers with the recorded state straight away, while the task goes on running.
// In frame 1 the outgoing picture gets b and a and the incoming one just b. OnSuspend comes in the
// Update that ends the transition, after a's own last Update, so frame 3 runs b alone.
TEST_F(TaskControlWithTransTest, ASuspendForTheNextTransitionRunsTheTaskOutgoingAndSuspendsItAtTheEnd) {
    AddNow("a", 1);
    AddNow("b", 2);
    EXPECT_TRUE(m_List->SuspendTaskById(1));
    EXPECT_TRUE(m_List->IsSuspendTaskById(1));
    m_List->StartTransition(0, 2);
    Frame();
    Frame();
    Frame();
    EXPECT_THAT(m_Log.Take(),
                ElementsAre("0 a.Init", "0 b.Init", "0 effect.Create 0", "1 a.Update", "1 b.Update",
                            "1 b.Draw", "1 a.Draw", "1 b.Draw", "1 effect.DrawNone 512", "2 a.Update",
                            "2 b.Update", "2 effect.Release", "2 a.OnSuspend", "2 b.Draw", "3 b.Update",
                            "3 b.Draw"));
    EXPECT_TRUE(m_List->IsSuspendTaskById(1));
}

// A resume acts at the other end from a suspend: OnResume comes inside StartTransition, before the
// effect is created, so the task is updated from the first frame. The first b.Draw is the outgoing
// picture; the b.Draw and a.Draw after it are the incoming one.
TEST_F(TaskControlWithTransTest, AResumeForTheNextTransitionResumesAtItsStartAndDrawsOnlyIncoming) {
    AddNow("a", 1);
    AddNow("b", 2);
    m_List->SuspendTaskNowById(1);
    EXPECT_TRUE(m_List->ResumeTaskById(1));
    m_List->StartTransition(0, 2);
    Frame();
    Frame();
    EXPECT_THAT(m_Log.Take(), ElementsAre("0 a.Init", "0 b.Init", "0 a.OnSuspend", "0 a.OnResume",
                                          "0 effect.Create 0", "1 a.Update", "1 b.Update", "1 b.Draw",
                                          "1 b.Draw", "1 a.Draw", "1 effect.DrawNone 512", "2 a.Update",
                                          "2 b.Update", "2 effect.Release", "2 b.Draw", "2 a.Draw"));
    EXPECT_FALSE(m_List->IsSuspendTaskById(1));
}

TEST_F(TaskControlWithTransTest, AResumeOfATaskThatIsNotSuspendedIsNotRecorded) {
    CRecordingTask* a = AddNow("a", 1);
    // The task is running, so nothing is recorded: no OnResume appears around the first
    // effect.Create.
    m_List->ResumeTask(a);
    m_List->StartTransition(0, 1);
    Frame();
    // Suspended once and resumed twice for the next transition, the second is dropped; the Now resume in
    // between leaves the recorded one nothing to take.
    m_List->SuspendTaskNow(a);
    m_List->ResumeTask(a);
    m_List->ResumeTask(a);
    // The recorded resume already counts in the answer, although OnResume has not been called yet.
    EXPECT_FALSE(m_List->IsSuspendTask(a));
    m_List->ResumeTaskNow(a);
    m_List->StartTransition(0, 1);
    Frame();
    Frame();
    m_List->SuspendTaskNow(a);
    EXPECT_THAT(m_Log.Take(),
                ElementsAre("0 a.Init", "0 effect.Create 0", "1 a.Update", "1 effect.Release", "1 a.Draw",
                            "1 a.OnSuspend", "1 a.OnResume", "1 effect.Create 0", "2 a.Update",
                            "2 effect.Release", "2 a.Draw", "3 a.Update", "3 a.Draw", "3 a.OnSuspend"));
}

// Of two recorded ids the later wins: 3, then 9. Until the transition ends GetTaskId gives 1 and
// updates run a, b by the old ids. Pictures are drawn highest id first, so the outgoing one is b
// (5), a (1) and the incoming one a (9), b (5). Frame 3 updates by the new ids: b, then a.
TEST_F(TaskControlWithTransTest, RecordedIdsMergeAndTheIncomingPictureIsDrawnInTheNewOrder) {
    CRecordingTask* a = AddNow("a", 1);
    AddNow("b", 5);
    EXPECT_TRUE(m_List->SetTaskId(a, 3));
    // The task is still found under 1, since the 3 recorded above is not in force yet.
    EXPECT_TRUE(m_List->SetTaskIdById(1, 9));
    EXPECT_EQ(m_List->GetTaskId(a), 1);
    m_List->StartTransition(0, 2);
    m_Log.Take();
    Frame();
    Frame();
    EXPECT_EQ(m_List->GetTaskId(a), 9);
    Frame();
    EXPECT_THAT(m_Log.Take(),
                ElementsAre("1 a.Update", "1 b.Update", "1 b.Draw", "1 a.Draw", "1 a.Draw", "1 b.Draw",
                            "1 effect.DrawNone 512", "2 a.Update", "2 b.Update", "2 effect.Release",
                            "2 a.Draw", "2 b.Draw", "3 b.Update", "3 a.Update", "3 a.Draw", "3 b.Draw"));
}

// Two suspends give a single OnSuspend, and the resume recorded after them does not cancel them:
// the task is not really suspended yet, so there is nothing to resume. The one-frame transition
// ends in its first Update, which is why no DrawNone is logged.
TEST_F(TaskControlWithTransTest, RecordedSuspendsAndResumesMergeIntoOneChange) {
    CRecordingTask* a = AddNow("a", 1);
    m_List->SuspendTask(a);
    m_List->SuspendTask(a);
    m_List->ResumeTask(a);
    EXPECT_TRUE(m_List->IsSuspendTask(a));
    m_List->StartTransition(0, 1);
    Frame();
    m_List->ResumeTaskNow(a);
    EXPECT_FALSE(m_List->IsSuspendTask(a));
    EXPECT_THAT(m_Log.Take(), ElementsAre("0 a.Init", "0 effect.Create 0", "1 a.Update", "1 effect.Release",
                                          "1 a.OnSuspend", "1 a.OnResume"));
}

// Ids, suspends and resumes take effect inside the call. A removal hides the task from the queries
// at once, but OnRemove and the delete wait until the list next runs.
TEST_F(TaskControlWithTransTest, NowFormsActAtOnceAndDisposeAtTheNextTidyPoint) {
    CRecordingTask* a = AddNow("a", 1);
    AddNow("b", 2);
    m_List->SetTaskIdNow(a, 3);
    EXPECT_EQ(m_List->GetTaskId(a), 3);
    m_List->SuspendTaskNowById(2);
    m_List->RemoveTaskNow(a);
    // The pointer is still good here, because the delete comes with the Frame below.
    EXPECT_FALSE(m_List->IsExistTask(a));
    EXPECT_THAT(m_Log.Take(), ElementsAre("0 a.Init", "0 b.Init", "0 b.OnSuspend"));
    Frame();
    m_List->ResumeTaskNowById(2);
    m_List->RemoveAllTaskNow();
    EXPECT_TRUE(m_List->IsEmpty());
    // Draw2 is a tidy point as well: b is disposed of here, with no Update in between.
    m_List->Draw2();
    EXPECT_THAT(m_Log.Take(), ElementsAre("1 a.OnRemove", "1 a.~", "1 b.OnResume", "1 b.OnRemove", "1 b.~"));
}

// The waiting task answers the queries, yet the first Frame logs nothing for it. Removed before it
// ever ran, it has no part in the outgoing scene: it is disposed of at the start of the next
// frame, ahead of b's Update, and not after effect.Release as a task that had been running would
// be.
TEST_F(TaskControlWithTransTest, ATaskAddedForTheNextTransitionIsCountedButNotRunBeforeIt) {
    CRecordingTask* a = AddNext("a", 1);
    EXPECT_TRUE(m_List->IsExistTask(a));
    EXPECT_EQ(m_List->GetTask(1), a);
    EXPECT_EQ(m_List->GetTaskCount(), 1);
    EXPECT_EQ(m_List->GetTaskIdByIndex(0), 1);
    Frame();
    m_List->RemoveAllTask();
    EXPECT_FALSE(m_List->IsExistTask(a));
    // An id marked to go is free again.
    AddNext("b", 1);
    // A length of 0 still creates the effect and ends in the first Update.
    m_List->StartTransition(0, 0);
    Frame();
    EXPECT_THAT(m_Log.Take(), ElementsAre("0 a.Init", "1 b.Init", "1 effect.Create 0", "2 a.OnRemove",
                                          "2 a.~", "2 b.Update", "2 effect.Release", "2 b.Draw"));
}

// The removed b still gets its Update, and c, added during the walk, gets none until the next one.
// The removal is carried out between the walk and the drawing, so the same frame already draws c,
// and first, since it has the highest id.
TEST_F(TaskControlWithTransTest, AWalkCallsTheTasksItStartedWithAndDisposesOfNoneOfThem) {
    CRecordingTask* a = AddNow("a", 1);
    AddNow("b", 2);
    a->Once("Update", [&] {
        m_List->RemoveTaskNowById(2);
        AddNow("c", 3);
    });
    m_Log.Take();
    Frame();
    EXPECT_THAT(m_Log.Take(), ElementsAre("1 a.Update", "1 c.Init", "1 b.Update", "1 b.OnRemove", "1 b.~",
                                          "1 c.Draw", "1 a.Draw"));
}

// The "Update ends" line shows that a outlives the Clear it called: deleting it there would
// destroy the object whose Update is still on the stack. The walk also finishes with b before both
// are disposed of, and nothing is left to draw.
TEST_F(TaskControlWithTransTest, ATaskClearingItsListFromItsUpdateIsDeletedAfterTheWalk) {
    CRecordingTask* a = AddNow("a", 1);
    AddNow("b", 2);
    a->Once("Update", [&] {
        m_List->Clear();
        m_Log.Add("a", "Update ends");
    });
    m_Log.Take();
    Frame();
    EXPECT_THAT(m_Log.Take(), ElementsAre("1 a.Update", "1 a.Update ends", "1 b.Update", "1 a.OnRemove",
                                          "1 a.~", "1 b.OnRemove", "1 b.~"));
}

// Starting the second transition completes the first, so a is out of the scene and is disposed of
// in the next frame. The suspend recorded meanwhile belongs to the second one: b runs as outgoing,
// is drawn into that picture alone, and gets OnSuspend when it ends.
TEST_F(TaskControlWithTransTest, ATransitionStartedOverARunningOneEndsItFirst) {
    AddNow("a", 1);
    m_List->RemoveTaskById(1);
    AddNext("b", 2);
    m_List->StartTransition(0, 5);
    Frame();
    m_List->SuspendTaskById(2);
    m_List->StartTransition(3, 2);
    m_Log.Take();
    Frame();
    Frame();
    EXPECT_THAT(m_Log.Take(),
                ElementsAre("2 a.OnRemove", "2 a.~", "2 b.Update", "2 b.Draw", "2 effect.DrawNone 512",
                            "3 b.Update", "3 effect.Release", "3 b.OnSuspend"));
}

// The false result means no effect, not that the changes were dropped. They are applied inside the
// call: b already has id 4 and runs alone from the next frame, while a is disposed of without
// another Update or Draw.
TEST_F(TaskControlWithTransTest, AnEffectThatCannotBeMadeTurnsTheTransitionIntoACut) {
    AddNow("a", 1);
    m_List->RemoveTaskById(1);
    CRecordingTask* b = AddNext("b", 2);
    m_List->SetTaskId(b, 4);
    m_Effects.refused.insert(13);
    EXPECT_FALSE(m_List->StartTransition(13, 30));
    EXPECT_FALSE(m_List->IsTransition());
    EXPECT_EQ(m_List->GetTaskId(b), 4);
    Frame();
    EXPECT_THAT(m_Log.Take(), ElementsAre("0 a.Init", "0 b.Init", "0 effect.Create 13", "1 a.OnRemove",
                                          "1 a.~", "1 b.Update", "1 b.Draw"));
}

// Updates run lowest id first whatever the draw order. Frame 1 draws a, b into the outgoing
// picture and a, b, c into the incoming one. Draw2, called while the transition runs, goes through
// the incoming tasks once and logs no effect call.
TEST_F(TaskControlWithTransTest, TheLowestFirstDrawOrderTurnsEveryPictureAroundButNotTheUpdates) {
    m_List->SetDrawOrder(TaskDrawOrder::LowestIdFirst);
    AddNow("a", 1);
    AddNow("b", 2);
    AddNext("c", 3);
    m_List->StartTransition(0, 2);
    m_Log.Take();
    Frame();
    m_List->Draw2();
    EXPECT_THAT(m_Log.Take(),
                ElementsAre("1 a.Update", "1 b.Update", "1 c.Update", "1 a.Draw", "1 b.Draw", "1 a.Draw",
                            "1 b.Draw", "1 c.Draw", "1 effect.DrawNone 512", "1 a.Draw2", "1 a.Draw",
                            "1 b.Draw2", "1 b.Draw", "1 c.Draw2", "1 c.Draw"));
}

// The outgoing a gets Refresh, but the stop flags pass it by: SetDrawStopAll leaves it drawing, so
// frame 1 shows a alone. The present b is neither updated nor drawn until both its flags are
// cleared.
TEST_F(TaskControlWithTransTest, RefreshReachesOutgoingTasksAndStopFlagsActOnPresentOnes) {
    CRecordingTask* a = AddNow("a", 1);
    m_List->RemoveTask(a);
    AddNext("b", 2);
    m_List->StartTransition(0, 3);
    m_Log.Take();
    m_List->Refresh();
    EXPECT_TRUE(m_List->SetUpdateStopById(2, true));
    m_List->SetDrawStopAll(true);
    EXPECT_TRUE(m_List->IsUpdateStopById(2));
    EXPECT_TRUE(m_List->IsDrawStop(m_List->GetTask(2)));
    EXPECT_FALSE(m_List->IsUpdateStop(a));
    Frame();
    m_List->SetUpdateStopAll(false);
    m_List->SetDrawStopById(2, false);
    Frame();
    EXPECT_THAT(m_Log.Take(),
                ElementsAre("0 a.Refresh", "0 b.Refresh", "1 a.Update", "1 a.Draw", "1 effect.DrawNone 341",
                            "2 a.Update", "2 b.Update", "2 a.Draw", "2 b.Draw", "2 effect.DrawNone 682"));
}

// Task a takes id 1 first, so the add of stranger fails on the used id, and the missing Init line
// shows the task was not touched. A null factory fails without a Create, a refusing one after it.
TEST_F(TaskControlWithTransTest, AbsentTasksAnswerTheirDefaultsAndFailedAddsLeaveNothing) {
    CRecordingTask stranger(m_Log, "stranger");
    AddNext("a", 1);
    m_Factory.refused.insert(6);
    EXPECT_FALSE(m_List->AddTaskNow(nullptr, 2, true));
    EXPECT_FALSE(m_List->AddTaskNow(&stranger, 1, false));
    EXPECT_FALSE(m_List->AddTaskFromFactory(6, 2, &m_Factory));
    EXPECT_FALSE(m_List->AddTaskFromFactoryNow(6, 2, nullptr));
    EXPECT_EQ(m_List->GetTaskId(&stranger), kNoTaskId);
    EXPECT_EQ(m_List->GetTask(2), nullptr);
    EXPECT_FALSE(m_List->IsExistTask(&stranger));
    EXPECT_FALSE(m_List->IsSuspendTask(&stranger));
    EXPECT_FALSE(m_List->IsSuspendTaskById(2));
    EXPECT_FALSE(m_List->IsDrawStop(&stranger));
    // Suspending or renumbering an absent task returns true, so the result does not tell whether
    // the task exists.
    EXPECT_TRUE(m_List->SuspendTask(&stranger));
    EXPECT_TRUE(m_List->SetTaskIdNowById(2, 8));
    m_List->RemoveTask(&stranger);
    m_List->RemoveTaskNowById(2);
    // With one task, index 0 is the valid one; these lie below it, just past it and far beyond.
    for (int index : {-1, 1, 50}) {
        EXPECT_EQ(m_List->GetTaskIdByIndex(index), kNoTaskId) << index;
    }
    EXPECT_EQ(m_List->GetTaskCount(), 1);
    EXPECT_THAT(m_Log.Take(), ElementsAre("0 a.Init", "0 factory.Create 6"));
}

// The used id is found before the factory is asked: the refused add leaves no Create line, so
// nothing made has to be released. Once a is marked to go its id is free and it is no longer
// counted, which leaves k5 and k6.
TEST_F(TaskControlWithTransTest, ASuspendedTaskKeepsItsIdUntilItIsMarkedToGo) {
    AddNow("a", 1);
    m_List->SuspendTaskNowById(1);
    EXPECT_FALSE(m_List->AddTaskFromFactory(5, 1, &m_Factory));
    EXPECT_TRUE(m_List->AddTaskFromFactory(5, 2, &m_Factory));
    m_List->RemoveTaskById(1);
    EXPECT_TRUE(m_List->AddTaskFromFactory(6, 1, &m_Factory));
    EXPECT_EQ(m_List->GetTaskCount(), 2);
    EXPECT_THAT(m_Log.Take(), ElementsAre("0 a.Init", "0 a.OnSuspend", "0 factory.Create 5", "0 k5.Init",
                                          "0 factory.Create 6", "0 k6.Init"));
}

// Outside a walk Clear disposes of the tasks inside the call, after giving the effect back. The
// ids 2, 1, 3 differ from the order of adding, so the log proves that disposal does not follow
// ids.
TEST_F(TaskControlWithTransTest, ClearEndsTheTransitionAndDisposesOfEveryTaskInCreationOrder) {
    // Lives on the stack and is added with false, so it gets OnRemove but is not deleted. The list
    // outlives this local, so it must let go of the task before the test returns.
    CRecordingTask kept(m_Log, "kept");
    AddNow("a", 2);
    m_List->RemoveTaskById(2);
    m_List->AddTask(&kept, 1, false);
    m_List->StartTransition(0, 10);
    AddNext("b", 3);
    m_Log.Take();
    m_List->Clear();
    EXPECT_FALSE(m_List->IsTransition());
    EXPECT_TRUE(m_List->IsEmpty());
    EXPECT_THAT(m_Log.Take(), ElementsAre("0 effect.Release", "0 a.OnRemove", "0 a.~", "0 kept.OnRemove",
                                          "0 b.OnRemove", "0 b.~"));
}

// The disposal matches Clear: the effect first, then the tasks.
TEST_F(TaskControlWithTransTest, TheDestructorDisposesOfEveryTaskAndGivesTheEffectBack) {
    AddNow("a", 1);
    m_List->StartTransition(0, 10);
    m_Log.Take();
    // Destroyed here by hand, because the fixture would destroy the list after the test body, too
    // late to check the log.
    m_List.reset();
    EXPECT_THAT(m_Log.Take(), ElementsAre("0 effect.Release", "0 a.OnRemove", "0 a.~"));
}

} // namespace
} // namespace QuonGameSDK4th::GameBase

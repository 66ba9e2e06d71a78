// The scene command queue over a recording scene factory and a recording effect: which scenes are made,
// suspended, resumed and deleted by each command, and when.
#include "engine/gamebase/SceneTaskControl.h"
#include "tests/engine/gamebase/RecordingTask.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

namespace QuonGameSDK4th::GameBase {
namespace {

using ::testing::ElementsAre;

// Posts commands to a scene control whose scenes and effects come from recording factories, steps
// it frame by frame and compares the log with the expected lines. A log line starts with the
// number of the frame it was written in; StartOn uses up frame 1, so the first command under test
// shows its work in frame 2. Posting a jump, call or return makes and deletes nothing by itself,
// as that happens in the next Update. The factories and the scenes share one log, so the expected
// lists also fix the order of events between them.
class SceneTaskControlTest : public ::testing::Test {
protected:
    // Both factories are in place before a command is posted, since the first Update already makes
    // a scene and an effect through them.
    SceneTaskControlTest() {
        m_Scenes->m_pFactory = &m_Factory;
        m_Scenes->GetTaskControl().SetTrans3DFactory(&m_Effects);
    }

    void Frame() {
        // Raised before Update, so that the lines of an update and of the draw after it carry the
        // same number.
        ++m_Log.frame;
        m_Scenes->Update();
        m_Scenes->Draw();
    }
    // The first scene, shown after a cut; the log starts empty.
    void StartOn(int kind) {
        m_Scenes->JumpScene(kind);
        // A transition of no frames ends within the one Frame below, which leaves the scene alone
        // and current.
        m_Scenes->SetTransition(0, 0);
        Frame();
        m_Log.Take();
    }
    // The lines of the log that contain the text; the log starts empty again.
    std::vector<std::string> Lines(const std::string& text) {
        std::vector<std::string> found;
        // Take empties the log, so lines without the text are lost too, and a second call finds
        // only what was logged since.
        for (const std::string& line : m_Log.Take()) {
            // A plain substring search: "k3." finds the lines of k3 but not those of k3', where
            // the quote stands before the dot.
            if (line.find(text) != std::string::npos) {
                found.push_back(line);
            }
        }
        return found;
    }
    // Suspended scenes count too: after a fast call there are two, the caller and the called
    // scene.
    int SceneCount() { return m_Scenes->GetTaskControl().GetTaskCount(); }

    // Declared ahead of the factories, which are built with a reference to it.
    CCallLog m_Log;
    CRecordingEffectFactory m_Effects{m_Log};
    CRecordingFactory m_Factory{m_Log, "scenes"};
    // Declared last and so destroyed first: its destructor releases the remaining scenes through
    // m_Factory, which must still exist then.
    std::unique_ptr<CSceneTaskControl> m_Scenes = std::make_unique<CSceneTaskControl>();
};

TEST_F(SceneTaskControlTest, AJumpMakesTheNewSceneAndRunsTheOldOneOutgoingUntilTheTransitionEnds) {
    StartOn(3);
    m_Scenes->JumpScene(5);
    EXPECT_FALSE(m_Scenes->IsTransition());
    m_Scenes->SetTransition(1, 2);
    EXPECT_TRUE(m_Scenes->IsTransition());
    // IsTransition is already true from the posting, although no scene or effect has been made
    // yet.
    EXPECT_THAT(m_Log.Take(), ElementsAre());
    Frame();
    Frame();
    EXPECT_FALSE(m_Scenes->IsTransition());
    // With two frames, both scenes update and draw in frame 2. In frame 3 both still update, but
    // the transition ends in that update, so k3 is gone before the draw and only k5 is drawn.
    EXPECT_THAT(m_Log.Take(),
                ElementsAre("2 scenes.Create 5", "2 k5.Init", "2 effect.Create 1", "2 k3.Update",
                            "2 k5.Update", "2 k3.Draw", "2 k5.Draw", "2 effect.DrawNone 512", "3 k3.Update",
                            "3 k5.Update", "3 effect.Release", "3 k3.OnRemove", "3 scenes.Release k3",
                            "3 k3.~", "3 k5.Draw"));
}

TEST_F(SceneTaskControlTest, ATransitionOfNoFramesEndsInTheUpdateThatStartsIt) {
    StartOn(3);
    m_Scenes->JumpScene(5);
    m_Scenes->SetTransition(0, 0);
    Frame();
    // The outgoing k3 still gets one update but no draw, and the effect is made and released
    // without drawing.
    EXPECT_THAT(m_Log.Take(), ElementsAre("2 scenes.Create 5", "2 k5.Init", "2 effect.Create 0",
                                          "2 k3.Update", "2 k5.Update", "2 effect.Release", "2 k3.OnRemove",
                                          "2 scenes.Release k3", "2 k3.~", "2 k5.Draw"));
}

TEST_F(SceneTaskControlTest, AFastCallKeepsTheCallerSuspendedAndTheReturnResumesIt) {
    StartOn(3);
    m_Scenes->CallFastScene(7);
    m_Scenes->SetTransition(0, 1);
    Frame();
    Frame();
    m_Scenes->ReturnScene();
    m_Scenes->SetTransition(0, 1);
    Frame();
    // A length of 1 also ends in the update that starts it. The caller gets OnSuspend where a jump
    // would remove it, and in frame 4 it is resumed before the effect is made, so it updates
    // beside the outgoing k7.
    EXPECT_THAT(m_Log.Take(),
                ElementsAre("2 scenes.Create 7", "2 k7.Init", "2 effect.Create 0", "2 k3.Update",
                            "2 k7.Update", "2 effect.Release", "2 k3.OnSuspend", "2 k7.Draw", "3 k7.Update",
                            "3 k7.Draw", "4 k3.OnResume", "4 effect.Create 0", "4 k3.Update", "4 k7.Update",
                            "4 effect.Release", "4 k7.OnRemove", "4 scenes.Release k7", "4 k7.~",
                            "4 k3.Draw"));
}

TEST_F(SceneTaskControlTest, AFastCallIntoTheCallersOwnKindMakesTheSceneAndKeepsTheCallerBeneath) {
    StartOn(3);
    // Kept to tell the scenes of one kind apart by address; in the log the second and third are
    // k3' and k3''.
    CRecordingTask* caller = m_Factory.made[3];
    m_Scenes->CallFastScene(3);
    m_Scenes->SetTransition(0, 1);
    Frame();
    Frame();
    EXPECT_EQ(SceneCount(), 2);
    // The id 3 still finds the suspended caller, so the running scene of the same kind must be
    // held under another id.
    EXPECT_EQ(m_Scenes->GetTaskControl().GetTask(3), caller);
    EXPECT_TRUE(m_Scenes->GetTaskControl().IsSuspendTaskById(3));
    // A second fast call into the kind, and the return from it: each return resumes the scene beneath it.
    m_Scenes->CallFastScene(3);
    m_Scenes->SetTransition(0, 0);
    Frame();
    EXPECT_EQ(SceneCount(), 3);
    m_Scenes->ReturnScene();
    m_Scenes->SetTransition(0, 0);
    Frame();
    m_Scenes->ReturnScene();
    m_Scenes->SetTransition(0, 1);
    Frame();
    // Updates do not always run oldest first: frame 2 has k3 before k3', but frame 4 has k3''
    // before k3'. Frames 5 and 6 unwind the calls one by one, and the scene beneath is resumed,
    // not made again.
    EXPECT_THAT(m_Log.Take(),
                ElementsAre("2 scenes.Create 3", "2 k3'.Init", "2 effect.Create 0", "2 k3.Update",
                            "2 k3'.Update", "2 effect.Release", "2 k3.OnSuspend", "2 k3'.Draw",
                            "3 k3'.Update", "3 k3'.Draw", "4 scenes.Create 3", "4 k3''.Init",
                            "4 effect.Create 0", "4 k3''.Update", "4 k3'.Update", "4 effect.Release",
                            "4 k3'.OnSuspend", "4 k3''.Draw", "5 k3'.OnResume", "5 effect.Create 0",
                            "5 k3''.Update", "5 k3'.Update", "5 effect.Release", "5 k3''.OnRemove",
                            "5 scenes.Release k3''", "5 k3''.~", "5 k3'.Draw", "6 k3.OnResume",
                            "6 effect.Create 0", "6 k3.Update", "6 k3'.Update", "6 effect.Release",
                            "6 k3'.OnRemove", "6 scenes.Release k3'", "6 k3'.~", "6 k3.Draw"));
    EXPECT_EQ(SceneCount(), 1);
    EXPECT_EQ(m_Scenes->GetTaskControl().GetTask(3), caller);
    EXPECT_FALSE(m_Scenes->GetTaskControl().IsSuspendTaskById(3));
}

TEST_F(SceneTaskControlTest, ACallDeletesTheCallerAndTheReturnMakesItAgain) {
    StartOn(3);
    m_Scenes->CallScene(7);
    m_Scenes->SetTransition(0, 1);
    Frame();
    m_Scenes->ReturnScene();
    m_Scenes->SetTransition(0, 1);
    Frame();
    // Only the kind of the caller outlives the call. Both scenes of kind 3 log as k3, and the
    // second Create and Init in frame 3 show that the return made a new one, without the state of
    // the first.
    EXPECT_THAT(m_Log.Take(),
                ElementsAre("2 scenes.Create 7", "2 k7.Init", "2 effect.Create 0", "2 k3.Update",
                            "2 k7.Update", "2 effect.Release", "2 k3.OnRemove", "2 scenes.Release k3",
                            "2 k3.~", "2 k7.Draw", "3 scenes.Create 3", "3 k3.Init", "3 effect.Create 0",
                            "3 k3.Update", "3 k7.Update", "3 effect.Release", "3 k7.OnRemove",
                            "3 scenes.Release k7", "3 k7.~", "3 k3.Draw"));
}

struct KindsCase {
    // Put into the queue as it is, because the test needs several kinds in one command.
    int32_t code;
    // What the command makes, then each of three returns: a scene made, or the caller resumed.
    std::vector<std::string> made;
};

class SceneKindsTest : public SceneTaskControlTest, public ::testing::WithParamInterface<KindsCase> {};

TEST_P(SceneKindsTest, SeveralKindsInOneCallPushAllButTheLastAndStartTheFirstOrTheLast) {
    StartOn(3);
    // From scene 3 this leaves 3, 10 and 11 on the stack, 11 on top. kSceneCall starts the first
    // kind, 10, and kSceneCallFast the last, 12; the returns then give 11, 10 and 3 for both.
    m_Scenes->m_Commands.push_back({GetParam().code, {10, 11, 12}});
    m_Scenes->SetTransition(0, 0);
    std::vector<std::string> made;
    // Step 0 runs the call, steps 1 to 3 the returns that find a scene, and step 4 a return on the
    // empty stack, which adds no line and brings the count to 0.
    for (int step = 0; step < 5; ++step) {
        if (step > 0) {
            m_Scenes->ReturnScene();
            m_Scenes->SetTransition(0, 0);
        }
        Frame();
        for (const std::string& line : m_Log.Take()) {
            if (line.find("scenes.Create") != std::string::npos ||
                line.find("OnResume") != std::string::npos) {
                // Cuts off the frame number: "3 scenes.Create 11" becomes "scenes.Create 11".
                made.push_back(line.substr(line.find(' ') + 1));
            }
        }
    }
    EXPECT_EQ(made, GetParam().made);
    EXPECT_EQ(SceneCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Codes, SceneKindsTest,
                         ::testing::Values(KindsCase{kSceneCall,
                                                     {"scenes.Create 10", "scenes.Create 11",
                                                      "scenes.Create 10", "scenes.Create 3"}},
                                           KindsCase{kSceneCallFast,
                                                     {"scenes.Create 12", "scenes.Create 11",
                                                      "scenes.Create 10", "k3.OnResume"}}));

TEST_F(SceneTaskControlTest, AReturnWithAnEmptyStackLeavesNoCurrentScene) {
    StartOn(3);
    m_Scenes->ReturnScene();
    m_Scenes->SetTransition(0, 0);
    Frame();
    EXPECT_EQ(SceneCount(), 0);
    // Without a current scene a call pushes nothing, so its return leaves nothing either.
    m_Scenes->CallScene(7);
    m_Scenes->SetTransition(0, 0);
    Frame();
    m_Scenes->ReturnScene();
    m_Scenes->SetTransition(0, 0);
    Frame();
    EXPECT_EQ(SceneCount(), 0);
    // Frame 4 has a Release but no Create: the return from 7 found nothing to go back to.
    EXPECT_THAT(Lines("scenes."),
                ElementsAre("2 scenes.Release k3", "3 scenes.Create 7", "4 scenes.Release k7"));
}

TEST_F(SceneTaskControlTest, ClearingTheStackRemovesFastCalledScenesAtOnceButKeepsTheCurrentOne) {
    StartOn(3);
    m_Scenes->CallFastScene(7);
    m_Scenes->SetTransition(0, 0);
    Frame();
    m_Log.Take();
    m_Scenes->ClearSceneStack();
    // The kept caller leaves the count at once, but its OnRemove is logged in frame 3, so it is
    // deleted only in the next Update.
    EXPECT_EQ(SceneCount(), 1);
    Frame();
    // The stack is empty now, so this return removes k7 and puts nothing in its place.
    m_Scenes->ReturnScene();
    m_Scenes->SetTransition(0, 0);
    Frame();
    EXPECT_EQ(SceneCount(), 0);
    EXPECT_THAT(m_Log.Take(), ElementsAre("3 k3.OnRemove", "3 scenes.Release k3", "3 k3.~", "3 k7.Update",
                                          "3 k7.Draw", "4 effect.Create 0", "4 k7.Update", "4 effect.Release",
                                          "4 k7.OnRemove", "4 scenes.Release k7", "4 k7.~"));
}

TEST_F(SceneTaskControlTest, ClearingTheStackRemovesTheKeptCallerNotTheCurrentSceneOfItsKind) {
    StartOn(3);
    m_Scenes->CallFastScene(3);
    m_Scenes->SetTransition(0, 0);
    Frame();
    m_Log.Take();
    m_Scenes->ClearSceneStack();
    Frame();
    // Both scenes are of kind 3. Clearing by kind alone could hit the running k3', so the lines
    // check that k3 goes and k3' runs on.
    EXPECT_THAT(m_Log.Take(),
                ElementsAre("3 k3.OnRemove", "3 scenes.Release k3", "3 k3.~", "3 k3'.Update", "3 k3'.Draw"));
    // The current scene now leaves by its own id, and a new one of the kind takes the kind's.
    m_Scenes->JumpScene(3);
    m_Scenes->SetTransition(0, 0);
    Frame();
    EXPECT_THAT(Lines("scenes."), ElementsAre("4 scenes.Create 3", "4 scenes.Release k3'"));
    EXPECT_NE(m_Scenes->GetTaskControl().GetTask(3), nullptr);
    EXPECT_EQ(SceneCount(), 1);
}

TEST_F(SceneTaskControlTest, ACommandPostedFromAScenesInitRunsInTheSameUpdate) {
    StartOn(3);
    // The hook posts the transition from within Init, while Update is working through the queue.
    // The effect made in frame 2 shows that commands added during the run are still taken in that
    // run.
    m_Factory.onCreate = [&](int, CRecordingTask* scene) {
        scene->Once("Init", [&] { m_Scenes->SetTransition(0, 0); });
    };
    m_Scenes->JumpScene(5);
    Frame();
    EXPECT_THAT(m_Log.Take(), ElementsAre("2 scenes.Create 5", "2 k5.Init", "2 effect.Create 0",
                                          "2 k3.Update", "2 k5.Update", "2 effect.Release", "2 k3.OnRemove",
                                          "2 scenes.Release k3", "2 k3.~", "2 k5.Draw"));
    EXPECT_FALSE(m_Scenes->IsTransition());
}

TEST_F(SceneTaskControlTest, AJumpToTheCurrentKindMakesTheSceneAgain) {
    StartOn(3);
    m_Scenes->JumpScene(3);
    m_Scenes->SetTransition(0, 0);
    Frame();
    // A jump to the running kind is not skipped. The new scene is made before the old one is
    // released, so for a while both exist.
    EXPECT_THAT(Lines("scenes."), ElementsAre("2 scenes.Create 3", "2 scenes.Release k3"));
    EXPECT_EQ(SceneCount(), 1);
}

TEST_F(SceneTaskControlTest, ASceneTheFactoryCannotMakeLeavesNoSceneButBecomesCurrent) {
    StartOn(3);
    // For this kind the factory logs the Create but gives no scene. The caller is removed all the
    // same and its kind stays on the stack, which is why the return in frame 3 can make 3 again.
    m_Factory.refused.insert(9);
    m_Scenes->CallScene(9);
    m_Scenes->SetTransition(0, 0);
    Frame();
    EXPECT_EQ(SceneCount(), 0);
    m_Scenes->ReturnScene();
    m_Scenes->SetTransition(0, 0);
    Frame();
    EXPECT_THAT(Lines("scenes."),
                ElementsAre("2 scenes.Create 9", "2 scenes.Release k3", "3 scenes.Create 3"));
    EXPECT_EQ(SceneCount(), 1);
}

TEST_F(SceneTaskControlTest, CommandsWithoutKindsChangeNothing) {
    StartOn(3);
    for (int32_t code : {kSceneJump, kSceneCall, kSceneCallFast}) {
        // Posted straight into the queue with an empty list of kinds.
        m_Scenes->m_Commands.push_back({code, {}});
    }
    m_Scenes->SetTransition(0, 0);
    Frame();
    m_Scenes->ReturnScene();
    m_Scenes->SetTransition(0, 0);
    Frame();
    // In frame 2 the transition runs its course but k3 stays. The return in frame 3 then removes
    // k3 without a successor, so the empty calls pushed nothing.
    EXPECT_THAT(m_Log.Take(), ElementsAre("2 effect.Create 0", "2 k3.Update", "2 effect.Release", "2 k3.Draw",
                                          "3 effect.Create 0", "3 k3.Update", "3 effect.Release",
                                          "3 k3.OnRemove", "3 scenes.Release k3", "3 k3.~"));
}

TEST_F(SceneTaskControlTest, ClearAndEndTransitionCommandsRunWhenPosted) {
    StartOn(3);
    m_Scenes->CallFastScene(7);
    m_Scenes->SetTransition(0, 10);
    Frame();
    // Cuts the ten-frame transition short: k3 is suspended in frame 3 instead of running on as the
    // outgoing scene.
    m_Scenes->m_Commands.push_back({kSceneEndTransition, {}});
    Frame();
    EXPECT_FALSE(m_Scenes->IsTransition());
    // Unlike ClearSceneStack, which keeps the current scene, this command with the cut after it
    // leaves no scene, neither the suspended k3 nor the current k7.
    m_Scenes->m_Commands.push_back({kSceneClear, {}});
    m_Scenes->SetTransition(0, 0);
    Frame();
    EXPECT_EQ(SceneCount(), 0);
    m_Scenes->ReturnScene();
    m_Scenes->SetTransition(0, 0);
    Frame();
    EXPECT_THAT(Lines("k3."),
                ElementsAre("2 k3.Update", "2 k3.Draw", "3 k3.OnSuspend", "4 k3.OnRemove", "4 k3.~"));
}

TEST_F(SceneTaskControlTest, DrawingRefreshingAndSuspendingReachTheScenesAndTheDestructorReleasesThem) {
    StartOn(3);
    m_Scenes->Draw2();
    m_Scenes->Refresh();
    m_Scenes->OnSuspend();
    m_Scenes->OnResume();
    // The call returns true, yet motion blur is not reported as on afterwards.
    EXPECT_TRUE(m_Scenes->BeginMotionBlur(128));
    EXPECT_FALSE(m_Scenes->IsMotionBlur());
    m_Scenes.reset();
    // Frame is not called after StartOn, so these lines all carry 1. Draw2 alone accounts for the
    // first two.
    EXPECT_THAT(m_Log.Take(), ElementsAre("1 k3.Draw2", "1 k3.Draw", "1 k3.Refresh", "1 k3.OnSuspend",
                                          "1 k3.OnResume", "1 k3.OnRemove", "1 scenes.Release k3", "1 k3.~"));
}

} // namespace
} // namespace QuonGameSDK4th::GameBase

// The story's step machine, one step at a time: what each MainStep and SubStep leaves in the game data and
// which sub-scene and top-level changes it queues.
#include "engine/base/appframe/UserDataDirectory.h"
#include "game/app/GameMainScene.h"
#include "tests/game/app/GameMainSceneFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace CorvelTest {
namespace {

using QuonGameSDK4th::GameBase::kSceneCallFast;
using QuonGameSDK4th::GameBase::kSceneJump;
using QuonGameSDK4th::GameBase::kSceneReturn;
using QuonGameSDK4th::GameLibrary::CConfigData;
using QuonGameSDK4th::GameLibrary::CGameData;

// These numbers are compared in two places: as the kind of a change queued in the story's own
// scene control and, where a check asks for it, as the value the step leaves under kSubSceneKind.
// They are numbered apart from the SubSteps: SubStep 2 starts kind 4, and SubStep 9 starts kind 6.
constexpr int kTalk = 1;
constexpr int kPlayViewTalk = 2;
constexpr int kChoice = 3;
constexpr int kQuestion = 4;
constexpr int kForecast = 5;
constexpr int kVote = 6;
constexpr int kElapsedDay = 7;
constexpr int kElapsedTime = 8;
constexpr int kRankUp = 9;
constexpr int kStaffRoll = 10;

// An expected jump inside the story's scene control. In the tables type 1 comes with 30 or 60
// frames, and type 0 with 0 frames for a change that has no transition.
QueuedChange Sub(int kind, int type, int frames) {
    return {kSceneJump, kind, type, frames};
}

using SetUpStep = std::function<void(CGameData&, CConfigData&, CGameMainScene&)>;
using CheckStep = std::function<void(CGameData&, CConfigData&, CGameMainScene&)>;

// One row of a step table, filled by position, so a new member must go at the end or every row
// shifts. The last three have defaults and may be left out; a row that needs a check but no
// top-level change writes {} for top.
struct StepCase {
    std::string name;
    int32_t mainStep;
    int32_t subStep;
    // Runs after the row's two steps are written and before UpdateStep. An empty function is
    // skipped, so {} means that the cleared game data is enough.
    SetUpStep setUp;
    int32_t wantMain;
    int32_t wantSub;
    // Compared as a whole list, in order: {} demands that the step queues nothing, not merely that
    // the queue is of no interest. The same holds for top.
    std::vector<QueuedChange> subScenes;
    std::vector<QueuedChange> top = {};
    CheckStep check = {};
    bool playView = false;
};

// The chapter's sections have all been played.
SetUpStep ChapterEnded(int32_t chapter, const SetUpStep& more = {}) {
    // Both arguments are captured by copy, because callers pass temporaries such as Values(...)
    // and the closure runs long after they are gone.
    return [chapter, more](CGameData& data, CConfigData& config, CGameMainScene& scene) {
        data.SetChapter(chapter);
        // Must follow SetChapter, since selecting a chapter clears its end mark. With the two
        // swapped, SubStep 4 would meet a chapter that is still being played.
        data.SetChapterEnd(true);
        if (more) {
            // Runs last, so a row can override anything that selecting the chapter left behind.
            more(data, config, scene);
        }
    };
}

SetUpStep Values(std::vector<std::pair<int, int32_t>> scenario,
                 std::vector<std::pair<int, int32_t>> system = {}) {
    // Scenario and system values are separate index spaces: the same number in the two lists names
    // two different integers. The lists are copied into the closure for the same reason as in
    // ChapterEnded.
    return [scenario, system](CGameData& data, CConfigData&, CGameMainScene&) {
        for (const auto& [index, value] : scenario) {
            data.SetLocalSenarioData(index, value);
        }
        for (const auto& [index, value] : system) {
            data.SetLocalSystemData(index, value);
        }
    };
}

// A chapter started from a day or chapter step: "SEN_TALK" set, the step's chapter and its first section.
CheckStep ChapterStarted(int32_t chapter, const std::string& script) {
    // An empty script name is a real expectation: the rows that pass it want the chapter marked as
    // started and the talk scene queued while the talk manager names no script.
    return [chapter, script](CGameData& data, CConfigData&, CGameMainScene& scene) {
        EXPECT_EQ(data.GetLocalSenarioData(CGameMainScene::kSenTalk), 1);
        EXPECT_EQ(data.GetLocalSenarioData(CGameMainScene::kChapter), chapter);
        EXPECT_EQ(data.GetLocalSenarioData(CGameMainScene::kSection), 0);
        EXPECT_EQ(data.GetLocalSystemData(CGameMainScene::kChapterStarted), 1);
        // Fixed to the ordinary talk, so this check does not suit a play view row, which leaves
        // kPlayViewTalk here and tests that itself.
        EXPECT_EQ(data.GetLocalSystemData(CGameMainScene::kSubSceneKind), kTalk);
        EXPECT_EQ(scene.GetOwner()->GetTalkManager()->GetData().m_ScriptName, script);
    };
}

// Drives tables of single steps. All rows of a table share one application, so Run puts back by
// hand what a row may have changed; a step that touches further shared state needs its reset added
// there.
class StepMachineTest : public GameMainSceneTest {
protected:
    void Run(const std::vector<StepCase>& cases) {
        // A test that has to prepare files calls MakeApp itself beforehand, and that application
        // is then kept.
        if (!m_App) {
            MakeApp();
        }
        InFrame([&] {
            // Made in the loop: a first start's window change leaves the application without one.
            m_App->CreatePlayViewTalkManager();
            for (const StepCase& c : cases) {
                SCOPED_TRACE(c.name);
                Data().Clear();
                // The end mark decides whether SubStep 4 plays a section or leaves the chapter, so
                // a ChapterEnded row must not hand it on to the next row.
                Data().SetChapterEnd(false);
                CConfigData& config = m_App->GetConfigData();
                // The end of a "SEN_TALK" chapter sets this global integer to 1. Starting from 0
                // makes each such row prove its own write.
                config.SetGlobalData(2, 0);
                m_App->GetTalkManager()->Reset();
                m_App->GetPlayViewTalkManager()->Reset();
                QuonGameSDK4th::GameBase::CSceneTaskControl* top = m_App->GetSceneTaskControl();
                // Drops whatever the application's start or an earlier row queued, so that the
                // comparison with c.top sees this row's changes alone.
                top->m_Commands.clear();
                std::unique_ptr<CGameMainScene> scene = MakeScene(c.playView);
                // Written after the scene is made, so nothing its making does to the game data can
                // replace the steps under test.
                Data().SetLocalSenarioData(CGameMainScene::kMainStep, c.mainStep);
                Data().SetLocalSenarioData(CGameMainScene::kSubStep, c.subStep);
                if (c.setUp) {
                    c.setUp(Data(), config, *scene);
                }
                // One call may pass through several steps before it stops at a queued sub-scene or
                // a wait. The row "w 2", for example, goes from MainStep 200, SubStep 4 to
                // MainStep 300, SubStep 1 and queues the elapsed day, all in this call.
                scene->UpdateStep();
                EXPECT_EQ(Scenario(CGameMainScene::kMainStep), c.wantMain);
                EXPECT_EQ(Scenario(CGameMainScene::kSubStep), c.wantSub);
                EXPECT_EQ(QueuedChanges(scene->GetSceneTaskControl()), c.subScenes);
                EXPECT_EQ(QueuedChanges(*top), c.top);
                if (c.check) {
                    c.check(Data(), config, *scene);
                }
                // The queue belongs to the running application. A change left here by the last
                // row, such as a jump to scene 22, would still be waiting when control goes back
                // to the frame loop.
                top->m_Commands.clear();
            }
        });
    }
};

// The row starts from cleared data, yet one update already reaches SubStep 4: the chapter is
// selected, its script is playing and the talk scene is queued. The name "s0a.bin" is the first of
// chapter 0's two sections; "s0b.bin" is the second.
TEST_F(StepMachineTest, ANewGameSelectsChapterZeroAndPlaysItsFirstSectionThroughAThirtyFrameFade) {
    Run({{"new game", 0, 0, {}, 0, 4, {Sub(kTalk, 1, 30)}, {}, ChapterStarted(0, "s0a.bin")}});
}

TEST_F(StepMachineTest, DayStepsStartTheElapsedDayAndChapterStepsTheirChapter) {
    std::vector<StepCase> cases;
    // A day step stops at SubStep 1 and picks no chapter. "SEN_TALK" has to stay 0, because it
    // decides later how the end of a chapter goes on.
    for (int32_t step : {1, 100, 200, 300, 400}) {
        cases.push_back({"day " + std::to_string(step),
                         step,
                         0,
                         {},
                         step,
                         1,
                         {Sub(kElapsedDay, 1, 30)},
                         {},
                         [](CGameData& data, CConfigData&, CGameMainScene&) {
                             EXPECT_EQ(data.GetLocalSenarioData(CGameMainScene::kSenTalk), 0);
                         }});
    }
    // Here the MainStep itself is the chapter number. The list takes both ends of the ranges 5000
    // to 5029, 6000 to 6029, 7000 to 7029 and 9000 to 9009, so a bound that is off by one shows
    // up.
    for (int32_t step : {500, 503,  600,  602,  610,  612,  620,  622,  630,  632,
                         700, 5000, 5029, 6000, 6029, 7000, 7029, 8000, 9000, 9009}) {
        cases.push_back({"chapter " + std::to_string(step),
                         step,
                         0,
                         {},
                         step,
                         4,
                         {Sub(kTalk, 1, 30)},
                         {},
                         ChapterStarted(step, "")});
    }
    // Numbers that start nothing, among them the direct neighbours of the ranges above, such as
    // 4999 and 5030. Such a step keeps its number, stays at SubStep 0 and queues no change.
    for (int32_t step : {-1, 2, 99, 999, 4999, 5030, 6030, 7030, 8001, 9010, 10000}) {
        cases.push_back({"none " + std::to_string(step), step, 0, {}, step, 0, {}});
    }
    Run(cases);
}

// A choice takes two MainSteps. 501 and 504 prepare the choice screen, queue it and move on at
// once to 502 and 505, which read the answer from system integer 131 when the machine is next
// updated.
TEST_F(StepMachineTest, TheEndingChoicesTheirAnswersTheStaffRollsAndTheWaysOut) {
    const auto firstChoice = [](CGameData& data, CConfigData&, CGameMainScene&) {
        EXPECT_EQ(data.GetLocalSystemString(101), "obj\\t000_000.bmp");
        EXPECT_EQ(data.GetLocalSystemString(100), "obj\\a003_001.bmp");
        // 131 is left at 2, which step 502 takes as no answer yet. An update that comes before the
        // player has chosen therefore leaves the story waiting at 502.
        for (const auto& [index, value] : std::vector<std::pair<int, int32_t>>{
                 {132, 4}, {133, 2}, {130, 2}, {131, 2}, {140, 0}, {141, 1}, {150, 0}}) {
            EXPECT_EQ(data.GetLocalSystemData(index), value) << index;
        }
        EXPECT_EQ(data.GetLocalSystemData(CGameMainScene::kSubSceneKind), kChoice);
    };
    const auto routeChoice = [](CGameData& data, CConfigData&, CGameMainScene&) {
        EXPECT_EQ(data.GetLocalSystemString(101), "obj\\t000_000.bmp");
        EXPECT_EQ(data.GetLocalSystemString(100), "obj\\t001_000.bmp");
        for (const auto& [index, value] : std::vector<std::pair<int, int32_t>>{
                 {132, 4}, {133, 3}, {130, 3}, {131, 3}, {140, 0}, {141, 1}, {142, 2}, {150, 1}}) {
            EXPECT_EQ(data.GetLocalSystemData(index), value) << index;
        }
    };
    // The rows for 502 differ in the top-level queue alone: answer 0 calls the save screen besides
    // starting chapter 503, answer 1 just starts the chapter. At 505 an answer outside 0 to 3
    // changes nothing. Step 701 raises system integer 110 by one and leaves the story for scene
    // 22, keeping its own number.
    std::vector<StepCase> cases = {
        {"501", 501, 0, {}, 502, 0, {Sub(kChoice, 0, 0)}, {}, firstChoice},
        // Saving first: the save screen is called over the suspended story, and the chapter of 503 is queued.
        {"502 save",
         502,
         0,
         Values({}, {{131, 0}}),
         503,
         4,
         {Sub(kTalk, 1, 30)},
         {{kSceneCallFast, 8, 1, 30}},
         ChapterStarted(503, "")},
        {"502 go on", 502, 0, Values({}, {{131, 1}}), 503, 4, {Sub(kTalk, 1, 30)}},
        {"502 no answer", 502, 0, Values({}, {{131, 2}}), 502, 0, {}},
        {"504", 504, 0, {}, 505, 0, {Sub(kChoice, 0, 0)}, {}, routeChoice},
        {"505 none", 505, 0, Values({}, {{131, 4}}), 505, 0, {}},
        {"505 negative", 505, 0, Values({}, {{131, -1}}), 505, 0, {}},
        {"701",
         701,
         0,
         Values({}, {{110, 4}}),
         701,
         0,
         {},
         {{kSceneJump, 22, 1, 30}},
         [](CGameData& data, CConfigData&, CGameMainScene&) { EXPECT_EQ(data.GetLocalSystemData(110), 5); }},
    };
    // Each route owns a block of ten steps. Route 1, for example, plays chapter 610, shows the
    // staff roll at 611, plays chapter 612 and leaves for scene 22 at 613.
    for (int32_t route = 0; route < 4; ++route) {
        const int32_t step = 600 + route * 10;
        cases.push_back({"505 route " + std::to_string(route),
                         505,
                         0,
                         Values({}, {{131, route}}),
                         step,
                         4,
                         {Sub(kTalk, 1, 30)},
                         {},
                         [route, step](CGameData& data, CConfigData&, CGameMainScene&) {
                             // 5000 is an index into the scenario integers here, unrelated to the
                             // MainStep of that number.
                             EXPECT_EQ(data.GetLocalSenarioData(5000), route);
                             EXPECT_EQ(data.GetLocalSenarioData(CGameMainScene::kChapter), step);
                         }});
        // The step moves on to the following chapter as soon as the roll is queued, so the next
        // update after the roll starts that chapter instead of the roll again.
        cases.push_back({"staff roll " + std::to_string(step + 1),
                         step + 1,
                         0,
                         {},
                         step + 2,
                         0,
                         {Sub(kStaffRoll, 1, 60)}});
        cases.push_back({"title " + std::to_string(step + 3),
                         step + 3,
                         0,
                         {},
                         step + 3,
                         0,
                         {},
                         {{kSceneJump, 22, 1, 60}}});
    }
    Run(cases);
}

TEST_F(StepMachineTest, EachSubStepStartsItsSubSceneAndAStepWithoutOneHaltsTheStory) {
    // A SubStep that shows a screen keeps its number, and the screen itself moves the story on
    // when it ends. SubStep 3 becomes 4 and SubStep 10 becomes 11 within the call, because they
    // only prepare what the next number goes on with.
    std::vector<StepCase> cases = {
        {"elapsed day", 100, 1, {}, 100, 1, {Sub(kElapsedDay, 1, 30)}},
        {"interrogation", 100, 2, {}, 100, 2, {Sub(kQuestion, 1, 30)}},
        {"rank-up", 100, 5, {}, 100, 5, {Sub(kRankUp, 1, 30)}},
        {"elapsed time", 100, 6, {}, 100, 6, {Sub(kElapsedTime, 1, 30)}},
        {"forecast", 100, 8, {}, 100, 8, {Sub(kForecast, 1, 30)}},
        {"vote", 100, 9, {}, 100, 9, {Sub(kVote, 1, 30)}},
        // The chapter chosen by the sub-scene before is selected again, its first section through the fade.
        {"chapter",
         100,
         3,
         [](CGameData& data, CConfigData&, CGameMainScene& scene) {
             // Chosen to differ from what the step should leave: section 1 must go back to 0, the
             // fade length of 60 must reach the queued change in place of 30, and skip and auto
             // mode must both be switched off.
             data.SetLocalSenarioData(CGameMainScene::kChapter, 10);
             data.SetLocalSenarioData(CGameMainScene::kSection, 1);
             scene.SetTalkFadeLength(60);
             scene.GetOwner()->GetTalkManager()->SetSkipMode(true);
             scene.GetOwner()->GetTalkManager()->SetAutoMode(true);
         },
         100,
         4,
         {Sub(kTalk, 1, 60)},
         {},
         [](CGameData& data, CConfigData&, CGameMainScene& scene) {
             EXPECT_EQ(data.GetLocalSenarioData(CGameMainScene::kSection), 0);
             EXPECT_EQ(data.GetLocalSystemData(CGameMainScene::kChapterStarted), 1);
             EXPECT_EQ(scene.GetOwner()->GetTalkManager()->GetData().m_ScriptName, "s10.bin");
             EXPECT_FALSE(scene.GetOwner()->GetTalkManager()->IsSkipMode());
             EXPECT_FALSE(scene.GetOwner()->GetTalkManager()->IsAutoMode());
         }},
        {"later section",
         100,
         4,
         [](CGameData& data, CConfigData&, CGameMainScene&) {
             data.SetChapter(0);
             // Set after SetChapter, so selecting the chapter cannot put the section back to the
             // first. Later sections then start without a transition, unlike the first one.
             data.SetLocalSenarioData(CGameMainScene::kSection, 1);
         },
         100,
         4,
         {Sub(kTalk, 0, 0)},
         {},
         [](CGameData&, CConfigData&, CGameMainScene& scene) {
             EXPECT_EQ(scene.GetOwner()->GetTalkManager()->GetData().m_ScriptName, "s0b.bin");
         }},
        {"play view",
         5000,
         3,
         Values({{CGameMainScene::kChapter, 1}}),
         5000,
         4,
         {Sub(kPlayViewTalk, 1, 30)},
         {},
         [](CGameData& data, CConfigData&, CGameMainScene& scene) {
             // A play view scene talks through its own manager. The ordinary manager must stay
             // without a script, or the replay would disturb the talk of the normal game.
             EXPECT_EQ(scene.GetOwner()->GetPlayViewTalkManager()->GetData().m_ScriptName, "s1.bin");
             EXPECT_EQ(scene.GetOwner()->GetTalkManager()->GetData().m_ScriptName, "");
             EXPECT_EQ(data.GetLocalSystemData(CGameMainScene::kSubSceneKind), kPlayViewTalk);
         },
         true},
        {"final choice, no truth",
         100,
         10,
         Values({{2100, 0}}),
         100,
         11,
         {Sub(kChoice, 0, 0)},
         {},
         [](CGameData& data, CConfigData&, CGameMainScene&) {
             EXPECT_EQ(data.GetLocalSystemString(101), "obj\\t000_000.bmp");
             EXPECT_EQ(data.GetLocalSystemString(100), "obj\\a003_001.bmp");
             // 133 follows scenario integer 2100, 0 in this row and 1 in the next. 131 again
             // starts at 2, the answer with which SubStep 11 keeps waiting.
             for (const auto& [index, value] : std::vector<std::pair<int, int32_t>>{
                      {133, 0}, {132, 4}, {130, 2}, {131, 2}, {140, 0}, {141, 1}}) {
                 EXPECT_EQ(data.GetLocalSystemData(index), value) << index;
             }
         }},
        {"final choice, truth",
         100,
         10,
         Values({{2100, 1}}),
         100,
         11,
         {Sub(kChoice, 0, 0)},
         {},
         [](CGameData& data, CConfigData&, CGameMainScene&) { EXPECT_EQ(data.GetLocalSystemData(133), 1); }},
        {"final answer unknown", 100, 11, Values({}, {{131, 2}}), 100, 11, {}},
    };
    struct Answer {
        int32_t answer;
        int32_t truth;
        int32_t chapter;
    };
    // Answer 0 leads to chapter 10 and answer 1 to chapter 20; with the truth flag set, 4500 is
    // added, which gives 4510 and 4520.
    for (const Answer& a : {Answer{0, 1, 4510}, Answer{0, 0, 10}, Answer{1, 1, 4520}, Answer{1, 0, 20}}) {
        cases.push_back({"final answer " + std::to_string(a.answer) + " truth " + std::to_string(a.truth),
                         100,
                         11,
                         Values({{2100, a.truth}}, {{131, a.answer}}),
                         100,
                         4,
                         {Sub(kTalk, 1, 30)},
                         {},
                         [a](CGameData& data, CConfigData&, CGameMainScene&) {
                             EXPECT_EQ(data.GetLocalSenarioData(CGameMainScene::kChapter), a.chapter);
                             EXPECT_EQ(data.GetLocalSenarioData(2045), a.truth);
                             // With the truth flag, 5 is left together with 2045 set to 1. When
                             // the chosen chapter ends, that pair leads to the forecast even on
                             // the first day, as the row "w 5 true ending" shows, and not to the
                             // same choice again.
                             EXPECT_EQ(data.GetLocalSenarioData(CGameMainScene::kSenPlayView),
                                       a.truth ? 5 : 0);
                         }});
    }
    // The gap at 7 and numbers outside 1 to 11. The SubStep is kept when the story halts, so the
    // game data still tells which one had no step.
    for (int32_t sub : {7, 12, 100, -1}) {
        cases.push_back({"halt " + std::to_string(sub), 100, sub, {}, CGameMainScene::kHaltStep, sub, {}});
    }
    // Halting is final: a further update from the halt step changes neither number and queues
    // nothing.
    cases.push_back({"halted", CGameMainScene::kHaltStep, 7, {}, CGameMainScene::kHaltStep, 7, {}});
    Run(cases);
}

TEST_F(StepMachineTest, AChapterTalkThatEndsGoesOnBySenTalkOrBySenPlayView) {
    const CheckStep senTalkEnded = [](CGameData& data, CConfigData& config, CGameMainScene&) {
        // "SEN_TALK" is used up when its chapter ends. If it stayed set, the next chapter's end
        // would take this branch again and never look at "SEN_PLAYVIEW".
        EXPECT_EQ(data.GetLocalSenarioData(CGameMainScene::kSenTalk), 0);
        EXPECT_EQ(config.GetGlobalData(2), 1);
    };
    const auto playView = [](int32_t want) {
        return [want](CGameData& data, CConfigData&, CGameMainScene&) {
            EXPECT_EQ(data.GetLocalSenarioData(CGameMainScene::kSenPlayView), want);
        };
    };
    LogCapture log;
    // With "SEN_TALK" set the MainStep goes up by one and the new step runs in the same call: 500
    // becomes 501, which queues its choice and moves on to 502. Otherwise "SEN_PLAYVIEW", scenario
    // integer 2040 and the "w" of the row names, picks the way on; for some values the day in 2000
    // or the flags 2045 and 2060 decide between two ways.
    Run({
        {"SEN_TALK from step 0",
         0,
         4,
         ChapterEnded(0, Values({{2083, 1}})),
         1,
         1,
         {Sub(kElapsedDay, 1, 30)},
         {},
         senTalkEnded},
        {"SEN_TALK from step 500",
         500,
         4,
         ChapterEnded(500, Values({{2083, 1}})),
         502,
         0,
         {Sub(kChoice, 0, 0)},
         {},
         senTalkEnded},
        // Without the replay files to read back the game data stays cleared.
        {"SEN_TALK in a replay",
         5003,
         4,
         ChapterEnded(5003, Values({{2083, 1}})),
         0,
         0,
         {},
         {{kSceneReturn, -1, 1, 30}},
         senTalkEnded},
        {"w 0", 100, 4, ChapterEnded(10), 100, 5, {Sub(kRankUp, 1, 30)}},
        {"w 1",
         100,
         4,
         ChapterEnded(10, Values({{2040, 1}})),
         100,
         2,
         {Sub(kQuestion, 1, 30)},
         {},
         playView(0)},
        {"w 1 forecast",
         100,
         4,
         ChapterEnded(10, Values({{2040, 1}, {2060, 1}})),
         100,
         8,
         {Sub(kForecast, 1, 30)},
         {},
         playView(0)},
        {"w 2",
         200,
         4,
         ChapterEnded(10,
                      [](CGameData& data, CConfigData&, CGameMainScene& scene) {
                          data.SetLocalSenarioData(2040, 2);
                          data.SetLocalSenarioData(2003, 2);
                          // A length other than 30, so the check can tell that the change of day
                          // puts the fade back to 30.
                          scene.SetTalkFadeLength(60);
                      }),
         300,
         1,
         {Sub(kElapsedDay, 1, 30)},
         {},
         [](CGameData& data, CConfigData&, CGameMainScene& scene) {
             EXPECT_EQ(data.GetLocalSenarioData(2003), 3);
             EXPECT_EQ(scene.GetTalkFadeLength(), 30);
         }},
        {"w 3", 100, 4, ChapterEnded(10, Values({{2040, 3}})), 100, 0, {}, {{kSceneJump, 22, 1, 30}}},
        {"w 4 first day",
         100,
         4,
         ChapterEnded(10, Values({{2040, 4}, {2000, 1}})),
         100,
         11,
         {Sub(kChoice, 0, 0)},
         {},
         playView(6)},
        {"w 4 later day",
         100,
         4,
         ChapterEnded(10, Values({{2040, 4}, {2000, 2}})),
         100,
         2,
         {Sub(kQuestion, 1, 30)},
         {},
         playView(0)},
        {"w 5 first day",
         100,
         4,
         ChapterEnded(10, Values({{2040, 5}, {2000, 1}, {2085, 1}})),
         100,
         11,
         {Sub(kChoice, 0, 0)},
         {},
         [](CGameData& data, CConfigData&, CGameMainScene&) {
             // The choice leaves 6 in 2040. The chapter it leads to then ends in the
             // interrogation, as the row "w 6" shows, where 5 would bring up the choice a second
             // time.
             EXPECT_EQ(data.GetLocalSenarioData(2085), 0);
             EXPECT_EQ(data.GetLocalSenarioData(2040), 6);
         }},
        {"w 5 true ending",
         100,
         4,
         ChapterEnded(10, Values({{2040, 5}, {2000, 1}, {2045, 1}})),
         100,
         8,
         {Sub(kForecast, 1, 30)},
         {},
         playView(0)},
        {"w 5 later day",
         100,
         4,
         ChapterEnded(10, Values({{2040, 5}, {2000, 3}})),
         100,
         8,
         {Sub(kForecast, 1, 30)},
         {},
         playView(0)},
        {"w 6",
         100,
         4,
         ChapterEnded(10, Values({{2040, 6}})),
         100,
         2,
         {Sub(kQuestion, 1, 30)},
         {},
         playView(0)},
        // Nothing would change before the same dispatch: the machine stops instead of spinning.
        {"w 7", 100, 4, ChapterEnded(10, Values({{2040, 7}})), 100, 4, {}, {}, playView(7)},
    });
    // The message comes from the last row, the one value in the table that no branch handles. The
    // capture has to be in place before Run for it to be seen.
    EXPECT_TRUE(log.Contains("CGameMainScene: \"SEN_PLAYVIEW\" 7 has no step; the story waits"));
}

TEST_F(StepMachineTest, LeavingAReplayReadsBothReplayFilesBackAndReturnsToTheList) {
    MakeApp();
    const std::string folder = QuonGameSDK4th::Base::AppFrame::GetUserDataDirectory() + "\\save";
    {
        // The state from before the replay, written to the file that the step reads back. Its
        // values differ from a cleared game, so each one found afterwards must have come from the
        // file.
        CGameData before;
        before.SetChapter(20);
        before.SetLocalSenarioData(CGameMainScene::kSection, 1);
        before.SetLocalSenarioData(CGameMainScene::kClickCount, 9);
        before.SetLocalSenarioData(CGameMainScene::kMainStep, 300);
        before.GetTalkManagerData().m_ScriptName = "s20.bin";
        ASSERT_TRUE(before.Save(folder + "\\play_view.sav", true));
        CGameData selection;
        selection.SetLocalSenarioData(7, 77);
        ASSERT_TRUE(selection.Save(folder + "\\play_view2.sav", true));
    }
    const SetUpStep replaying = [](CGameData&, CConfigData& config, CGameMainScene& scene) {
        // Traces of a running replay that the step has to remove: setting 41 must come back as 5,
        // and the play view talk manager must lose its script.
        config.SetConfigData(41, 105);
        scene.GetOwner()->GetPlayViewTalkManager()->PlayScript("replay.bin");
    };
    // The expected MainStep 300 is the one saved above: loading the file replaces the step that
    // was just running. The return names no scene, hence the kind -1.
    Run({{"9999",
          CGameMainScene::kLeaveReplayStep,
          0,
          replaying,
          300,
          0,
          {},
          {{kSceneReturn, -1, 1, 30}},
          [](CGameData& data, CConfigData& config, CGameMainScene& scene) {
              EXPECT_EQ(config.GetConfigData(14), 1);
              EXPECT_EQ(config.GetConfigData(41), 5);
              EXPECT_EQ(data.GetLocalSenarioData(CGameMainScene::kChapter), 20);
              EXPECT_EQ(data.GetLocalSenarioData(CGameMainScene::kSection), 1);
              EXPECT_EQ(data.GetSectionCount(), 1);
              CApp& app = *scene.GetOwner();
              EXPECT_EQ(app.GetSelectionGameData().GetLocalSenarioData(7), 77);
              EXPECT_EQ(app.GetTalkManager()->GetData().m_ScriptName, "s20.bin");
              // The click count travels as a scenario integer in the saved game and has to be
              // handed to the talk's command control, or the talk would resume at the wrong
              // message.
              EXPECT_EQ(app.GetTalkManager()->GetCommandControl()->m_ClickCount, 9);
              EXPECT_EQ(app.GetPlayViewTalkManager()->GetData().m_ScriptName, "");
          }}});
}

} // namespace
} // namespace CorvelTest

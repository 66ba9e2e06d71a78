// The story's choice screen: its layouts, the fade-in and the buttons' flips, the pick and the step machine
// it runs, the menu bar's question over it, what each step draws, and a window change.
#include "game/story/GameSelectScene.h"

#include "engine/base/appframe/UserDataDirectory.h"
#include "engine/gamelibrary/talk/TalkManager.h"
#include "game/app/TemporaryData.h"
#include "platform/fs/FileOperations.h"
#include "tests/game/story/StorySceneFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace CorvelTest {
namespace {

using QuonGameSDK4th::GameBase::kSceneJump;
using QuonGameSDK4th::GameLibrary::CGameData;

// Flat colours, one for each part of the screen, so that one pixel is enough to tell what was
// drawn.
constexpr uint32_t kPlate = 0xFF2060A0u;
constexpr uint32_t kCaption = 0xFFC0C000u;
constexpr uint32_t kChoice = 0xFF10A010u;
constexpr uint32_t kThird = 0xFFA01010u;
constexpr uint32_t kExtra = 0xFF1010A0u;

// Plays the part of the story's step machine. Describe writes the entries that describe a choice,
// Start builds the scene from them, and Click and UntilStep drive it frame by frame. The pick is
// read back from system entry 131.
class SelectSceneTest : public StorySceneTest {
protected:
    void SetUp() override {
        StorySceneTest::SetUp();
        WriteGamePicture(m_Folder, "obj/k000_000", 64, 16, 0xFF808080u);
        // Caption cells of 40 x 20; the two-way buttons are the question's (2 columns of 40 x 20).
        WriteGamePicture(m_Folder, "obj/t000_000", 4 * 40, 20, kCaption);
        // Three columns and five rows of 40 x 20 cells. The three columns match the count that
        // Describe stores for this layout in entry 133.
        WriteGamePicture(m_Folder, "obj/t001_000", 3 * 40, 5 * 20, kThird);
        // The picture of the fourth button, which appears in the list when global entry 6 is 1. It
        // has a single column.
        WriteGamePicture(m_Folder, "sys_1/obj/t100_000", 40, 5 * 20, kExtra);
    }
    // The story's two-way choice (layout 0) or three-way one (layout 1), as its step machine describes them.
    void Describe(int32_t layout, int32_t count) {
        // Must run before Start, since Init builds the buttons from these entries. A test that
        // wants an odd value overwrites it after this call.
        CGameData& data = Data();
        data.SetLocalSystemString(101, "obj\\t000_000.bmp");
        data.SetLocalSystemData(132, 4);
        data.SetLocalSystemData(133, layout == 0 ? 2 : 3);
        data.SetLocalSystemString(100, layout == 0 ? "obj\\a003_001.bmp" : "obj\\t001_000.bmp");
        data.SetLocalSystemData(130, count);
        // This entry starts at 2 or 3 and later receives the pick. An unchanged start value tells
        // the tests that nothing was picked.
        data.SetLocalSystemData(131, layout == 0 ? 2 : 3);
        for (int i = 0; i < 4; ++i) {
            // Keeps each button's cell within the picture's columns: 0, 1, 0, 1 for the two-way
            // layout and 0, 1, 2, 0 for the three-way one.
            data.SetLocalSystemData(140 + i, i % (layout == 0 ? 2 : 3));
        }
        data.SetLocalSystemData(150, layout);
    }
    // Init places the buttons, so the screen size and the pack entry have to be set before this
    // call as well. The caller owns the scene.
    std::unique_ptr<CGameSelectScene> Start(CGameMainScene& story) {
        auto scene = std::make_unique<CGameSelectScene>();
        scene->SetOwner(&story);
        scene->Init();
        return scene;
    }
    // One frame with the press at the middle of the button. The rectangle is read anew each time
    // because its place depends on the layout and the screen size.
    void Click(CGameSelectScene& scene, int i) {
        const auto rect = scene.GetButton(i).GetRect();
        Step(scene, true, false, (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    }
    void UntilStep(CGameSelectScene& scene, int32_t step) {
        // Stops after 200 frames, so a step that is not reached fails the check below. That ASSERT
        // ends this helper, not the test that called it.
        for (int n = 0; n < 200 && scene.GetStep() != step; ++n) {
            Step(scene);
        }
        ASSERT_EQ(scene.GetStep(), step);
    }
};

TEST_F(SelectSceneTest, TwoSideBySideAndThreeInAListArePlacedAndEveryOtherCombinationStaysAtTheOrigin) {
    struct Place {
        int x, y;
    };
    struct Case {
        int32_t layout;
        int32_t count;
        // The value of global entry 6. At 1 the list layout holds four buttons, even where only
        // two were asked for, while at 0 the count is taken as given.
        int32_t packs;
        std::vector<Place> places;
    };
    const Case cases[] = {
        {0, 2, 0, {{522, 390}, {650, 390}}},
        {1, 3, 0, {{390, 279}, {390, 334}, {390, 389}}},
        {1, 3, 1, {{390, 279}, {390, 334}, {390, 389}, {390, 444}}},
        {0, 3, 0, {{0, 0}, {0, 0}, {0, 0}}},
        {1, 2, 0, {{0, 0}, {0, 0}}},
        {1, 2, 1, {{0, 0}, {0, 0}, {0, 0}, {0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "layout " << c.layout << " count " << c.count << " packs " << c.packs);
        InStory([&](CGameMainScene& story) {
            // 960 of 1280 gives a scale of 0.75, which applies to the places and to the sizes.
            m_App->GetConfigData().SetScreenSize(960, 540);
            m_App->GetConfigData().SetGlobalData(6, c.packs);
            Describe(c.layout, c.count);
            auto scene = Start(story);
            // Fails before the loop reads a button that does not exist.
            ASSERT_EQ(scene->GetButtonCount(), static_cast<int>(c.places.size()));
            for (size_t i = 0; i < c.places.size(); ++i) {
                // The scaled place is cut off, not rounded: 522 becomes 391.5 and then 391, and
                // 390 becomes 292.5 and then 292.
                const int x = static_cast<int>(static_cast<float>(c.places[i].x) * 0.75f);
                const int y = static_cast<int>(static_cast<float>(c.places[i].y) * 0.75f);
                const auto rect = scene->GetButton(static_cast<int>(i)).GetRect();
                EXPECT_EQ(rect.left, x) << i;
                EXPECT_EQ(rect.top, y) << i;
                // A cell of 40 x 20 becomes 30 x 15 at this scale.
                EXPECT_EQ(rect.right, x + 30) << i;
                EXPECT_EQ(rect.bottom, y + 15) << i;
            }
        });
    }
}

TEST_F(SelectSceneTest, ASaveThatAsksForMoreButtonsThanTheSceneHoldsOrNoCaptionColumnsIsLoggedAndBounded) {
    // Lives outside the story, so that the lines logged during Init and drawing can still be read
    // afterwards.
    LogCapture log;
    InStory([&](CGameMainScene& story) {
        Describe(0, 9);
        // Comes after Describe, which would set the caption's column count back to 4.
        Data().SetLocalSystemData(132, 0);
        auto scene = Start(story);
        EXPECT_EQ(scene->GetButtonCount(), 4);
        UntilStep(*scene, 2);
        // Draws once with the corrected values, so the caption is really cut into its columns and
        // the four buttons are gone through.
        scene->Draw();
    });
    EXPECT_TRUE(log.Contains("choice: 9 choices, only the first 4 shown"));
    EXPECT_TRUE(log.Contains("choice: caption column count 0 taken as 1"));
}

TEST_F(SelectSceneTest, TheButtonsFlipInOneAfterAnotherAndOnlyAButtonWhoseFlipHasEndedTakesThePick) {
    InStory([&](CGameMainScene& story) {
        Describe(1, 3);
        // The step machine works from this main and sub step once the pick is made, and they
        // decide the chapter checked further down.
        Data().SetLocalSenarioData(CGameMainScene::kMainStep, 100);
        Data().SetLocalSenarioData(CGameMainScene::kSubStep, 11);
        auto scene = Start(story);
        // Fade-in and spring together, 15 frames; a click meanwhile picks nothing.
        for (int n = 0; n < 15; ++n) {
            // The step is checked before the click, so all 15 rounds are known to begin in the
            // fade-in.
            EXPECT_EQ(scene->GetStep(), CGameSelectScene::kFadeIn) << n;
            Click(*scene, 0);
        }
        EXPECT_TRUE(scene->GetFadeIn().IsEnd());
        EXPECT_EQ(scene->GetSpring().GetValue(), 0);
        // The fade and the spring have ended, but the step changes only in the frame after that.
        Step(*scene);
        EXPECT_EQ(scene->GetStep(), CGameSelectScene::kFlipping);
        // The second button starts 11 frames after the first, the third 11 after it, and the choosing 11
        // after that.
        int frames = 0;
        while (scene->GetStep() == CGameSelectScene::kFlipping) {
            Click(*scene, 0);
            ++frames;
        }
        // Three waits of 11 frames: the second button starts at 11, the third at 22, and the
        // choosing at 33. The last button is then still turning.
        EXPECT_EQ(frames, 33);
        EXPECT_EQ(scene->GetStep(), CGameSelectScene::kChoosing);
        // Still the 3 that Describe stored, although the first button was clicked in all these
        // frames.
        EXPECT_EQ(Data().GetLocalSystemData(131), 3) << "no pick while flipping";
        // The third button is still turning.
        Click(*scene, 2);
        EXPECT_EQ(scene->GetStep(), CGameSelectScene::kChoosing);
        // Lets the last flip end, so that the following click does not depend on which button is
        // used.
        Steps(*scene, 20);
        StopSounds();
        Click(*scene, 1);
        EXPECT_EQ(scene->GetStep(), CGameSelectScene::kChosen);
        EXPECT_EQ(Data().GetLocalSystemData(131), 1);
        EXPECT_TRUE(Played(0));
        // The pick locks mouse and keyboard in its own frame, so no second input can change it
        // before the story has read it.
        EXPECT_TRUE(m_App->GetMouse().IsLock());
        EXPECT_TRUE(m_App->GetKeyboard().IsLock());
        // The story is not asked for anything yet. The request follows in the next frame.
        EXPECT_TRUE(TakeStory().empty());
        // The story reads the pick once: the other chapter of the ending choice, its first section.
        Step(*scene);
        EXPECT_EQ(scene->GetStep(), CGameSelectScene::kLeaving);
        EXPECT_EQ(Scenario(CGameMainScene::kChapter), 20);
        EXPECT_EQ(TakeStory(), (std::vector<QueuedChange>{{kSceneJump, 1, 1, 30}}));
        // Further frames bring the scene to its last step without a second request, which shows
        // that the step machine ran once.
        Steps(*scene, 3);
        EXPECT_EQ(scene->GetStep(), CGameSelectScene::kDone);
        EXPECT_TRUE(TakeStory().empty());
    });
}

TEST_F(SelectSceneTest, TheFourthButtonOfTheFirstPackIsPickThree) {
    InStory([&](CGameMainScene& story) {
        // Set before Start, because the number of buttons is fixed in Init.
        m_App->GetConfigData().SetGlobalData(6, 1);
        Describe(1, 3);
        auto scene = Start(story);
        UntilStep(*scene, CGameSelectScene::kChoosing);
        // The fourth button is the last to flip, and a button still turning would ignore the
        // click.
        Steps(*scene, 20);
        Click(*scene, 3);
        // The pick is the button's position. Entry 143 holds cell 0 for this button (3 % 3), so
        // the cell is not what gets stored.
        EXPECT_EQ(Data().GetLocalSystemData(131), 3);
        // Entry 131 also held 3 before the click, so it is the step that shows a pick was made.
        EXPECT_EQ(scene->GetStep(), CGameSelectScene::kChosen);
    });
}

TEST_F(SelectSceneTest, TheMenuBarsQuestionHoldsTheChoiceAndNoClosesItWhileYesLeaves) {
    for (const MenuBarQuestionCase& c : kMenuBarQuestionCases) {
        SCOPED_TRACE(testing::Message() << "bar " << c.bar << " answer " << c.answer);
        InStory([&](CGameMainScene& story) {
            // Makes title and exit ask before they leave. Without it there would be no question to
            // test.
            m_App->GetConfigData().SetConfigData(11, 1);
            // The list stands clear of the question's buttons.
            Describe(1, 3);
            auto scene = Start(story);
            UntilStep(*scene, CGameSelectScene::kChoosing);
            Steps(*scene, 20);
            // The bar's button and the question are set directly, so the bar need not be raised
            // first.
            scene->GetMenuBar().GetButton(c.bar).PushDown();
            CConfirmationWindow& question = *scene->GetConfirmationWindow();
            question.Open(c.bar == 5 ? 5 : 4);
            for (int n = 0; n < 60 && question.GetState() != CConfirmationWindow::kOpen; ++n) {
                Step(*scene);
            }
            ASSERT_EQ(question.GetState(), CConfirmationWindow::kOpen);
            // The choice hears nothing under the question.
            Click(*scene, 0);
            // The first button had finished its flip and would take the click, so it is the open
            // question that holds it back.
            EXPECT_EQ(scene->GetStep(), CGameSelectScene::kChoosing);
            StopSounds();
            if (c.answer >= 0) {
                const auto rect = question.GetButton(c.answer).GetRect();
                Step(*scene, true, false, (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
            } else {
                Step(*scene, false, true);
                EXPECT_TRUE(Played(1));
            }
            EXPECT_EQ(TakeTop(), c.top);
            // Only Yes (0) leaves. No and the NO key close the question and let the bar's button
            // up.
            if (c.answer != 0) {
                EXPECT_EQ(question.GetState(), CConfirmationWindow::kClosing);
                EXPECT_EQ(scene->GetMenuBar().GetPushedIndex(), -1);
                // The question needs some frames to close, and until then the choice stays without
                // input.
                Steps(*scene, 30);
                Click(*scene, 1);
                EXPECT_EQ(Data().GetLocalSystemData(131), 1) << "the choice goes on";
            }
        });
    }
}

TEST_F(SelectSceneTest, ThePlateAndCaptionFadeInTheButtonsFollowAndTheLastStepsDrawNeither) {
    InStory([&](CGameMainScene& story) {
        // 800 of 1280 gives 0.625. The first button's place (522, 390) becomes (326.25, 243.75),
        // cut off to (326, 243), and its size about 25 x 12.
        m_App->GetConfigData().SetScreenSize(800, 450);
        Describe(0, 2);
        auto scene = Start(story);
        auto* device = m_App->GetDrawFrame().GetDevice();
        const auto draw = [&] {
            ASSERT_TRUE(device->BeginScene());
            scene->Draw();
            device->EndScene();
        };
        // At 800 wide the plate is at y 197, the caption cell at x 273 and the first button at (326, 243).
        Step(*scene);
        draw();
        // After one frame the plate is partly visible. The pixel must be neither the full colour
        // nor black.
        const uint32_t faded = TargetPixelOfApp(10, 200);
        EXPECT_FALSE(NearColour(faded, kPlate));
        EXPECT_NE(faded, 0xFF000000u);
        UntilStep(*scene, CGameSelectScene::kChoosing);
        // A button still in its flip would not show its full picture at the sample point.
        Steps(*scene, 20);
        draw();
        EXPECT_TRUE(NearColour(TargetPixelOfApp(10, 200), kPlate));
        EXPECT_TRUE(NearColour(TargetPixelOfApp(280, 203), kCaption));
        EXPECT_TRUE(NearColour(TargetPixelOfApp(330, 248), kChoice));
        Click(*scene, 0);
        // The click leads to the chosen step, and the frame after it to leaving, from which
        // nothing more is drawn.
        Step(*scene);
        ASSERT_EQ(scene->GetStep(), CGameSelectScene::kLeaving);
        draw();
        // The three points that showed plate, caption and button above must now all be black.
        for (const auto& [x, y] : {std::pair{10, 200}, std::pair{280, 203}, std::pair{330, 248}}) {
            EXPECT_EQ(TargetPixelOfApp(x, y), 0xFF000000u) << x << "," << y;
        }
    });
}

TEST_F(SelectSceneTest, AWindowChangeRestartsTheChoiceFromItsFirstStepWithTheSnapshotGone) {
    InStory([&](CGameMainScene& story) {
        Describe(0, 2);
        // The kind of screen to return to. After the change it comes back as the target of the
        // jump.
        Data().SetLocalSystemData(CGameMainScene::kSubSceneKind, 3);
        auto scene = Start(story);
        UntilStep(*scene, CGameSelectScene::kChoosing);
        const auto snapshot = [](const char* name) {
            return std::filesystem::exists(Platform::Fs::ToHostPath(
                QuonGameSDK4th::Base::AppFrame::GetUserDataDirectory() + "\\save\\" + name));
        };
        scene->OnBeforeChange();
        EXPECT_EQ(scene->GetConfirmationWindow(), nullptr);
        EXPECT_TRUE(snapshot("save00.sav"));
        EXPECT_TRUE(snapshot("save00s.sav"));
        // Empties the game data, so the choice's count of 2 can return only from the snapshot.
        Data().Clear();
        scene->OnAfterChange();
        EXPECT_FALSE(snapshot("save00.sav"));
        EXPECT_FALSE(snapshot("save00s.sav"));
        EXPECT_EQ(Data().GetLocalSystemData(130), 2);
        // The story is asked for the same screen again with 0 and 0, so the choice starts over
        // without a transition.
        EXPECT_EQ(TakeStory(), (std::vector<QueuedChange>{{kSceneJump, 3, 0, 0}}));
    });
}

} // namespace
} // namespace CorvelTest

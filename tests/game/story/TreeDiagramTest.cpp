// The tree diagram: its reset, the tabs placed by the day, the lock reading and the node placement, the input
// by ranks passed, the heroine slide and the level change frame by frame, the sounds, the node choice on each
// rank, closing and reopening, and data from outside the trees.
#include "game/app/ScreenDraw.h"
#include "tests/game/story/TreeDiagramFixture.h"
#include "tests/support/LogCapture.h"

namespace CorvelTest {
namespace {

using QuonGameSDK4th::GameBase::CButton;

// Where the level tabs of days not yet reached are put, far outside the 1280 x 720 screen. The
// nodes have a hidden place of their own, kTreeOffScreen.
constexpr TreePoint kAway{9999, 9999};

// Counts the lines holding the text, not its occurrences: a line with the text twice still adds
// one.
int Count(LogCapture& log, const std::string& part) {
    int n = 0;
    for (const std::string& line : log.Lines()) {
        n += line.find(part) != std::string::npos ? 1 : 0;
    }
    return n;
}

TreePoint PosOf(CButton& button) {
    int x = 0;
    int y = 0;
    button.GetPos(&x, &y);
    return {x, y};
}

// The fixture has already reset the diagram once. The layout is switched to the replay's and
// checked before the second Reset, so the normal layout found afterwards must be Reset's work.
TEST_F(TreeDiagramTest, ResetClosesOnTheFirstHeroineAndLevelWithTheMessageWindowInItsNormalLayout) {
    WithDiagram(3, [&](CTreeDiagram& tree) {
        m_App->GetTalkManager()->GetMessageManager()->ReloadWindowLayout(1);
        ASSERT_TRUE(PlayViewLayout());
        tree.Reset();
        EXPECT_FALSE(PlayViewLayout());
        EXPECT_FALSE(tree.IsOpen());
        EXPECT_EQ(tree.GetDay(), 3);
        EXPECT_EQ(tree.GetHeroine(), 0);
        EXPECT_EQ(tree.GetLevel(), 0);
        EXPECT_EQ(tree.GetBusy(), CTreeDiagram::kIdle);
        EXPECT_EQ(tree.GetSlideDirection(), CTreeDiagram::kNoSlide);
        EXPECT_FALSE(tree.IsNodeChosen());
        // Closed, nothing reaches a button.
        tree.OpenNow(0, 0);
        // The buttons are set up by an open and then closed again. The pointer goes to the close
        // button's place, near where the fade test reads its colour at (1230, 10), with OK down,
        // so an open diagram would take this as a hit.
        tree.Close();
        Frame(tree, true, 1230, 5);
        EXPECT_FALSE(tree.GetCloseButton().IsIntersect());
    });
}

TEST_F(TreeDiagramTest, LevelTabsStandForTheDaysReachedAndTheOthersCannotBeHit) {
    // The days run past both ends of the five tabs. Day -1 reaches none, day 2 places tabs 0 to 2
    // at x = 29, 172 and 315 and sends the other two away, and day 7 places the same five as day
    // 4.
    for (int day : {-1, 0, 2, 4, 7}) {
        SCOPED_TRACE(day);
        WithDiagram(day, [&](CTreeDiagram& tree) {
            tree.OpenNow(0, 0);
            for (int j = 0; j < 5; ++j) {
                const TreePoint expected = j <= day ? TreePoint{29 + 143 * j, 623} : kAway;
                EXPECT_EQ(PosOf(tree.GetLevelTab(j)), expected) << j;
            }
            // The tab of day 3 where it would stand.
            Frame(tree, false, 29 + 143 * 3 + 5, 628);
            // The pointer is at (463, 628), five pixels inside the corner (458, 623) that tab 3
            // has once reached. Of the days tried, 4 and 7 give a hit.
            EXPECT_EQ(tree.GetLevelTab(3).IsIntersect(), day >= 3);
        });
    }
}

// Ranks are numbered from 0 in the calls, so "rank 2" in the messages is index 1. A node's value
// index is 3000 + 500 per heroine + 100 per level + 10 per rank + the node, which gives 3800 for
// heroine 1, level 3, rank 0, node 0.
TEST_F(TreeDiagramTest, NodesStandByRanksPassedWithObtainedOnesShiftedAndEveryMatchingLockApplied) {
    // Heroine 1 on day 3 with one rank passed: value 4311 unlocks the rank-up tree's rank 2 but the diagram
    // locks it while value 3321 is 0. Node 0 of rank 1 is obtained.
    WithDiagram(3, [&](CTreeDiagram& tree) {
        // Ranks passed are kept per heroine and level from 2005 on, five levels to a heroine:
        // heroine 1 at level 3 is index 2013.
        Set(2005 + 5 * 1 + 3, 1);
        Set(4311, 1);
        Set(3000 + 500 + 300 + 0, 1);
        tree.OpenNow(1, 3);
        EXPECT_EQ(tree.GetRanksPassed(), 1);
        EXPECT_EQ(PosOf(*tree.GetButton(0, 0)), DiagramNodePos(0, 0, 3, 1));
        // In a rank already passed, a node that was not obtained has its button moved off the
        // screen, while the ranks still to come show their three nodes unshifted.
        EXPECT_EQ(PosOf(*tree.GetButton(0, 1)), kTreeOffScreen);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(PosOf(*tree.GetButton(1, k)), DiagramNodePos(k, 1, 3, 0));
            EXPECT_EQ(PosOf(*tree.GetButton(2, k)), DiagramNodePos(k, 2, 3, 0));
            EXPECT_TRUE(tree.GetButton(1, k)->IsDisable()) << "rank 2 is locked";
            EXPECT_FALSE(tree.GetButton(1, k)->IsEnableIntersect());
            EXPECT_FALSE(tree.GetButton(2, k)->IsDisable());
            EXPECT_EQ(tree.GetFacePos(1, k), TreeNodePos(k, 1, 3, 0));
            EXPECT_EQ(tree.GetMarkPos(1, k), TreeMarkPos(k, 1, 3));
        }
        EXPECT_EQ(tree.GetButton(0, 3), nullptr);
        EXPECT_EQ(tree.GetStemPos(0), DiagramStemPos(1, 0, 3));
        EXPECT_EQ(tree.GetBranchPos(1), TreeBranchPos(3, 1));
        // The lock falls only when both values are set. The value changes while the diagram is
        // open, so the test opens it again before reading the button.
        Set(3321, 1);
        tree.OpenNow(1, 3);
        EXPECT_FALSE(tree.GetButton(1, 0)->IsDisable()) << "both values set: no lock";
    });
}

// Exactly one rank takes input, the one whose index equals the number of ranks passed. With one
// passed, rank 0 is behind the player and rank 2 is still out of reach.
TEST_F(TreeDiagramTest, RanksReceiveInputOnlyOnceTheRankAboveIsPassed) {
    for (int passed : {0, 1, 2}) {
        SCOPED_TRACE(passed);
        WithDiagram(0, [&](CTreeDiagram& tree) {
            Set(3520, 1);
            Set(2005, passed);
            tree.OpenNow(0, 0);
            for (int r = 0; r < 3; ++r) {
                // The pointer follows the button's own rectangle, so a button that was moved off
                // the screen is pointed at there and must still not react.
                Point(tree, *tree.GetButton(r, 2));
                EXPECT_EQ(tree.GetButton(r, 2)->IsIntersect(), r == passed) << r;
            }
        });
    }
}

TEST_F(TreeDiagramTest, WhileFadingInNothingReachesAButton) {
    WithDiagram(0, [&](CTreeDiagram& tree) {
        tree.Open(0, 0);
        EXPECT_TRUE(tree.IsFading());
        Point(tree, *tree.GetButton(0, 0));
        EXPECT_FALSE(tree.GetButton(0, 0)->IsIntersect());
        // Together with the frame of the Point above this makes 31: thirty bring the fade to full
        // and one more ends it.
        Frames(tree, 30);
        EXPECT_FALSE(tree.IsFading());
        Point(tree, *tree.GetButton(0, 0));
        EXPECT_TRUE(tree.GetButton(0, 0)->IsIntersect());
    });
}

// The direction follows the order of the tabs. Going from 0 to 2 the old tree leaves to -100 and
// the new one enters from 100; going from 2 to 1 both signs turn round.
TEST_F(TreeDiagramTest, AHeroineTabSlidesTheTreeOutAndTheNewHeroineInWithInputWithheld) {
    struct Case {
        int from, to, outEnd, inStart;
    };
    for (const Case c : {Case{0, 2, -100, 100}, Case{2, 1, 100, -100}}) {
        SCOPED_TRACE(c.to);
        WithDiagram(0, [&](CTreeDiagram& tree) {
            tree.OpenNow(c.from, 0);
            StopSounds();
            Click(tree, tree.GetHeroineTab(c.to));
            EXPECT_TRUE(Played(0)) << "the click sound";
            // The locks can be seen only straight after the click, because the next Frame lifts
            // both before it passes input. What keeps the node from reacting in the loop below is
            // therefore the slide itself.
            EXPECT_TRUE(m_App->GetMouse().IsLock());
            EXPECT_TRUE(m_App->GetKeyboard().IsLock());
            EXPECT_TRUE(tree.IsHeroineSwitched());
            EXPECT_EQ(tree.GetBusy(), CTreeDiagram::kSliding);
            EXPECT_EQ(tree.GetSlideDirection(), c.to < c.from ? 0 : 1);
            EXPECT_FALSE(tree.GetHeroineTab(c.from).IsPush());
            std::vector<int> slide, alpha;
            // The bound of 45 ends the loop should the slide not finish. The button is fetched
            // anew in each pass, as the heroine changes halfway.
            for (int n = 0; n < 45 && tree.GetBusy() != CTreeDiagram::kIdle; ++n) {
                // The pointer over a node all along.
                Point(tree, *tree.GetButton(0, 0));
                EXPECT_FALSE(tree.GetButton(0, 0)->IsIntersect());
                slide.push_back(tree.GetSlide().GetValue());
                alpha.push_back(tree.GetSlideAlpha().GetValue());
            }
            // Asserted before the entries are read, so a short run cannot index past the end.
            // Entries 0 to 19 are the way out, 20 to 39 the way in, and 40 the closing frame.
            ASSERT_EQ(slide.size(), 41u);
            // Out over 20 frames, in over 20, then a frame that ends the slide.
            EXPECT_EQ(slide[0], c.outEnd / 20);
            // Steps of 5: the way out runs -5, -10 and so on to -100, and the way in starts at 95,
            // one step already taken, when going from 0 to 2.
            EXPECT_EQ(slide[19], c.outEnd);
            EXPECT_EQ(alpha[19], 0);
            EXPECT_EQ(slide[20], c.inStart - c.inStart / 20);
            EXPECT_EQ(slide[39], 0);
            EXPECT_EQ(alpha[39], 255);
            EXPECT_EQ(tree.GetHeroine(), c.to);
            EXPECT_TRUE(tree.GetHeroineTab(c.to).IsPush());
            EXPECT_EQ(tree.GetSlideDirection(), CTreeDiagram::kNoSlide);
            Point(tree, *tree.GetButton(0, 0));
            EXPECT_TRUE(tree.GetButton(0, 0)->IsIntersect());
        });
    }
}

// Day 2 is the lowest that puts tab 2 within reach. The three ranks passed are stored for level 2
// alone, so reading 3 shows that the new level's data was loaded.
TEST_F(TreeDiagramTest, ALevelTabLoadsTheNewLevelAndFadesItInWithInputWithheld) {
    WithDiagram(2, [&](CTreeDiagram& tree) {
        Set(2005 + 2, 3);
        tree.OpenNow(0, 0);
        Click(tree, tree.GetLevelTab(2));
        EXPECT_EQ(tree.GetBusy(), CTreeDiagram::kChangingLevel);
        // The stopped change's counter takes its one frame, as every counter set with no steps does.
        Frame(tree);
        EXPECT_EQ(tree.GetLevel(), 0);
        // This frame both loads the level and takes the first of twenty fade steps, hence an alpha
        // of 255 / 20 = 12 below and a count that starts at 1.
        Frame(tree);
        EXPECT_EQ(tree.GetLevel(), 2);
        EXPECT_EQ(tree.GetRanksPassed(), 3);
        EXPECT_EQ(tree.GetLevelSubState(), 10);
        EXPECT_TRUE(tree.GetLevelTab(2).IsPush());
        EXPECT_FALSE(tree.GetLevelTab(0).IsPush());
        EXPECT_EQ(tree.GetLevelAlpha().GetValue(), 255 / 20);
        int frames = 1;
        while (tree.GetBusy() != CTreeDiagram::kIdle && frames < 40) {
            Point(tree, tree.GetCloseButton());
            EXPECT_FALSE(tree.GetCloseButton().IsIntersect());
            ++frames;
        }
        // Twenty fade steps, the first taken before the loop, and one frame that returns the
        // diagram to idle.
        EXPECT_EQ(frames, 21);
        EXPECT_FALSE(tree.IsLevelChanging());
    });
}

TEST_F(TreeDiagramTest, EnteringAButtonPlaysTheHoverSoundAndTheCloseButtonCloses) {
    WithDiagram(0, [&](CTreeDiagram& tree) {
        tree.OpenNow(0, 0);
        // Value 2085 is 1 while the diagram is open and goes back to 0 when it closes.
        EXPECT_EQ(Get(2085), 1);
        StopSounds();
        Point(tree, tree.GetCloseButton());
        EXPECT_TRUE(Played(2));
        // The sound is stopped first, since the one from entering may still be playing and would
        // pass for a second one.
        StopSounds();
        Point(tree, tree.GetCloseButton());
        EXPECT_FALSE(Played(2)) << "only on entering";
        Click(tree, tree.GetCloseButton());
        EXPECT_TRUE(Played(0));
        EXPECT_FALSE(tree.IsOpen());
        EXPECT_EQ(Get(2085), 0);
        // Closing drops the node buttons, so a pointer from GetButton must not be kept across a
        // close. The close button and the tabs are returned by reference.
        EXPECT_EQ(tree.GetButton(0, 0), nullptr);
    });
}

// A node not obtained records its value index in 2030, and an obtained one sets 2040 to 1 instead.
// The values from 2080 on, 105 and the chapter come out the same way in both cases.
TEST_F(TreeDiagramTest, ChoosingANodeWritesItsValuesAndChapterOnEveryRank) {
    struct Case {
        int r;
        bool obtained;
    };
    for (const Case c :
         {Case{0, false}, Case{0, true}, Case{1, false}, Case{1, true}, Case{2, false}, Case{2, true}}) {
        SCOPED_TRACE(testing::Message() << "rank " << c.r << (c.obtained ? " obtained" : " open"));
        WithDiagram(2, [&](CTreeDiagram& tree) {
            // Heroine 0, level 2, every rank reachable: node 1 of each rank chosen.
            Set(2005 + 2, c.r);
            Set(3700, 1);
            Set(4222, 1);
            // -5 marks a value as unwritten: finding it after the click means that the choice left
            // that index alone.
            for (int index : {2030, 2040, 2120, 2080, 2082, 2086, 105}) {
                Set(index, -5);
            }
            // A number found nowhere else here, so that 77 in 2120 can only have come from 2121.
            // That happens for the obtained node 1 of rank 1, whose chapter is 1211.
            Set(2121, 77);
            const int valueIndex = 3000 + 200 + 10 * c.r + 1;
            Set(valueIndex, c.obtained ? 1 : 0);
            tree.OpenNow(0, 2);
            // The application lives on through the six cases, and an earlier one may have left the
            // replay's layout. The reset in WithDiagram brings back the normal one, so the change
            // checked below belongs to this click.
            ASSERT_FALSE(PlayViewLayout());
            Click(tree, *tree.GetButton(c.r, 1));
            EXPECT_TRUE(tree.IsNodeChosen());
            EXPECT_TRUE(tree.IsHover(c.r, 1));
            EXPECT_EQ(Get(2030), c.obtained ? -5 : valueIndex);
            EXPECT_EQ(Get(2040), c.obtained ? 1 : -5);
            // Code 1211 is node 1 of rank 2 at level 2.
            EXPECT_EQ(Get(2120), c.obtained && c.r == 1 ? 77 : -5);
            EXPECT_EQ(Get(2080), 0);
            EXPECT_EQ(Get(2082), 1);
            EXPECT_EQ(Get(2086), 2);
            EXPECT_EQ(Get(105), 3);
            // The chapter is the value index less 2000: node 1 of rank 1 at level 2 has value 3211
            // and chapter 1211.
            EXPECT_EQ(Get(1000), 1000 + 200 + 10 * c.r + 1) << "the chapter";
            // Replaying an obtained node switches the message window to the replay's layout on
            // ranks 1 and 2, but not on rank 0.
            EXPECT_EQ(PlayViewLayout(), c.obtained && c.r >= 1);
            EXPECT_TRUE(m_App->GetMouse().IsLock());
        });
    }
}

// Level 1, rank 1 and node 2 are three places of the index: 3000 + 100 + 10 + 2 = 3112, and the
// chapter 1112. The last node of the rank is taken, where the test above takes the middle one.
TEST_F(TreeDiagramTest, ANodeNotObtainedOfTheSecondRankRecordsItsValueIndexAndChapter) {
    WithDiagram(1, [&](CTreeDiagram& tree) {
        Set(2005 + 1, 1);
        Set(3611, 1);
        Set(4121, 1);
        tree.OpenNow(0, 1);
        Click(tree, *tree.GetButton(1, 2));
        EXPECT_EQ(Get(2030), 3112);
        EXPECT_EQ(Get(1000), 1112);
    });
}

// No frame runs between the call and the checks, so the tabs, the level and value 2085 must be
// right as soon as OpenNow returns.
TEST_F(TreeDiagramTest, OpenNowReopensOnTheSavedHeroineAndLevelAtOnce) {
    WithDiagram(4, [&](CTreeDiagram& tree) {
        tree.OpenNow(2, 3);
        EXPECT_TRUE(tree.IsOpen());
        EXPECT_FALSE(tree.IsFading());
        EXPECT_EQ(tree.GetHeroine(), 2);
        EXPECT_EQ(tree.GetLevel(), 3);
        EXPECT_TRUE(tree.GetHeroineTab(2).IsPush());
        EXPECT_FALSE(tree.GetHeroineTab(0).IsPush());
        EXPECT_TRUE(tree.GetLevelTab(3).IsPush());
        EXPECT_EQ(Get(2085), 1);
    });
}

// Both ends are tried: 5 and 9 lie above the three heroines and five levels, -1 and -3 below. The
// two calls together leave one line of each kind in the log.
TEST_F(TreeDiagramTest, AHeroineOrLevelOutsideTheTreesOpensTheFirstAndIsLoggedOnce) {
    WithDiagram(0, [&](CTreeDiagram& tree) {
        LogCapture log;
        tree.OpenNow(5, 9);
        tree.OpenNow(-1, -3);
        EXPECT_EQ(tree.GetHeroine(), 0);
        EXPECT_EQ(tree.GetLevel(), 0);
        EXPECT_TRUE(tree.GetHeroineTab(0).IsPush());
        EXPECT_TRUE(tree.GetLevelTab(0).IsPush());
        EXPECT_EQ(Count(log, "has no tree"), 1);
        EXPECT_EQ(Count(log, "lies outside the trees"), 1);
    });
}

// The file must be replaced before WithDiagram, whose body opens the tree. Of the seven nodes, 0
// to 3 get buttons, the fourth standing off the screen, and asking for index 4 gives null.
TEST_F(TreeDiagramTest, ARankOfMoreThanFourNodesBuildsFourButtons) {
    WriteTreeFile(m_Folder, 0, {TreeLevelText{{7, 3, 3}, {1, 1, 1}, {1, 1}}});
    WithDiagram(0, [&](CTreeDiagram& tree) {
        tree.OpenNow(0, 0);
        EXPECT_NE(tree.GetButton(0, 3), nullptr);
        EXPECT_EQ(tree.GetButton(0, 4), nullptr);
        EXPECT_EQ(PosOf(*tree.GetButton(0, 3)), kTreeOffScreen);
    });
}

// Drawn at 800 wide, each element known by its colour.
class TreeDiagramDrawTest : public TreeDiagramTest {
protected:
    // 800 / 1280, the drawn width over the width the layout's coordinates are given in.
    static constexpr float kScale = 0.625f;

    // The picture is written after the base class has written the trees' pictures, so that this
    // one stands if the names are the same. It holds four faces side by side, 80 pixels each.
    void SetUp() override {
        TreeDiagramTest::SetUp();
        // Rank 1's faces of heroine 0 at level 0 large enough to lie under their marks.
        WriteGamePicture(m_Folder, "obj/m006_000", 4 * 80, 80, [](int x, int) { return FaceColour(x / 80); });
    }
    // Draws the state left by the last Frame without advancing it. The target is cleared to opaque
    // black, which the expected colours of faded elements rely on.
    void Draw(CTreeDiagram& tree) {
        auto* device = m_App->GetDrawFrame().GetDevice();
        ASSERT_TRUE(device->BeginScene());
        device->ClearTarget(0xFF000000u);
        tree.Draw(ScreenScaling(kScale));
        device->EndScene();
    }
    // Takes layout coordinates of the 1280-wide screen and cuts the scaled result down to whole
    // pixels: (1230, 10) reads the target at (768, 6).
    uint32_t At(int x, int y) {
        return TargetPixelOfApp(static_cast<int>(static_cast<float>(x) * kScale),
                                static_cast<int>(static_cast<float>(y) * kScale));
    }
    // Takes target pixels as they are, for places got from a button, whose position is already
    // scaled to the screen size.
    uint32_t AtPixel(int x, int y) { return TargetPixelOfApp(x, y); }
    // Each story frame starts at 1280 x 720, so this has to be called inside the body and before
    // the diagram opens and places its buttons.
    void Small() { m_App->GetConfigData().SetScreenSize(800, 450); }
};

// The colour blended over black, which leaves each channel times alpha / 255, rounded down: a red
// of 160 at alpha 127 gives 79. It does not hold over another background.
uint32_t Faded(uint32_t colour, int alpha) {
    return Rgb(static_cast<int>((colour >> 16 & 0xFF) * alpha / 255),
               static_cast<int>((colour >> 8 & 0xFF) * alpha / 255),
               static_cast<int>((colour & 0xFF) * alpha / 255));
}

// Open leaves the fade at 0 until a frame runs, so the first pass draws at once. The second runs
// thirty frames to full alpha, with the fade still counted as running.
TEST_F(TreeDiagramDrawTest, FadingInEverythingButTheBandPlateAndCaptionTakesTheFade) {
    WithDiagram(0, [&](CTreeDiagram& tree) {
        Small();
        tree.Open(1, 0);
        for (int alpha : {0, 255}) {
            SCOPED_TRACE(alpha);
            if (alpha == 255) {
                Frames(tree, 30);
                ASSERT_TRUE(tree.IsFading());
            }
            Draw(tree);
            EXPECT_TRUE(NearColour(At(10, 30), Faded(kBackgroundColour, alpha)));
            EXPECT_TRUE(NearColour(At(1230, 10), Faded(kCloseColour, alpha)));
            EXPECT_TRUE(NearColour(At(30 + 8, 220 + 8), Faded(kArrowColour, alpha)));
            // The band and the caption are expected in their full colours at both alphas, unlike
            // the three elements above.
            EXPECT_TRUE(NearColour(At(10, 612), kBandColour));
            EXPECT_TRUE(NearColour(At(862, 608), CellColour(0x30, 1)));
        }
        // The 31st frame ends the fade, and the background must keep its full colour after that.
        Frame(tree);
        Draw(tree);
        EXPECT_TRUE(NearColour(At(10, 30), kBackgroundColour));
    });
}

TEST_F(TreeDiagramDrawTest, PassedRanksShowClosedFacesDarkAndAHoveredNodesFaceOverItsMark) {
    WithDiagram(0, [&](CTreeDiagram& tree) {
        Small();
        // Rank 1 passed: node 0 closed, node 1 open, node 2 obtained.
        Set(2005, 1);
        Set(2500 + 0, 1);
        Set(3002, 1);
        tree.OpenNow(0, 0);
        // Face centres of rank 1 (cells of 80 from the layout's node places) and where node 2's mark and face
        // overlap.
        const auto face = [](int k) { return TreeNodePos(k, 0, 3, 0); };
        const TreePoint mark = TreeMarkPos(2, 0, 3);
        Draw(tree);
        // The closed node's face is drawn with its channels at 0x50 / 255 of their value, so the
        // green of 200 becomes 62.
        EXPECT_TRUE(NearColour(At(face(0).x + 30, face(0).y + 30),
                               Rgb(0x10 * 0x50 / 255, 200 * 0x50 / 255, 60 * 0x50 / 255)));
        EXPECT_TRUE(NearColour(At(face(1).x + 30, face(1).y + 30), FaceColour(1)));
        EXPECT_TRUE(NearColour(At(mark.x + 10, face(2).y + 4), kMarkColour)) << "the mark over the face";
        // The pointer over node 2's button: its face covers the mark.
        CButton& obtained = *tree.GetButton(0, 2);
        // Hover is set by a frame of input, not by drawing, so the pointer must be moved and the
        // frame run before the second draw.
        Point(tree, obtained);
        ASSERT_TRUE(tree.IsHover(0, 2));
        Draw(tree);
        EXPECT_TRUE(NearColour(At(mark.x + 10, face(2).y + 4), FaceColour(2)));
    });
}

TEST_F(TreeDiagramDrawTest, DuringTheSlideTheLevelPartIsOffsetByTheSlide) {
    WithDiagram(0, [&](CTreeDiagram& tree) {
        Small();
        tree.OpenNow(0, 0);
        CButton& node = *tree.GetButton(0, 1);
        const TreePoint at = PosOf(node);
        const int cell = static_cast<int>(kNodeCell * kScale);
        Draw(tree);
        EXPECT_TRUE(NearColour(AtPixel(at.x + cell / 2, at.y + cell / 2), NodeButtonColour(1, 0)));
        Click(tree, tree.GetHeroineTab(1));
        Frames(tree, 9);
        // The click's frame leaves the slide at its start, and nine frames of 5 bring it to -45.
        // That has to exceed a node's scaled width, or the moved node would still cover the point
        // tested for black.
        const int offset = tree.GetSlide().GetValue();
        ASSERT_LT(offset, -cell) << "clear of the place it left";
        Draw(tree);
        EXPECT_EQ(AtPixel(at.x + cell / 2, at.y + cell / 2), 0xFF000000u);
        // Checked only as not black, because the level part also fades as it slides out and the
        // node's full colour no longer applies.
        EXPECT_NE(AtPixel(at.x + offset + cell / 2, at.y + cell / 2), 0xFF000000u);
        // The frame stays.
        EXPECT_TRUE(NearColour(At(10, 30), kBackgroundColour));
    });
}

} // namespace
} // namespace CorvelTest

// The staff roll on the story scene: its timeline on a recorded trace (the short wait, filling, the full
// thread's scrolls with the ring wrapping, the last waits, the end and the story's machine after it), the
// picture sequence, OK before and after a first roll has ended, the music, empty rolls, and the draw in a
// 4:3 window read back.
#include "game/story/StaffRollScene.h"

#include "tests/game/story/StorySceneFixture.h"
#include "tests/support/Colours.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace CorvelTest {
namespace {

// The drawing test tells the pictures apart by colour, so each colour it probes has to stay
// different from the others and from the white it clears to.
constexpr uint32_t kRollBandColour = 0xFF808080u;
constexpr uint32_t kPostPicture = 0xFF20C040u;
constexpr int32_t kStaffRollStep = 603;

// A post of rows header + text lines, or of ten rows (text, picture, text).
std::string TextPost(int n, int lines) {
    // The post takes 1 + lines rows, and at 27 pixels a row TextPost(0, 3) is 108 pixels high.
    std::string post = "#thread\nP" + std::to_string(n) + "\nid" + std::to_string(n) + "\ndate\n";
    for (int i = 0; i < lines; ++i) {
        post += "msg line" + std::to_string(i) + "\n";
    }
    return post + "##\n";
}
std::string PicturePost(int n) {
    // A header row, two text rows and 7 for the picture make ten rows, or 270 pixels.
    return "#thread\nP" + std::to_string(n) + "\nid\ndate\nmsg above\nimg obj\\post.bmp\nlink below\n##\n";
}

// The scene's state after one update, kept so that a test can run the whole roll first and then
// ask when something happened. Updates count from 1, so update u is at index u - 1.
struct RollFrame {
    int update = 0;
    int32_t phase = 0;
    // Both the index of the post to come and the number of posts appended so far.
    int32_t nextPost = 0;
    float nextY = 0.0f;
    // Where the post appended last was placed.
    float lastY = 0.0f;
    bool done = false;
    bool ending = false;
    bool stepped = false;
    int32_t picture = 0;
    int32_t picturePhase = 0;
};

// Adds the roll's own files to the story fixture. Start makes a scene from a staff text, Frame and
// Run step it and record a trace, and Appends and FirstUpdate search that trace.
class StaffRollSceneTest : public StorySceneTest {
protected:
    void SetUp() override {
        // The music room's list, read as the settings are made.
        m_Folder.Write("cfg/sound_view.ini", "bgm\\bgm01.ogg\nbgm\\bgm11.ogg\n");
        StorySceneTest::SetUp();
        WriteGamePicture(m_Folder, "obj/s000_000", 16, 16, 0xFF402020u);
        WriteGamePicture(m_Folder, "obj/s000_001", 16, 8, 0xFF204020u);
        WriteGamePicture(m_Folder, "obj/s000_002", 8, 8, 0xFF202040u);
        WriteGamePicture(m_Folder, "obj/k000_000", 64, 16, kRollBandColour);
        WriteGamePicture(m_Folder, "obj/post", 32, 20, kPostPicture);
        // Each picture gets its own green, from 0x20 for the first to 0xC0 for the eleventh.
        for (int n = 0; n < CStaffRollScene::kPictures; ++n) {
            char name[32];
            std::snprintf(name, sizeof name, "obj/s001_%03d", n);
            WriteGamePicture(m_Folder, name, 64, 32,
                             0xFF000000u | static_cast<uint32_t>(0x10 * n + 0x20) << 8);
        }
        WriteSound("bgm/bgm11.ogg");
    }

    // The staff file and the two story values have to be in place before Init, which loads the
    // posts. Selector 0 leads to staff1.ini. The scene is given the story's address, so it must
    // not be used after the story is gone.
    std::unique_ptr<CStaffRollScene> Start(CGameMainScene& story, int32_t selector,
                                           const std::string& staff) {
        m_Folder.Write("cfg/staff1.ini", staff);
        Data().SetLocalSenarioData(CGameMainScene::kMainStep, kStaffRollStep);
        Data().SetLocalSenarioData(CGameMainScene::kEndingRoute, selector);
        auto scene = std::make_unique<CStaffRollScene>();
        scene->SetOwner(&story);
        scene->Init();
        return scene;
    }
    // Steps the scene once, with OK pressed if asked, and records what it then shows.
    RollFrame Frame(CStaffRollScene& scene, int update, bool ok = false) {
        Step(scene, ok);
        RollFrame frame;
        frame.update = update;
        frame.phase = scene.GetPhase();
        frame.nextPost = scene.GetNextPost();
        frame.nextY = scene.GetNextY();
        // The next post goes right below the last one, so taking the last one's height off gives
        // its top: a next Y of 208 after a post of 4 rows means 208 - 108 = 100. Before the first
        // post there is nothing to index.
        if (frame.nextPost > 0) {
            frame.lastY = frame.nextY - static_cast<float>(27 * scene.GetPosts()[frame.nextPost - 1].rows);
        }
        frame.done = scene.IsDone();
        frame.ending = scene.IsEnding();
        frame.stepped = !TakeTop().empty();
        frame.picture = scene.GetCurrentPicture();
        frame.picturePhase = scene.GetPicturePhase();
        return frame;
    }
    // Numbers its frames from 1 on every call, so they are the roll's own updates only when a
    // fresh scene is run once.
    std::vector<RollFrame> Run(CStaffRollScene& scene, int updates) {
        std::vector<RollFrame> frames;
        for (int u = 1; u <= updates; ++u) {
            frames.push_back(Frame(scene, u));
        }
        return frames;
    }
    // The updates on which a post was appended, and where it went.
    static std::vector<std::pair<int, float>> Appends(const std::vector<RollFrame>& frames) {
        std::vector<std::pair<int, float>> appends;
        int32_t posts = 0;
        // A post is noticed by the change in the count, and its position is taken from that same
        // frame, before a later scroll can move it.
        for (const RollFrame& frame : frames) {
            if (frame.nextPost != posts) {
                appends.emplace_back(frame.update, frame.lastY);
                posts = frame.nextPost;
            }
        }
        return appends;
    }
    // Gives -1 when no frame passes, which no expected update number matches.
    static int FirstUpdate(const std::vector<RollFrame>& frames, bool (*test)(const RollFrame&)) {
        for (const RollFrame& frame : frames) {
            if (test(frame)) {
                return frame.update;
            }
        }
        return -1;
    }
};

TEST_F(StaffRollSceneTest, TheStorysFactoryMakesItAsKindTen) {
    InStory([&](CGameMainScene& story) {
        ExpectFactoryMakes<CStaffRollScene>(story, CGameMainSceneFactory::kStaffRollScene);
    });
}

TEST_F(StaffRollSceneTest, ThreePostsThatFitAppearEvery240FramesAndTheRollEnds) {
    InStory([&](CGameMainScene& story) {
        // The posts have 4, 3 and 2 rows, so they start at 100, 100 + 108 = 208 and 208 + 81 =
        // 289.
        auto scene = Start(story, 0, TextPost(0, 3) + TextPost(1, 2) + TextPost(2, 1));
        ASSERT_EQ(scene->GetPosts().size(), 3u);
        const std::vector<RollFrame> frames = Run(*scene, 1000);
        EXPECT_EQ(frames[20].phase, CStaffRollScene::kFirstPost);
        EXPECT_EQ(Appends(frames),
                  (std::vector<std::pair<int, float>>{{22, 100.0f}, {263, 208.0f}, {504, 289.0f}}));
        EXPECT_EQ(frames[503].phase, CStaffRollScene::kLastWait);
        EXPECT_EQ(scene->GetSlot(2).m_Y, 289.0f);
        EXPECT_EQ(scene->GetSlot(2).m_PostsAbove, 2);
        EXPECT_EQ(scene->GetSlot(1).m_Rows, 3);
        // Each wait of 240 frames shows as 241 updates: the last post at 504 leads to done at 745,
        // and the ending, begun at 746, steps the story at 987.
        EXPECT_EQ(FirstUpdate(frames, [](const RollFrame& f) { return f.done; }), 745);
        EXPECT_EQ(frames[744].phase, CStaffRollScene::kDone);
        EXPECT_EQ(FirstUpdate(frames, [](const RollFrame& f) { return f.ending; }), 746);
        EXPECT_EQ(FirstUpdate(frames, [](const RollFrame& f) { return f.stepped; }), 987);
        // The story's step is not a single event: it is there on every update from 987 on.
        for (int u = 987; u <= 1000; ++u) {
            ASSERT_TRUE(frames[u - 1].stepped) << u;
        }
        EXPECT_EQ(scene->GetFadeCounter().GetValue(), 255);
        // Without the sound timer a fade-out ends at once.
        EXPECT_FALSE(scene->GetMusic().IsPlay());
        EXPECT_EQ(scene->GetMusic().GetVolumeLevel(), 0);
        // The mark of a finished roll, which lets OK cut a later one short.
        EXPECT_EQ(m_App->GetConfigData().GetGlobalData(CStaffRollScene::kRollEndedGlobal), 1);
    });
}

TEST_F(StaffRollSceneTest, AFullThreadScrollsByTheTopPostAndTheRingWrapsAfterFifteen) {
    InStory([&](CGameMainScene& story) {
        std::string staff;
        for (int n = 0; n < 17; ++n) {
            staff += PicturePost(n);
        }
        auto scene = Start(story, 0, staff);
        // The last post comes at 512 + 247 x 14 = 3970 and the roll is done at 4151, so 4400
        // updates cover it all.
        const std::vector<RollFrame> frames = Run(*scene, 4400);
        const auto appends = Appends(frames);
        ASSERT_EQ(appends.size(), 17u);
        // Two fit; then each waits for its 240 frames, the 5-frame scroll of the top post's 270 pixels and
        // its end, and comes at once at 370.
        EXPECT_EQ(appends[0], std::make_pair(22, 100.0f));
        EXPECT_EQ(appends[1], std::make_pair(263, 370.0f));
        // The third post would start at 640 and reach 910, so instead of being appended at 504 it
        // puts the roll into its full phase.
        EXPECT_EQ(frames[503].phase, CStaffRollScene::kFull);
        for (size_t n = 2; n < appends.size(); ++n) {
            EXPECT_EQ(appends[n], std::make_pair(512 + 247 * static_cast<int>(n - 2), 370.0f)) << n;
        }
        // The scroll is the height of the post at the top: ten rows of 27 pixels.
        EXPECT_EQ(scene->GetScrollStep(), 270);
        // Post 15 went into slot 0 again, post 16 into slot 1; the post above it moved to the top.
        EXPECT_EQ(scene->GetSlot(0).m_Y, 100.0f);
        EXPECT_EQ(scene->GetSlot(0).m_PostsAbove, 0);
        EXPECT_EQ(scene->GetSlot(1).m_Y, 370.0f);
        EXPECT_EQ(scene->GetSlot(1).m_PostsAbove, 1);
        // Slot 14 still belongs to post 14, which has scrolled away. Its header picture is gone,
        // so a slot off the screen must not be drawn.
        EXPECT_EQ(scene->GetSlot(14).m_PostsAbove, -2);
        EXPECT_FALSE(scene->GetSlot(14).m_Header[0].IsCreated());
        EXPECT_EQ(scene->GetPostsOnScreen(), 2);
        // The last post came after a scroll: a wait of 180.
        const int last = appends.back().first;
        EXPECT_EQ(FirstUpdate(frames, [](const RollFrame& f) { return f.done; }), last + 181);
    });
}

TEST_F(StaffRollSceneTest, TheElevenPicturesComeInTurnsHeldForTheComputedLengthAndThenStop) {
    InStory([&](CGameMainScene& story) {
        std::string staff;
        for (int n = 0; n < 18; ++n) {
            staff += TextPost(n, 3);
        }
        staff += PicturePost(18) + PicturePost(19);
        auto scene = Start(story, 0, staff);
        // The hold depends on the roll's length: these 20 posts, two of them with a picture, give
        // 250 updates to each of the eleven pictures.
        EXPECT_EQ(scene->GetHoldLength(), 250);
        const std::vector<RollFrame> frames = Run(*scene, 7000);
        ASSERT_TRUE(frames.back().ending);
        // Picture and phase as they change; the held frames of each.
        std::vector<int32_t> order;
        std::vector<int> held;
        int holdStart = 0;
        for (const RollFrame& frame : frames) {
            // Packs the picture and its phase into one number, so picture 3 in phase 2 is 32. Only
            // changes are kept, which makes the order short enough to compare whole.
            const int32_t now = frame.picture * 10 + frame.picturePhase;
            if (!order.empty() && order.back() == now) {
                continue;
            }
            if (frame.picturePhase == CStaffRollScene::kHold) {
                holdStart = frame.update;
            } else if (frame.picturePhase == CStaffRollScene::kFadeOut) {
                held.push_back(frame.update - holdStart);
            }
            order.push_back(now);
        }
        // The first update already moves picture 0 on from phase 0, so its list starts at 1, while
        // the later pictures show all four phases.
        std::vector<int32_t> expected{1, 2, 3};
        for (int n = 1; n < CStaffRollScene::kPictures; ++n) {
            for (int phase : {0, 1, 2, 3}) {
                expected.push_back(n * 10 + phase);
            }
        }
        // The value stands alone with no tens added, so the picture number has to read 0 once the
        // last picture is gone.
        expected.push_back(CStaffRollScene::kNoMore);
        EXPECT_EQ(order, expected);
        // The hold's Set, its 250 steps and its end; a frame whose scroll leaves no room for the next post
        // does nothing else, the pictures included.
        for (int frames : held) {
            EXPECT_TRUE(frames == 251 || frames == 252) << frames;
        }
        for (int n = 0; n < CStaffRollScene::kPictures; ++n) {
            EXPECT_EQ(scene->GetPicture(n).m_State, CRasterEffect::kGone) << n;
        }
    });
}

TEST_F(StaffRollSceneTest, EachPictureFadesInWithItsRippleThenHoldsAndFadesOut) {
    InStory([&](CGameMainScene& story) {
        auto scene = Start(story, 0, TextPost(0, 1));
        // Before the first step all the pictures are hidden and still, as none has had its turn.
        for (int n = 0; n < CStaffRollScene::kPictures; ++n) {
            EXPECT_EQ(scene->GetPicture(n).m_Wobble, 0);
            EXPECT_EQ(scene->GetPicture(n).m_AlphaCounter.GetValue(), 0);
        }
        // The first step starts picture 0 at once: its alpha rises to 255 while the ripple dies
        // down from 20 to 0 over 120 steps.
        Step(*scene);
        CRasterEffect& first = scene->GetPicture(0);
        EXPECT_EQ(first.m_Wobble, 1);
        EXPECT_EQ(first.m_State, CRasterEffect::kFadingIn);
        EXPECT_EQ(first.m_AlphaCounter.GetEnd(), 255);
        EXPECT_EQ(first.m_AmplitudeCounter.GetStart(), 20);
        EXPECT_EQ(first.m_AmplitudeCounter.GetEnd(), 0);
        EXPECT_EQ(first.m_AmplitudeCounter.GetSteps(), 120);
        int frames = 1;
        // The limit of 300 keeps a picture that never gets there from hanging the test.
        while (first.m_State != CRasterEffect::kShown && frames < 300) {
            Step(*scene);
            ++frames;
        }
        EXPECT_GE(frames, 120);
        EXPECT_LE(frames, 124);
        // The picture is shown first, and the roll's phase follows one step later.
        Step(*scene);
        EXPECT_EQ(scene->GetPicturePhase(), CStaffRollScene::kHold);
        // One post and no pictures: a negative length, held by its size.
        EXPECT_EQ(scene->GetHoldLength(), (240 - 2640) / 11);
        // The length is -2400 / 11, cut to -218, and the timer takes its size: 218 steps.
        EXPECT_EQ(scene->GetHoldTimer().GetSteps(), 2400 / 11);
        // The second stays hidden until the first is gone.
        EXPECT_EQ(scene->GetPicture(1).m_Wobble, 0);
        EXPECT_EQ(scene->GetPicture(1).m_AlphaCounter.GetValue(), 0);
    });
}

TEST_F(StaffRollSceneTest, NothingMovesWhileTheStoryHasATransitionWaiting) {
    InStory([&](CGameMainScene& story) {
        auto scene = Start(story, 0, TextPost(0, 1));
        // With this mark set OK would end the roll, so the press on the second step below proves
        // that the waiting transition blocks it.
        m_App->GetConfigData().SetGlobalData(CStaffRollScene::kRollEndedGlobal, 1);
        story.GetSceneTaskControl().m_TransitionPending = true;
        for (int n = 0; n < 3; ++n) {
            Step(*scene, n == 1);
        }
        EXPECT_EQ(scene->GetStepTimer().GetStep(), 0);
        // Even the first picture has not been started, so the whole step is skipped and not only
        // the post timer.
        EXPECT_EQ(scene->GetPicture(0).m_State, CRasterEffect::kSteady);
        EXPECT_FALSE(scene->IsEnding()) << "OK is not taken either";
        // Once the transition is over the roll starts from its beginning: the steps spent waiting
        // are not made up.
        story.GetSceneTaskControl().m_TransitionPending = false;
        Step(*scene);
        EXPECT_EQ(scene->GetStepTimer().GetStep(), 1);
    });
}

TEST_F(StaffRollSceneTest, OkCutsARollShortOnlyOnceARollHasEnded) {
    InStory([&](CGameMainScene& story) {
        auto scene = Start(story, 0, TextPost(0, 1));
        // OK is pressed on all 30 updates with no effect, and the first post still comes on time
        // at update 22.
        for (int u = 1; u <= 30; ++u) {
            ASSERT_FALSE(Frame(*scene, u, true).ending) << u;
        }
        EXPECT_EQ(scene->GetNextPost(), 1);
        m_App->GetConfigData().SetGlobalData(CStaffRollScene::kRollEndedGlobal, 1);
        // A cut goes straight to the ending without passing through done. The fade to 255 then
        // takes the same 240 steps as after a full roll.
        const RollFrame cut = Frame(*scene, 31, true);
        EXPECT_TRUE(cut.ending);
        EXPECT_FALSE(cut.done);
        EXPECT_FALSE(scene->GetMusic().IsPlay());
        EXPECT_EQ(scene->GetFadeCounter().GetEnd(), 255);
        EXPECT_EQ(scene->GetFadeCounter().GetSteps(), 240);
    });
}

TEST_F(StaffRollSceneTest, TheMusicLoopsAtTheMusicLevelOnAScaleOf700AndIsMarkedHeard) {
    auto& config = m_App->GetConfigData();
    // Set before the scene starts. Entries 20 and 21 are the percentages in the level, 20 and 90,
    // and with entry 31 at 0 the music is silent.
    config.SetConfigData(20, 20);
    config.SetConfigData(36, 1);
    config.SetConfigData(21, 90);
    config.SetConfigData(31, 1);
    EXPECT_FALSE(config.IsSoundHeard(1));
    InStory([&](CGameMainScene& story) {
        auto scene = Start(story, 0, TextPost(0, 1));
        EXPECT_EQ(scene->GetMusic().GetName(), "bgm\\bgm11.ogg");
        EXPECT_TRUE(scene->GetMusic().IsPlay());
        EXPECT_TRUE(scene->GetMusic().IsLoop());
        // 0.2 x 0.9 x 700 is 126, but 125.99999 in single precision.
        EXPECT_EQ(scene->GetMusic().GetVolumeLevel(), 125);
        // The index is the line in the list that SetUp writes: 0 is bgm01 and 1 is bgm11, the
        // music of the roll.
        EXPECT_TRUE(config.IsSoundHeard(1));
        EXPECT_FALSE(config.IsSoundHeard(0));
        config.SetConfigData(31, 0);
        // A new scene is started so that the changed setting is taken up from the beginning.
        auto silent = Start(story, 0, TextPost(0, 1));
        EXPECT_EQ(silent->GetMusic().GetVolumeLevel(), 0);
    });
}

TEST_F(StaffRollSceneTest, AMissingFileOrASelectorOutsideTheFourGivesAnEmptyRollThatEnds) {
    // Selectors 1 and 3 name files that the test does not write, and 4 and -1 name none at all.
    // All four have to end the same way.
    for (int32_t selector : {1, 3, 4, -1}) {
        SCOPED_TRACE(selector);
        InStory([&](CGameMainScene& story) {
            auto scene = Start(story, selector, TextPost(0, 1));
            EXPECT_TRUE(scene->GetPosts().empty());
            const std::vector<RollFrame> frames = Run(*scene, 510);
            // With no post to show, update 22 goes straight to the last wait. Done follows 241
            // updates later at 263, the ending at 264, and the story's step at 264 + 241 = 505.
            EXPECT_EQ(frames[21].phase, CStaffRollScene::kLastWait);
            EXPECT_EQ(frames[21].nextPost, 0);
            EXPECT_EQ(FirstUpdate(frames, [](const RollFrame& f) { return f.done; }), 263);
            EXPECT_EQ(FirstUpdate(frames, [](const RollFrame& f) { return f.stepped; }), 505);
        });
    }
}

TEST_F(StaffRollSceneTest, InA4To3WindowTheBandShowsBelowAndTheFadeCoversOnlyTheUpperPart) {
    InStory([&](CGameMainScene& story) {
        auto scene = Start(story, 0, PicturePost(0));
        // At 640 x 480 the stage is drawn at half size and fills only the upper 360 lines, leaving
        // 120 lines below it.
        m_App->GetConfigData().SetScreenSize(640, 480);
        // The post appears on update 22, so this is the shortest run that has it on the screen.
        Run(*scene, 22);
        auto* device = m_App->GetDrawFrame().GetDevice();
        const auto draw = [&] {
            ASSERT_TRUE(device->BeginScene());
            // White is none of the picture colours, so a white pixel means that nothing was drawn
            // there.
            device->ClearTarget(0xFFFFFFFFu);
            scene->Draw();
            device->EndScene();
        };
        draw();
        // At half size: the post's picture, its second line, at (106 + 50, 100 + 52).
        EXPECT_EQ(TargetPixelOfApp(78 + 4, 76 + 4), kPostPicture);
        // The 32 x 20 picture is 16 x 10 at half size, so 17 across and 11 down is just past its
        // corner and shows the background.
        EXPECT_EQ(TargetPixelOfApp(78 + 17, 76 + 11), 0xFFFFFFFFu);
        EXPECT_EQ(TargetPixelOfApp(4, 362), kRollBandColour);
        EXPECT_EQ(TargetPixelOfApp(4, 4), 0xFF402020u);
        EXPECT_EQ(TargetPixelOfApp(21 + 2, 49 + 2), 0xFF202040u);

        m_App->GetConfigData().SetGlobalData(CStaffRollScene::kRollEndedGlobal, 1);
        // With the mark set, OK on the next update starts the ending and with it the fade, which
        // is then stepped to its end.
        Frame(*scene, 23, true);
        while (!scene->GetFadeCounter().IsEnd()) {
            Step(*scene);
        }
        draw();
        EXPECT_EQ(TargetPixelOfApp(78 + 4, 76 + 4), kBlack);
        EXPECT_EQ(TargetPixelOfApp(300, 358), kBlack);
        EXPECT_EQ(TargetPixelOfApp(4, 362), kRollBandColour);
        // The band picture is only 64 wide here, so x 300 is beyond it. White there shows that the
        // fade stops above this line, not that the band was drawn over it.
        EXPECT_EQ(TargetPixelOfApp(300, 362), 0xFFFFFFFFu);
    });
}

} // namespace
} // namespace CorvelTest

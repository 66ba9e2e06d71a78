// The script function library run by a script-scene host on the headless device: the coroutine cycle, pools
// and ids, and the sprites read back from the render target.
#include "engine/gameframe/GameScript.h"

#include "tests/engine/gamebase/RecordingTask.h"
#include "tests/engine/gameframe/ScriptDrawTest.h"
#include "tests/engine/gameframe/ScriptHost.h"
#include "tests/support/Colours.h"

#include <gtest/gtest.h>

namespace QuonGameSDK4th::GameFrameWithScript {
namespace {

using Test::ScriptHost;

using CorvelTest::kBlack;
// The three channels differ, and the blue one is strong enough to show alpha: at 128 it drops from
// 192 to about 96 over black.
constexpr uint32_t kPictureBlue = 0xFF2040C0;
using CorvelTest::kRed;

// Supplies two pictures that scripts load by the names PIC and SMALL. The tests start a host,
// advance it frame by frame, and check either the values the script passed to Out or the pixels of
// the render target.
class GameScriptTest : public Test::ScriptDrawTest {
protected:
    void SetUp() override {
        ScriptDrawTest::SetUp();
        // 20 x 10: blue with a red left column, so turns and flips show.
        std::vector<uint32_t> texels(20 * 10, kPictureBlue);
        for (int y = 0; y < 10; ++y) {
            texels[static_cast<size_t>(y * 20)] = kRed;
        }
        Picture("PIC", 20, 10, texels);
        Picture("SMALL", 3, 3, std::vector<uint32_t>(9, kRed));
    }
};

TEST_F(GameScriptTest, TheScriptRunsOneLoopIterationPerUpdateAfterTheFirstInsideTheStart) {
    ScriptHost host(&m_Pool);
    // Start runs the scene up to its first Suspend, which is why n is already 1 before any frame.
    ASSERT_TRUE(host.Start(Script("a.nut", "function scene() { local n = 0;"
                                           " while (true) { n++; Out(\"n\", n); Suspend(); } }")));
    EXPECT_EQ(host.Out("n"), "1");
    EXPECT_TRUE(host.m_Script.GetSquirrel().IsSuspended());
    HSQUIRRELVM v = host.m_Script.GetSquirrel().GetVM();
    // Every wake must leave the machine's stack at the height it found. A single slot lost per
    // frame would show up as 5000 at the end.
    const SQInteger top = sq_gettop(v);
    for (int frame = 0; frame < 5000; ++frame) {
        host.Frame();
    }
    EXPECT_EQ(host.Out("n"), "5001");
    EXPECT_EQ(sq_gettop(v), top);
}

TEST_F(GameScriptTest, ARunTimeErrorLeavesTheMachineIdleAndTheLibraryDrawing) {
    ScriptHost host(&m_Pool);
    // Reading a member of null raises the error on the first wake, after the sprite has been
    // placed. The second frame checks that an Update after the failure does not try to wake the
    // dead coroutine.
    ASSERT_TRUE(
        host.Start(Script("a.nut", "function scene() { LoadSprite(1, \"PIC\", false); SetSpritePos(1, 5, 6);"
                                   " Suspend(); local t = null; t.missing; Out(\"after\", 1); }")));
    host.Frame();
    EXPECT_FALSE(host.m_Script.GetSquirrel().IsSuspended());
    EXPECT_EQ(host.Out("after"), "<none>");
    host.Frame();
    Draw(host);
    // The sprite at (5, 6) covers x 5 to 24 and y 6 to 15, so (10, 10) lies inside it and (4, 10)
    // just to its left.
    EXPECT_EQ(At(10, 10), kPictureBlue);
    EXPECT_EQ(At(4, 10), kBlack);
}

TEST_F(GameScriptTest, SuspendThroughANativeCallbackIsAScriptError) {
    ScriptHost host(&m_Pool);
    // The sort calls the comparison from native code, and a coroutine can't be suspended across
    // such a call. The script gets an error it can catch, and the plain Suspend that follows still
    // works.
    ASSERT_TRUE(host.Start(Script("a.nut",
                                  "function scene() { local e = \"none\";"
                                  " try { [3, 1].sort(function(a, b) { Suspend(); return a <=> b; }); }"
                                  " catch (x) { e = x; } Out(\"e\", e); Suspend(); Out(\"woke\", true); }")));
    EXPECT_EQ(host.Out("e"), "cannot suspend through native calls/metamethods");
    host.Frame();
    EXPECT_EQ(host.Out("woke"), "true");
    EXPECT_FALSE(host.m_Script.GetSquirrel().IsSuspended());
}

TEST_F(GameScriptTest, ASuspendInTheTopLevelNeitherHangsNorCrashes) {
    ScriptHost host(&m_Pool);
    ASSERT_TRUE(host.Start(Script("a.nut", "Out(\"top\", 1); Suspend(); Out(\"top\", 2);"
                                           " function scene() { Out(\"scene\", 1); }")));
    EXPECT_EQ(host.Out("top"), "1");
    // The first frame finishes the top level, which gives 2. The other two check that further
    // updates leave a machine with nothing to wake alone.
    for (int frame = 0; frame < 3; ++frame) {
        host.Frame();
    }
    EXPECT_EQ(host.Out("top"), "2");
    EXPECT_FALSE(host.m_Script.GetSquirrel().IsSuspended());
}

TEST_F(GameScriptTest, MachinesRunSideBySideAndASuspendedOneClosesCleanly) {
    // Held by pointer so that this host can be destroyed in the middle of the test while its
    // coroutine is asleep.
    auto a = std::make_unique<ScriptHost>(&m_Pool);
    ScriptHost b(&m_Pool);
    // From the fourth pass on, the ids repeat and each load replaces a sprite. The value of i is
    // the number of wakes so far, since the pass with 0 runs inside Start.
    const std::string file = Script("a.nut", "function scene() { for (local i = 0; ; i++) { Out(\"i\", i);"
                                             " LoadSprite(i % 3, \"PIC\", false); Suspend(); } }");
    ASSERT_TRUE(a->Start(file));
    ASSERT_TRUE(b.Start(file));
    a->Frame();
    a->Frame();
    b.Frame();
    EXPECT_EQ(a->Out("i"), "2");
    EXPECT_EQ(b.Out("i"), "1");
    a.reset();
    // The remaining machine must still wake after its neighbour has closed.
    b.Frame();
    EXPECT_EQ(b.Out("i"), "2");
    // Three sprites of the second host share one entry, because the pool keeps a picture once per
    // file; the first host has given back its own uses.
    EXPECT_EQ(m_Pool.GetEntryCount(), 1);
}

TEST_F(GameScriptTest, AFailedLoadKeepsTheOldObjectAndALoadReplacesIt) {
    ScriptHost host(&m_Pool);
    // The missing file is tried while sprite 4 stands at x = 30, and that position must survive.
    // The successful load afterwards makes a new sprite, which starts at 0 and does not inherit
    // the 30.
    ASSERT_TRUE(
        host.Start(Script("a.nut", "function scene() {"
                                   " Out(\"first\", LoadSprite(4, \"PIC\", false)); SetSpritePos(4, 30, 0);"
                                   " Out(\"missing\", LoadSprite(4, \"none.bmp\", false));"
                                   " Out(\"kept\", GetSpritePosX(4)); Suspend();"
                                   " Out(\"again\", LoadSprite(4, \"SMALL\", false));"
                                   " Out(\"w\", GetSpriteWidth(4)); Out(\"x\", GetSpritePosX(4)); Suspend();"
                                   " ReleaseSprite(4); Out(\"enabled\", IsEnableSprite(4)); }")));
    EXPECT_EQ(host.Out("first"), "true");
    EXPECT_EQ(host.Out("missing"), "false");
    EXPECT_EQ(host.Out("kept"), "30");
    host.Frame();
    EXPECT_EQ(host.Out("again"), "true");
    EXPECT_EQ(host.Out("w"), "3");
    EXPECT_EQ(host.Out("x"), "0");
    // The replaced sprite went at the end of that Update; the list holds only the new one.
    EXPECT_EQ(host.m_Script.GetSpritePool().GetEntries().size(), 1u);
    EXPECT_EQ(host.m_Script.GetTaskControl().GetTaskCount(), 1);
    host.Frame();
    EXPECT_EQ(host.Out("enabled"), "false");
    EXPECT_TRUE(host.m_Script.GetSpritePool().GetEntries().empty());
    EXPECT_EQ(host.m_Script.GetTaskControl().GetTaskCount(), 0);
    // The picture leaves the pool together with the last sprite that used it.
    EXPECT_EQ(m_Pool.GetEntryCount(), 0);
}

TEST_F(GameScriptTest, AnIdTakenByAnotherKindReplacesTheObjectOnlyWhenTheLoadSucceeds) {
    ScriptHost host(&m_Pool);
    // Sprites and divided sprites have separate pools but share one range of ids. A successful
    // load of one kind retires the other kind's object at once, as the script sees it, while a
    // failed load must leave it enabled.
    ASSERT_TRUE(host.Start(Script(
        "a.nut", "function scene() { LoadSprite(4, \"PIC\", false);"
                 " Out(\"divide\", LoadDivideSprite(4, \"PIC\", false, 2, 1));"
                 " Out(\"sprite\", IsEnableSprite(4)); Out(\"cells\", IsEnableDivideSprite(4)); Suspend();"
                 " Out(\"missing\", LoadSprite(4, \"none.bmp\", false));"
                 " Out(\"kept\", IsEnableDivideSprite(4)); Suspend();"
                 " LoadSprite(4, \"SMALL\", false); Out(\"gone\", IsEnableDivideSprite(4)); }")));
    EXPECT_EQ(host.Out("divide"), "true");
    EXPECT_EQ(host.Out("sprite"), "false");
    EXPECT_EQ(host.Out("cells"), "true");
    host.Frame();
    EXPECT_EQ(host.Out("missing"), "false");
    EXPECT_EQ(host.Out("kept"), "true");
    // The replaced sprite's entry went in the sweep at the end of this frame.
    EXPECT_TRUE(host.m_Script.GetSpritePool().GetEntries().empty());
    host.Frame();
    EXPECT_EQ(host.Out("gone"), "false");
    EXPECT_EQ(host.m_Script.GetSpritePool().GetEntries().size(), 1u);
    EXPECT_TRUE(host.m_Script.GetDivideSpritePool().GetEntries().empty());
    EXPECT_EQ(host.m_Script.GetTaskControl().GetTaskCount(), 1);
}

TEST_F(GameScriptTest, ReleasedObjectsStayUntilTheSweepAtTheEndOfTheUpdate) {
    ScriptHost host(&m_Pool);
    ASSERT_TRUE(
        host.Start(Script("a.nut", "function scene() { LoadSprite(1, \"PIC\", false); ReleaseSprite(1);"
                                   " Out(\"gone\", IsEnableSprite(1)); }")));
    // For the script the sprite is gone straight after the release, even though its entry is still
    // in the pool.
    EXPECT_EQ(host.Out("gone"), "false");
    // Released in the start call: taken off the list at once, deleted by the first Update's sweep.
    EXPECT_EQ(host.m_Script.GetTaskControl().GetTaskCount(), 0);
    ASSERT_EQ(host.m_Script.GetSpritePool().GetEntries().size(), 1u);
    EXPECT_TRUE(host.m_Script.GetSpritePool().GetEntries()[0].released);
    host.Frame();
    EXPECT_TRUE(host.m_Script.GetSpritePool().GetEntries().empty());
}

TEST_F(GameScriptTest, AnUpdateWakesTheScriptThenUpdatesTheListThenSweeps) {
    ScriptHost host(&m_Pool);
    GameBase::CCallLog log;
    GameBase::CRecordingTask probe(log, "probe");
    std::vector<std::string> seen;
    // The probe sits in the library's own task list, so its Update sees the state between the
    // script's wake and the sweep.
    probe.On("Update", [&] {
        seen.push_back(host.Out("n") + " tasks " +
                       std::to_string(host.m_Script.GetTaskControl().GetTaskCount()) + " entries " +
                       std::to_string(host.m_Script.GetSpritePool().GetEntries().size()));
    });
    // The pass with n = 1 runs inside Start, before the probe is added. The first frame therefore
    // brings n = 2 and the release, and the one task still counted is the probe itself.
    ASSERT_TRUE(host.Start(Script("a.nut", "function scene() { LoadSprite(2, \"PIC\", false);"
                                           " for (local n = 1; ; n++) { Out(\"n\", n);"
                                           " if (n == 2) ReleaseSprite(2); Suspend(); } }")));
    host.m_Script.GetTaskControl().AddTask(&probe, 50, false);
    host.Frame();
    host.Frame();
    // The sprite released by the second frame's wake is off the list before the list updates, and its
    // entry waits for the sweep after it.
    EXPECT_EQ(seen, (std::vector<std::string>{"2 tasks 1 entries 1", "3 tasks 1 entries 0"}));
    EXPECT_TRUE(host.m_Script.GetSpritePool().GetEntries().empty());
    // The probe is declared after the host and so is destroyed before it. It has to come off the
    // list here, or the host's teardown would call into an object that no longer exists.
    host.m_Script.GetTaskControl().RemoveAllTask();
}

TEST_F(GameScriptTest, TeardownClosesTheMachineBeforeItsObjectsGo) {
    auto host = std::make_unique<ScriptHost>(&m_Pool);
    GameBase::CCallLog log;
    GameBase::CRecordingTask probe(log, "probe");
    std::string atRemove;
    // The callback takes a plain pointer to the library, because the unique_ptr is already empty
    // while reset is destroying the host.
    probe.On("OnRemove", [&, library = &host->m_Script] {
        atRemove = std::string(library->GetSquirrel().GetVM() == nullptr ? "closed" : "open") + " " +
                   std::to_string(library->GetSpritePool().GetEntries().size());
    });
    // The endless loop keeps the coroutine asleep, so the teardown has to close a machine that is
    // still suspended.
    ASSERT_TRUE(host->Start(Script("a.nut", "function scene() { LoadSprite(1, \"PIC\", false);"
                                            " LoadSprite(2, \"SMALL\", false); CreateCounter(1, 0);"
                                            " while (true) Suspend(); }")));
    host->m_Script.GetTaskControl().AddTask(&probe, 50, false);
    ASSERT_TRUE(host->m_Script.GetSquirrel().IsSuspended());
    host.reset();
    // The list hands its tasks back while the sprites still exist, and never deletes one it does not own.
    EXPECT_EQ(atRemove, "closed 2");
    EXPECT_EQ(m_Pool.GetEntryCount(), 0);
    EXPECT_EQ(log.Take().back(), "0 probe.OnRemove");
}

TEST_F(GameScriptTest, CountersKeepIdsOfTheirOwnAndAFloatIdReadsAsZero) {
    ScriptHost host(&m_Pool);
    // Sprite 3 and counter 3 must not affect each other, whichever is released or reloaded. The
    // counter runs from 0 to 10 in 11 steps, one per step, so step 4 reads 4. The last line asks
    // for 5.0 while only 0 is loaded, and true shows that the float was taken as id 0.
    ASSERT_TRUE(host.Start(
        Script("a.nut", "function scene() { LoadSprite(3, \"PIC\", false); CreateCounter(3, 0);"
                        " SetCounter(3, 0, 10, 11); ReleaseCounter(3); Out(\"sprite\", IsEnableSprite(3));"
                        " CreateCounter(3, 0); SetCounter(3, 0, 10, 11); ReleaseSprite(3);"
                        " Out(\"counter\", GetCounterValue(3, 4)); LoadSprite(3, \"SMALL\", false);"
                        " Out(\"reloaded\", GetCounterValue(3, 4)); LoadSprite(0, \"SMALL\", false);"
                        " Out(\"float\", IsEnableSprite(5.0)); }")));
    EXPECT_EQ(host.Out("sprite"), "true");
    EXPECT_EQ(host.Out("counter"), "4");
    EXPECT_EQ(host.Out("reloaded"), "4");
    EXPECT_EQ(host.Out("float"), "true");
}

TEST_F(GameScriptTest, SuspendingTheLibraryLeavesTheSharedPicturesLoaded) {
    ScriptHost host(&m_Pool);
    ASSERT_TRUE(host.Start(Script("a.nut", "function scene() { LoadSprite(1, \"PIC\", false); }")));
    // The test takes a use of its own, which gives it a pointer to the very texture the sprite
    // draws with. That use has to be given back at the end.
    GameBase::CTexturePool::CTextureMulti* shared = m_Pool.Load(m_Names["PIC"], false);
    ASSERT_NE(shared, nullptr);
    host.m_Script.OnSuspend();
    EXPECT_TRUE(shared->IsCreated());
    // The tasks themselves are suspended and come back with OnResume; only the shared texture is
    // left as it was.
    EXPECT_TRUE(host.m_Script.GetTaskControl().IsSuspendTaskById(1));
    host.m_Script.OnResume();
    EXPECT_FALSE(host.m_Script.GetTaskControl().IsSuspendTaskById(1));
    m_Pool.Release(shared);
}

TEST_F(GameScriptTest, SpriteDefaultsClampsAndGettersOfUnknownIds) {
    ScriptHost host(&m_Pool);
    // The sides are odd to show how the default centres are rounded: 301 / 2 gives 150 and 101 / 2
    // gives 50.
    const std::string odd = WriteBmp("odd", 301, 101, std::vector<uint32_t>(301 * 101, kPictureBlue));
    // The name has to be pointed at the new file before the script is written, since that is when
    // it is replaced by the path.
    m_Names["PIC"] = odd;
    // Alpha is clamped to 0 to 255. Scales given as integers read as 0.0, so the 2 is lost, and
    // the float id 2.0 is taken as id 0, which was never loaded. Id 9 is unknown as well: its
    // getters answer zero or false, and the closing SetSpritePos must pass without effect.
    ASSERT_TRUE(host.Start(
        Script("a.nut", "function scene() { LoadSprite(2, \"PIC\", true);"
                        " Out(\"lin\", IsSpriteLinear(2)); Out(\"b\", GetSpriteBright(2));"
                        " Out(\"sx\", GetSpriteScaleX(2)); Out(\"scx\", GetSpriteScaleCenterX(2));"
                        " Out(\"scy\", GetSpriteScaleCenterY(2)); Out(\"rcx\", GetSpriteRotateCenterX(2));"
                        " Out(\"rcy\", GetSpriteRotateCenterY(2)); Out(\"h\", GetSpriteHeight(2));"
                        " SetSpriteBright(2, 300); Out(\"hi\", GetSpriteBright(2));"
                        " SetSpriteBright(2, -5); Out(\"lo\", GetSpriteBright(2));"
                        " SetSpriteScale(2, 2, 2, 0, 0); Out(\"intscale\", GetSpriteScaleX(2));"
                        " SetSpriteRotate(2, 1, 2, 3, 4, 5); Out(\"rz\", GetSpriteRotateZ(2));"
                        " Out(\"ry\", GetSpriteRotateY(2));"
                        " Out(\"none\", GetSpriteWidth(9)); Out(\"nonef\", GetSpriteScaleY(9));"
                        " Out(\"nonel\", IsSpriteLinear(9)); Out(\"floatid\", IsEnableSprite(2.0));"
                        " SetSpritePos(9, 1, 1); }")));
    const std::pair<const char*, const char*> expected[] = {
        {"lin", "true"},
        {"b", "255"},
        {"sx", "f1.000000"},
        {"scx", "150"},
        {"scy", "50"},
        {"rcx", "150"},
        {"rcy", "50"},
        {"h", "101"},
        {"hi", "255"},
        {"lo", "0"},
        {"intscale", "f0.000000"},
        {"rz", "3"},
        {"ry", "2"},
        {"none", "0"},
        {"nonef", "f0.000000"},
        {"nonel", "false"},
        {"floatid", "false"},
    };
    for (const auto& [name, value] : expected) {
        EXPECT_EQ(host.Out(name), value) << name;
    }
}

TEST_F(GameScriptTest, SpritesDrawAtTheirPositionWithAlphaAndLowerIdsOnTop) {
    ScriptHost host(&m_Pool);
    // Sprite 5 covers x 10 to 29 and y 20 to 29; the small one covers x 15 to 17 and y 22 to 24,
    // well inside it. The smaller id is drawn later and so ends up on top, although it was loaded
    // second.
    ASSERT_TRUE(
        host.Start(Script("a.nut", "function scene() { LoadSprite(5, \"PIC\", false);"
                                   " SetSpritePos(5, 10, 20); SetSpriteLinear(5, false);"
                                   " LoadSprite(1, \"SMALL\", false); SetSpritePos(1, 15, 22);"
                                   " Suspend(); SetSpriteBright(5, 128); SetSpriteBright(1, -5); }")));
    Draw(host);
    EXPECT_EQ(At(10, 20), kRed);
    EXPECT_EQ(At(11, 20), kPictureBlue);
    EXPECT_EQ(At(29, 29), kPictureBlue);
    EXPECT_EQ(At(30, 29), kBlack);
    EXPECT_EQ(At(16, 23), kRed); // the small sprite, id 1, over id 5
    host.Frame();
    Draw(host);
    EXPECT_NEAR(static_cast<int>(At(20, 25) & 0xFF), 0xC0 * 128 / 255, 2);
    // The alpha of -5 became 0, so the pixel that was red now shows the half-bright blue of sprite
    // 5 beneath: 192 x 128 / 255 = 96.
    EXPECT_NEAR(static_cast<int>(At(16, 23) & 0xFF), 0xC0 * 128 / 255, 2); // alpha 0 draws nothing visible
}

TEST_F(GameScriptTest, RotationAndScalingTurnAboutTheirCentres) {
    ScriptHost host(&m_Pool);
    // A quarter turn about (10, 5) puts the 20 x 10 picture on 5..15 x -5..15 below the position; the red
    // left column becomes the top row.
    ASSERT_TRUE(host.Start(
        Script("a.nut", "function scene() { LoadSprite(1, \"PIC\", false);"
                        " SetSpriteLinear(1, false); SetSpritePos(1, 40, 40);"
                        " SetSpriteRotate(1, 0, 0, 256, 10, 5); Suspend();"
                        " SetSpriteRotate(1, 0, 0, 0, 10, 5); SetSpriteScale(1, 2.0, 2.0, 0, 0); Suspend();"
                        " SetSpriteScale(1, 1.0, 1.0, 0, 0); SetSpriteRotate(1, 0, 512, 0, 10, 5); }")));
    Draw(host);
    // With the position at (40, 40) the turned picture covers x 45 to 54 and y 35 to 54, so the
    // points tested lie just inside and just outside it.
    EXPECT_EQ(At(50, 36), kPictureBlue);
    EXPECT_EQ(At(50, 53), kPictureBlue);
    EXPECT_EQ(At(50, 56), kBlack);
    EXPECT_EQ(At(44, 40), kBlack);
    EXPECT_EQ(At(46, 40), kPictureBlue);
    uint32_t redRow = 0;
    // The scan runs down one column and keeps the last red row it meets. Both ends are accepted,
    // which leaves the direction of the turn open.
    for (int y = 33; y < 58; ++y) {
        redRow = At(50, y) == kRed ? static_cast<uint32_t>(y) : redRow;
    }
    EXPECT_TRUE(redRow == 35 || redRow == 54) << redRow;

    host.Frame();
    Draw(host);
    // Doubled about its own corner, the picture covers x 40 to 79 and y 40 to 59.
    EXPECT_EQ(At(40, 40), kRed);
    EXPECT_EQ(At(41, 40), kRed); // the red column is two pixels wide
    EXPECT_EQ(At(79, 59), kPictureBlue);
    EXPECT_EQ(At(80, 40), kBlack);
    EXPECT_EQ(At(40, 60), kBlack);

    // A half turn about the vertical axis mirrors: the red column moves to the right edge.
    host.Frame();
    Draw(host);
    // Mirrored about x = 40 + 10, the picture stays on columns 40 to 59, and the red one moves
    // from 40 to 59.
    EXPECT_EQ(At(59, 44), kRed);
    EXPECT_EQ(At(40, 44), kPictureBlue);
}

TEST_F(GameScriptTest, LinearFilteringBlendsNeighboursAndPointFilteringDoesNot) {
    const std::string pair = WriteBmp("pair", 2, 1, {kBlack, 0xFFFFFFFF});
    // One black and one white texel, stretched sixteen times to 32 x 16 pixels, leave a wide band
    // in which blending can show.
    m_Names["SMALL"] = pair;
    ScriptHost host(&m_Pool);
    ASSERT_TRUE(host.Start(
        Script("a.nut", "function scene() { LoadSprite(1, \"SMALL\", false);"
                        " SetSpriteScale(1, 16.0, 16.0, 0, 0); SetSpriteLinear(1, false); Suspend();"
                        " SetSpriteLinear(1, true); }")));
    // Counts the different blue levels along one row of the stretched picture. Point filtering can
    // give only the two source levels, while linear filtering adds steps between them.
    auto grays = [&] {
        std::set<uint32_t> levels;
        for (int x = 0; x < 32; ++x) {
            levels.insert(At(x, 8) & 0xFF);
        }
        return levels.size();
    };
    Draw(host);
    EXPECT_EQ(grays(), 2u);
    host.Frame();
    Draw(host);
    EXPECT_GT(grays(), 4u);
    // The linear filter must not outlast the sprite's draw, or whatever is drawn next on that
    // stage would be blurred as well.
    EXPECT_EQ(Device()->GetStateCache().stages[0].minFilter, Platform::Gpu::Filter::Point);
}

} // namespace
} // namespace QuonGameSDK4th::GameFrameWithScript

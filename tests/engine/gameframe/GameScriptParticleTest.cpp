// Particle emitters with the shared generator's seed fixed: the start edge by wind angle, speeds and depth
// factors, the birth limit, deaths on leaving the screen, the warm-up, alpha, and the emitter's pool entry
// that outlives its release.
#include "engine/gameframe/GameScript.h"
#include "platform/system/Clock.h"
#include "tests/engine/gameframe/ScriptDrawTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace QuonGameSDK4th::GameFrameWithScript {
namespace {

using Particle = CGameScript_ParticleSpriteTask;
using Test::ScriptHost;

// The screen is kept small and its sides unequal, so that a birth on the right edge (x = 100)
// can't be mistaken for one on the bottom edge (y = 80).
constexpr int kScreenW = 100;
constexpr int kScreenH = 80;

// Each test builds its own emitters on the base fixture's picture pool, but they all draw from one
// shared random generator. The generator is therefore reset both before and after a test; without
// that the births would depend on which tests ran earlier.
class GameScriptParticleTest : public Test::ScriptDrawTest {
protected:
    void SetUp() override {
        ScriptDrawTest::SetUp();
        // The override has to be in place before the reset, so that the generator starts again
        // from the fixed seed, and TearDown lifts it for the tests that follow.
        Platform::System::SetClockSeedOverride(20261214);
        ResetParticleRandom();
        for (int i = 0; i < 5; ++i) {
            // Picture i is (4 + i) pixels square, in dark red.
            const int side = 4 + i;
            // The side length grows with the index, so a test can work out a particle's size from
            // its picture: image 3 is 4 + 3 = 7 pixels square.
            Picture("PART" + std::to_string(i), side, side,
                    std::vector<uint32_t>(static_cast<size_t>(side * side), 0xFF800000));
            m_Files[i] = m_Names["PART" + std::to_string(i)];
        }
    }
    void TearDown() override {
        ResetParticleRandom();
        Platform::System::SetClockSeedOverride(std::nullopt);
        ScriptDrawTest::TearDown();
    }

    // Picture paths in the order that Load takes them; a particle's image field is an index into
    // the same order.
    std::string m_Files[5];
};

TEST_F(GameScriptParticleTest, ParticlesStartAtTheEdgeTheWindComesFrom) {
    enum Edge { kLeft, kBottom, kRight, kTop };
    // The pairs sit on both sides of each switch of edge: 45 is still left and 46 is bottom, 135
    // is bottom and 136 right, 225 is right and 226 top. Angles outside 0 to 360 are not wrapped
    // round: -10 gives the top, although 350 would lie in the range that gives the left.
    const std::pair<int, Edge> cases[] = {
        {0, kLeft},    {45, kLeft},   {46, kBottom}, {90, kBottom}, {135, kBottom},
        {136, kRight}, {225, kRight}, {226, kTop},   {270, kTop},   {314, kTop},
        {315, kLeft},  {360, kLeft},  {361, kTop},   {400, kTop},   {-10, kTop},
    };
    // Speed 0: every particle stays where it was born, unless it died there at once.
    const std::string files[5] = {m_Files[0], "", "", "", ""};
    for (const auto& [angle, edge] : cases) {
        SCOPED_TRACE(angle);
        Particle emitter(&m_Pool, kScreenW, kScreenH);
        ASSERT_TRUE(emitter.Load(files, angle, 0, 1000));
        // Load has already run the warm-up, so particles exist before any Update. The lower bound
        // keeps the loop below from passing on an empty list.
        ASSERT_GT(emitter.GetParticles().size(), 100u);
        for (const Particle::Particle& p : emitter.GetParticles()) {
            switch (edge) {
            case kLeft:
                // A left birth lies one picture width outside the screen, here 4 pixels. The other
                // coordinate may begin half a screen early, at -80 / 2 = -40.
                ASSERT_EQ(p.x, -4.0f);
                ASSERT_TRUE(p.y >= -kScreenH / 2 && p.y <= kScreenH) << p.y;
                break;
            case kBottom:
                ASSERT_EQ(p.y, static_cast<float>(kScreenH));
                ASSERT_TRUE(p.x >= -kScreenW / 2 && p.x <= kScreenW) << p.x;
                break;
            case kRight:
                ASSERT_EQ(p.x, static_cast<float>(kScreenW));
                break;
            case kTop:
                ASSERT_EQ(p.y, -4.0f);
                break;
            }
        }
    }
}

TEST_F(GameScriptParticleTest, SpeedsCarryTheDepthFactorOfTheirPicture) {
    // Speed 1 gives every particle the base speed 1 - 1/30, times its picture's factor.
    Particle emitter(&m_Pool, kScreenW, kScreenH);
    ASSERT_TRUE(emitter.Load(m_Files, 30, 1, 1000));
    // With the base speed of about 0.967, picture 0 moves 0.967 x 1.2 = 1.16 pixels a step and
    // picture 4 only 0.773, so the smaller pictures are the faster ones.
    const double factors[5] = {1.2, 1.1, 1.0, 0.9, 0.8};
    std::set<int> images;
    for (const Particle::Particle& p : emitter.GetParticles()) {
        images.insert(p.image);
        EXPECT_NEAR(std::hypot(p.dx, p.dy), (1.0 - 1.0 / 30.0) * factors[p.image], 1e-4);
        EXPECT_EQ(p.scale, 1.0f);
        EXPECT_LT(p.dy, 0.0f); // 30 degrees blows up and to the right
        EXPECT_GT(p.dx, 0.0f);
    }
    // All five pictures must have turned up, or some of the factors above would have gone
    // unchecked.
    EXPECT_EQ(images.size(), 5u);
}

TEST_F(GameScriptParticleTest, RateZeroOrNoPictureGivesNoParticle) {
    // One name is empty and another leads to no file. Neither makes Load fail; the emitter just
    // has nothing to give birth to.
    const std::string none[5] = {"", "missing.bmp", "", "", ""};
    const std::pair<const std::string*, int> cases[] = {{m_Files, 0}, {m_Files, -3}, {none, 1000}};
    for (const auto& [files, rate] : cases) {
        Particle emitter(&m_Pool, kScreenW, kScreenH);
        // The table holds each array as a pointer to its first string, while Load wants an array
        // of exactly five. The cast gives the length back, which holds because m_Files and none
        // both have five elements.
        ASSERT_TRUE(emitter.Load(*reinterpret_cast<const std::string(*)[5]>(files), 90, 2, rate));
        for (int step = 0; step < 100; ++step) {
            emitter.Update();
        }
        EXPECT_TRUE(emitter.GetParticles().empty()) << rate;
    }
}

TEST_F(GameScriptParticleTest, TheListHoldsAtMostTwentyTimesTheRate) {
    Particle emitter(&m_Pool, kScreenW, kScreenH);
    // At speed 0 nothing leaves the screen, so the list can only fill up, to 20 x 50 = 1000.
    ASSERT_TRUE(emitter.Load(m_Files, 90, 0, 50));
    size_t most = 0;
    for (int step = 0; step < 40000; ++step) {
        emitter.Update();
        // The peak is kept as well as the final size, so a list that overshoots the limit for a
        // moment and then shrinks back fails too.
        most = std::max(most, emitter.GetParticles().size());
    }
    EXPECT_EQ(most, 1000u);
    EXPECT_EQ(emitter.GetParticles().size(), 1000u);
}

TEST_F(GameScriptParticleTest, ParticlesDieOnceTheyHaveLeftTheScreenOnTheSideTheyMoveTo) {
    for (int angle : {0, 90, 180, 270}) {
        SCOPED_TRACE(angle);
        Particle emitter(&m_Pool, kScreenW, kScreenH);
        ASSERT_TRUE(emitter.Load(m_Files, angle, 3, 1000));
        // The warm-up has spread them across the screen already.
        std::set<int> columns;
        for (const Particle::Particle& p : emitter.GetParticles()) {
            // Positions along the direction of travel fall into bands of ten pixels: about ten
            // bands across the width, about eight down the height. A crowd still waiting at the
            // start edge would fill only one or two.
            columns.insert(static_cast<int>(angle % 180 == 0 ? p.x : p.y) / 10);
        }
        EXPECT_GT(columns.size(), 6u);
        for (int step = 0; step < 300; ++step) {
            emitter.Update();
            // About one birth a frame, living some 30 frames.
            ASSERT_LT(emitter.GetParticles().size(), 200u);
            for (const Particle::Particle& p : emitter.GetParticles()) {
                const float side = static_cast<float>(4 + p.image);
                // Only the side a particle moves towards is bounded, because it is born outside
                // the opposite one. Moving left it may go on until its whole width is past x = 0;
                // moving right it may go on to x = 100. The check follows every Update, so a dead
                // particle must leave the list in the same step.
                ASSERT_TRUE(p.dx < 0.0f ? p.x >= -side : p.x <= kScreenW) << p.x;
                ASSERT_TRUE(p.dy < 0.0f ? p.y >= -side : p.y <= kScreenH) << p.y;
            }
        }
    }
}

TEST_F(GameScriptParticleTest, ParticlesDrawAddedAndRunOnUnseenAtAlphaZero) {
    Particle emitter(&m_Pool, kWidth, kHeight);
    const std::string files[5] = {m_Files[0], "", "", "", ""};
    ASSERT_TRUE(emitter.Load(files, 0, 3, 1000));
    EXPECT_EQ(emitter.GetBright(), 255);
    emitter.SetBright(128);
    // One fully on the screen and clear of the others.
    const auto& particles = emitter.GetParticles();
    const Particle::Particle* inside = nullptr;
    for (const Particle::Particle& p : particles) {
        // The pictures are 4 pixels square, so two that lie less than 5 apart on both axes could
        // overlap, and their added colours would spoil the expected value.
        const bool alone = std::none_of(particles.begin(), particles.end(), [&](const Particle::Particle& q) {
            return &q != &p && std::abs(q.x - p.x) < 5 && std::abs(q.y - p.y) < 5;
        });
        if (alone && p.x > 2 && p.x < kWidth - 8 && p.y > 2 && p.y < kHeight - 8) {
            inside = &p;
            break;
        }
    }
    ASSERT_NE(inside, nullptr);
    // The sample is taken two pixels inside the corner, since positions are fractional and the
    // border pixels may be only partly covered.
    const int x = static_cast<int>(inside->x) + 2;
    const int y = static_cast<int>(inside->y) + 2;
    DrawWith(0xFF200010, [&] { emitter.Draw(); });
    // Added weighted by its own colour: 0x80 x 0x80 / 255 onto 0x20.
    EXPECT_NEAR(static_cast<int>(At(x, y) >> 16 & 0xFF), 0x40 + 0x20, 2);
    // The picture has no green or blue, so the background's 0x10 must come through whole. Ordinary
    // alpha blending at 128 would have halved it.
    EXPECT_EQ(At(x, y) & 0xFFFF, 0x0010u);

    // A negative alpha is clamped to 0, which hides the particles but does not stop them.
    emitter.SetBright(-4);
    EXPECT_EQ(emitter.GetBright(), 0);
    const float before = emitter.GetParticles().front().x;
    emitter.Update();
    EXPECT_NE(emitter.GetParticles().front().x, before);
    DrawWith(0xFF200010, [&] { emitter.Draw(); });
    EXPECT_EQ(At(x, y), 0xFF200010u);
}

TEST_F(GameScriptParticleTest, AReleasedEmitterLeavesTheScreenButKeepsItsEntryUntilItsIdIsTaken) {
    ScriptHost host(&m_Pool);
    // The script releases emitter 1 and finds it still enabled and still able to take a new alpha.
    // After the wake it loads another emitter under the same id, and ReleaseSprite on that id
    // leaves the new one enabled as well.
    ASSERT_TRUE(host.Start(Script(
        "a.nut", "function scene() { Out(\"load\", LoadParticleSprite(1, \"PART0\", \"\", \"\", \"\", \"\", "
                 "0, 3, 1000));"
                 " ReleaseParticleSprite(1); Out(\"enabled\", IsEnableParticleSprite(1));"
                 " SetParticleSpriteBright(1, 40); Suspend();"
                 " LoadParticleSprite(1, \"PART1\", \"\", \"\", \"\", \"\", 90, 3, 10); ReleaseSprite(1);"
                 " Out(\"again\", IsEnableParticleSprite(1)); }")));
    EXPECT_EQ(host.Out("load"), "true");
    EXPECT_EQ(host.Out("enabled"), "true");
    Particle* first = host.m_Script.GetParticleSpritePool().Find(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetBright(), 40);
    // The release took the emitter off the task list at once, although the pool still finds it.
    EXPECT_EQ(host.m_Script.GetTaskControl().GetTaskCount(), 0);
    host.Frame();
    EXPECT_EQ(host.Out("again"), "true");
    // The emitter that took the id replaced the released one's entry.
    ASSERT_EQ(host.m_Script.GetParticleSpritePool().GetEntries().size(), 1u);
    // The old pointer is only compared here and must not be followed, because its entry is no
    // longer in the pool.
    EXPECT_NE(host.m_Script.GetParticleSpritePool().Find(1), first);
    // The first emitter's picture has been given back; only that of its successor remains.
    EXPECT_EQ(m_Pool.GetEntryCount(), 1);
}

} // namespace
} // namespace QuonGameSDK4th::GameFrameWithScript

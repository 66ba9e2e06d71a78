// The particle emitters and the particle layer with the shared generators made afresh from a fixed seed:
// each kind's emission against a model of its draws, motion, fading and removal, the draw read back, the
// layer's creation, and the shared generator drawn from two threads at once.
#include "engine/base/math/SinTable.h"
#include "engine/gamelibrary/effects/Particle1.h"
#include "engine/gamelibrary/effects/Particle2.h"
#include "engine/gamelibrary/effects/Particle3.h"
#include "engine/gamelibrary/effects/Particle4.h"
#include "engine/gamelibrary/effects/Particle6.h"
#include "engine/gamelibrary/effects/TalkCgImageParticle1.h"
#include "platform/system/Clock.h"
#include "tests/engine/gamelibrary/effects/LayerDeviceFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <thread>
#include <vector>

namespace QuonGameSDK4th::GameLibrary {
namespace {

using Base::Math::CRandom;
using Base::Math::CSinTable;
using Particle = CParticleBase::Particle;

// Model and the clock override share this seed, so a generator made afresh and a Model produce the
// same numbers from the first draw on.
constexpr uint32_t kParticleSeed = 4242;

float Cos(uint32_t e) {
    return Base::Math::FixedCos(e);
}
// The table holds 16.16 fixed-point values for 512 steps a turn. The mask wraps larger angles, so
// 600 reads entry 88, and an entry of 65536 becomes 1.0.
float Sin(uint32_t e) {
    return static_cast<float>(CSinTable::Get(e & 511)) / 65536.0f;
}

// Each kind has a generator of its own that outlives the emitters. Resetting them makes the next
// use start again from the clock seed, so the override has to be in place before that use.
void ResetSharedRandoms() {
    CParticle1::SharedRandom().Reset();
    CParticle2::SharedRandom().Reset();
    CParticle3::SharedRandom().Reset();
    CParticle4::SharedRandom().Reset();
    CParticle5::SharedRandom().Reset();
    CParticle6::SharedRandom().Reset();
}

// Opens the protected particle list to the tests, which read it and also plant or alter particles
// in it. The list is reached through this because the base depends on the template parameter.
template <typename Kind>
class CEmitter : public Kind {
public:
    std::list<Particle>& Particles() { return this->m_Particles; }
};

// The draws of a class's shared generator.
struct Model {
    Model() { random.SetSeed(kParticleSeed); }
    // Drawn again until a loaded one comes.
    int32_t Picture(const std::set<int32_t>& loaded) {
        for (;;) {
            // Each refused number is a draw spent, so the loaded set decides how far the generator
            // advances. The set must hold at least one of 0 to 4, or the loop does not end.
            const auto picture = static_cast<int32_t>(random.GenRand() % 5);
            if (loaded.contains(picture)) {
                return picture;
            }
        }
    }
    CRandom random;
};

// A: speed factor, B: sway factor, C: direction, D: window, E: rate, (F, G): emitter point.
ParticleInitializeInfo Info(float a, float b, int32_t c, int32_t d, int32_t e, float f = 0.0f,
                            float g = 0.0f) {
    // Picture names are left unset here and added by With, so a bare Info describes an emitter
    // without pictures.
    ParticleInitializeInfo info;
    info.m_Scaled[0] = a;
    info.m_Scaled[1] = b;
    info.m_Values[0] = c;
    info.m_Values[1] = d;
    info.m_Values[2] = e;
    info.m_Floats[0] = f;
    info.m_Floats[1] = g;
    return info;
}

class ParticleTest : public LayerDeviceTest {
protected:
    void SetUp() override {
        LayerDeviceTest::SetUp();
        // The seed is fixed before the reset, so that any generator made from here on starts from
        // it.
        Platform::System::SetClockSeedOverride(kParticleSeed);
        ResetSharedRandoms();
        Open(kWidth, kHeight);
        // Picture i is (4 + 2i) pixels square, white.
        for (int i = 0; i < 5; ++i) {
            const int side = 4 + 2 * i;
            WriteBmp("p" + std::to_string(i), side, side,
                     std::vector<uint32_t>(static_cast<size_t>(side * side), kWhite));
        }
    }
    void TearDown() override {
        // Drops the seeded generators along with the override, so that a later test does not
        // continue their sequence.
        ResetSharedRandoms();
        Platform::System::SetClockSeedOverride(std::nullopt);
        LayerDeviceTest::TearDown();
    }

    // The info with the named pictures of the given indices.
    static ParticleInitializeInfo With(ParticleInitializeInfo info, const std::set<int32_t>& pictures) {
        // The slot number is the picture number a particle carries, so leaving out an index leaves
        // a gap that the emitter's draw has to skip.
        for (int32_t i : pictures) {
            info.m_TextureFileName[i] = "p" + std::to_string(i) + ".bmp";
        }
        return info;
    }

    // Makes an emitter, loads its pictures and starts it. Bursts have their particles on return,
    // while streams and drifts get theirs from Update. A kind already wrapped in CEmitter may be
    // passed too, since the wrapper adds only an accessor.
    template <typename Kind>
    std::unique_ptr<CEmitter<Kind>> Started(const ParticleInitializeInfo& info) {
        auto emitter = std::make_unique<CEmitter<Kind>>();
        // An EXPECT, because the ASSERT forms return without a value and this function has to
        // return the emitter.
        EXPECT_TRUE(emitter->Initialize(info));
        emitter->Start();
        return emitter;
    }

    const std::set<int32_t> kAll{0, 1, 2, 3, 4};
};

// The outward particle of kinds 0 and 2 and the inward one of kinds 1 and 3, as the emitter starts them.
void ExpectOutward(const Particle& p, int32_t picture, uint32_t e, const ParticleInitializeInfo& info,
                   float alphaStep) {
    const float a = info.m_Scaled[0];
    EXPECT_EQ(p.picture, picture);
    EXPECT_EQ(p.x, info.m_Floats[0]);
    EXPECT_EQ(p.y, info.m_Floats[1]);
    EXPECT_EQ(p.alpha, 255.0f);
    // The speed is 8 x A a step, split over the axes by the direction: A = 1.5 gives 12, and the
    // sway phase then advances 0.6 x 12 = 7.2 a step.
    EXPECT_FLOAT_EQ(p.vx, 8 * a * Cos(e));
    EXPECT_FLOAT_EQ(p.vy, 8 * a * Sin(e));
    EXPECT_FLOAT_EQ(p.alphaStep, alphaStep);
    EXPECT_FLOAT_EQ(p.swayAmplitude, 30 * info.m_Scaled[1]);
    EXPECT_EQ(p.swayPhase, 0.0f);
    EXPECT_FLOAT_EQ(p.swayPhaseStep, 8 * a * 0.6f);
    EXPECT_EQ(p.matrix.m[0][0], 1.0f);
    EXPECT_EQ(p.matrix.m[3][3], 1.0f);
}

void ExpectInward(const Particle& p, int32_t picture, uint32_t e, const ParticleInitializeInfo& info) {
    const float a = info.m_Scaled[0];
    // The start lies one step inside a circle of radius 512, so A = 1 starts at 504 and A = 1.5 at
    // 500.
    const float r = 512 - 8 * a;
    EXPECT_EQ(p.picture, picture);
    // The offset is cut to a whole number towards zero before the emitter point is added, so an
    // offset of -353.5 becomes -353. The velocity keeps its fraction.
    EXPECT_EQ(p.x, info.m_Floats[0] + std::trunc(r * Cos(e)));
    EXPECT_EQ(p.y, info.m_Floats[1] + std::trunc(r * Sin(e)));
    // The inward particle is the outward one reversed: it starts invisible, gains alpha and heads
    // for the emitter point, so its velocity and sway step are negative.
    EXPECT_EQ(p.alpha, 0.0f);
    EXPECT_FLOAT_EQ(p.vx, -8 * a * Cos(e));
    EXPECT_FLOAT_EQ(p.vy, -8 * a * Sin(e));
    EXPECT_FLOAT_EQ(p.alphaStep, 4 * a);
    EXPECT_FLOAT_EQ(p.swayPhaseStep, -8 * a * 0.6f);
}

TEST_F(ParticleTest, BurstsSpreadEvenlyThroughTheEmissionWindow) {
    // E = 300 gives nine directions: 0, 56, 113, 170, 227, 284, 341, 398, 455.
    struct Case {
        int32_t c, d;
        std::vector<uint32_t> accepted;
    };
    // Direction i is i x 512 / 9 with the fraction dropped: 1 gives 56, 2 gives 113 and 8 gives
    // 455.
    const std::vector<uint32_t> all{0, 56, 113, 170, 227, 284, 341, 398, 455};
    // The window reaches D / 2 to either side of C: 128 with 100 spans 78 to 178 and takes 113 and
    // 170. A D of 0 or 1 halves to nothing and lifts the limit. A C of 625 wraps to 113.
    const Case cases[] = {
        {0, 0, all},
        {200, 1, all},
        {128, 100, {113, 170}},
        {625, 2, {113}},
        // Past 511 every direction; below 0 only from 0 up.
        {500, 40, all},
        {10, 40, {0}},
        {-100, 10, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "C " << c.c << " D " << c.d);
        for (bool inward : {false, true}) {
            // Every pass is compared with a new Model, so the generators have to start again from
            // the seed each time.
            ResetSharedRandoms();
            const ParticleInitializeInfo info = With(Info(1.5f, 0.5f, c.c, c.d, 300, 40.0f, 50.0f), kAll);
            std::list<Particle> particles;
            if (inward) {
                // The list is copied out, because the emitter is a temporary that is gone at the
                // end of the statement.
                particles = Started<CParticle2>(info)->Particles();
            } else {
                particles = Started<CParticle1>(info)->Particles();
            }
            ASSERT_EQ(particles.size(), c.accepted.size());
            Model model;
            auto it = particles.begin();
            for (uint32_t e : all) {
                // The picture is drawn before the window is checked, so a refused direction uses
                // up numbers as well. Moving this below the check would give the later particles
                // the wrong pictures.
                const int32_t picture = model.Picture(kAll);
                if (std::find(c.accepted.begin(), c.accepted.end(), e) == c.accepted.end()) {
                    continue;
                }
                if (inward) {
                    ExpectInward(*it++, picture, e, info);
                } else {
                    ExpectOutward(*it++, picture, e, info, -3 * 1.5f);
                }
            }
        }
    }
}

TEST_F(ParticleTest, BurstsBelowARateOf34AndEmittersWithoutPicturesEmitNothing) {
    // A burst makes 3 particles per 100 of rate, rounded down: 33 comes to 0.99 and makes none, 34
    // comes to 1.02 and makes one.
    EXPECT_TRUE(Started<CParticle1>(With(Info(1, 0, 0, 0, 33), kAll))->Particles().empty());
    EXPECT_EQ(Started<CParticle2>(With(Info(1, 0, 0, 0, 34), kAll))->Particles().size(), 1u);
    // With no picture: nothing emitted and nothing drawn from the generators.
    const ParticleInitializeInfo bare = Info(1, 0, 0, 0, 100000);
    auto burst = Started<CParticle1>(bare);
    auto stream = Started<CParticle3>(bare);
    auto drift = Started<CParticle6>(bare);
    for (int i = 0; i < 10; ++i) {
        stream->Update();
        drift->Update();
    }
    EXPECT_TRUE(burst->Particles().empty());
    EXPECT_TRUE(stream->Particles().empty());
    EXPECT_TRUE(drift->Particles().empty());
    EXPECT_FALSE(stream->IsLoaded());
    // The three generators share the seed, so the first number of one model tells for each of them
    // whether anything was drawn.
    Model model;
    const uint32_t first = model.random.GenRand();
    EXPECT_EQ(CParticle1::SharedRandom().GenRand(), first);
    EXPECT_EQ(CParticle3::SharedRandom().GenRand(), first);
    EXPECT_EQ(CParticle6::SharedRandom().GenRand(), first);
}

TEST_F(ParticleTest, BurstsMoveAndFadeUntilTheyEnd) {
    // Kind 0 at A = 1 loses 3 a frame: gone at the 85th step.
    auto out = Started<CParticle1>(With(Info(1, 0, 0, 0, 100, 200, 100), {1}));
    // A rate of 100 makes three particles. The first has direction 0, so it moves along x alone
    // and its position is easy to predict.
    ASSERT_EQ(out->Particles().size(), 3u);
    for (int i = 0; i < 84; ++i) {
        out->Update();
    }
    ASSERT_EQ(out->Particles().size(), 3u);
    const Particle& first = out->Particles().front();
    // After 84 steps the alpha is 255 - 252 = 3 and x is 200 + 672 = 872. The next step brings the
    // alpha to 0 and removes the particle.
    EXPECT_FLOAT_EQ(first.x, 200 + 84 * 8.0f);
    EXPECT_FLOAT_EQ(first.alpha, 3.0f);
    EXPECT_NEAR(first.swayPhase, 84 * 4.8f, 1e-2);
    out->Update();
    EXPECT_TRUE(out->Particles().empty());

    // Kind 1 gains 4 a frame: gone once at 255 or more, at the 64th step, near the emitter point.
    auto in = Started<CParticle2>(With(Info(1, 0, 0, 0, 100, 200, 100), {1}));
    // 63 steps bring the alpha to 252, just short of the end. By then x has gone from 704 back by
    // 504 to the emitter point at 200.
    for (int i = 0; i < 63; ++i) {
        in->Update();
    }
    ASSERT_EQ(in->Particles().size(), 3u);
    EXPECT_NEAR(in->Particles().front().x, 200 + 504 - 63 * 8, 1);
    in->Update();
    EXPECT_TRUE(in->Particles().empty());

    // A = 0: nothing moves or fades, and kind 0 keeps its particles on the emitter point for ever.
    auto still = Started<CParticle1>(With(Info(0, 0, 0, 0, 100, 200, 100), {1}));
    // Far more than the 85 steps that end a fading burst, so surviving them shows that a zero
    // alpha step does not wear the particle down.
    for (int i = 0; i < 500; ++i) {
        still->Update();
    }
    ASSERT_EQ(still->Particles().size(), 3u);
    EXPECT_EQ(still->Particles().back().x, 200.0f);

    // Stopped, nothing steps.
    still->Stop();
    // An alpha of 0 is where the fade above ends a particle, so a step would remove this one. It
    // stays because a stopped emitter does not step.
    still->Particles().front().alpha = 0.0f;
    still->Update();
    EXPECT_EQ(still->Particles().size(), 3u);
}

TEST_F(ParticleTest, StreamsEmitARandomCountOfRandomDirectionsEachStep) {
    for (bool inward : {false, true}) {
        SCOPED_TRACE(inward);
        ResetSharedRandoms();
        // E = 2000 draws counts below 12; the window 100..300.
        const ParticleInitializeInfo info = With(Info(2, 1, 200, 200, 2000, 300, 200), {0, 2});
        // The emitter is kept through its base so one loop can serve both kinds. The list pointer
        // stays valid when the owner is moved, because the emitter itself stays where it is.
        std::unique_ptr<CParticleBase> emitter;
        std::list<Particle>* particles = nullptr;
        if (inward) {
            auto kind = Started<CParticle4>(info);
            particles = &kind->Particles();
            emitter = std::move(kind);
        } else {
            auto kind = Started<CParticle3>(info);
            particles = &kind->Particles();
            emitter = std::move(kind);
        }
        EXPECT_TRUE(particles->empty());
        Model model;
        size_t total = 0;
        for (int step = 0; step < 5; ++step) {
            emitter->Update();
            // The numbers must be drawn in the emitter's order: one count for the step, then a
            // direction and a picture for each try, including tries that the window refuses.
            const uint32_t count = model.random.GetRand(12);
            std::vector<std::pair<uint32_t, int32_t>> made;
            for (uint32_t i = 0; i < count; ++i) {
                const uint32_t e = model.random.GenRand() & 511;
                const int32_t picture = model.Picture({0, 2});
                // Both ends of the window are included: C 200 with D 200 spans 100 to 300.
                if (e >= 100 && e <= 300) {
                    made.emplace_back(e, picture);
                }
            }
            // New particles join the end of the list. The sizes simply add up because five steps
            // change the alpha by 8 each, 40 at most, which is too little to remove an earlier
            // particle.
            ASSERT_EQ(particles->size(), total + made.size());
            auto it = std::next(particles->begin(), static_cast<std::ptrdiff_t>(total));
            for (auto [e, picture] : made) {
                // Stepped once since it was made.
                Particle p = *it++;
                // A step is taken back on a copy, so the particle can be compared with its
                // starting values while the emitter's own one goes on undisturbed.
                p.x -= p.vx;
                p.y -= p.vy;
                p.alpha -= p.alphaStep;
                p.swayPhase -= p.swayPhaseStep;
                if (inward) {
                    ExpectInward(p, picture, e, info);
                } else {
                    // Streams fade faster than bursts, at 4 x A a step against 3 x A, so A = 2
                    // loses 8.
                    ExpectOutward(p, picture, e, info, -4 * 2.0f);
                }
            }
            total = particles->size();
        }
        // Guards against a seed for which the steps emit nothing and the comparisons above check
        // nothing.
        EXPECT_GT(total, 0u);
    }
    // Below a rate of 167 the count's range is 0: nothing emitted, nothing drawn.
    auto quiet = Started<CParticle3>(With(Info(1, 0, 0, 0, 166), kAll));
    quiet->Update();
    EXPECT_TRUE(quiet->Particles().empty());
    EXPECT_EQ(CParticle3::SharedRandom().GenRand(), Model().random.GenRand());
}

TEST_F(ParticleTest, DriftsComeFromTheEllipseAtSpeedsAroundEightA) {
    // E = 1000 gives 60 tries a step, one in ten of which makes a particle.
    const ParticleInitializeInfo info = With(Info(1.5f, 0.5f, 64, 0, 1000), {4});
    auto drift = Started<CEmitter<CParticle5>>(info);
    drift->Update();
    Model model;
    const uint32_t tries = model.random.GetRand(60);
    std::vector<Particle> made;
    for (uint32_t i = 0; i < tries; ++i) {
        // A try that makes nothing still costs this one draw, while a successful one goes on to
        // draw a picture, a speed, an ellipse angle and a sway phase, in that order.
        if (model.random.GenRand() % 10 != 0) {
            continue;
        }
        Particle p;
        p.picture = model.Picture({4});
        // The spread runs from -100 to 99, so with A = 1.5 the speed is 12 with up to 3 either
        // way: -100 gives 9 and 50 gives 13.5.
        const int32_t d = static_cast<int32_t>(model.random.GenRand() % 200) - 100;
        const float s = 8 * 1.5f + 2 * 1.5f * static_cast<float>(d) / 100;
        const uint32_t f = model.random.GenRand() & 1023;
        // The ellipse is centred on (640, 300) with half-axes 768 and 512. The second term is one
        // step of motion, because a particle moves in the same update that makes it.
        p.x = 640 + 768 * Cos(f) + s * Cos(64);
        p.y = 300 + 512 * Sin(f) + s * Sin(64);
        p.swayPhase = static_cast<float>(model.random.GenRand() & 1023) + 0.6f * s;
        // Holds the whole speed for now. The comparison below multiplies it by the cosine of the
        // direction to get the x part.
        p.vx = s;
        made.push_back(p);
    }
    ASSERT_FALSE(made.empty());
    ASSERT_EQ(drift->Particles().size(), made.size());
    auto it = drift->Particles().begin();
    for (const Particle& expected : made) {
        const Particle& p = *it++;
        EXPECT_EQ(p.picture, expected.picture);
        EXPECT_NEAR(p.x, expected.x, 1e-3);
        EXPECT_NEAR(p.y, expected.y, 1e-3);
        EXPECT_FLOAT_EQ(p.vx, expected.vx * Cos(64));
        EXPECT_NEAR(p.swayPhase, expected.swayPhase, 1e-3);
        EXPECT_EQ(p.alpha, 255.0f);
        // Drifting particles do not fade. They end by their position, as the next test checks.
        EXPECT_EQ(p.alphaStep, 0.0f);
        EXPECT_FLOAT_EQ(p.swayAmplitude, 15.0f);
    }
    // Below a rate of 17 no tries.
    auto quiet = Started<CEmitter<CParticle5>>(With(Info(1, 0, 0, 0, 16), kAll));
    quiet->Update();
    EXPECT_TRUE(quiet->Particles().empty());
}

TEST_F(ParticleTest, DriftsLiveWhileInsideTheBandAheadOnAnAxis) {
    struct Case {
        // An axis keeps a particle alive if the particle moves along it and has not passed the
        // edge ahead. At x -500 moving left and down it lives through its y axis, and with y at
        // 900 it is lost on both.
        float x, y, vx, vy;
        bool lives;
    };
    // Positions are after the step.
    const Case cases[] = {
        {-128, 0, -1, 0, true}, {-129, 0, -1, 0, false},   {1408, 0, 1, 0, true}, {1409, 0, 1, 0, false},
        {0, -212, 0, -1, true}, {0, -213, 0, -1, false},   {0, 812, 0, 1, true},  {0, 813, 0, 1, false},
        {-500, 0, -1, 1, true}, {-500, 900, -1, 1, false}, {0, 0, 0, 0, false},
    };
    // A rate of 0 makes no particles, so the list holds just the one planted for each case.
    auto drift = Started<CEmitter<CParticle5>>(With(Info(0, 0, 0, 0, 0), kAll));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " moving " << c.vx << "," << c.vy);
        Particle p;
        // Placed one step back, so the update brings it exactly to the position under test.
        p.x = c.x - c.vx;
        p.y = c.y - c.vy;
        p.vx = c.vx;
        p.vy = c.vy;
        p.alpha = 255;
        drift->Particles().assign(1, p);
        drift->Update();
        EXPECT_EQ(drift->Particles().size(), c.lives ? 1u : 0u);
    }
    // A = 0: every particle made is removed in the step that made it.
    auto still = Started<CEmitter<CParticle5>>(With(Info(0, 0, 0, 0, 100000), kAll));
    // Without speed a particle moves along neither axis, so neither can keep it alive, however
    // high the rate.
    for (int i = 0; i < 5; ++i) {
        still->Update();
    }
    EXPECT_TRUE(still->Particles().empty());
}

TEST_F(ParticleTest, KindFiveStartsWithAThousandSteps) {
    const ParticleInitializeInfo info = With(Info(1, 0, 0, 0, 1000), kAll);
    // The two kinds use separate generators with the same seed, so the steps taken inside Start
    // can be repeated by hand on the other kind and must lead to the same particles.
    auto full = Started<CEmitter<CParticle6>>(info);
    auto drift = Started<CEmitter<CParticle5>>(info);
    EXPECT_TRUE(drift->Particles().empty());
    for (int i = 0; i < 1000; ++i) {
        drift->Update();
    }
    // Makes sure there are enough particles for the comparison with the other emitter to mean
    // something.
    ASSERT_GT(full->Particles().size(), 50u);
    ASSERT_EQ(full->Particles().size(), drift->Particles().size());
    // The last particle is the newest, so it agrees only if both emitters made the same draws all
    // the way to the end.
    EXPECT_EQ(full->Particles().back().x, drift->Particles().back().x);
}

class ParticleDrawTest : public ParticleTest {
protected:
    // One particle of picture 1 (6 x 6) alone in a started kind-0 emitter.
    std::unique_ptr<CEmitter<CParticle1>> One(float x, float y, float vx, float vy) {
        // Rate 0 keeps the emitter from adding particles of its own, and A = 0 leaves motion and
        // sway to what the test puts in.
        auto emitter = Started<CEmitter<CParticle1>>(With(Info(0, 0, 0, 0, 0), {1}));
        Particle p;
        p.picture = 1;
        p.x = x;
        p.y = y;
        p.vx = vx;
        p.vy = vy;
        p.alpha = 255;
        // A planted particle skips the emitter's own setup, so it is given the identity matrix
        // that emitted particles start with.
        p.matrix = Platform::Gpu::Matrix(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
        emitter->Particles().assign(1, p);
        return emitter;
    }
    // Draws the emitter directly, without a layer, so neither the screen-effects switch nor a
    // layer's alpha takes part.
    void DrawFrame(CParticleBase* emitter, uint32_t background = kBlack) {
        ASSERT_TRUE(Device()->BeginScene());
        Device()->ClearTarget(background);
        emitter->Draw();
        Device()->EndScene();
        m_Target = ReadTarget();
    }
};

TEST_F(ParticleDrawTest, AddsAGreyOfTheParticlesAndEmittersAlphaSwayedAcrossItsHeading) {
    auto emitter = One(40, 30, 1, 0);
    // Both alphas are below full, so the result shows that they are multiplied: 39 is 0x27, and
    // 0x10 + 0x27 gives the 0x37 expected below.
    emitter->SetAlpha(128);
    emitter->Particles().front().alpha = 200;
    DrawFrame(emitter.get(), 0xFF101010u);
    // (37, 27) to (43, 33): the grey 200 x 128 / 255 = 100, added as its square (39) to 0x10.
    EXPECT_EQ(At(37, 27), 0xFF373737u);
    EXPECT_EQ(At(42, 32), 0xFF373737u);
    // These probes lie one pixel outside the left, right and top edges, which fixes the size and
    // centring of the 6 x 6 picture.
    EXPECT_EQ(At(36, 30), 0xFF101010u);
    EXPECT_EQ(At(43, 30), 0xFF101010u);
    EXPECT_EQ(At(40, 26), 0xFF101010u);

    // A sway of 10 at a quarter phase, heading right: moved 10 down; heading down: 10 left.
    for (auto [vx, vy, dx, dy] :
         {std::tuple{1.0f, 0.0f, 0, 10}, std::tuple{0.0f, 2.0f, -10, 0}, std::tuple{0.0f, 0.0f, 0, 10}}) {
        // The speed of 2 still shifts by 10 and not 20, so just the heading counts. A particle at
        // rest sways as if it were heading right.
        SCOPED_TRACE(testing::Message() << vx << "," << vy);
        emitter = One(40, 30, vx, vy);
        emitter->Particles().front().swayAmplitude = 10;
        // 128 of 512 phase steps is a quarter turn, where the sine is 1 and the shift equals the
        // whole amplitude.
        emitter->Particles().front().swayPhase = 128.7f;
        DrawFrame(emitter.get());
        EXPECT_EQ(At(37 + dx, 27 + dy), kWhite);
        EXPECT_EQ(At(42 + dx, 32 + dy), kWhite);
        EXPECT_EQ(At(36 + dx, 30 + dy), kBlack);
        EXPECT_EQ(At(40 + dx, 26 + dy), kBlack);
    }

    // Emitter alpha 0 adds nothing; clamped alphas.
    emitter = One(40, 30, 1, 0);
    // Values outside 0 to 255 are pulled to the nearest end, so -5 reads back as 0 and 300 as 255.
    emitter->SetAlpha(-5);
    EXPECT_EQ(emitter->GetAlpha(), 0);
    DrawFrame(emitter.get(), 0xFF101010u);
    EXPECT_EQ(At(40, 30), 0xFF101010u);
    emitter->SetAlpha(300);
    EXPECT_EQ(emitter->GetAlpha(), 255);

    // Stopped: nothing drawn.
    emitter->Stop();
    DrawFrame(emitter.get());
    EXPECT_TRUE(IsBlank());
}

TEST_F(ParticleDrawTest, CullsParticlesWhoseWidenedBoundsMissThe1280By720Screen) {
    // The target is larger than the culling area, so a particle just past 1280 or 720 would still
    // be visible if it were drawn.
    Open(1300, 740);
    // At assumes the fixture's width of 160, so this wider target needs its own row length.
    const auto pixel = [&](int x, int y) { return m_Target[static_cast<size_t>(y * 1300 + x)]; };
    struct Case {
        float x, y;
        int probeX, probeY;
        bool drawn;
    };
    // Picture 1 is 6 wide: its left edge is 3 left of the centre, widened by one more and truncated.
    const Case cases[] = {
        {1283.5f, 30, 1281, 30, true},
        {1284.5f, 30, 1282, 30, false},
        {30, 723.5f, 30, 721, true},
        {30, 724.5f, 30, 722, false},
    };
    // For x 1283.5 the widened left edge is 1279.5, cut to 1279, which is still on the screen. For
    // 1284.5 it is 1280 and the particle is dropped. Vertically 723.5 gives 719 and 724.5 gives
    // 720.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        auto emitter = One(c.x, c.y, 1, 0);
        DrawFrame(emitter.get());
        EXPECT_EQ(pixel(c.probeX, c.probeY) != kBlack, c.drawn);
    }
}

TEST_F(ParticleTest, TheLayerCreatesStartsAndDrawsItsEmitterWithScreenEffectsOn) {
    // A kind outside 0..5 makes no emitter.
    for (int32_t kind : {-1, 6}) {
        CTalkCgImageParticle1 layer;
        EXPECT_FALSE(layer.Create(kind, With(Info(1, 0, 0, 0, 1000), kAll)));
        EXPECT_EQ(layer.GetEmitter(), nullptr);
        // Both calls have to cope with a layer that has no emitter, since a failed creation leaves
        // it that way.
        layer.Update();
        layer.Draw();
    }
    // A missing picture fails, leaving the emitter unstarted with the others loaded.
    CTalkCgImageParticle1 failed;
    ParticleInitializeInfo info = With(Info(1, 0, 0, 0, 1000), {0});
    // Slot 0 can be loaded and slot 3 cannot, which tells a partly loaded emitter from one without
    // pictures.
    info.m_TextureFileName[3] = "missing.bmp";
    EXPECT_FALSE(failed.Create(0, info));
    ASSERT_NE(failed.GetEmitter(), nullptr);
    EXPECT_FALSE(failed.GetEmitter()->IsRunning());
    EXPECT_TRUE(failed.GetEmitter()->IsLoaded());
    // No pictures at all still creates.
    EXPECT_TRUE(failed.Create(2, Info(1, 0, 0, 0, 1000)));
    // The layer can be created again after a failure, and the new kind replaces the unstarted
    // emitter.
    EXPECT_TRUE(failed.GetEmitter()->IsRunning());
    EXPECT_EQ(failed.GetKind(), 2);

    for (bool effects : {true, false}) {
        SCOPED_TRACE(effects);
        // The previous layer is dropped before the settings it points to are changed.
        m_Layer.reset();
        SetWindowType(m_Config, 0, effects);
        auto layer = std::make_unique<CTalkCgImageParticle1>();
        layer->m_pConfigData = &m_Config;
        // Rate 34 makes a single particle, and A = 0 keeps it at (40, 30), where the white picture
        // is looked for.
        ASSERT_TRUE(layer->Create(0, With(Info(0, 0, 0, 0, 34, 40, 30), {1})));
        EXPECT_EQ(layer->GetType(), 15);
        layer->SetAlpha(255);
        layer->SetPos(5, 6);
        Base::Graphics::Graphics2D::POINT pos;
        EXPECT_EQ(layer->GetPos(&pos).x, 5);
        Base::Graphics::Graphics2D::SIZE size;
        EXPECT_EQ(layer->GetSize(&size).cx, 0);
        m_Layer = std::move(layer);
        Frame();
        // The layer's position (5, 6) does not move the particle. If it did, the picture would
        // begin at (42, 33) and leave this pixel black.
        EXPECT_EQ(At(40, 30) == kWhite, effects);
        EXPECT_EQ(At(5, 6), kBlack);
    }
    // The layer's alpha reaches the emitter.
    m_Layer->SetAlpha(51);
    // This is the layer of the second pass, with screen effects off, so the alpha is handed on
    // even when nothing is drawn.
    EXPECT_EQ(m_Layer->GetAlpha(), 51);
    EXPECT_EQ(static_cast<CTalkCgImageParticle1*>(m_Layer.get())->GetEmitter()->GetAlpha(), 51);
}

TEST(ParticleRandomTest, TwoThreadsShareOneGeneratorMadeOnceAndDrawWholeNumbers) {
    // This test runs without the fixture, so it sets and clears the seed itself.
    Platform::System::SetClockSeedOverride(kParticleSeed);
    CParticle3::SharedRandom().Reset();
    constexpr int kDraws = 20000;
    std::vector<uint32_t> drawn[2];
    std::thread threads[2];
    for (int t = 0; t < 2; ++t) {
        // Each thread appends to its own vector, so only the generator is shared. The index is
        // captured by value because the loop variable changes while the thread runs.
        threads[t] = std::thread([&drawn, t] {
            for (int i = 0; i < kDraws; ++i) {
                // The generator is looked up anew for every draw, so the two threads may also meet
                // on the first call, which makes it.
                drawn[t].push_back(CParticle3::SharedRandom().GenRand());
            }
        });
    }
    for (std::thread& thread : threads) {
        // Both threads must have ended before the generator is reset and their numbers are read.
        thread.join();
    }
    CParticle3::SharedRandom().Reset();
    Platform::System::SetClockSeedOverride(std::nullopt);

    // Together the threads drew the generator's first numbers, each once, each thread in order.
    CRandom model;
    model.SetSeed(kParticleSeed);
    std::vector<uint32_t> expected(2 * kDraws);
    for (uint32_t& value : expected) {
        value = model.GenRand();
    }
    std::vector<uint32_t> together(drawn[0]);
    together.insert(together.end(), drawn[1].begin(), drawn[1].end());
    std::sort(together.begin(), together.end());
    std::vector<uint32_t> sorted(expected);
    std::sort(sorted.begin(), sorted.end());
    // How the threads interleave is not fixed, so the numbers are compared in sorted order. One
    // that was lost, torn or handed out twice would show up here.
    EXPECT_EQ(together, sorted);
    for (const std::vector<uint32_t>& own : drawn) {
        auto at = expected.begin();
        for (uint32_t value : own) {
            // The search goes on from the last match instead of the beginning, so it succeeds only
            // if the thread received its numbers in the order they were generated.
            at = std::find(at, expected.end(), value);
            ASSERT_NE(at, expected.end());
        }
    }
}

} // namespace
} // namespace QuonGameSDK4th::GameLibrary

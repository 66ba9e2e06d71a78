// The picture shatter on the headless device: every triangle a frame draws against a model of the cell walk,
// the random turns, the flight and the fade, over pictures of one and of several tiles; the flight read from
// the pieces themselves; the ends, the missing picture, the culling and the pixels.
#include "game/story/TriangleBreak.h"
#include "engine/base/graphics3d/D3DMatrix.h"
#include "engine/base/math/Random.h"
#include "engine/base/math/SinTable.h"
#include "platform/system/Clock.h"
#include "tests/game/story/StoryEffectFixture.h"

#include <array>
#include <cmath>
#include <memory>
#include <optional>

namespace CorvelTest {
namespace {

namespace G3D = QuonGameSDK4th::Base::Graphics::Graphics3D;
using Platform::Gpu::Matrix;
using QuonGameSDK4th::Base::Math::CSinTable;

// Checks the shatter by computing the same frame twice: Model works out each triangle on the CPU,
// and DrawAt fixes the progress, runs the real Draw and returns the recorded draw calls. The two
// lists are compared in order, so the model must walk the cells and take its random numbers in the
// same sequence as the effect. Progress runs from 0 to 1024: 0 shows the whole picture, 1 to 1022
// the flying pieces, and 1023 onwards nothing. Other tests read the flight, the culling and the
// pixels from the draws without the model.
constexpr uint32_t kPictureColour = 0xFF40C080u;

// A corner as it reaches the screen, after the division by w, with texture coordinates relative to
// its own tile.
struct ModelVertex {
    float x, y, u, v;
    uint32_t color;
};
using ModelTriangle = std::array<ModelVertex, 3>;

// Points are row vectors, so in a product the left matrix acts first. Swapping the arguments would
// turn the pieces about the wrong point.
Matrix Multiply(const Matrix& a, const Matrix& b) {
    Matrix out;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                sum += a.m[r][k] * b.m[k][c];
            }
            out.m[r][c] = sum;
        }
    }
    return out;
}
// The offset sits in the last row, as row vectors need.
Matrix Move(float x, float y) {
    return Matrix(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, 0, 1);
}
// Angles count 512 steps to a turn and the table holds sines scaled by 65536. The mask wraps any
// angle, also a negative one: -1 becomes 511.
float Sin(int32_t a) {
    return static_cast<float>(CSinTable::Get(static_cast<uint32_t>(a) & 511)) / 65536.0f;
}
// 128 steps are a quarter turn.
float Cos(int32_t a) {
    return Sin(a + 128);
}

// The pieces as the shatter is meant to lay them: cells row by row over the tiles, three numbers a triangle
// from a generator seeded 32143, T(-32, -32) x X x Z x Y x T(flight) x the argument.
std::vector<ModelTriangle> Model(G3D::CTextureMulti& picture, int32_t p, const Matrix& argument) {
    QuonGameSDK4th::Base::Math::CRandom random;
    // Seeding anew on each call gives a piece the same three numbers at every progress; otherwise
    // its turn would jump from frame to frame.
    random.SetSeed(32143);
    int w = 0, h = 0;
    picture.GetSize(&w, &h);
    // Half the diagonal of a square as wide as the picture; the height plays no part. A width of
    // 66 gives about 46.7.
    const float reach = std::sqrt(static_cast<float>(2 * (w / 2) * (w / 2)));
    // White with a fading alpha: progress 300 gives 180, and 1022 gives 0 because 1022 / 4 is 255.
    const uint32_t color = static_cast<uint32_t>(255 - p / 4) << 24 | 0xFFFFFFu;
    std::vector<ModelTriangle> triangles;
    int row = 0, ey = 0;
    // Cells are 64 pixels square even where the picture ends sooner, so a height of 130 takes
    // three rows and the last hangs over the edge.
    for (int top = 0; top < h; top += 64) {
        int column = 0, ex = 0, unused = 0, rowHeight = 0;
        picture.GetTileSize(&unused, &rowHeight, 0, row);
        for (int left = 0; left < w; left += 64) {
            int tw = 0, th = 0, tileWidth = 0, tileHeight = 0;
            // Texture coordinates are divided by the size of the tile's texture, while the step to
            // the next tile further down goes by the size of the tile itself. The two need not be
            // equal.
            picture.GetTileTextureSize(&tw, &th, column, row);
            picture.GetTileSize(&tileWidth, &tileHeight, column, row);
            const float uL = static_cast<float>(ex) / tw, uR = static_cast<float>(ex + 64) / tw;
            const float vT = static_cast<float>(ey) / th, vB = static_cast<float>(ey + 64) / th;
            // The cell's centre and its offset from the picture's middle, in whole pixels.
            const int cx = left + 32, cy = top + 32, dx = cx - w / 2, dy = cy - h / 2;
            const float dist = std::sqrt(static_cast<float>(dx * dx + dy * dy));
            // The angle uses dx + 1 but the distance uses dx. When dx is -1 the angle is set to 0,
            // where atan2 would give a quarter turn up or down.
            const float theta =
                dx + 1 == 0 ? 0.0f : std::atan2(static_cast<float>(dy), static_cast<float>(dx + 1));
            // Negative for a cell farther out than reach, which then moves in towards the middle
            // instead of away.
            const float travel = (reach - dist) * static_cast<float>(p) / 1024.0f;
            // The cell was shifted to the origin for its turns, so this move carries both its
            // place in the picture and its travel.
            const Matrix flight = Move(static_cast<float>(cx) + std::cos(theta) * travel,
                                       static_cast<float>(cy) + std::sin(theta) * travel);
            // Both halves contain the diagonal from (64, 0) to (0, 64). CellCentre relies on this
            // corner order.
            const float corners[2][3][4] = {{{0, 0, uL, vT}, {64, 0, uR, vT}, {0, 64, uL, vB}},
                                            {{64, 0, uR, vT}, {0, 64, uL, vB}, {64, 64, uR, vB}}};
            for (const auto& half : corners) {
                // The order of these three calls is part of the result: the first number turns
                // about Z, the second about X, the third about Y. Z can reach nearly four turns
                // (2047 of 512 steps), the others nearly one.
                const int32_t r1 = static_cast<int32_t>(random.GenRand() & 2047);
                const int32_t r2 = static_cast<int32_t>(random.GenRand() & 511);
                const int32_t r3 = static_cast<int32_t>(random.GenRand() & 511);
                // The angle grows with progress and is cut to a whole step: 2000 at progress 512
                // gives 1000, which the table reads as 488.
                const int32_t aZ = r1 * p / 1024, aX = r2 * p / 1024, aY = r3 * p / 1024;
                const Matrix rotX(1, 0, 0, 0, 0, Cos(aX), Sin(aX), 0, 0, -Sin(aX), Cos(aX), 0, 0, 0, 0, 1);
                const Matrix rotZ(Cos(aZ), Sin(aZ), 0, 0, -Sin(aZ), Cos(aZ), 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
                const Matrix rotY(Cos(aY), 0, Sin(aY), 0, 0, 1, 0, 0, -Sin(aY), 0, Cos(aY), 0, 0, 0, 0, 1);
                // Read from left to right: centre on the origin, turn about X, Z and Y, fly, then
                // apply the caller's placement.
                const Matrix m =
                    Multiply(Multiply(Multiply(Multiply(Multiply(Move(-32, -32), rotX), rotZ), rotY), flight),
                             argument);
                ModelTriangle triangle;
                for (int i = 0; i < 3; ++i) {
                    const float x = half[i][0], y = half[i][1];
                    // The corners start at z 0, so the third row of the matrix has no effect and
                    // is left out.
                    const float ww = x * m.m[0][3] + y * m.m[1][3] + m.m[3][3];
                    triangle[i] = {(x * m.m[0][0] + y * m.m[1][0] + m.m[3][0]) / ww,
                                   (x * m.m[0][1] + y * m.m[1][1] + m.m[3][1]) / ww, half[i][2], half[i][3],
                                   color};
                }
                triangles.push_back(triangle);
            }
            // ex and ey count within the current tile, while left and top count over the whole
            // picture. Reaching the tile's edge moves on to the next tile and starts again at its
            // texture's origin.
            ex += 64;
            if (ex >= tileWidth) {
                ++column;
                ex = 0;
            }
        }
        ey += 64;
        if (ey >= rowHeight) {
            ++row;
            ey = 0;
        }
    }
    return triangles;
}

// Holds one shatter, one picture and a placement matrix that is neither identity nor a pure move,
// so that a wrong matrix order shows up in the positions.
class TriangleBreakTest : public StoryEffectTest {
protected:
    void SetUp() override {
        StoryEffectTest::SetUp();
        m_Break = std::make_unique<CTriangleBreak>();
        m_Break->SetOwner(m_App.get());
        G3D::MatrixTranslation(&m_Argument, 432.0f, 264.0f, 0.0f);
        Matrix scale;
        G3D::MatrixScaling(&scale, 0.8f, 0.8f, 1.0f);
        // The move comes first and is scaled too: the picture's corner (0, 0) lands at (345.6,
        // 211.2).
        m_Argument = Multiply(m_Argument, scale);
    }
    // The clock override outlives a test unless cleared. The picture and the shatter go before the
    // base class tears down what they were built on.
    void TearDown() override {
        Platform::System::SetClockSeedOverride(std::nullopt);
        m_Picture.Release();
        m_Break.reset();
        StoryEffectTest::TearDown();
    }
    void Load(int width, int height, uint32_t colour = kPictureColour) {
        WriteGamePicture(m_Folder, "obj/old_day", width, height, colour);
        ASSERT_TRUE(m_Picture.LoadFile("obj\\old_day.bmp", 21, G3D::kPoolManaged, false));
    }
    std::vector<EffectDraw> DrawAt(int32_t p, const Matrix& argument, uint32_t colour = 0xFFFFFFFFu,
                                   bool pixels = false) {
        // Equal start and end values hold the counter at p, so the frame is drawn at exactly that
        // progress.
        m_Break->m_Counter.Set(p, p, 0);
        return Drawn([&] { m_Break->Draw(&m_Picture, argument, colour); }, pixels);
    }

    std::unique_ptr<CTriangleBreak> m_Break;
    G3D::CTextureMulti m_Picture;
    Matrix m_Argument;
};

TEST_F(TriangleBreakTest, EveryTriangleFollowsTheModelOverOneOrSeveralTiles) {
    struct Size {
        int width, height;
    };
    // In cells these are 11 x 3, 20 x 12 and 2 x 1, none filling its last row or column exactly,
    // save the width of 1280.
    for (const Size size : {Size{650, 130}, Size{1280, 720}, Size{100, 30}}) {
        Load(size.width, size.height);
        int columns = 0, rows = 0;
        m_Picture.GetTileCount(&columns, &rows);
        // 1 and 1022 are the first and last progress values at which pieces are drawn.
        for (int32_t p : {1, 300, 777, 1022}) {
            const std::vector<ModelTriangle> model = Model(m_Picture, p, m_Argument);
            const std::vector<EffectDraw> draws = DrawAt(p, m_Argument);
            ASSERT_EQ(draws.size(), model.size()) << size.width << " x " << size.height << " at " << p;
            ASSERT_EQ(model.size(),
                      2u * static_cast<size_t>((size.width + 63) / 64 * ((size.height + 63) / 64)));
            for (size_t t = 0; t < model.size(); ++t) {
                ASSERT_EQ(draws[t].vertices.size(), 3u) << "a strip of one triangle";
                for (int i = 0; i < 3; ++i) {
                    const auto& got = draws[t].vertices[static_cast<size_t>(i)];
                    const ModelVertex& want = model[t][static_cast<size_t>(i)];
                    // Positions pass through a chain of float matrices and get a small tolerance;
                    // colours must match exactly.
                    ASSERT_NEAR(got.x, want.x, 0.01f) << "triangle " << t << " corner " << i << " at " << p;
                    ASSERT_NEAR(got.y, want.y, 0.01f) << "triangle " << t << " corner " << i << " at " << p;
                    ASSERT_FLOAT_EQ(got.u, want.u) << "triangle " << t << " corner " << i;
                    ASSERT_FLOAT_EQ(got.v, want.v) << "triangle " << t << " corner " << i;
                    ASSERT_EQ(got.color, want.color);
                    ASSERT_EQ(got.z, 0.0f);
                    ASSERT_EQ(got.rhw, 1.0f);
                }
            }
        }
        // Guards the test itself: with a single tile, the step from tile to tile would go
        // unchecked.
        if (size.width == 1280) {
            EXPECT_GT(columns * rows, 1) << "the large picture is tiled";
        }
    }
}

TEST_F(TriangleBreakTest, EveryFrameAndEveryRunLaysTheSamePieces) {
    Load(320, 200);
    Platform::System::SetClockSeedOverride(11);
    const std::vector<EffectDraw> first = DrawAt(400, m_Argument);
    Platform::System::SetClockSeedOverride(987654);
    QuonGameSDK4th::Base::Math::CRandom other;
    // Neither the clock's seed nor numbers taken from another generator may disturb the pieces, so
    // the positions are compared for exact equality.
    other.GenRand();
    const std::vector<EffectDraw> second = DrawAt(400, m_Argument);
    ASSERT_EQ(first.size(), second.size());
    for (size_t t = 0; t < first.size(); ++t) {
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(first[t].vertices[i].x, second[t].vertices[i].x);
            EXPECT_EQ(first[t].vertices[i].y, second[t].vertices[i].y);
        }
    }
}

// The middle of a cell's diagonal (corners 1 and 2 of its first triangle, 0 and 1 of its second) is its
// centre, which the turns leave where the flight takes it.
struct Flown {
    float x, y;
};
// half tells which triangle of the cell is passed: 0 for an even index in the draw list, 1 for an
// odd one. With the wrong value the result is the middle of another edge, which does turn.
Flown CellCentre(const EffectDraw& triangle, int half = 0) {
    const auto& a = triangle.vertices[half == 0 ? 1 : 0];
    const auto& b = triangle.vertices[half == 0 ? 2 : 1];
    return {(a.x + b.x) / 2, (a.y + b.y) / 2};
}

TEST_F(TriangleBreakTest, CellsFlyFromTheCentreByWhatTheirDistanceLeavesOfTheHalfDiagonal) {
    Matrix identity;
    G3D::MatrixIdentity(&identity);
    // 66 wide: the first cell's centre is one left of the middle (dx + 1 = 0) and 32 above it, yet it flies
    // along +x.
    Load(66, 128);
    // Reach is about 46.7 and the distance about 32.0, so at half progress the cell travels 7.3
    // and its centre ends near x 39.3.
    const float reach66 = std::sqrt(2.0f * 33 * 33);
    const float dist = std::sqrt(1.0f + 32 * 32);
    std::vector<EffectDraw> draws = DrawAt(512, identity);
    ASSERT_EQ(draws.size(), 8u);
    Flown c = CellCentre(draws[0]);
    EXPECT_NEAR(c.y, 32.0f, 0.01f);
    EXPECT_NEAR(c.x, 32.0f + (reach66 - dist) * 0.5f, 0.01f);
    EXPECT_NEAR(CellCentre(draws[1], 1).x, c.x, 0.01f) << "both triangles of a cell fly together";
    // The second cell (centre 96, 32) lies beyond the half-diagonal: it moves in, along atan2(dy, dx + 1).
    c = CellCentre(draws[2]);
    const float theta = std::atan2(-32.0f, 64.0f);
    // The distance of about 70.7 exceeds the reach, so the travel is about -12.0 and the centre
    // goes from (96, 32) to about (85.3, 37.4).
    const float travel = (reach66 - std::sqrt(63.0f * 63 + 32 * 32)) * 0.5f;
    EXPECT_NEAR(c.x, 96.0f + std::cos(theta) * travel, 0.01f);
    EXPECT_NEAR(c.y, 32.0f + std::sin(theta) * travel, 0.01f);
    EXPECT_LT(c.x, 96.0f);

    // A tall, narrow picture: the top cell lies far beyond the half-diagonal and moves towards the centre.
    Load(128, 1024);
    draws = DrawAt(1000, identity);
    c = CellCentre(draws[0]);
    const float before = std::hypot(32.0f - 64.0f, 32.0f - 512.0f);
    const float after = std::hypot(c.x - 64.0f, c.y - 512.0f);
    const float reach128 = std::sqrt(2.0f * 64 * 64);
    // From about 481 the distance shrinks to about 99.7. The tolerance is wider because the dx + 1
    // in the angle makes the path miss the middle slightly, which adds a few thousandths to the
    // distance.
    EXPECT_NEAR(after, before + (reach128 - before) * 1000.0f / 1024.0f, 0.05f);
    EXPECT_LT(after, before);
}

TEST_F(TriangleBreakTest, ProgressZeroDrawsTheWholePictureInTheColourAndTheEndsNothing) {
    Load(128, 64);
    // A colour that is neither white nor opaque shows that it reaches the whole picture at
    // progress 0 but not the pieces at progress 1.
    std::vector<EffectDraw> draws = DrawAt(0, m_Argument, 0x80FF8040u);
    ASSERT_EQ(draws.size(), 1u) << "one quad";
    for (const auto& vertex : draws[0].vertices) {
        EXPECT_EQ(vertex.color, 0x80FF8040u);
    }
    EXPECT_EQ(m_Break->m_Finished, 0);
    EXPECT_TRUE(DrawAt(1023, m_Argument).empty());
    EXPECT_TRUE(DrawAt(1024, m_Argument).empty());
    // The pieces take their colour from the progress alone.
    draws = DrawAt(1, m_Argument, 0x80FF8040u);
    ASSERT_FALSE(draws.empty());
    EXPECT_EQ(draws[0].vertices[0].color, 0xFFFFFFFFu);
}

TEST_F(TriangleBreakTest, WithoutAPictureTheShatterIsFinishedAndDrawsNothing) {
    Matrix identity;
    G3D::MatrixIdentity(&identity);
    // The counter is set for an ordinary run from 0, so the finished flag must come from the
    // missing picture and not from the progress.
    m_Break->m_Counter.Set(0, 1024, 30);
    EXPECT_TRUE(Drawn([&] { m_Break->Draw(nullptr, identity, 0xFFFFFFFFu); }).empty());
    EXPECT_EQ(m_Break->m_Finished, 1);
    // Cleared so that the empty picture has to set the flag again by itself.
    m_Break->m_Finished = 0;
    G3D::CTextureMulti empty;
    EXPECT_TRUE(Drawn([&] { m_Break->Draw(&empty, identity, 0xFFFFFFFFu); }).empty());
    EXPECT_EQ(m_Break->m_Finished, 1);
}

TEST_F(TriangleBreakTest, CullingIsOffWhileThePiecesDrawAndCounterClockwiseAfter) {
    Load(640, 480);
    // Starts from the one mode expected neither during nor after the draw, so both later checks
    // prove that Draw set the state. It ends at Ccw and does not restore what was there before.
    Device()->SetRenderState(Platform::Gpu::Cull::Cw);
    const std::vector<EffectDraw> draws = DrawAt(512, m_Argument);
    // 10 x 8 cells, the last row reaching 32 pixels below the picture.
    ASSERT_EQ(draws.size(), 160u);
    for (const EffectDraw& draw : draws) {
        ASSERT_EQ(draw.cull, Platform::Gpu::Cull::None);
    }
    EXPECT_EQ(Device()->GetStateCache().cullMode, Platform::Gpu::Cull::Ccw);
}

// r, g, b of the colour at alpha a over the background.
uint32_t Over(uint32_t colour, int a, uint32_t background) {
    int channels[3];
    // Red, green and blue sit at shifts 16, 8 and 0.
    for (int k = 0; k < 3; ++k) {
        const int shift = 16 - 8 * k;
        const int c = static_cast<int>(colour >> shift & 0xFF),
                  d = static_cast<int>(background >> shift & 0xFF);
        // Whole-number alpha blending: a channel of 192 at alpha 127 over black gives 95.
        channels[k] = (c * a + d * (255 - a)) / 255;
    }
    return Rgb(channels[0], channels[1], channels[2]);
}

TEST_F(TriangleBreakTest, PixelsShowThePictureWholeAtZeroAndFadedPiecesMidway) {
    Load(128, 128);
    Matrix place;
    G3D::MatrixTranslation(&place, 300.0f, 200.0f, 0.0f);
    DrawAt(0, place);
    // The picture covers 300 to 427 across and 200 to 327 down; the samples lie just inside two
    // opposite corners and just outside the last.
    EXPECT_TRUE(NearColour(TargetPixelOfApp(301, 201), kPictureColour));
    EXPECT_TRUE(NearColour(TargetPixelOfApp(427, 327), kPictureColour));
    EXPECT_EQ(TargetPixelOfApp(429, 329), kBlack);

    const std::vector<EffectDraw> draws = DrawAt(512, place, 0xFFFFFFFFu, true);
    ASSERT_EQ(draws.size(), 8u);
    // Pieces can overlap, so each is blended over the image left by the draw before it, starting
    // from black.
    std::vector<uint32_t> before(draws[0].after.size(), kBlack);
    int checked = 0;
    for (const EffectDraw& draw : draws) {
        // The centroid lies inside the triangle however it is turned, which makes it a good point
        // to sample.
        float x = 0.0f, y = 0.0f;
        for (const auto& vertex : draw.vertices) {
            x += vertex.x / 3.0f;
            y += vertex.y / 3.0f;
        }
        // The cross product is twice the area: 4096 for a piece seen face on. Pieces turned almost
        // edge on fall under the limit of 400 and are skipped, since they may not cover the
        // sampled pixel.
        const float area =
            std::abs((draw.vertices[1].x - draw.vertices[0].x) * (draw.vertices[2].y - draw.vertices[0].y) -
                     (draw.vertices[2].x - draw.vertices[0].x) * (draw.vertices[1].y - draw.vertices[0].y));
        const size_t at =
            static_cast<size_t>(std::lround(y)) * kTargetWidth + static_cast<size_t>(std::lround(x));
        if (area > 400.0f) {
            // The target's own alpha is overwritten with full opacity before comparing, so only
            // the colour counts. At progress 512 the piece's alpha is 127.
            EXPECT_TRUE(
                NearColour(draw.after[at] | 0xFF000000u, Over(kPictureColour, 255 - 512 / 4, before[at])));
            ++checked;
        }
        before = draw.after;
    }
    // At least four of the eight pieces must have been large enough to sample, or the loop would
    // have shown too little.
    EXPECT_GT(checked, 3);
}

} // namespace
} // namespace CorvelTest

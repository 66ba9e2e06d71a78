// The fade, zoom, slide and rotation kinds: where every kind puts the picture and how opaque, step by step
// through a show, a hide, a turn half-way and a motion time changed in between, against a model of each kind
// written here; the texture filter each family leaves; and a few kinds drawn on the headless device.
#include "engine/base/math/SinTable.h"
#include "engine/gamebase/MotionTextureFactory.h"
#include "engine/gamebase/TextureFilter.h"
#include "tests/engine/base/graphics3d/D3DFixture.h"
#include "tests/engine/gamebase/RecordingTexture.h"
#include "tests/support/Colours.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace QuonGameSDK4th::GameBase {
namespace {

using Base::Graphics::Graphics3D::CTextureMulti;
using Base::Graphics::Graphics3D::D3DTest;
using Base::Graphics::Graphics3D::kPoolManaged;
using Platform::Gpu::Matrix;

struct Filter {
    uint32_t min = 0;
    uint32_t mag = 0;
    bool operator==(const Filter&) const = default;
};

// Writes down stage 0's filters at every draw, too.
class CFilterRecordingTexture : public CRecordingTexture {
public:
    bool DrawMatrixStretch(const Matrix* matrix, const D3DRectF& dst, const D3DRectF& src,
                           uint32_t color) override {
        const auto& stage = GetDevice()->GetStateCache().stages[0];
        m_Filters.push_back({stage.minFilter, stage.magFilter});
        return CRecordingTexture::DrawMatrixStretch(matrix, dst, src, color);
    }

    std::vector<Filter> m_Filters;
};

double Sin512(int index) {
    return Base::Math::CSinTable::Get(static_cast<uint32_t>(index) & 511) / 65536.0;
}

double Cos512(int index) {
    return Sin512(index + 128);
}

struct Point {
    double x = 0;
    double y = 0;
};

// What a kind draws for its counters' values: where a point of the picture's w x h box lands before the
// caller's matrix, the opacity, and how far the slides move it down after that matrix, with the position.
struct Drawn {
    Point local;
    int opacity = 0;
    double shiftY = 0;
};

struct Picture {
    int w = 0;
    int h = 0;
    int alpha = 0;
};

struct Range {
    int start;
    int end;
};

enum class Family { Fade, Zoom, Move, Rotate };

struct Kind {
    int kind;
    Family family;
    int row; // the row of its family's table
    bool fade;
};

std::string NameOf(const Kind& k) {
    const char* names[] = {"Fade", "Zoom", "Move", "Rotate"};
    return std::string(names[static_cast<int>(k.family)]) + (k.fade ? "Fade" : "") +
           (k.family == Family::Fade ? "" : std::to_string(k.row)) + " (kind " + std::to_string(k.kind) + ")";
}

std::vector<Kind> Kinds() {
    std::vector<Kind> kinds{{1, Family::Fade, 0, true}};
    for (int n = 1; n <= 12; ++n) {
        kinds.push_back({2 * n, Family::Zoom, n, false});
        kinds.push_back({2 * n + 1, Family::Zoom, n, true});
    }
    for (int n = 1; n <= 6; ++n) {
        kinds.push_back({24 + 2 * n, Family::Move, n, false});
        kinds.push_back({25 + 2 * n, Family::Move, n, true});
    }
    kinds.push_back({38, Family::Rotate, 1, false});
    kinds.push_back({39, Family::Rotate, 1, true});
    kinds.push_back({40, Family::Rotate, 2, false});
    kinds.push_back({41, Family::Rotate, 2, true});
    return kinds;
}

// Counters A, B, C.
std::vector<Range> Counters(const Kind& k) {
    const Range opacity{0, 256};
    switch (k.family) {
    case Family::Fade:
        return {opacity};
    case Family::Zoom: {
        const Range a[] = {{0, 1024}, {0, 1024}, {0, 384}, {256, 640}, {0, 512}, {0, 512},
                           {0, 128},  {0, 128},  {0, 128}, {0, 128},   {0, 128}, {0, 128}};
        return k.fade ? std::vector<Range>{a[k.row - 1], opacity} : std::vector<Range>{a[k.row - 1]};
    }
    case Family::Move: {
        const Range a = k.row <= 4 ? Range{0, 1024} : Range{0, 128};
        return k.fade ? std::vector<Range>{a, opacity} : std::vector<Range>{a};
    }
    case Family::Rotate:
        return k.fade ? std::vector<Range>{{0, 1024}, {0, 1024}, opacity}
                      : std::vector<Range>{{0, 1024}, {0, 1024}};
    }
    return {};
}

Point ScaledAbout(Point p, double sx, double sy, double px, double py) {
    return {px + (p.x - px) * sx, py + (p.y - py) * sy};
}

Point Zoomed(int row, int a, const Picture& pic, Point p) {
    const double cx = pic.w / 2.0, cy = pic.h / 2.0;
    switch (row) {
    case 1:
        return ScaledAbout(p, a / 1024.0, a / 1024.0, cx, cy);
    case 2:
        return ScaledAbout(p, 1 + (1024 - a) / 1024.0, 1 + (1024 - a) / 1024.0, cx, cy);
    case 3:
    case 4:
        return ScaledAbout(p, 1 + 0.7 * Cos512(a), 1 + 0.7 * Cos512(a), cx, cy);
    case 5:
        return ScaledAbout(p, 1 + 0.6 * Sin512(a), 1 + 0.6 * Sin512(a + 256), cx, cy);
    case 6:
        return ScaledAbout(p, 1 + 0.6 * Sin512(a + 256), 1 + 0.6 * Sin512(a), cx, cy);
    case 7:
        return ScaledAbout(p, 1 + Cos512(a), 1 + Cos512(a + 256), cx, cy);
    case 8:
        return ScaledAbout(p, 1 + Cos512(a + 256), 1 + Cos512(a), cx, cy);
    case 9:
        return ScaledAbout(p, 1, Sin512(a), cx, 0);
    case 10:
        return ScaledAbout(p, 1, Sin512(a), cx, pic.h);
    case 11:
        return ScaledAbout(p, Sin512(a), 1, 0, cy);
    default:
        return ScaledAbout(p, Sin512(a), 1, pic.w, cy);
    }
}

double Slid(int row, int a, const Picture& pic) {
    const int index[] = {(a >> 2) & 511, (a >> 2) & 511,  (a >> 1) & 511,
                         (a >> 1) & 511, (a + 128) & 511, (a + 384) & 511};
    const int half = pic.h / 2;
    const int d = row == 1 || row == 3 ? -half : half;
    const int32_t k = Base::Math::CSinTable::Get(static_cast<uint32_t>(index[row - 1]));
    return (d * k) >> 16;
}

// Two turns over A, slowing to a stop; scaled by s; both about the centre.
Point Rotated(int a, double s, const Picture& pic, Point p) {
    const int theta =
        static_cast<int>(std::floor(Base::Math::CSinTable::Get(static_cast<uint32_t>(a / 8)) / 64.0));
    const double c = Cos512(theta), sn = Sin512(theta);
    const double cx = pic.w / 2.0, cy = pic.h / 2.0;
    const double x = p.x - cx, y = p.y - cy;
    return {cx + s * (x * c - y * sn), cy + s * (x * sn + y * c)};
}

Drawn Model(const Kind& k, const std::vector<int>& v, const Picture& pic, Point p) {
    switch (k.family) {
    case Family::Fade:
        return {p, v[0] * pic.alpha / 256};
    case Family::Zoom:
        return {Zoomed(k.row, v[0], pic, p), k.fade ? v[1] * pic.alpha / 256 : pic.alpha};
    case Family::Move:
        return {p, k.fade ? v[1] * pic.alpha / 256 : pic.alpha, Slid(k.row, v[0], pic)};
    case Family::Rotate: {
        const double s = k.row == 1 ? v[1] / 1024.0 : k.fade ? 1.0 : 1 + (1024 - v[1]) / 1024.0;
        return {Rotated(v[0], s, pic, p), k.fade ? v[2] * pic.alpha / 256 : pic.alpha};
    }
    }
    return {};
}

// The caller's matrix doubles x, triples y and moves by (5, 6); then the position applies.
const Matrix kCaller(2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 1, 0, 5, 6, 0, 1);
constexpr int kX = 7;
constexpr int kY = -4;
// An odd source rectangle: (2, 3) to (33, 24).
constexpr Picture kPicture{31, 21, 200};

struct MotionDeleter {
    void operator()(CMotionTextureBase* motion) const { CMotionTextureFactory().Release(motion); }
};
using MotionPtr = std::unique_ptr<CMotionTextureBase, MotionDeleter>;

class MotionKindsTest : public D3DTest {
protected:
    void SetUp() override {
        D3DTest::SetUp();
        Open(64, 48);
        ASSERT_TRUE(m_Image.Create(40, 30, 21, kPoolManaged, false));
    }

    MotionPtr Make(const Kind& k) {
        MotionPtr motion(CMotionTextureFactory().Create(k.kind));
        motion->SetTexture(&m_Image);
        motion->SetSrcRect({2, 3, 2 + kPicture.w, 3 + kPicture.h});
        motion->SetPos(kX, kY);
        motion->SetAlpha(kPicture.alpha);
        return motion;
    }

    // Draws once under the caller's matrix and compares the quad with the model at step of time.
    void ExpectDrawnAt(CMotionTextureBase& motion, const Kind& k, int step, int time) {
        SCOPED_TRACE(NameOf(k) + " at step " + std::to_string(step) + " of " + std::to_string(time));
        m_Image.m_Calls.clear();
        motion.DrawWithMatrix(&kCaller);
        ASSERT_EQ(m_Image.m_Calls.size(), 1u);
        const CRecordingTexture::Call& call = m_Image.m_Calls[0];
        std::vector<int> values;
        for (const Range& r : Counters(k)) {
            values.push_back(r.start + (r.end - r.start) * step / time);
        }
        const Drawn first = Model(k, values, kPicture, {0, 0});
        EXPECT_EQ(call.color, static_cast<uint32_t>(first.opacity) << 24 | 0xFFFFFFu);
        EXPECT_EQ(call.dst.right, static_cast<float>(kPicture.w));
        EXPECT_EQ(call.dst.bottom, static_cast<float>(kPicture.h));
        EXPECT_EQ(call.src.left, 2.0f);
        EXPECT_EQ(call.src.bottom, 24.0f);
        for (const Point p : {Point{0, 0}, Point{31, 0}, Point{0, 21}, Point{31, 21}, Point{10, 5}}) {
            const Drawn drawn = Model(k, values, kPicture, p);
            const Point local = drawn.local;
            const Matrix& m = call.matrix;
            EXPECT_NEAR(p.x * m.m[0][0] + p.y * m.m[1][0] + m.m[3][0], 2 * local.x + 5 + kX, 2e-3)
                << p.x << "," << p.y;
            EXPECT_NEAR(p.x * m.m[0][1] + p.y * m.m[1][1] + m.m[3][1], 3 * local.y + 6 + kY + drawn.shiftY,
                        2e-3)
                << p.x << "," << p.y;
            EXPECT_NEAR(p.x * m.m[0][3] + p.y * m.m[1][3] + m.m[3][3], 1.0, 1e-6);
        }
    }

    // Updates until no motion runs; the number of updates.
    static int UpdatesUntilStill(CMotionTextureBase& motion) {
        int updates = 0;
        while (motion.IsMoving() && updates < 100) {
            motion.Update();
            ++updates;
        }
        return updates;
    }

    CFilterRecordingTexture m_Image;
};

TEST_F(MotionKindsTest, EveryKindRunsItsCountersUpOnShowAndDownOnHide) {
    for (const Kind& k : Kinds()) {
        MotionPtr motion = Make(k);
        motion->SetMotionTime(8);
        motion->Show();
        for (int step = 0; step < 8; ++step) {
            ASSERT_TRUE(motion->IsShowing()) << NameOf(k);
            ExpectDrawnAt(*motion, k, step, 8);
            motion->Update();
        }
        EXPECT_TRUE(motion->IsVisible() && !motion->IsMoving()) << NameOf(k);
        ExpectDrawnAt(*motion, k, 8, 8); // the shown picture is the motion's last

        motion->Hide();
        for (int step = 8; step > 0; --step) {
            ASSERT_TRUE(motion->IsHiding()) << NameOf(k);
            ExpectDrawnAt(*motion, k, step, 8);
            motion->Update();
        }
        EXPECT_FALSE(motion->IsVisible()) << NameOf(k);
        m_Image.m_Calls.clear();
        motion->Draw();
        EXPECT_TRUE(m_Image.m_Calls.empty());
    }
}

TEST_F(MotionKindsTest, AMotionTurnedRoundContinuesFromItsStep) {
    for (const Kind& k : Kinds()) {
        MotionPtr motion = Make(k);
        motion->SetMotionTime(8);
        motion->Show();
        for (int i = 0; i < 3; ++i) {
            motion->Update();
        }
        motion->Hide();
        ExpectDrawnAt(*motion, k, 3, 8);
        motion->Update();
        ExpectDrawnAt(*motion, k, 2, 8);
        motion->Show();
        ExpectDrawnAt(*motion, k, 2, 8);
        EXPECT_EQ(UpdatesUntilStill(*motion), 6) << NameOf(k);
        EXPECT_TRUE(motion->IsVisible());
    }
}

TEST_F(MotionKindsTest, AMotionTimeChangedBetweenMotionsKeepsTheStepAndClampsIt) {
    for (const Kind& k : Kinds()) {
        MotionPtr motion = Make(k);
        // Shown over 8 steps, hidden over 4: step 8 becomes step 4 of 4, the end.
        motion->SetMotionTime(8);
        motion->ShowNow();
        motion->SetMotionTime(4);
        motion->Hide();
        ExpectDrawnAt(*motion, k, 4, 4);
        EXPECT_EQ(UpdatesUntilStill(*motion), 4) << NameOf(k);
        EXPECT_FALSE(motion->IsVisible());
        // Shown over 4, hidden over 16: from step 4 of 16, in 4 updates.
        motion->ShowNow();
        motion->SetMotionTime(16);
        motion->Hide();
        ExpectDrawnAt(*motion, k, 4, 16);
        EXPECT_EQ(UpdatesUntilStill(*motion), 4) << NameOf(k);
        // A time of 0 is one update, also for the hide after it; a negative time is its size.
        motion->SetMotionTime(0);
        motion->Show();
        ExpectDrawnAt(*motion, k, 0, 1);
        EXPECT_EQ(UpdatesUntilStill(*motion), 1) << NameOf(k);
        motion->Hide();
        ExpectDrawnAt(*motion, k, 1, 1);
        EXPECT_EQ(UpdatesUntilStill(*motion), 1) << NameOf(k);
        motion->SetMotionTime(-5);
        motion->Show();
        motion->Update();
        motion->Update();
        ExpectDrawnAt(*motion, k, 2, 5);
        EXPECT_EQ(UpdatesUntilStill(*motion), 3) << NameOf(k);
    }
}

TEST_F(MotionKindsTest, EachFamilyLeavesTheFilterItsOwnWay) {
    const auto& stage = Device()->GetStateCache().stages[0];
    for (const Kind& k : Kinds()) {
        MotionPtr motion = Make(k);
        motion->SetMotionTime(4);
        motion->Show();
        motion->Update();
        GameLibrary::SetCurrentTextureFilter(2, 1);
        m_Image.m_Filters.clear();
        motion->Draw();
        ASSERT_EQ(m_Image.m_Filters.size(), 1u);
        const Filter during = m_Image.m_Filters[0];
        const Filter after{stage.minFilter, stage.magFilter};
        switch (k.family) {
        case Family::Fade:
            EXPECT_EQ(during, (Filter{2, 2}));
            EXPECT_EQ(after, (Filter{2, 2}));
            break;
        case Family::Zoom:
        case Family::Rotate:
            EXPECT_EQ(during, (Filter{2, 2})) << NameOf(k);
            EXPECT_EQ(after, (Filter{1, 1})) << NameOf(k);
            break;
        case Family::Move:
            EXPECT_EQ(during, (Filter{2, 1})) << NameOf(k);
            EXPECT_EQ(after, (Filter{2, 1})) << NameOf(k);
            break;
        }
        // The shown picture and a motion without a texture leave the filter alone.
        GameLibrary::SetCurrentTextureFilter(2, 1);
        motion->ShowNow();
        motion->Draw();
        motion->SetTexture(nullptr);
        motion->Hide();
        motion->Draw();
        EXPECT_EQ((Filter{stage.minFilter, stage.magFilter}), (Filter{2, 1})) << NameOf(k);
    }
}

using CorvelTest::kBlack;
using CorvelTest::kBlue;
using CorvelTest::kGreen;
using CorvelTest::kRed;
using CorvelTest::kWhite;

class MotionKindsDrawTest : public D3DTest {
protected:
    void SetUp() override {
        D3DTest::SetUp();
        Open(64, 48);
        // 16 x 16 in four quadrants: red, green over blue, white.
        ASSERT_TRUE(m_Image.Create(16, 16, 21, kPoolManaged, false));
        ASSERT_TRUE(m_Image.FillRect(kRed, {0, 0, 8, 8}));
        ASSERT_TRUE(m_Image.FillRect(kGreen, {8, 0, 16, 8}));
        ASSERT_TRUE(m_Image.FillRect(kBlue, {0, 8, 8, 16}));
        ASSERT_TRUE(m_Image.FillRect(kWhite, {8, 8, 16, 16}));
    }

    // The motion of the kind at (x, y), showing over time updates and advanced by steps of them.
    MotionPtr Showing(int kind, int x, int y, int time, int steps) {
        MotionPtr motion(CMotionTextureFactory().Create(kind));
        motion->SetTexture(&m_Image);
        motion->SetPos(x, y);
        motion->SetMotionTime(time);
        motion->Show();
        for (int i = 0; i < steps; ++i) {
            motion->Update();
        }
        return motion;
    }

    void Frame(CMotionTextureBase& motion) {
        ASSERT_TRUE(Device()->BeginScene());
        Device()->ClearTarget(kBlack);
        motion.Draw();
        Device()->EndScene();
        m_Target = ReadTarget();
    }

    uint32_t At(int x, int y) const { return m_Target[static_cast<size_t>(y * 64 + x)]; }

    CTextureMulti m_Image;
    std::vector<uint32_t> m_Target;
};

TEST_F(MotionKindsDrawTest, Zoom9UnfoldsFromATopEdgeThatStaysInPlace) {
    // Half-way, a = 64: the height is 16 x sin(45 degrees), 11.3 pixels below the top edge at y = 10.
    MotionPtr motion = Showing(18, 10, 10, 2, 1);
    Frame(*motion);
    EXPECT_EQ(At(12, 9), kBlack);
    EXPECT_EQ(At(12, 10), kRed);
    EXPECT_EQ(At(21, 10), kGreen);
    EXPECT_EQ(At(12, 20), kBlue);
    EXPECT_EQ(At(12, 21), kBlack);
}

TEST_F(MotionKindsDrawTest, Zoom12UnfoldsFromARightEdgeThatStaysInPlace) {
    // The width is 11.3 pixels left of the right edge at x = 26.
    MotionPtr motion = Showing(24, 10, 10, 2, 1);
    Frame(*motion);
    EXPECT_EQ(At(25, 12), kGreen);
    EXPECT_EQ(At(26, 12), kBlack);
    EXPECT_EQ(At(15, 12), kRed);
    EXPECT_EQ(At(14, 12), kBlack);
    EXPECT_EQ(At(25, 25), kWhite);
}

TEST_F(MotionKindsDrawTest, Move5StartsHalfItsHeightLowerAndArrivesInPlace) {
    MotionPtr motion = Showing(34, 10, 10, 4, 0);
    Frame(*motion);
    EXPECT_EQ(At(12, 17), kBlack);
    EXPECT_EQ(At(12, 18), kRed);
    EXPECT_EQ(At(25, 33), kWhite);
    EXPECT_EQ(At(25, 34), kBlack);
    for (int i = 0; i < 4; ++i) {
        motion->Update();
    }
    Frame(*motion);
    EXPECT_EQ(At(12, 9), kBlack);
    EXPECT_EQ(At(12, 10), kRed);
    EXPECT_EQ(At(25, 25), kWhite);
    EXPECT_EQ(At(25, 26), kBlack);
}

TEST_F(MotionKindsDrawTest, RotationTurnsTheQuadrantsAboutTheCentre) {
    // One step of eight turns Rotate2 by theta = floor(S(16) / 64) 512ths and scales it by 1.875.
    MotionPtr motion = Showing(40, 24, 20, 8, 1);
    Frame(*motion);
    const Kind k{40, Family::Rotate, 2, false};
    const std::vector<int> values = {128, 128};
    const struct {
        Point p;
        uint32_t color;
    } quadrants[] = {{{4, 4}, kRed}, {{12, 4}, kGreen}, {{4, 12}, kBlue}, {{12, 12}, kWhite}};
    for (const auto& q : quadrants) {
        const Point local = Model(k, values, {16, 16, 255}, q.p).local;
        // Pixel centres lie half a pixel before the picture's coordinates.
        const int x = static_cast<int>(std::lround(local.x + 24 - 0.5));
        const int y = static_cast<int>(std::lround(local.y + 20 - 0.5));
        EXPECT_EQ(At(x, y), q.color) << q.p.x << "," << q.p.y;
    }
    // The red quadrant has left the top-left: it lies right of the centre.
    EXPECT_GT(Model(k, values, {16, 16, 255}, {4, 4}).local.x, 8.0);
}

} // namespace
} // namespace QuonGameSDK4th::GameBase

// The zoom and rotate-zoom members through a recording picture: the matrix of every member in its product
// order, the colour, the filter, cull and depth states around each draw, the spin's integer rules, the
// two draws of Zoom3, and the plain pictures at the ends.
#include "engine/base/graphics3d/transition/Trans3DZoom.h"
#include "engine/base/graphics3d/transition/Trans3DFactory.h"
#include "engine/base/graphics3d/transition/Trans3DFade.h"
#include "engine/base/math/SinTable.h"
#include "platform/gpu/Constants.h"
#include "tests/engine/base/graphics3d/transition/TransFixture.h"
#include "tests/engine/base/graphics3d/transition/TransModel.h"
#include "tests/support/Colours.h"

#include <array>
#include <cmath>
#include <memory>

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {
namespace {

namespace Filter = Platform::Gpu::Filter;
namespace Cull = Platform::Gpu::Cull;

// One draw the picture got, with the device states at that moment.
struct PictureDraw {
    bool matrix = false;
    std::array<std::array<double, 4>, 4> m{};
    float x = 0.0f;
    float y = 0.0f;
    uint32_t color = 0;
    uint32_t minFilter = 0;
    uint32_t magFilter = 0;
    uint32_t cull = 0;
    bool zEnable = false;
    bool zWrite = false;
    const void* picture = nullptr;
};

class CRecordingPicture : public CStubPicture {
public:
    CRecordingPicture(CD3DDevice* device, int width, int height, std::vector<PictureDraw>* draws,
                      bool created = true)
        : m_pDevice(device), m_Width(width), m_Height(height), m_pDraws(draws) {
        m_Created = created;
    }

    bool DrawMatrix(const Matrix* matrix, float x, float y, uint32_t color) override {
        PictureDraw draw = _Record(x, y, color);
        draw.matrix = true;
        for (int r = 0; r < 4; ++r) {
            for (int c = 0; c < 4; ++c) {
                draw.m[r][c] = (*matrix)(r, c);
            }
        }
        m_pDraws->push_back(draw);
        return true;
    }
    bool Draw(float x, float y, uint32_t color) override {
        m_pDraws->push_back(_Record(x, y, color));
        return true;
    }

    void GetTileCount(int* columns, int* rows) override { *columns = *rows = 1; }
    void GetTileSize(int* width, int* height, int, int) override { GetSize(width, height); }
    void GetSize(int* width, int* height) override {
        *width = m_Width;
        *height = m_Height;
    }
    void GetTileTextureSize(int* width, int* height, int, int) override { GetSize(width, height); }
    void GetTextureSize(int* width, int* height) override { GetSize(width, height); }
    CD3DTexture* GetTile(int, int) override { return nullptr; }

private:
    PictureDraw _Record(float x, float y, uint32_t color) {
        const D3DStateCache& state = m_pDevice->GetStateCache();
        PictureDraw draw;
        draw.x = x;
        draw.y = y;
        draw.color = color;
        draw.minFilter = state.stages[0].minFilter;
        draw.magFilter = state.stages[0].magFilter;
        draw.cull = state.cullMode;
        draw.zEnable = state.zEnable;
        draw.zWrite = state.zWrite;
        draw.picture = this;
        return draw;
    }

    CD3DDevice* m_pDevice;
    int m_Width;
    int m_Height;
    std::vector<PictureDraw>* m_pDraws;
};

// floor(sin(v / 8) x 1024) of the table's entry.
int Spin(int v) {
    return static_cast<int>(
        std::floor(Math::CSinTable::Get(static_cast<uint32_t>(v / 8)) * 1024.0 / 65536.0));
}

Matrix4 ToOrigin(double w, double h) {
    return {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {-w / 2, -h / 2, 0, 1}}};
}
Matrix4 ScaleBack(double s, double w, double h) {
    return {{{s, 0, 0, 0}, {0, s, 0, 0}, {0, 0, 1, 0}, {w / 2, h / 2, 0, 1}}};
}

void ExpectMatrix(const Matrix4& got, const Matrix4& want, const std::string& what) {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_NEAR(got[r][c], want[r][c], 1e-4 * std::max(1.0, std::fabs(want[r][c])))
                << what << " element " << r << "," << c;
        }
    }
}

constexpr int kW = 1280;
constexpr int kH = 720;
using CorvelTest::kWhite;

enum Fade { kPlain, kAlpha, kInverse };

// The members as their rules state them.
struct Member {
    int number;
    bool comes;  // draws the incoming picture
    bool prime;  // works from 1024 - progress
    bool rotate; // linear scale and spin; else scale sin(v / 8), point sampling
    bool tumble; // also about X and Y
    Fade fade;
};

const Member kMembers[] = {
    {18, true, false, false, false, kPlain}, {19, true, false, false, false, kAlpha},
    {20, false, true, false, false, kPlain}, {21, false, true, false, false, kInverse},
    {22, true, false, true, false, kPlain},  {23, true, false, true, false, kAlpha},
    {24, false, true, true, false, kPlain},  {25, false, true, true, false, kInverse},
    {26, true, false, true, true, kPlain},   {27, true, false, true, true, kAlpha},
    {28, false, true, true, true, kPlain},   {29, false, true, true, true, kInverse},
};

class Trans3DZoomTest : public TransitionTest {
protected:
    void SetUp() override {
        TransitionTest::SetUp();
        Open();
    }

    // Draws the member's slot with a recording picture of the screen's size.
    std::vector<PictureDraw> DrawMember(const Member& member, int32_t progress) {
        std::unique_ptr<ITrans3DBase> effect(m_Factory.Create(member.number));
        std::vector<PictureDraw> draws;
        CRecordingPicture picture(Device(), kW, kH, &draws);
        EXPECT_TRUE(member.comes ? effect->DrawComes(Device(), &picture, progress)
                                 : effect->DrawGoes(Device(), &picture, progress));
        return draws;
    }

    CTrans3DFactory m_Factory;
};

TEST_F(Trans3DZoomTest, MembersDrawThroughTheirMatrixColourAndStates) {
    for (const Member& member : kMembers) {
        for (int32_t a : {1, 7, 8, 100, 512, 777, 1016, 1022}) {
            const std::string what = "number " + std::to_string(member.number) + " at " + std::to_string(a);
            // The opposite filter and a culling of no member's own before the draw.
            const uint32_t before = member.rotate ? Filter::Point : Filter::Linear;
            Device()->SetTextureFilter(0, before, before);
            Device()->SetRenderState(Cull::Cw);
            const std::vector<PictureDraw> draws = DrawMember(member, a);
            ASSERT_EQ(draws.size(), 1u) << what;
            const PictureDraw& draw = draws[0];
            EXPECT_TRUE(draw.matrix) << what;
            EXPECT_EQ(draw.x, 0.0f);
            EXPECT_EQ(draw.y, 0.0f);

            const int v = member.prime ? 1024 - a : a;
            const uint32_t alpha = member.fade == kAlpha     ? static_cast<uint32_t>(a >> 2)
                                   : member.fade == kInverse ? static_cast<uint32_t>(255 - (a >> 2))
                                                             : 255u;
            EXPECT_EQ(draw.color, alpha << 24 | 0xFFFFFF) << what;

            Matrix4 want = ToOrigin(kW, kH);
            double scale = TableSin(v / 8);
            if (member.rotate) {
                scale = v / 1024.0;
                if (member.tumble) {
                    want = Times(want, RotateX((1024 - v) / 4));
                }
                want = Times(want, RotateZ(Spin(v)));
                if (member.tumble) {
                    want = Times(want, RotateY((1024 - v) / 6));
                }
            }
            want = Times(want, ScaleBack(scale, kW, kH));
            ExpectMatrix(draw.m, want, what);

            const uint32_t filter = member.rotate ? Filter::Linear : Filter::Point;
            EXPECT_EQ(draw.minFilter, filter) << what;
            EXPECT_EQ(draw.magFilter, filter) << what;
            EXPECT_EQ(draw.cull, member.tumble ? Cull::None : Cull::Cw) << what;
            EXPECT_FALSE(draw.zEnable);
            EXPECT_FALSE(draw.zWrite);
            const D3DStateCache& after = Device()->GetStateCache();
            EXPECT_EQ(after.stages[0].minFilter, Filter::Point) << what;
            EXPECT_EQ(after.stages[0].magFilter, Filter::Point) << what;
            EXPECT_EQ(after.cullMode, member.tumble ? Cull::Ccw : Cull::Cw) << what;
            EXPECT_FALSE(after.zEnable);
        }
    }
}

TEST_F(Trans3DZoomTest, ScaleAndSpinFollowTheirIntegerRules) {
    // Zoom1 stays at scale sin(0) up to progress 7, and ends just under 1.
    for (int32_t a : {1, 7}) {
        EXPECT_EQ(DrawMember(kMembers[0], a)[0].m[0][0], 0.0);
    }
    EXPECT_GT(DrawMember(kMembers[0], 8)[0].m[0][0], 0.0);
    const double last = DrawMember(kMembers[0], 1016)[0].m[0][0];
    EXPECT_EQ(DrawMember(kMembers[0], 1022)[0].m[0][0], last);
    EXPECT_LT(last, 1.0);
    EXPECT_GT(last, 0.999);
    // RotateZoom1 at 1022: 1023 steps, just short of two turns, at scale 1022 / 1024.
    EXPECT_EQ(TransSpinSteps(1022), 1023);
    EXPECT_EQ(TransSpinSteps(0), 0);
    EXPECT_EQ(TransSpinSteps(8), 12);
    const PictureDraw draw = DrawMember(kMembers[4], 1022)[0];
    const double s = 1022.0 / 1024.0;
    EXPECT_NEAR(draw.m[0][0], TableCos(1023) * s, 1e-6);
    EXPECT_NEAR(draw.m[0][1], TableSin(1023) * s, 1e-6);
    EXPECT_LT(draw.m[0][1], 0.0);
}

TEST_F(Trans3DZoomTest, MembersDrawThePlainPictureOrNothingAtTheEnds) {
    for (const Member& member : kMembers) {
        for (int32_t a : {-5, 0, 1023, 4000}) {
            const std::string what = "number " + std::to_string(member.number) + " at " + std::to_string(a);
            const std::vector<PictureDraw> draws = DrawMember(member, a);
            // The outgoing picture shows plain before the start, the incoming one after the end.
            const bool plain = member.comes ? a > 1022 : a < 1;
            ASSERT_EQ(draws.size(), plain ? 1u : 0u) << what;
            if (plain) {
                EXPECT_FALSE(draws[0].matrix) << what;
                EXPECT_EQ(draws[0].color, kWhite) << what;
                EXPECT_EQ(draws[0].x, 0.0f);
            }
        }
    }
}

TEST_F(Trans3DZoomTest, Zoom3GrowsTheOldPictureAndFadesInTheNewOneAboutTheNewOnesCentre) {
    std::unique_ptr<ITrans3DBase> effect(m_Factory.Create(53));
    for (int32_t a : {1, 512, 1022}) {
        std::vector<PictureDraw> draws;
        CRecordingPicture goes(Device(), 100, 50, &draws);
        CRecordingPicture comes(Device(), kW, kH, &draws);
        Device()->SetTextureFilter(0, Filter::Point, Filter::Point);
        ASSERT_TRUE(effect->DrawGoesComes(Device(), &goes, &comes, a));
        ASSERT_EQ(draws.size(), 2u);
        EXPECT_EQ(draws[0].picture, &goes);
        EXPECT_EQ(draws[1].picture, &comes);
        ExpectMatrix(draws[0].m, Times(ToOrigin(kW, kH), ScaleBack(1.0 + TableSin(a / 8) / 2.0, kW, kH)),
                     "outgoing");
        ExpectMatrix(draws[1].m,
                     Times(ToOrigin(kW, kH), ScaleBack(1.5 - TableCos((1024 - a) / 8) / 2.0, kW, kH)),
                     "incoming");
        EXPECT_EQ(draws[0].color, kWhite);
        EXPECT_EQ(draws[1].color, static_cast<uint32_t>(a >> 2) << 24 | 0xFFFFFF);
        for (const PictureDraw& draw : draws) {
            EXPECT_EQ(draw.minFilter, Filter::Linear);
            EXPECT_EQ(draw.magFilter, Filter::Linear);
        }
        EXPECT_EQ(Device()->GetStateCache().stages[0].minFilter, Filter::Point);
    }
    for (int32_t a : {0, 1023}) {
        std::vector<PictureDraw> draws;
        CRecordingPicture goes(Device(), kW, kH, &draws);
        CRecordingPicture comes(Device(), kW, kH, &draws);
        ASSERT_TRUE(effect->DrawGoesComes(Device(), &goes, &comes, a));
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_FALSE(draws[0].matrix);
        EXPECT_EQ(draws[0].picture, a < 1 ? static_cast<const void*>(&goes) : &comes);
        EXPECT_EQ(draws[0].color, kWhite);
    }
}

TEST_F(Trans3DZoomTest, FadeDrawsTheOldPictureWithInverseAlpha) {
    std::unique_ptr<ITrans3DBase> effect(m_Factory.Create(1));
    std::vector<PictureDraw> draws;
    CRecordingPicture goes(Device(), kW, kH, &draws);
    for (int32_t a : {-1, 0, 4, 512, 1022, 1023}) {
        ASSERT_TRUE(effect->DrawGoes(Device(), &goes, a));
    }
    ASSERT_EQ(draws.size(), 5u);
    const uint32_t colors[] = {kWhite, kWhite, 0xFEFFFFFF, 0x7FFFFFFF, 0x00FFFFFF};
    for (size_t i = 0; i < draws.size(); ++i) {
        EXPECT_EQ(draws[i].color, colors[i]) << i;
    }
}

TEST_F(Trans3DZoomTest, DrawSlotsRefuseAMissingDeviceOrPicture) {
    std::vector<PictureDraw> draws;
    CRecordingPicture picture(Device(), kW, kH, &draws);
    CRecordingPicture uncreated(Device(), kW, kH, &draws, false);
    for (int32_t number : {1, 18, 20, 22, 24, 26, 28}) {
        std::unique_ptr<ITrans3DBase> effect(m_Factory.Create(number));
        const bool comes = effect->GetDrawType() == TRANS_DRAW_COMES;
        auto draw = [&](CD3DDevice* device, ITexture* p) {
            return comes ? effect->DrawComes(device, p, 512) : effect->DrawGoes(device, p, 512);
        };
        EXPECT_FALSE(draw(nullptr, &picture)) << number;
        EXPECT_FALSE(draw(Device(), nullptr)) << number;
        EXPECT_FALSE(draw(Device(), &uncreated)) << number;
    }
    std::unique_ptr<ITrans3DBase> zoom3(m_Factory.Create(53));
    EXPECT_FALSE(zoom3->DrawGoesComes(Device(), &picture, nullptr, 512));
    EXPECT_FALSE(zoom3->DrawGoesComes(nullptr, &picture, &picture, 512));
    std::unique_ptr<ITrans3DBase> flush(m_Factory.Create(-1));
    EXPECT_FALSE(flush->DrawNone(nullptr, 0));
    std::unique_ptr<ITrans3DBase> flushFade(m_Factory.Create(56));
    EXPECT_FALSE(flushFade->DrawNone(nullptr, 0));
    // The slots an effect does not use draw nothing.
    EXPECT_FALSE(flush->DrawGoes(Device(), &picture, 512));
    EXPECT_TRUE(draws.empty());
}

TEST(FlushColorSettings, StartsWhite) {
    const FlushColorSettings& settings = GetFlushColorSettings();
    EXPECT_EQ(settings.color, 0xFFFFFFFFu);
    EXPECT_EQ(settings.fadeColor, 0xFFFFFFFFu);
    EXPECT_EQ(settings.red, 255);
    EXPECT_EQ(settings.green, 255);
    EXPECT_EQ(settings.blue, 255);
    static_assert(sizeof(FlushColorSettings) == 5 * 4);
}

} // namespace
} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D

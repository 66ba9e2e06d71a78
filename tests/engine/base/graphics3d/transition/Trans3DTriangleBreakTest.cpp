// The triangle breaks through a recording picture whose tiles note every triangle: the corners, texture
// coordinates, colour, tile and culling of each against a model of the cell walk, the random turns and the
// flights; the same pieces in every run; the plain pictures at the ends.
#include "engine/base/graphics3d/transition/Trans3DTriangleBreak.h"
#include "engine/base/graphics3d/transition/Trans3DFactory.h"
#include "engine/base/math/Random.h"
#include "platform/gpu/Constants.h"
#include "tests/engine/base/graphics3d/transition/TransFixture.h"
#include "tests/engine/base/graphics3d/transition/TransModel.h"

#include <cstring>
#include <memory>

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {
namespace {

namespace Cull = Platform::Gpu::Cull;

// One DrawVertices call a tile got, with the culling at that moment.
struct TileDraw {
    const CD3DTexture* tile = nullptr;
    ScreenTexturedVertex vertices[3];
    uint32_t stride = 0;
    uint32_t format = 0;
    uint32_t type = 0;
    uint32_t count = 0;
    uint32_t cull = 0;
};

class CRecordingTile : public CD3DTexture {
public:
    CRecordingTile(CD3DDevice* device, std::vector<TileDraw>* draws) : m_pDevice(device), m_pDraws(draws) {}

    bool DrawVertices(const void* vertices, uint32_t stride, uint32_t format, uint32_t type,
                      uint32_t count) override {
        TileDraw draw;
        draw.tile = this;
        std::memcpy(draw.vertices, vertices, sizeof(draw.vertices));
        draw.stride = stride;
        draw.format = format;
        draw.type = type;
        draw.count = count;
        draw.cull = m_pDevice->GetStateCache().cullMode;
        m_pDraws->push_back(draw);
        return true;
    }

private:
    CD3DDevice* m_pDevice;
    std::vector<TileDraw>* m_pDraws;
};

// A picture laid out in tiles of the given image widths and heights, each in a power-of-two texture; the
// whole-picture draw is noted as a draw of no tile.
class CRecordingTiledPicture : public CStubPicture {
public:
    CRecordingTiledPicture(CD3DDevice* device, std::vector<int> widths, std::vector<int> heights,
                           std::vector<TileDraw>* draws)
        : m_Widths(std::move(widths)), m_Heights(std::move(heights)), m_pDraws(draws) {
        for (size_t i = 0; i < m_Widths.size() * m_Heights.size(); ++i) {
            m_Tiles.push_back(std::make_unique<CRecordingTile>(device, draws));
        }
    }

    bool Draw(float x, float y, uint32_t color) override {
        TileDraw draw;
        draw.vertices[0].x = x;
        draw.vertices[0].y = y;
        draw.vertices[0].color = color;
        m_pDraws->push_back(draw);
        return true;
    }

    void GetTileCount(int* columns, int* rows) override {
        *columns = static_cast<int>(m_Widths.size());
        *rows = static_cast<int>(m_Heights.size());
    }
    void GetTileSize(int* width, int* height, int col, int row) override {
        *width = m_Widths.at(static_cast<size_t>(col));
        *height = m_Heights.at(static_cast<size_t>(row));
    }
    void GetSize(int* width, int* height) override {
        *width = *height = 0;
        for (int w : m_Widths) {
            *width += w;
        }
        for (int h : m_Heights) {
            *height += h;
        }
    }
    void GetTileTextureSize(int* width, int* height, int col, int row) override {
        GetTileSize(width, height, col, row);
        *width = PowerOfTwoAtLeast(*width);
        *height = PowerOfTwoAtLeast(*height);
    }
    void GetTextureSize(int* width, int* height) override { GetTileTextureSize(width, height, 0, 0); }
    CD3DTexture* GetTile(int col, int row) override {
        if (col < 0 || row < 0 || col >= static_cast<int>(m_Widths.size()) ||
            row >= static_cast<int>(m_Heights.size())) {
            return nullptr;
        }
        return m_Tiles[static_cast<size_t>(row) * m_Widths.size() + static_cast<size_t>(col)].get();
    }

private:
    std::vector<int> m_Widths;
    std::vector<int> m_Heights;
    std::vector<std::unique_ptr<CRecordingTile>> m_Tiles;
    std::vector<TileDraw>* m_pDraws;
};

struct Layout {
    const char* name;
    std::vector<int> widths;
    std::vector<int> heights;
};

// One texture of the render-target driver; the tiles of the copy driver at 1280x720 on a device of 512;
// a picture whose last cells reach past its tiles' images into their padding.
const Layout kLayouts[] = {
    {"single", {1280}, {720}},
    {"tiled", {512, 512, 256}, {512, 208}},
    {"ragged", {512, 98}, {256, 44}},
};

struct Member {
    int number;
    bool comes;   // draws the incoming picture with the motion run backwards
    bool scatter; // members 3 and 4: random directions, easing out
    bool fade;
};

const Member kMembers[] = {
    {30, false, false, false}, {31, false, false, true}, {32, true, false, false}, {33, true, false, true},
    {34, false, true, false},  {35, false, true, true},  {36, true, true, false},  {37, true, true, true},
};

// A triangle as the model places it.
struct ModelTriangle {
    int tileColumn;
    int tileRow;
    double x[3];
    double y[3];
    double u[3];
    double v[3];
    uint32_t color;
};

// The model: cells row by row, each from the tile whose image holds its corner; three or four numbers per
// triangle; the turns about X, Z and Y, then the flight, in double precision.
std::vector<ModelTriangle> ModelBreak(const Member& member, const Layout& layout, int a) {
    int width = 0, height = 0;
    for (int w : layout.widths) {
        width += w;
    }
    for (int h : layout.heights) {
        height += h;
    }
    const int p = member.comes ? 1024 - a : a;
    const uint32_t alpha = !member.fade   ? 255u
                           : member.comes ? static_cast<uint32_t>(a >> 2)
                                          : static_cast<uint32_t>(255 - (a >> 2));
    const double reach = member.scatter ? std::sqrt(double(width) * width + double(height) * height)
                                        : std::sqrt(2.0 * (width / 2) * (width / 2));
    auto tileOf = [](const std::vector<int>& sizes, int at, int* index, int* offset) {
        *index = 0;
        *offset = at;
        while (*index + 1 < static_cast<int>(sizes.size()) && *offset >= sizes[static_cast<size_t>(*index)]) {
            *offset -= sizes[static_cast<size_t>(*index)];
            ++*index;
        }
    };
    Math::CRandom random;
    random.SetSeed(32143);
    std::vector<ModelTriangle> out;
    for (int y = 0; y < height; y += 64) {
        for (int x = 0; x < width; x += 64) {
            ModelTriangle cell{};
            int ex = 0, ey = 0;
            tileOf(layout.widths, x, &cell.tileColumn, &ex);
            tileOf(layout.heights, y, &cell.tileRow, &ey);
            const double tw = PowerOfTwoAtLeast(layout.widths[static_cast<size_t>(cell.tileColumn)]);
            const double th = PowerOfTwoAtLeast(layout.heights[static_cast<size_t>(cell.tileRow)]);
            const double corners[2][3][2] = {{{0, 0}, {64, 0}, {0, 64}}, {{64, 0}, {0, 64}, {64, 64}}};
            for (const auto& triangle : corners) {
                const int r1 = static_cast<int>(random.GenRand() & 2047);
                const int r2 = static_cast<int>(random.GenRand() & 511);
                const int r3 = static_cast<int>(random.GenRand() & 511);
                const double cx = x + 32, cy = y + 32;
                double px, py;
                if (member.scatter) {
                    const int direction = static_cast<int>(random.GenRand() & 511);
                    const double length = reach * TableSin((p >> 3) & 511);
                    px = cx + TableCos(direction) * length;
                    py = cy + TableSin(direction) * length;
                } else {
                    const double dx = cx - width / 2, dy = cy - height / 2;
                    const double theta = dx + 1 == 0 ? 0.0 : std::atan2(dy, dx + 1);
                    const double length = (reach - std::hypot(dx, dy)) * p / 1024.0;
                    px = cx + std::cos(theta) * length;
                    py = cy + std::sin(theta) * length;
                }
                const Matrix4 m = Times(
                    Times(Times(Times(Translate(-32, -32), RotateX(r2 * p / 1024)), RotateZ(r1 * p / 1024)),
                          RotateY(r3 * p / 1024)),
                    Translate(px, py));
                ModelTriangle piece = cell;
                for (int i = 0; i < 3; ++i) {
                    const double lx = triangle[i][0], ly = triangle[i][1];
                    piece.x[i] = lx * m[0][0] + ly * m[1][0] + m[3][0];
                    piece.y[i] = lx * m[0][1] + ly * m[1][1] + m[3][1];
                    piece.u[i] = (ex + lx) / tw;
                    piece.v[i] = (ey + ly) / th;
                }
                piece.color = alpha << 24 | 0xFFFFFF;
                out.push_back(piece);
            }
        }
    }
    return out;
}

class Trans3DTriangleBreakTest : public TransitionTest {
protected:
    void SetUp() override {
        TransitionTest::SetUp();
        Open();
    }

    // The member's slot on a recording picture of the layout; the picture's tiles note into draws.
    std::unique_ptr<CRecordingTiledPicture> DrawMember(const Member& member, const Layout& layout,
                                                       int32_t progress, std::vector<TileDraw>* draws) {
        std::unique_ptr<ITrans3DBase> effect(m_Factory.Create(member.number));
        auto picture =
            std::make_unique<CRecordingTiledPicture>(Device(), layout.widths, layout.heights, draws);
        EXPECT_TRUE(member.comes ? effect->DrawComes(Device(), picture.get(), progress)
                                 : effect->DrawGoes(Device(), picture.get(), progress));
        return picture;
    }

    CTrans3DFactory m_Factory;
};

TEST_F(Trans3DTriangleBreakTest, EveryTriangleFollowsTheModel) {
    for (const Layout& layout : kLayouts) {
        for (const Member& member : kMembers) {
            for (int32_t a : {1, 37, 300, 512, 901, 1022}) {
                const std::string what = std::string(layout.name) + " number " +
                                         std::to_string(member.number) + " at " + std::to_string(a);
                Device()->SetRenderState(Cull::Cw);
                std::vector<TileDraw> draws;
                const auto picture = DrawMember(member, layout, a, &draws);
                const std::vector<ModelTriangle> model = ModelBreak(member, layout, a);
                ASSERT_EQ(draws.size(), model.size()) << what;
                int wrong = 0;
                for (size_t i = 0; i < draws.size() && wrong < 3; ++i) {
                    const TileDraw& got = draws[i];
                    const ModelTriangle& want = model[i];
                    bool right = got.tile == picture->GetTile(want.tileColumn, want.tileRow) &&
                                 got.stride == 28 && got.format == 0x144 && got.type == 5 && got.count == 1 &&
                                 got.cull == Cull::None;
                    for (int k = 0; k < 3; ++k) {
                        const ScreenTexturedVertex& v = got.vertices[k];
                        right = right && std::fabs(v.x - want.x[k]) < 0.05 &&
                                std::fabs(v.y - want.y[k]) < 0.05 && std::fabs(v.u - want.u[k]) < 1e-6 &&
                                std::fabs(v.v - want.v[k]) < 1e-6 && v.z == 0.0f && v.rhw == 1.0f &&
                                v.color == want.color;
                    }
                    if (!right) {
                        ++wrong;
                        ADD_FAILURE() << what << " triangle " << i << " at (" << got.vertices[0].x << ", "
                                      << got.vertices[0].y << ") u " << got.vertices[0].u << " v "
                                      << got.vertices[0].v << ", want (" << want.x[0] << ", " << want.y[0]
                                      << ") u " << want.u[0] << " v " << want.v[0];
                    }
                }
                EXPECT_EQ(Device()->GetStateCache().cullMode, Cull::Ccw) << what;
            }
        }
    }
}

TEST_F(Trans3DTriangleBreakTest, PiecesMoveAlikeInEveryRun) {
    for (const Member& member : kMembers) {
        std::vector<TileDraw> first, second;
        DrawMember(member, kLayouts[1], 700, &first);
        DrawMember(member, kLayouts[1], 700, &second);
        ASSERT_EQ(first.size(), second.size());
        for (size_t i = 0; i < first.size(); ++i) {
            EXPECT_EQ(std::memcmp(first[i].vertices, second[i].vertices, sizeof(first[i].vertices)), 0)
                << member.number << " triangle " << i;
        }
    }
}

TEST_F(Trans3DTriangleBreakTest, EndsShowThePlainPictureOrNothing) {
    for (const Member& member : kMembers) {
        for (int32_t a : {-4, 0, 1023, 3000}) {
            std::vector<TileDraw> draws;
            DrawMember(member, kLayouts[1], a, &draws);
            const bool plain = member.comes ? a > 1022 : a < 1;
            ASSERT_EQ(draws.size(), plain ? 1u : 0u) << member.number << " at " << a;
            if (plain) {
                EXPECT_EQ(draws[0].tile, nullptr);
                EXPECT_EQ(draws[0].vertices[0].color, 0xFFFFFFFFu);
                EXPECT_EQ(draws[0].vertices[0].x, 0.0f);
            }
        }
    }
}

TEST_F(Trans3DTriangleBreakTest, DrawSlotsRefuseAMissingDeviceOrPicture) {
    std::vector<TileDraw> draws;
    CRecordingTiledPicture picture(Device(), {64}, {64}, &draws);
    for (const Member& member : kMembers) {
        std::unique_ptr<ITrans3DBase> effect(m_Factory.Create(member.number));
        EXPECT_FALSE(member.comes ? effect->DrawComes(nullptr, &picture, 512)
                                  : effect->DrawGoes(nullptr, &picture, 512));
        EXPECT_FALSE(member.comes ? effect->DrawComes(Device(), nullptr, 512)
                                  : effect->DrawGoes(Device(), nullptr, 512));
    }
    EXPECT_TRUE(draws.empty());
}

} // namespace
} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D

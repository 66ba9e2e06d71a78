// Lists of quads, as effects draw their strips in one call, on the fast road and the general one.
#include "tests/platform/gpu/GpuFixture.h"

#include "platform/gpu/Kernels.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

namespace Platform::Gpu {
namespace {

constexpr int kTextureWidth = 64, kTextureHeight = 32;

// One quad: its top left corner on screen and in texels, its size on screen and in texels.
struct Quad {
    float x, y;
    float width, height;
    float s, t;
    float texelsAcross, texelsDown; // negative: mirrored
    std::uint32_t color;
    int split = 0;      // how its two triangles share its corners
    int oddCorner = -1; // this corner takes another colour and rhw
};

// The two triangles of a quad, as a list's six vertices.
void AddQuad(const Quad& q, std::vector<TexturedVertex>* list) {
    const float x2 = q.x + q.width, y2 = q.y + q.height;
    const float u1 = q.s / kTextureWidth, v1 = q.t / kTextureHeight;
    const float u2 = (q.s + q.texelsAcross) / kTextureWidth, v2 = (q.t + q.texelsDown) / kTextureHeight;
    TexturedVertex c[4] = {{q.x, q.y, 0, 1, q.color, u1, v1},
                           {x2, q.y, 0, 1, q.color, u2, v1},
                           {q.x, y2, 0, 1, q.color, u1, v2},
                           {x2, y2, 0, 1, q.color, u2, v2}};
    if (q.oddCorner >= 0) {
        c[q.oddCorner].color ^= 0x00204000u;
        c[q.oddCorner].rhw = 0.5f;
    }
    // As strips give them; mirrored, so each triangle winds the other way; split along the other diagonal;
    // and two triangles that overlap instead of making the rectangle.
    static constexpr int kSplits[][6] = {
        {0, 1, 2, 1, 2, 3}, {1, 0, 3, 0, 3, 2}, {0, 1, 3, 0, 3, 2}, {0, 1, 2, 0, 1, 3}};
    for (int corner : kSplits[q.split]) {
        list->push_back(c[corner]);
    }
}

class QuadListTest : public GpuTest {
protected:
    void SetUp() override {
        Close();
        Open(64, 40);
        std::mt19937 random(5);
        texels.resize(kTextureWidth * kTextureHeight);
        for (std::uint32_t& texel : texels) {
            texel = random();
        }
        for (Format format : {Format::A8R8G8B8, Format::X8R8G8B8}) {
            textures.push_back(MakeTexture(kTextureWidth, kTextureHeight, texels, format));
        }
        SetModulateBlend();
        device->SetVertexShader(kTexturedFvf);
    }

    void TearDown() override {
        for (CTexture* texture : textures) {
            texture->Release();
        }
        GpuTest::TearDown();
    }

    struct Settings {
        int texture = 0;
        std::uint32_t filter = Filter::Point;
        std::uint32_t cull = Cull::None;
        bool blend = true;
        bool inPart = false; // the viewport leaves a border of the target out
    };

    std::vector<std::uint32_t> Drawn(const Settings& settings, const Kernels* kernels,
                                     const std::vector<TexturedVertex>& list) {
        device->UseKernels(kernels);
        const Viewport whole{0, 0, 64, 40}, part{7, 5, 41, 29};
        device->SetViewport(settings.inPart ? &part : &whole);
        device->SetTexture(0, textures[static_cast<std::size_t>(settings.texture)]);
        device->SetTextureStageState(0, StageState::MinFilter, settings.filter);
        device->SetTextureStageState(0, StageState::MagFilter, settings.filter);
        device->SetRenderState(RenderState::CullMode, settings.cull);
        device->SetRenderState(RenderState::AlphaBlendEnable, settings.blend ? 1 : 0);
        ClearTarget(0xFF336699);
        EXPECT_EQ(device->DrawPrimitiveUP(PrimitiveType::TriangleList,
                                          static_cast<std::uint32_t>(list.size() / 3), list.data(),
                                          sizeof(TexturedVertex)),
                  Result::Ok);
        device->UseKernels(&BestKernels());
        return ReadTarget();
    }

    // The list drawn in one call leaves what the general path, which takes no quad as a rectangle, leaves.
    void ExpectDrawnAlike(const Settings& settings, const std::vector<TexturedVertex>& list,
                          const std::string& name) {
        EXPECT_EQ(Drawn(settings, &BestKernels(), list), Drawn(settings, nullptr, list)) << name;
    }

    // A list of 2 to 11 quads, upright and a few mirrored, stretched a row or shaded across, and the settings
    // to draw it with.
    static std::vector<Quad> RandomQuads(std::mt19937& random, Settings* settings) {
        auto pick = [&](const auto& options) { return options[random() % std::size(options)]; };
        auto between = [&](int low, int high) {
            return static_cast<float>(low + static_cast<int>(random() % (high - low + 1)));
        };
        // Edges on pixel centres, between them, a subpixel off, and between subpixels; texels centred, on
        // their edges, at the quarter rule's bound, within and beyond linear filtering's slack.
        const float edges[] = {-0.5f, 0.0f, 1.0f / 256, 0.25f, 0.5f - 1.0f / 256, 0.3f};
        const float into[] = {0.5f, 0.5f, 0.5f, 0.0f, 0.25f, 0.7f, 0.5f + 1.0f / 16384, 0.5f + 1.0f / 4096};
        const std::uint32_t colors[] = {0xFFFFFFFFu, 0x80FFFFFFu, 0xC080FF40u};
        const std::uint32_t culls[] = {Cull::None, Cull::None, Cull::Cw, Cull::Ccw};
        settings->texture = static_cast<int>(random() % 2);
        settings->filter = random() % 2 == 0 ? Filter::Point : Filter::Linear;
        settings->cull = pick(culls);
        settings->blend = random() % 4 != 0;
        settings->inPart = random() % 3 == 0;
        std::vector<Quad> quads(2 + random() % 10);
        for (Quad& q : quads) {
            q.x = between(-12, 60) + pick(edges);
            q.y = between(-6, 38) + pick(edges);
            q.width = between(1, 24);
            q.height = between(1, 4);
            q.s = q.x + between(-14, 50) + pick(into);
            q.t = q.y + between(-6, 30) + pick(into);
            q.texelsAcross = q.width;
            q.texelsDown = q.height;
            switch (random() % 12) {
            case 0:
                q.texelsAcross = -q.width;
                break;
            case 1:
                q.texelsDown += 1;
                break;
            case 2:
                q.oddCorner = static_cast<int>(random() % 4);
                break;
            default:
                break;
            }
            q.color = pick(colors);
            q.split = random() % 3 == 0 ? static_cast<int>(random() % 4) : 0;
        }
        return quads;
    }

    static std::vector<TexturedVertex> ListOf(const std::vector<Quad>& quads) {
        std::vector<TexturedVertex> list;
        for (const Quad& q : quads) {
            AddQuad(q, &list);
        }
        return list;
    }

    std::vector<CTexture*> textures;
    std::vector<std::uint32_t> texels;
};

TEST_F(QuadListTest, RandomListsDrawWhatTheGeneralPathDraws) {
    std::mt19937 random(23);
    for (int round = 0; round < 300; ++round) {
        Settings settings;
        const std::vector<Quad> quads = RandomQuads(random, &settings);
        ExpectDrawnAlike(settings, ListOf(quads), "round " + std::to_string(round));
        if (HasFailure()) {
            return;
        }
    }
}

// Each quad leaves, on both roads and wherever no other quad of its list may reach, the pixels it leaves
// drawn alone: nothing one quad or its triangles set carries to the others.
TEST_F(QuadListTest, QuadsDrawAsTheyDrawAloneWhereNoOtherReaches) {
    std::mt19937 random(23);
    for (int round = 0; round < 300; ++round) {
        Settings settings;
        const std::vector<Quad> quads = RandomQuads(random, &settings);
        // The pixels whose centres a quad may cover.
        std::vector<Rect> boxes;
        for (const Quad& q : quads) {
            boxes.push_back({static_cast<std::int32_t>(std::floor(q.x)),
                             static_cast<std::int32_t>(std::floor(q.y)),
                             static_cast<std::int32_t>(std::ceil(q.x + q.width)) + 1,
                             static_cast<std::int32_t>(std::ceil(q.y + q.height)) + 1});
        }
        auto reachedByAnother = [&](const Rect& box, int x, int y) {
            return std::any_of(boxes.begin(), boxes.end(), [&](const Rect& other) {
                return &other != &box && x >= other.left && x < other.right && y >= other.top &&
                       y < other.bottom;
            });
        };
        for (const Kernels* kernels : {&BestKernels(), static_cast<const Kernels*>(nullptr)}) {
            const std::vector<std::uint32_t> together = Drawn(settings, kernels, ListOf(quads));
            for (std::size_t n = 0; n < quads.size(); ++n) {
                const std::vector<std::uint32_t> alone = Drawn(settings, kernels, ListOf({quads[n]}));
                const Rect& box = boxes[n];
                for (int y = std::max(box.top, 0); y < std::min(box.bottom, 40); ++y) {
                    for (int x = std::max(box.left, 0); x < std::min(box.right, 64); ++x) {
                        const std::size_t at = static_cast<std::size_t>(y * 64 + x);
                        ASSERT_TRUE(reachedByAnother(box, x, y) || together[at] == alone[at])
                            << "round " << round << ", quad " << n << (kernels == nullptr ? ", general" : "")
                            << " at " << x << ", " << y << std::hex << ": " << together[at]
                            << " in the list, " << alone[at] << " alone";
                    }
                }
            }
        }
    }
}

// Strips copied one texel to a pixel cover the pixel centres of their rectangle with its top and left edges
// and without its bottom and right, within the viewport, each pixel taking the texel its centre lies in (the
// target reads as opaque).
TEST_F(QuadListTest, StripsCoverTheirPixelCentresByTheTopLeftRule) {
    const struct {
        const char* name;
        float x, y;      // the top left corner
        int column, row; // the texel offset
        Rect expected;   // the pixels covered
    } cases[] = {
        {"edges on pixel centres", 10, 4, 5, 3, {10, 4, 18, 6}},
        {"edges halfway between centres", 10.5f, 4.5f, 5, 3, {11, 5, 19, 7}},
        {"edges a quarter past centres", 10.25f, 4.25f, 5, 3, {11, 5, 19, 7}},
        {"edges a subpixel short of centres", 10 - 1.0f / 256, 4 - 1.0f / 256, 5, 3, {10, 4, 18, 6}},
        {"off the left and top", -3.5f, -1.5f, 8, 3, {0, 0, 5, 1}},
        {"off the right and bottom", 60.5f, 38.5f, -40, -20, {61, 39, 64, 40}},
    };
    Settings settings;
    settings.blend = false;
    for (std::uint32_t filter : {Filter::Point, Filter::Linear}) {
        settings.filter = filter;
        for (const auto& c : cases) {
            const Quad q{c.x, c.y, 8, 2, c.x + c.column + 0.5f, c.y + c.row + 0.5f, 8, 2, 0xFFFFFFFFu};
            std::vector<TexturedVertex> list;
            AddQuad(q, &list);
            AddQuad(q, &list);
            const std::vector<std::uint32_t> drawn = Drawn(settings, &BestKernels(), list);
            for (int y = 0; y < 40; ++y) {
                for (int x = 0; x < 64; ++x) {
                    const bool covered = x >= c.expected.left && x < c.expected.right &&
                                         y >= c.expected.top && y < c.expected.bottom;
                    const std::uint32_t expected =
                        covered
                            ? texels[static_cast<std::size_t>((y + c.row) * kTextureWidth + x + c.column)] |
                                  0xFF000000u
                            : 0xFF336699u;
                    ASSERT_EQ(drawn[static_cast<std::size_t>(y * 64 + x)], expected)
                        << c.name << (filter == Filter::Linear ? ", linear" : ", point") << " at " << x
                        << ", " << y;
                }
            }
        }
    }
}

} // namespace
} // namespace Platform::Gpu

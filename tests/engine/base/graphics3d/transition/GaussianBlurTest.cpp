// The Gaussian passes: the weights, tap groups, constants and blend of every draw for several sigmas; the
// device states, target and viewport afterwards; the refusals; and pixel by pixel, draw by draw, against
// the model of the weighted, clamped taps.
#include "engine/base/graphics3d/transition/GaussianBlur.h"
#include "engine/base/graphics3d/D3DTexturePool.h"
#include "engine/base/graphics3d/TextureSingle.h"
#include "tests/engine/base/graphics3d/D3DFixture.h"
#include "tests/engine/base/graphics3d/transition/DrawRecorder.h"
#include "tests/engine/base/graphics3d/transition/GaussianModel.h"

#include <cmath>
#include <limits>
#include <sstream>
#include <string>

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {
namespace {

namespace Blend = Platform::Gpu::Blend;
namespace Filter = Platform::Gpu::Filter;

// Distinct in every channel at every texel, the padding included.
uint32_t SourceTexel(int x, int y) {
    return static_cast<uint32_t>((x * 37 + y * 11) & 255) << 24 |
           static_cast<uint32_t>((x * 13) & 255) << 16 | static_cast<uint32_t>((y * 29 + 7) & 255) << 8 |
           static_cast<uint32_t>((x * y * 5 + 3) & 255);
}

class GaussianBlurTest : public D3DTest {
protected:
    void OpenWith(uint32_t stages = 8, uint32_t pixelShader = 0xFFFF0104) {
        Gpu::Profile profile = Gpu::DefaultProfile();
        profile.caps.MaxTextureBlendStages = stages;
        profile.caps.PixelShaderVersion = pixelShader;
        Gpu::SetProfile(profile);
        Open(64, 48);
    }

    // A managed A8R8G8B8 texture of the image size whose whole texture area holds SourceTexel.
    TexelGrid MakeSource(CD3DTexture& texture, int width, int height) {
        TexelGrid grid;
        EXPECT_TRUE(texture.Create(width, height, 21, kPoolManaged, false));
        const Graphics2D::SIZE size = texture.GetTextureSize();
        grid.width = size.cx;
        grid.height = size.cy;
        EXPECT_TRUE(texture.Lock());
        for (int y = 0; y < grid.height; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(texture.GetBits() + y * texture.GetPitch());
            for (int x = 0; x < grid.width; ++x) {
                row[x] = SourceTexel(x, y);
                grid.texels.push_back(row[x]);
            }
        }
        texture.Unlock();
        return grid;
    }

    // A render-target texture filled with one colour.
    void MakeTarget(CD3DTexture& texture, int width, int height, uint32_t fill = 0xFF204060) {
        ASSERT_TRUE(texture.Create(width, height, 21, kPoolDefault, true));
        ASSERT_TRUE(texture.Fill(fill));
    }

    // The whole texture area of a texture.
    std::vector<uint32_t> ReadTexture(CD3DTexture& texture) {
        const Graphics2D::SIZE size = texture.GetTextureSize();
        CD3DSurface copy;
        EXPECT_TRUE(copy.Create(21, size.cx, size.cy));
        EXPECT_TRUE(CopyTextureSurfaceRect(&copy, &texture, 0, 0, 0, 0, size.cx, size.cy));
        std::vector<uint32_t> pixels;
        for (int y = 0; y < size.cy; ++y) {
            for (int x = 0; x < size.cx; ++x) {
                pixels.push_back(copy.GetPixel(x, y));
            }
        }
        return pixels;
    }
};

TEST_F(GaussianBlurTest, EveryDrawCarriesItsTapsWeightsAndBlendForSeveralSigmas) {
    OpenWith();
    CD3DTexture source, target;
    MakeSource(source, 20, 12); // in a 32 x 16 texture
    MakeTarget(target, 24, 10);
    for (float sigma : {0.0f, 0.2f, 1.0f, 1.5f, 2.75f, -2.0f, 24.0f}) {
        for (bool vertical : {false, true}) {
            CDrawRecorder recorder(Device(), false);
            ASSERT_TRUE((vertical ? GaussianBlurY : GaussianBlurX)(Device(), &target, &source, sigma));
            ExpectGaussianDraws(recorder.draws, sigma, vertical, vertical ? 1.0f / 16 : 1.0f / 32, 20.0f / 32,
                                12.0f / 16, recorder.draws.empty() ? nullptr : recorder.draws[0].textures[0]);
            for (const ObservedDraw& draw : recorder.draws) {
                EXPECT_EQ(draw.viewport.Width, 24u);
                EXPECT_EQ(draw.viewport.Height, 10u);
                EXPECT_EQ(draw.targetWidth, 32);
            }
        }
    }
}

TEST(GaussianModelTest, KnownCounts) {
    // Sigma 0 is a plain copy; sigma 1 reaches 3 taps out, seven taps in two draws; 24 takes 145 taps in 37.
    EXPECT_EQ(GaussianModel(0.0f).Draws(), (std::vector<int>{0}));
    EXPECT_EQ(GaussianModel(0.0f).Weight(0), 1.0);
    EXPECT_EQ(GaussianModel(1.0f).Draws(), (std::vector<int>{-3, 1}));
    EXPECT_NEAR(GaussianModel(1.0f).Total(), 2.50595, 1e-5);
    EXPECT_EQ(GaussianModel(24.0f).Draws().size(), 37u);
    EXPECT_EQ(GaussianModel(24.0f).Radius(), 72);
}

TEST_F(GaussianBlurTest, StatesTargetAndViewportAreBackAfterAPass) {
    OpenWith();
    CD3DTexture source, target;
    MakeSource(source, 16, 16);
    MakeTarget(target, 16, 16);
    const CD3DViewport viewport(3, 4, 20, 10, 0.25f, 0.75f);
    ASSERT_TRUE(Device()->SetViewport(&viewport));
    Device()->EnableLight(true);
    Device()->EnableAlphaBlend(false);
    Device()->SetRenderState(Gpu::Cull::Ccw);
    Gpu::CSurface* before = Device()->GetRenderTargetSurface();
    ASSERT_TRUE(GaussianBlurY(Device(), &target, &source, 2.0f));
    Gpu::CSurface* after = Device()->GetRenderTargetSurface();
    EXPECT_EQ(after, before);
    before->Release();
    after->Release();
    const CD3DViewport now = Device()->GetViewport();
    EXPECT_EQ(now.X, 3u);
    EXPECT_EQ(now.Y, 4u);
    EXPECT_EQ(now.Width, 20u);
    EXPECT_EQ(now.Height, 10u);
    EXPECT_EQ(now.MinZ, 0.25f);
    EXPECT_EQ(now.MaxZ, 0.75f);
    const D3DStateCache& state = Device()->GetStateCache();
    EXPECT_TRUE(state.lighting);
    EXPECT_FALSE(state.alphaBlend);
    EXPECT_EQ(state.cullMode, Gpu::Cull::Ccw);
    EXPECT_FALSE(state.zEnable);
    EXPECT_FALSE(state.zWrite);
    EXPECT_EQ(state.vertexShader, 0u);
    EXPECT_EQ(state.pixelShader, 0u);
    EXPECT_EQ(state.vertexBuffer, nullptr);
    for (int stage = 0; stage < 4; ++stage) {
        EXPECT_EQ(state.stages[stage].texture, nullptr) << stage;
    }
    // The other way round too: lighting off, blending on, no culling.
    Device()->EnableLight(false);
    Device()->EnableAlphaBlend(true);
    Device()->SetRenderState(Gpu::Cull::None);
    ASSERT_TRUE(GaussianBlurX(Device(), &target, &source, 0.5f));
    EXPECT_FALSE(state.lighting);
    EXPECT_TRUE(state.alphaBlend);
    EXPECT_EQ(state.cullMode, Gpu::Cull::None);
}

struct Refusal {
    const char* name;
    uint32_t stages;
    uint32_t pixelShader;
    bool source;
    bool target;
    float sigma;
};

class GaussianRefusalTest : public GaussianBlurTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(GaussianRefusalTest, LeavesTheTargetAsItWas) {
    const Refusal& refusal = GetParam();
    OpenWith(refusal.stages, refusal.pixelShader);
    CD3DTexture source, target, missing;
    MakeSource(source, 16, 8);
    MakeTarget(target, 16, 8, 0xFF336699);
    CTextureSingle picture;
    ASSERT_TRUE(picture.Create(16, 8, 21, kPoolManaged, false));
    ID3DTexture* from = refusal.source ? static_cast<ID3DTexture*>(&source) : &missing;
    ID3DTexture* into = refusal.target ? static_cast<ID3DTexture*>(&target) : &missing;
    {
        CDrawRecorder recorder(Device(), false);
        EXPECT_FALSE(GaussianBlurX(Device(), into, from, refusal.sigma));
        EXPECT_FALSE(GaussianBlurY(Device(), into, refusal.source ? from : nullptr, refusal.sigma));
        EXPECT_FALSE(GaussianBlurX(nullptr, into, from, refusal.sigma));
        EXPECT_TRUE(recorder.draws.empty());
    }
    // This one may draw its stretch into a pool texture of its own before the pass refuses.
    const size_t pool = Device()->GetTexturePool()->GetCount();
    EXPECT_FALSE(GaussianBlurToTarget(Device(), into, refusal.sigma, refusal.source ? &picture : nullptr));
    EXPECT_EQ(Device()->GetTexturePool()->GetCount(), pool);
    for (uint32_t pixel : ReadTexture(target)) {
        ASSERT_EQ(pixel, 0xFF336699u);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, GaussianRefusalTest,
                         ::testing::Values(Refusal{"ThreeStages", 3, 0xFFFF0104, true, true, 2.0f},
                                           Refusal{"NoPixelShaders", 8, 0, true, true, 2.0f},
                                           Refusal{"NoSource", 8, 0xFFFF0104, false, true, 2.0f},
                                           Refusal{"NoTarget", 8, 0xFFFF0104, true, false, 2.0f},
                                           Refusal{"NotANumber", 8, 0xFFFF0104, true, true,
                                                   std::numeric_limits<float>::quiet_NaN()},
                                           Refusal{"Huge", 8, 0xFFFF0104, true, true, 1.0e6f}),
                         [](const ::testing::TestParamInfo<Refusal>& info) {
                             return std::string(info.param.name);
                         });

// Each draw's target against the model applied to the target as the previous draw left it: within 1 per
// channel in the image, untouched beyond it.
void ExpectDrawByDraw(const std::vector<ObservedDraw>& draws, const GaussianDrawSetup& setup, float sigma,
                      std::vector<uint32_t> previous, const std::string& what) {
    const GaussianModel model(sigma);
    const std::vector<int> firsts = model.Draws();
    ASSERT_EQ(draws.size(), firsts.size()) << what;
    for (size_t i = 0; i < draws.size(); ++i) {
        const std::vector<uint32_t>& after = draws[i].after;
        ASSERT_EQ(after.size(), previous.size()) << what;
        int bad = 0;
        std::ostringstream text;
        for (int y = 0; y < setup.targetTextureHeight; ++y) {
            for (int x = 0; x < setup.targetTextureWidth; ++x) {
                const size_t at = static_cast<size_t>(y) * setup.targetTextureWidth + x;
                uint32_t want = previous[at];
                if (x < setup.targetWidth && y < setup.targetHeight) {
                    const uint32_t drawn = GaussianDrawPixel(setup, model, firsts[i], x, y);
                    want = 0;
                    for (int ch = 0; ch < 4; ++ch) {
                        const uint32_t d = (drawn >> (8 * ch)) & 255, p = (previous[at] >> (8 * ch)) & 255;
                        want |= (i == 0 ? d : std::min(255u, d + p)) << (8 * ch);
                    }
                }
                for (int ch = 0; ch < 4; ++ch) {
                    const int got = static_cast<int>((after[at] >> (8 * ch)) & 255);
                    const int expected = static_cast<int>((want >> (8 * ch)) & 255);
                    if (std::abs(got - expected) > 1) {
                        if (++bad <= 4) {
                            text << " (" << x << "," << y << ") got " << std::hex << after[at] << " want "
                                 << want << std::dec;
                        }
                        break;
                    }
                }
            }
        }
        EXPECT_EQ(bad, 0) << what << " draw " << i << text.str();
        previous = after;
    }
}

struct PixelCase {
    const char* name;
    bool vertical;
    float sigma;
    bool linearStage0;
};

class GaussianPixelTest : public GaussianBlurTest, public ::testing::WithParamInterface<PixelCase> {};

TEST_P(GaussianPixelTest, EveryDrawMatchesTheModel) {
    const PixelCase& c = GetParam();
    OpenWith();
    CD3DTexture source, target;
    const TexelGrid grid = MakeSource(source, 24, 10); // in 32 x 16
    MakeTarget(target, 24, 10);
    Device()->SetTextureFilter(0, c.linearStage0 ? Filter::Linear : Filter::Point,
                               c.linearStage0 ? Filter::Linear : Filter::Point);
    const std::vector<uint32_t> before = ReadTexture(target);
    CDrawRecorder recorder(Device(), true);
    ASSERT_TRUE((c.vertical ? GaussianBlurY : GaussianBlurX)(Device(), &target, &source, c.sigma));
    GaussianDrawSetup setup{24, 10, 32, 16, 24, 10, &grid, c.vertical, {c.linearStage0, false, false, false}};
    ExpectDrawByDraw(recorder.draws, setup, c.sigma, before, c.name);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GaussianPixelTest,
    ::testing::Values(PixelCase{"XCopy", false, 0.0f, false}, PixelCase{"XOne", false, 1.0f, false},
                      PixelCase{"XWide", false, 3.6f, false}, PixelCase{"XLinear", false, 2.25f, true},
                      PixelCase{"YOne", true, 1.0f, false}, PixelCase{"YWide", true, 2.5f, false},
                      PixelCase{"YLinear", true, 1.5f, true}),
    [](const ::testing::TestParamInfo<PixelCase>& info) { return std::string(info.param.name); });

TEST_F(GaussianBlurTest, ToTargetStretchesTheSourceThenBlursAcross) {
    OpenWith();
    CTextureSingle picture;
    ASSERT_TRUE(picture.Create(12, 6, 21, kPoolManaged, false));
    CD3DTexture* tile = picture.GetTile(0, 0);
    ASSERT_TRUE(tile->Lock());
    TexelGrid image{16, 8, {}};
    for (int y = 0; y < 8; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(tile->GetBits() + y * tile->GetPitch());
        for (int x = 0; x < 16; ++x) {
            row[x] = 0xFF000000u | (SourceTexel(x, y) & 0xFFFFFF); // opaque: the stretch overwrites
            image.texels.push_back(row[x]);
        }
    }
    tile->Unlock();
    CD3DTexture target;
    MakeTarget(target, 24, 10);
    const size_t pool = Device()->GetTexturePool()->GetCount();
    CDrawRecorder recorder(Device(), true);
    ASSERT_TRUE(GaussianBlurToTarget(Device(), &target, 1.5f, &picture));
    ASSERT_GE(recorder.draws.size(), 2u);
    // The stretch: the picture's 12 x 6 over the pool texture's 24 x 10, linearly filtered.
    const ObservedDraw& stretch = recorder.draws[0];
    EXPECT_FALSE(stretch.pixelShader);
    EXPECT_EQ(stretch.minFilters[0], Filter::Linear);
    EXPECT_EQ(stretch.srcBlend, Blend::SrcAlpha);
    EXPECT_EQ(stretch.destBlend, Blend::Zero);
    EXPECT_EQ(stretch.viewport.Width, 24u);
    EXPECT_EQ(stretch.viewport.Height, 10u);
    TexelGrid stretched{stretch.targetWidth, stretch.targetHeight, stretch.after};
    int bad = 0;
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 24; ++x) {
            const auto want = image.Sample((x + 0.5) * 12 / 24, (y + 0.5) * 6 / 10, true);
            const uint32_t got = stretched.At(x, y);
            for (int ch = 0; ch < 3; ++ch) {
                bad += std::fabs(double((got >> (8 * ch)) & 255) - want[ch]) > 1.0;
            }
        }
    }
    EXPECT_EQ(bad, 0);
    // Then the pass from the stretched picture, every stage point sampled again.
    const std::vector<ObservedDraw> pass(recorder.draws.begin() + 1, recorder.draws.end());
    for (const ObservedDraw& draw : pass) {
        EXPECT_EQ(draw.textures[0], stretch.target);
        EXPECT_EQ(draw.minFilters[0], Filter::Point);
    }
    GaussianDrawSetup setup{24, 10, 32, 16, 24, 10, &stretched, false, {}};
    std::vector<uint32_t> before(32 * 16, 0xFF204060u);
    ExpectDrawByDraw(pass, setup, 1.5f, before, "to target");
    EXPECT_EQ(Device()->GetTexturePool()->GetCount(), pool);
    EXPECT_EQ(Device()->GetStateCache().stages[0].minFilter, Filter::Point);
}

} // namespace
} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D

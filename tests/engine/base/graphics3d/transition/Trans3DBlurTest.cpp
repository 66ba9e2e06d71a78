// The blur effects: the plain pictures at the ends, the path each device and picture takes, the Gaussian
// path's quarter-size draws, passes and enlarged draws as the device saw them, a frame without its pool
// textures, and the stretch blur's factors and draws through recording pictures.
#include "engine/base/graphics3d/transition/Trans3DBlur.h"
#include "engine/base/graphics3d/D3DTexturePool.h"
#include "engine/base/graphics3d/TextureSingle.h"
#include "engine/base/graphics3d/transition/Trans3DFade.h"
#include "tests/engine/base/graphics3d/D3DFixture.h"
#include "tests/engine/base/graphics3d/transition/DrawRecorder.h"
#include "tests/engine/base/graphics3d/transition/GaussianModel.h"

#include <memory>
#include <string>

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {
namespace {

namespace Blend = Platform::Gpu::Blend;
namespace Filter = Platform::Gpu::Filter;

// The expectations further down depend on this size: a quarter of it is 32 x 24, and the 24 rows
// fill 0.75 of a 32 x 32 texture.
constexpr int kWidth = 128;
constexpr int kHeight = 96;

// One call a picture got, with stage 0's filter at that moment.
struct PictureCall {
    std::string what; // "Draw", "Stretch" or "Copy"
    // A Draw fills in left and top alone. A Copy keeps its two offsets in the left and top of dst
    // and src and its extent in width and height.
    D3DRectF dst;
    D3DRectF src;
    uint32_t color = 0;
    uint32_t filter = 0;
    // Kept for comparing identity; no reference is taken on it.
    Gpu::CSurface* surface = nullptr;
    int width = 0;
    int height = 0;
};

// A screen picture that notes its draws and copies and passes them on to its own single-tile picture,
// unless it claims more tiles than one (it then draws nothing).
class CRecordingPicture : public ITexture {
public:
    // The list of calls belongs to the fixture and is written through a bare pointer, so it has to
    // stay alive as long as the picture is being drawn.
    CRecordingPicture(CD3DDevice* device, uint32_t seed, std::vector<PictureCall>* calls)
        : m_pDevice(device), m_pCalls(calls) {
        m_Created = m_Picture.Create(kWidth, kHeight, 21, kPoolManaged, false);
        CD3DTexture* tile = m_Picture.GetTile(0, 0);
        if (m_Created && tile->Lock()) {
            for (int y = 0; y < kHeight; ++y) {
                auto* row = reinterpret_cast<uint32_t*>(tile->GetBits() + y * tile->GetPitch());
                for (int x = 0; x < kWidth; ++x) {
                    // Red follows the column, green the row, and blue is the seed, so a pixel
                    // tells both its place and its picture.
                    row[x] = 0xFF000000u | ((static_cast<uint32_t>(x * 2) ^ seed) & 255) << 16 |
                             static_cast<uint32_t>(y * 2) << 8 | seed;
                }
            }
            tile->Unlock();
        }
    }

    bool DrawStretch(const D3DRectF& dst, const D3DRectF& src, uint32_t color) override {
        // The call is noted before it is passed on, so the filter is the one the effect had set
        // for this very draw.
        m_pCalls->push_back({"Stretch", dst, src, color, _Filter()});
        // A picture that claims several tiles answers true without drawing, so the effect carries
        // on and its further calls are still recorded.
        return m_Columns == 1 ? m_Picture.DrawStretch(dst, src, color) : true;
    }
    bool Draw(float x, float y, uint32_t color) override {
        m_pCalls->push_back({"Draw", {x, y, 0, 0}, {}, color, _Filter()});
        return m_Columns == 1 ? m_Picture.Draw(x, y, color) : true;
    }
    bool CopyFromSurface(CD3DSurface* source, int dstX, int dstY, int srcX, int srcY, int width,
                         int height) override {
        // A copy has no target rectangle of its own, so both offsets are stored as rectangles with
        // zero right and bottom edges.
        PictureCall call{"Copy", {float(dstX), float(dstY), 0, 0}, {float(srcX), float(srcY), 0, 0}};
        call.surface = source->GetD3DSurface();
        call.width = width;
        call.height = height;
        call.filter = _Filter();
        m_pCalls->push_back(call);
        return m_Columns == 1 ? m_Picture.CopyFromSurface(source, dstX, dstY, srcX, srcY, width, height)
                              : true;
    }

    // Releasing and the device events below do nothing, so no call from outside can take the
    // picture away during a test.
    void Release() override {}
    bool IsCreated() override { return m_Created; }
    int32_t GetFormat() override { return m_Picture.GetFormat(); }
    int32_t GetPool() override { return m_Picture.GetPool(); }
    // Reports the claimed number of columns, while the sizes and tiles below still come from the
    // one real tile. This is how a test presents a tiled picture without needing a large one.
    void GetTileCount(int* columns, int* rows) override {
        *columns = m_Columns;
        *rows = 1;
    }
    void GetTileSize(int* width, int* height, int col, int row) override {
        m_Picture.GetTileSize(width, height, col, row);
    }
    void GetSize(int* width, int* height) override { m_Picture.GetSize(width, height); }
    void GetTileTextureSize(int* width, int* height, int col, int row) override {
        m_Picture.GetTileTextureSize(width, height, col, row);
    }
    void GetTextureSize(int* width, int* height) override { m_Picture.GetTextureSize(width, height); }
    CD3DTexture* GetTile(int col, int row) override { return m_Picture.GetTile(col, row); }
    void Invalidate() override {}
    void Revalidate() override {}
    void OnDeviceLost() override {}
    void OnDeviceRestore() override {}
    void OnDeviceDestroy() override {}

    int m_Columns = 1;

private:
    // Read from the device's state cache at the moment of the call, since the filter may be
    // changed again before the frame ends.
    uint32_t _Filter() { return m_pDevice->GetStateCache().stages[0].minFilter; }

    CD3DDevice* m_pDevice;
    std::vector<PictureCall>* m_pCalls;
    CTextureSingle m_Picture;
    bool m_Created = false;
};

// Any number other than 1 or 2 gives the third effect.
std::unique_ptr<ITrans3DBase> MakeMember(int member) {
    if (member == 1) {
        return std::make_unique<CTrans3DBlur1>();
    }
    if (member == 2) {
        return std::make_unique<CTrans3DBlur2>();
    }
    return std::make_unique<CTrans3DBlur3>();
}

// Exact float comparison is enough here, because the compared edges are whole numbers of pixels.
bool SameRect(const D3DRectF& a, const D3DRectF& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

class Trans3DBlurTest : public D3DTest {
protected:
    // The default arguments describe a device on which untiled pictures take the Gaussian path;
    // fewer than four stages or no pixel shaders lead to the stretch blur.
    void OpenWith(uint32_t stages = 8, uint32_t pixelShader = 0xFFFF0104) {
        Gpu::Profile profile = Gpu::DefaultProfile();
        profile.caps.MaxTextureBlendStages = stages;
        profile.caps.PixelShaderVersion = pixelShader;
        Gpu::SetProfile(profile);
        Open(kWidth, kHeight);
        // The pictures create their textures on the device, so they can be made once it is open.
        // The seeds 0x11 and 0xEE give them different blue values.
        m_Goes = std::make_unique<CRecordingPicture>(Device(), 0x11, &m_GoesCalls);
        m_Comes = std::make_unique<CRecordingPicture>(Device(), 0xEE, &m_ComesCalls);
        Device()->ClearTarget(0xFF000000);
    }

    // One frame of the member at the progress, recorded; its result.
    bool Frame(int member, int32_t progress, bool pixels = false) {
        // The lists start empty for each frame, so the counts in the tests refer to one frame even
        // inside a loop.
        m_GoesCalls.clear();
        m_ComesCalls.clear();
        m_Recorder = std::make_unique<CDrawRecorder>(Device(), pixels);
        const bool result =
            MakeMember(member)->DrawGoesComes(Device(), m_Goes.get(), m_Comes.get(), progress);
        // The draws are copied out before the recorder that holds them is destroyed.
        m_Draws = m_Recorder->draws;
        m_Recorder.reset();
        return result;
    }

    // In these tests one draw with a pixel shader marks the Gaussian path, as the stretch blur
    // uses none.
    bool UsedShaders() const {
        return std::any_of(m_Draws.begin(), m_Draws.end(),
                           [](const ObservedDraw& d) { return d.pixelShader; });
    }

    std::unique_ptr<CRecordingPicture> m_Goes;
    std::unique_ptr<CRecordingPicture> m_Comes;
    std::vector<PictureCall> m_GoesCalls;
    std::vector<PictureCall> m_ComesCalls;
    std::vector<ObservedDraw> m_Draws;

private:
    std::unique_ptr<CDrawRecorder> m_Recorder;
};

TEST_F(Trans3DBlurTest, TheEndsShowThePlainPictures) {
    OpenWith();
    for (int member : {1, 2, 3}) {
        // The values lie on and beyond both ends: up to 0 the outgoing picture is drawn plainly,
        // from 1023 on the incoming one, and in both cases the other is not touched.
        for (int32_t progress : {-5, 0, 1023, 5000}) {
            ASSERT_TRUE(Frame(member, progress));
            const std::vector<PictureCall>& drawn = progress <= 0 ? m_GoesCalls : m_ComesCalls;
            const std::vector<PictureCall>& other = progress <= 0 ? m_ComesCalls : m_GoesCalls;
            ASSERT_EQ(drawn.size(), 1u) << member << " at " << progress;
            EXPECT_EQ(drawn[0].what, "Draw");
            EXPECT_EQ(drawn[0].color, 0xFFFFFFFFu);
            EXPECT_TRUE(other.empty());
            EXPECT_EQ(m_Draws.size(), 1u);
        }
    }
    // A missing picture or device makes the call fail, even at a progress in the middle of the
    // blur.
    EXPECT_FALSE(CTrans3DBlur1().DrawGoesComes(Device(), m_Goes.get(), nullptr, 500));
    EXPECT_FALSE(CTrans3DBlur2().DrawGoesComes(nullptr, m_Goes.get(), m_Comes.get(), 500));
    EXPECT_EQ(CTrans3DBlur3().GetDrawType(), TRANS_DRAW_GOES_COMES);
}

// The column counts are what the two pictures claim to have; any count above one makes a picture
// tiled.
struct BlurPathCase {
    const char* name;
    uint32_t stages;
    uint32_t pixelShader;
    int goesColumns;
    int comesColumns;
    bool shaders;
};

class Trans3DBlurPathTest : public Trans3DBlurTest, public ::testing::WithParamInterface<BlurPathCase> {};

TEST_P(Trans3DBlurPathTest, TheDeviceAndThePicturesChooseThePath) {
    const BlurPathCase& c = GetParam();
    OpenWith(c.stages, c.pixelShader);
    // Set after OpenWith, which creates the pictures anew with one column.
    m_Goes->m_Columns = c.goesColumns;
    m_Comes->m_Columns = c.comesColumns;
    for (int member : {1, 2, 3}) {
        ASSERT_TRUE(Frame(member, 300));
        // On the Gaussian path the screen picture is read once, for the shrink. The stretch blur
        // uses it three times: shrink, copy back, enlarged draw. Tiled pictures reach the same
        // count, since they record their calls without drawing.
        EXPECT_EQ(UsedShaders(), c.shaders) << member;
        // The stretch blur copies the shrunk pictures back; the Gaussian path leaves them alone.
        EXPECT_EQ(m_GoesCalls.size(), c.shaders ? 1u : 3u) << member;
    }
}

// Four stages and shader version 1.0 are the least shown to take the Gaussian path. One stage
// fewer, no pixel shaders, or a tiled picture on either side is each enough to bring in the
// stretch blur.
INSTANTIATE_TEST_SUITE_P(Cases, Trans3DBlurPathTest,
                         ::testing::Values(BlurPathCase{"Shaders14", 8, 0xFFFF0104, 1, 1, true},
                                           BlurPathCase{"Shaders10FourStages", 4, 0xFFFF0100, 1, 1, true},
                                           BlurPathCase{"ThreeStages", 3, 0xFFFF0104, 1, 1, false},
                                           BlurPathCase{"NoPixelShaders", 8, 0, 1, 1, false},
                                           BlurPathCase{"TiledOutgoing", 8, 0xFFFF0104, 2, 1, false},
                                           BlurPathCase{"TiledIncoming", 8, 0xFFFF0104, 1, 2, false}),
                         [](const ::testing::TestParamInfo<BlurPathCase>& info) {
                             return std::string(info.param.name);
                         });

// The draws of one picture on the Gaussian path: the shrink, the member's passes, the enlarged draw.
struct PictureDraws {
    const ObservedDraw* shrink = nullptr;
    std::vector<std::vector<ObservedDraw>> passes;
    const ObservedDraw* enlarged = nullptr;
};

// Relies on the order within a frame: for each picture a draw without a shader, then the shader
// draws, then another draw without one. The shrink is taken unconditionally, so every round uses
// up at least one draw and the loop ends.
std::vector<PictureDraws> SplitFrame(const std::vector<ObservedDraw>& draws) {
    std::vector<PictureDraws> pictures;
    for (size_t i = 0; i < draws.size();) {
        PictureDraws picture;
        picture.shrink = &draws[i++];
        while (i < draws.size() && draws[i].pixelShader) {
            std::vector<ObservedDraw> pass;
            const uint8_t* target = draws[i].target;
            // A pass may take several draws into one target, so a change of target marks the next
            // pass. This works because consecutive passes swap between the two textures.
            while (i < draws.size() && draws[i].pixelShader && draws[i].target == target) {
                pass.push_back(draws[i++]);
            }
            picture.passes.push_back(pass);
        }
        // Stays null when the frame ends early, which the test checks before it uses the pointer.
        picture.enlarged = i < draws.size() ? &draws[i++] : nullptr;
        pictures.push_back(picture);
    }
    return pictures;
}

class Trans3DBlurGaussianTest : public Trans3DBlurTest,
                                public ::testing::WithParamInterface<std::tuple<int, int32_t>> {};

TEST_P(Trans3DBlurGaussianTest, QuarterPicturesGoThroughTheMembersPassesAndComeBackEnlarged) {
    const auto [member, progress] = GetParam();
    OpenWith();
    // Taken before the frame and compared after it, to see that the textures used for the blur are
    // not left behind in the pool.
    const size_t pool = Device()->GetTexturePool()->GetCount();
    ASSERT_TRUE(Frame(member, progress));
    const std::vector<PictureDraws> pictures = SplitFrame(m_Draws);
    ASSERT_EQ(pictures.size(), 2u);
    // The outgoing picture grows blurred while the incoming one grows sharp, each over a range of
    // 24. At progress 512 both sigmas are 12; at 1000 they are 23.4375 and 0.5625.
    const float sigmas[2] = {progress * 24.0f / 1024, (1024 - progress) * 24.0f / 1024};
    // The outgoing picture is drawn opaque and the incoming one over it with alpha progress >> 2:
    // 0 at progress 1, 128 at 512 and 250 at 1000.
    const uint32_t colors[2] = {0xFFFFFFFFu, static_cast<uint32_t>(progress >> 2) << 24 | 0xFFFFFF};
    for (size_t p = 0; p < 2; ++p) {
        const PictureDraws& picture = pictures[p];
        const std::string what = "member " + std::to_string(member) + " picture " + std::to_string(p);
        // Shrunk with linear filtering into a quarter-size A8R8G8B8 texture (32 x 24 in 32 x 32).
        const ObservedDraw& shrink = *picture.shrink;
        EXPECT_FALSE(shrink.pixelShader) << what;
        EXPECT_EQ(shrink.minFilters[0], Filter::Linear) << what;
        EXPECT_EQ(shrink.targetWidth, 32) << what;
        EXPECT_EQ(shrink.targetHeight, 32) << what;
        // The viewport covers just the used 32 x 24 part of the texture, which itself is 32 x 32.
        EXPECT_EQ(shrink.viewport.Width, 32u) << what;
        EXPECT_EQ(shrink.viewport.Height, 24u) << what;
        // Vertex 3 is the bottom right corner. Its position is half a pixel short of 32 x 24, the
        // usual Direct3D 9 shift that lines texels up with pixel centres.
        EXPECT_EQ(shrink.Vertex(3).x, 31.5f) << what;
        EXPECT_EQ(shrink.Vertex(3).y, 23.5f) << what;
        EXPECT_EQ(shrink.Vertex(3).u, 1.0f) << what;
        EXPECT_EQ(shrink.Vertex(3).v, 0.75f) << what;
        // The passes: one along the member's axis, or across then down and back into the first texture.
        const std::vector<bool> axes = member == 1   ? std::vector<bool>{false}
                                       : member == 2 ? std::vector<bool>{true}
                                                     : std::vector<bool>{false, true};
        ASSERT_EQ(picture.passes.size(), axes.size()) << what;
        // Follows the texture that holds the latest result, so that each pass and the final draw
        // can be checked for reading from it.
        const uint8_t* from = shrink.target;
        for (size_t k = 0; k < axes.size(); ++k) {
            const std::vector<ObservedDraw>& pass = picture.passes[k];
            // The step is one texel of the 32-texel side, and 1.0 by 0.75 is the part of the
            // texture in use.
            ExpectGaussianDraws(pass, sigmas[p], axes[k], 1.0f / 32, 1.0f, 0.75f, from);
            // A pass must not draw into the texture it reads, which is why two quarter textures
            // are needed.
            EXPECT_NE(pass[0].target, from) << what;
            EXPECT_EQ(pass[0].viewport.Width, 32u) << what;
            from = pass[0].target;
        }
        // Two passes end in the texture where the shrink began, a single pass in the other one.
        EXPECT_EQ(from == shrink.target, member == 3) << what;
        // Enlarged from the result over the whole screen.
        ASSERT_NE(picture.enlarged, nullptr) << what;
        const ObservedDraw& enlarged = *picture.enlarged;
        EXPECT_EQ(enlarged.textures[0], from) << what;
        EXPECT_EQ(enlarged.targetWidth, kWidth) << what;
        EXPECT_EQ(enlarged.minFilters[0], Filter::Linear) << what;
        // Ordinary alpha blending, so the vertex alpha alone decides how much of the incoming
        // picture covers the outgoing one.
        EXPECT_EQ(enlarged.srcBlend, Blend::SrcAlpha) << what;
        EXPECT_EQ(enlarged.destBlend, Blend::InvSrcAlpha) << what;
        for (size_t v = 0; v < 4; ++v) {
            EXPECT_EQ(enlarged.Vertex(v).color, colors[p]) << what;
        }
        EXPECT_EQ(enlarged.Vertex(3).x, kWidth - 0.5f) << what;
        EXPECT_EQ(enlarged.Vertex(3).y, kHeight - 0.5f) << what;
        EXPECT_EQ(enlarged.Vertex(3).u, 1.0f) << what;
        // 24 used rows of 32 give 0.75; a larger value would pull unused rows of the texture onto
        // the screen.
        EXPECT_EQ(enlarged.Vertex(3).v, 0.75f) << what;
    }
    // The shrinks read the screen pictures whole.
    ASSERT_EQ(m_GoesCalls.size(), 1u);
    ASSERT_EQ(m_ComesCalls.size(), 1u);
    for (const PictureCall& call : {m_GoesCalls[0], m_ComesCalls[0]}) {
        EXPECT_EQ(call.what, "Stretch");
        EXPECT_TRUE(SameRect(call.dst, {0, 0, 32, 24}));
        EXPECT_TRUE(SameRect(call.src, {0, 0, kWidth, kHeight}));
        EXPECT_EQ(call.color, 0xFFFFFFFFu);
    }
    EXPECT_EQ(Device()->GetTexturePool()->GetCount(), pool);
    // This path leaves linear filtering set on stage 0, unlike the stretch blur, which ends with
    // point filtering.
    EXPECT_EQ(Device()->GetStateCache().stages[0].minFilter, Filter::Linear);
    EXPECT_EQ(Device()->GetStateCache().stages[0].magFilter, Filter::Linear);
}

// Progress 1 and 1000 put nearly the whole blur on one picture, 512 divides it evenly.
INSTANTIATE_TEST_SUITE_P(Members, Trans3DBlurGaussianTest,
                         ::testing::Combine(::testing::Values(1, 2, 3), ::testing::Values(1, 512, 1000)));

TEST_F(Trans3DBlurTest, AFrameWithoutItsPoolTexturesDrawsNothing) {
    OpenWith();
    const size_t pool = Device()->GetTexturePool()->GetCount();
    CD3DTexturePool* textures = Device()->GetTexturePool();
    for (uint32_t room : {0u, 1u}) {
        // No quarter texture can be made, or only the first.
        textures->SetLimit(textures->GetTotal() + room);
        for (int member : {1, 2, 3}) {
            // Running out of textures is reported as success with an empty frame and not as a
            // failure.
            EXPECT_TRUE(Frame(member, 512));
            // Not even a shrink is drawn, so both textures must be in hand before the first draw.
            EXPECT_TRUE(m_Draws.empty()) << member;
            EXPECT_TRUE(m_GoesCalls.empty()) << member;
            // With room for the first texture alone, that one has to be given back when the second
            // cannot be had.
            EXPECT_EQ(Device()->GetTexturePool()->GetCount(), pool) << member;
        }
    }
}

// The factors are whole divisors of the picture's size. They match progress / 8 for the outgoing
// picture and (1024 - progress) / 8 for the incoming one, rounded down and at least 1: progress
// 300 gives 37 and 90, and progress 5 gives 1 and 127.
struct StretchCase {
    int member;
    int32_t progress;
    int oldFactor;
    int newFactor;
};

class Trans3DStretchBlurTest : public Trans3DBlurTest, public ::testing::WithParamInterface<StretchCase> {};

TEST_P(Trans3DStretchBlurTest, ShrinksBothPicturesThenEnlargesThemByTheProgress) {
    const StretchCase& c = GetParam();
    // Three stages are one too few for the Gaussian path, so this forces the stretch blur whatever
    // the pictures are.
    OpenWith(3);
    ASSERT_TRUE(Frame(c.member, c.progress));
    // Member 1 shrinks the width, member 2 the height, member 3 both. The division is in whole
    // pixels: factor 12 turns a width of 128 into 10.
    auto factors = [&](int factor) {
        return std::pair<float, float>{c.member != 2 ? float(kWidth / factor) : float(kWidth),
                                       c.member != 1 ? float(kHeight / factor) : float(kHeight)};
    };
    const D3DRectF screen{0, 0, kWidth, kHeight};
    // Taking the surface adds a reference, which the Release further down gives back.
    Gpu::CSurface* target = Device()->GetRenderTargetSurface();
    const uint32_t alpha = static_cast<uint32_t>(c.progress >> 2) << 24 | 0xFFFFFF;
    const std::vector<PictureCall>* calls[2] = {&m_GoesCalls, &m_ComesCalls};
    const int picked[2] = {c.oldFactor, c.newFactor};
    for (int p = 0; p < 2; ++p) {
        const std::vector<PictureCall>& got = *calls[p];
        const auto [w, h] = factors(picked[p]);
        ASSERT_EQ(got.size(), 3u) << p;
        EXPECT_EQ(got[0].what, "Stretch");
        EXPECT_TRUE(SameRect(got[0].dst, {0, 0, w, h})) << p;
        EXPECT_TRUE(SameRect(got[0].src, screen)) << p;
        EXPECT_EQ(got[0].color, 0xFFFFFFFFu);
        EXPECT_EQ(got[1].what, "Copy");
        // The shrunk picture is drawn into the corner of the render target itself and copied from
        // there back into the picture, so this path needs no pool texture.
        EXPECT_EQ(got[1].surface, target);
        EXPECT_TRUE(SameRect(got[1].dst, {0, 0, 0, 0}));
        EXPECT_TRUE(SameRect(got[1].src, {0, 0, 0, 0}));
        EXPECT_EQ(got[1].width, int(w));
        EXPECT_EQ(got[1].height, int(h));
        EXPECT_EQ(got[2].what, "Stretch");
        EXPECT_TRUE(SameRect(got[2].dst, screen)) << p;
        // The enlarged draw reads back exactly the corner that the copy filled, or stale parts of
        // the full picture would show.
        EXPECT_TRUE(SameRect(got[2].src, {0, 0, w, h})) << p;
        EXPECT_EQ(got[2].color, p == 0 ? 0xFFFFFFFFu : alpha);
        for (const PictureCall& call : got) {
            EXPECT_EQ(call.filter, Filter::Linear);
        }
    }
    target->Release();
    // Both pictures are shrunk and copied back before either is drawn enlarged.
    ASSERT_EQ(m_Draws.size(), 4u);
    EXPECT_EQ(m_Draws[2].Vertex(0).color, 0xFFFFFFFFu);
    EXPECT_EQ(m_Draws[3].Vertex(0).color, alpha);
    // Point filtering is back in place after the frame, although every recorded call ran with
    // linear filtering.
    EXPECT_EQ(Device()->GetStateCache().stages[0].minFilter, Filter::Point);
    EXPECT_EQ(Device()->GetStateCache().stages[0].magFilter, Filter::Point);
}

// Each member gets two progresses. Progress 5 reaches the lower bound of the factor, and 512 is
// the middle, where both pictures shrink alike.
INSTANTIATE_TEST_SUITE_P(Cases, Trans3DStretchBlurTest,
                         ::testing::Values(StretchCase{1, 5, 1, 127}, StretchCase{1, 100, 12, 115},
                                           StretchCase{2, 512, 64, 64}, StretchCase{2, 300, 37, 90},
                                           StretchCase{3, 256, 32, 96}, StretchCase{3, 700, 87, 40}));

} // namespace
} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D

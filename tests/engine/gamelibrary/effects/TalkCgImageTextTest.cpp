// The text layer on the headless device: the rendered text as its picture, in each face, every property
// passed to the picture, what a second creation resets, the failures, the rendering again after a device
// reset, the thumbnail, and a motion script moving the text. Sizes come from the textures, never from glyphs.
#include "engine/gamelibrary/effects/TalkCgImageText.h"

#include "engine/base/graphics3d/D3DMatrix.h"
#include "engine/base/graphics3d/TextureText.h"
#include "platform/gpu/Device.h"
#include "tests/engine/gamelibrary/effects/LayerDeviceFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace QuonGameSDK4th::GameLibrary {
namespace {

namespace G3D = Base::Graphics::Graphics3D;
using SIZE = ITalkCgImageTaskBase::SIZE;
using POINT = ITalkCgImageTaskBase::POINT;

// The string mixes multi-byte characters with plain ASCII letters, so one rendering covers both.
const std::string kText = "文字Ab";
// Opaque blue in ARGB order. It differs from the main colour, so exchanging the two colours would
// change the texels.
constexpr uint32_t kSecond = 0xFF0000FFu;
constexpr int kHeightPx = 24;

// Opens the layer's inner picture to the tests. Texture() asks the picture anew on each call, so
// it follows a Create that replaces the texture.
class CProbeText : public CTalkCgImageText {
public:
    CTalkCgImage& Picture() { return m_Picture; }
    G3D::ITexture* Texture() { return m_Picture.GetTexture(); }
};

// Reads the texture row by row, so texel (x, y) ends up at index y * width + x. The result carries
// no width: a 2 x 6 and a 3 x 4 texture both give twelve texels, so sizes need a check of their
// own. The texture must not be null.
std::vector<uint32_t> Texels(G3D::ITexture* texture) {
    int width = 0, height = 0;
    texture->GetSize(&width, &height);
    std::vector<uint32_t> texels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            texels.push_back(G3D::GetTexturePixel(x, y, texture));
        }
    }
    return texels;
}

// The text as a text texture renders it on its own, with the face, colours and style given.
std::vector<uint32_t> Reference(int face, int style, SIZE* size) {
    // Both sides of a comparison go through CTextureText, so a change in how glyphs are drawn
    // moves both alike. What the tests pin down is the layer's use of it: which face, style,
    // height and colours it hands over.
    G3D::CTextureText text;
    text.GetFont().SetFontType(face);
    text.GetFont().m_Height = kHeightPx;
    text.SetTextColor(kRed);
    text.SetEdgeColor(kSecond);
    // An EXPECT, because gtest's fatal assertions only compile in functions returning void. A
    // failed creation is recorded and the function runs on.
    EXPECT_TRUE(text.Create(kText, style, 2, 21, G3D::kPoolManaged));
    text.GetSize(&size->cx, &size->cy);
    return Texels(&text);
}

class TalkCgImageTextTest : public LayerDeviceTest {
protected:
    // Takes the face before the style, while Create takes the style before the face. The result
    // points at the layer the fixture holds, so it must not be used after Reopen.
    CProbeText* Created(int face = 0, int style = 1) {
        CProbeText* layer = OpenWith<CProbeText>(0);
        EXPECT_TRUE(layer->Create(kText, kRed, kSecond, style, face, 0, kHeightPx));
        return layer;
    }
    void Reopen() {
        // The layer goes first because it holds a plain pointer to its manager.
        m_Layer.reset();
        m_Manager.reset();
    }
};

TEST_F(TalkCgImageTextTest, ThePictureIsTheRenderedTextAtItsSize) {
    CProbeText* layer = OpenWith<CProbeText>(0);
    // Starting at -1 shows that GetSize really writes zeros for a layer without a picture. Here
    // and below cx is read through the return value and cy through the argument, so both ways out
    // are covered.
    SIZE size{-1, -1};
    EXPECT_EQ(layer->GetSize(&size).cx, 0);
    EXPECT_EQ(size.cy, 0);
    EXPECT_FALSE(layer->IsLoaded());
    EXPECT_EQ(layer->GetType(), 14);

    ASSERT_TRUE(layer->Create(kText, kRed, kSecond, 1, 0, 0, kHeightPx));
    SIZE expected;
    // Face 0 and style 1, the same pair as in the Create above, though the two calls take them in
    // opposite order.
    const std::vector<uint32_t> texels = Reference(0, 1, &expected);
    EXPECT_EQ(layer->GetSize(&size).cx, expected.cx);
    EXPECT_EQ(size.cy, expected.cy);
    EXPECT_EQ(Texels(layer->Texture()), texels);
    EXPECT_TRUE(layer->IsLoaded());
    EXPECT_EQ(layer->GetText(), kText);
    EXPECT_EQ(layer->GetLook().style, 1);
    EXPECT_EQ(layer->GetLook().secondColor, kSecond);
    // Made hidden, as the manager shows it later.
    EXPECT_EQ(layer->Picture().GetDisplayState(), CTalkCgImage::kHidden);

    layer->Release();
    EXPECT_FALSE(layer->IsLoaded());
    EXPECT_EQ(layer->GetSize(&size).cx, 0);
    EXPECT_EQ(size.cy, 0);
}

TEST_F(TalkCgImageTextTest, RendersInEachFaceAndTheDefaultFaceOutsideThem) {
    std::vector<std::vector<uint32_t>> faces;
    // 0 to 3 are the real faces; 7 and -1 lie outside on either side and must render as face 0.
    // The real ones come first, so faces[0] to faces[3] match the face numbers in the pairwise
    // check below.
    for (int face : {0, 1, 2, 3, 7, -1}) {
        CProbeText* layer = Created(face);
        SIZE size;
        const std::vector<uint32_t> expected = Reference(face >= 0 && face <= 3 ? face : 0, 1, &size);
        EXPECT_EQ(Texels(layer->Texture()), expected) << "face " << face;
        faces.push_back(expected);
        // A new layer and manager for each face, so no texture or look is carried over from the
        // one before.
        Reopen();
    }
    // The four faces draw differently, so the comparison above tells them apart.
    for (size_t a = 0; a < 4; ++a) {
        for (size_t b = a + 1; b < 4; ++b) {
            EXPECT_NE(faces[a], faces[b]) << a << " " << b;
        }
    }
}

TEST_F(TalkCgImageTextTest, AStyleOutsideZeroToEightOrAnEmptyTextFailsWithNothingStored) {
    // One past each end of the valid styles 0 to 8. The layer already holds a good text, which
    // shows what a failed Create leaves behind: the picture is gone, but the earlier text and look
    // can still be read.
    for (int style : {9, -1}) {
        CProbeText* layer = Created();
        // Every argument that could be stored differs from the first creation, so a value taken
        // over before the style check would show in the getters below.
        EXPECT_FALSE(layer->Create("別", kGreen, kBlack, style, 2, 0, 30)) << style;
        EXPECT_FALSE(layer->IsLoaded());
        SIZE size{-1, -1};
        EXPECT_EQ(layer->GetSize(&size).cx, 0);
        EXPECT_EQ(layer->GetText(), kText);
        EXPECT_EQ(layer->GetLook().style, 1);
        // The old text is still stored at this point, yet Refresh must not render it again once a
        // Create has failed.
        layer->Refresh();
        EXPECT_FALSE(layer->IsLoaded());
        // Shown explicitly, so the blank frame comes from the missing picture and not from the
        // hidden state.
        layer->ShowNow();
        Frame();
        EXPECT_TRUE(IsBlank());
        Reopen();
    }
    CProbeText* layer = OpenWith<CProbeText>(0);
    // Style 0 is valid, so the text alone makes this creation fail.
    EXPECT_FALSE(layer->Create("", kRed, kSecond, 0, 0, 0, kHeightPx));
    EXPECT_FALSE(layer->IsLoaded());
    EXPECT_EQ(layer->GetText(), "");
}

// One property operation on the layer and what its getters then read, on the layer itself or, for the
// display states, which only the picture reports.
struct PropertyCase {
    const char* name;
    std::function<void(ITalkCgImageTaskBase&)> set;
    // Called twice per case: first with the layer as the object to read, then with the picture in
    // both places. A getter lambda uses the first argument, a display state the second.
    std::function<std::string(ITalkCgImageTaskBase&, CTalkCgImage&)> read;
    std::string expected;
};

std::string Pair(int a, int b) {
    return std::to_string(a) + "," + std::to_string(b);
}

// Leaves the first argument unused, since the interface has no getter for the display state.
std::string State(ITalkCgImageTaskBase&, CTalkCgImage& picture) {
    return std::to_string(picture.GetDisplayState());
}

TEST_F(TalkCgImageTextTest, EveryPropertyPassesToThePicture) {
    // Lives outside the table because the matrix case captures it by reference and runs only in
    // the loop below.
    Platform::Gpu::Matrix shift;
    G3D::MatrixTranslation(&shift, 10.0f, 11.0f, 0.0f);
    const PropertyCase cases[] = {
        {"pos", [](auto& l) { l.SetPos(3, 4); },
         [](auto& l, auto&) {
             POINT p;
             l.GetPos(&p);
             return Pair(p.x, p.y);
         },
         "3,4"},
        {"depth", [](auto& l) { l.SetPosZ(5); }, [](auto& l, auto&) { return std::to_string(l.GetPosZ()); },
         "5"},
        {"scale", [](auto& l) { l.SetScale(2.0f, 0.5f, 6, 7); },
         [](auto& l, auto&) {
             float sx = 0.0f, sy = 0.0f;
             POINT c;
             l.GetScale(&sx, &sy, &c);
             // std::to_string prints a float with six decimals, which is why the expected strings
             // read 2.000000 and 0.500000.
             return std::to_string(sx) + "," + std::to_string(sy) + "," + Pair(c.x, c.y);
         },
         "2.000000,0.500000,6,7"},
        {"rotate", [](auto& l) { l.SetRotate(128, 8, 9); },
         [](auto& l, auto&) {
             int32_t angle = 0;
             POINT c;
             l.GetRotate(&angle, &c);
             return std::to_string(angle) + "," + Pair(c.x, c.y);
         },
         "128,8,9"},
        {"matrix", [&shift](auto& l) { l.SetMatrix(shift); },
         [](auto& l, auto&) {
             Platform::Gpu::Matrix m;
             l.GetMatrix(&m);
             // The translation sits in the fourth row, so x and y are read from (3, 0) and (3, 1).
             return std::to_string(m(3, 0)) + "," + std::to_string(m(3, 1));
         },
         "10.000000,11.000000"},
        {"alpha clamped", [](auto& l) { l.SetAlpha(300); },
         [](auto& l, auto&) { return std::to_string(l.GetAlpha()); }, "255"},
        {"alpha", [](auto& l) { l.SetAlpha(100); },
         [](auto& l, auto&) { return std::to_string(l.GetAlpha()); }, "100"},
        {"blur", [](auto& l) { l.SetBlur(12); }, [](auto& l, auto&) { return std::to_string(l.GetBlur()); },
         "12"},
        {"blend", [](auto& l) { l.SetBlendMode(2); },
         [](auto& l, auto&) { return std::to_string(l.GetBlendMode()); }, "2"},
        {"wave", [](auto& l) { l.SetWave(true); }, [](auto& l, auto&) { return std::to_string(l.IsWave()); },
         "1"},
        {"wave speed", [](auto& l) { l.SetWaveParam1(13); },
         [](auto& l, auto&) { return std::to_string(l.GetWaveParam1()); }, "13"},
        {"wave frequency", [](auto& l) { l.SetWaveParam2(14); },
         [](auto& l, auto&) { return std::to_string(l.GetWaveParam2()); }, "14"},
        {"wave amplitude", [](auto& l) { l.SetWaveParam3(15); },
         [](auto& l, auto&) { return std::to_string(l.GetWaveParam3()); }, "15"},
        {"shake", [](auto& l) { l.SetShakeOffset(16, 17); },
         [](auto& l, auto&) {
             POINT p;
             l.GetShakeOffset(&p);
             return Pair(p.x, p.y);
         },
         "16,17"},
        {"show motion",
         [](auto& l) {
             l.SetShowMotion(1, 4);
             l.StartShowMotion();
         },
         State, "1"},
        {"show now", [](auto& l) { l.ShowNow(); }, State, "2"},
        {"hide motion",
         [](auto& l) {
             l.SetHideMotion(1, 4);
             l.StartHideMotion();
         },
         State, "3"},
        {"reset motion",
         [](auto& l) {
             // ShowNow first moves the state to 2, so the expected 0 must come from ResetMotion
             // and not from the state a new layer starts in.
             l.ShowNow();
             l.ResetMotion();
         },
         State, "0"},
        {"update",
         [](auto& l) {
             l.SetShowMotion(1, 4);
             l.StartShowMotion();
             // Six updates are enough to carry the motion set with (1, 4) to its end, where the
             // state reads 2, the same as after ShowNow.
             for (int i = 0; i < 6; ++i) {
                 l.Update();
             }
         },
         State, "2"},
    };
    // Needed only for the config and manager it sets up. The layer it opens is not the one tested.
    OpenWith<CProbeText>(0);
    for (const PropertyCase& c : cases) {
        // A new layer per case, so a property set by one case cannot satisfy or upset another.
        CProbeText layer;
        // This layer is not opened through the fixture, so its two pointers are filled in by hand
        // before Create.
        layer.m_pConfigData = &m_Config;
        layer.m_pManager = m_Manager.get();
        ASSERT_TRUE(layer.Create(kText, kRed, kSecond, 1, 0, 0, kHeightPx));
        c.set(layer);
        // The pair of reads proves the passing on: a layer that merely stored the value itself
        // would satisfy this one and fail the next.
        EXPECT_EQ(c.read(layer, layer.Picture()), c.expected) << c.name;
        EXPECT_EQ(c.read(layer.Picture(), layer.Picture()), c.expected) << c.name;
    }
}

TEST_F(TalkCgImageTextTest, DrawsAsThePictureAndTheThumbnailAsTheDraw) {
    CProbeText* layer = Created();
    layer->SetPos(20, 30);
    Frame();
    // The texture exists already, but a created layer stays hidden until it is shown.
    EXPECT_TRUE(IsBlank());
    layer->ShowNow();
    Frame();
    SIZE size;
    layer->GetSize(&size);
    const std::vector<uint32_t> texels = Texels(layer->Texture());
    int opaque = 0;
    for (int y = 0; y < size.cy; ++y) {
        for (int x = 0; x < size.cx; ++x) {
            // The index uses the width from GetSize, which has to equal the texture's width, as
            // the first test checks.
            const uint32_t texel = texels[static_cast<size_t>(y * size.cx + x)];
            // The shift binds tighter than the comparison, so this tests the alpha byte. Opaque
            // texels must arrive unchanged and clear ones leave the background; partly transparent
            // ones are blended and are not compared.
            if (texel >> 24 == 255) {
                ASSERT_EQ(At(20 + x, 30 + y), texel) << x << "," << y;
                ++opaque;
            } else if (texel >> 24 == 0) {
                ASSERT_EQ(At(20 + x, 30 + y), kBlack) << x << "," << y;
            }
        }
    }
    // Without an opaque texel the loop above would have compared no colour at all.
    EXPECT_GT(opaque, 0);
    // A copy, since the thumbnail frame is read from the same member.
    const std::vector<uint32_t> drawn = m_Target;
    SmallFrame();
    EXPECT_EQ(m_Target, drawn);
}

TEST_F(TalkCgImageTextTest, ASecondCreateResetsThePlacementAndKeepsTheDisplayState) {
    CProbeText* layer = Created();
    // Everything set from here on differs from its starting value, so what the second Create
    // resets can be told from what it keeps.
    layer->ShowNow();
    layer->SetPos(5, 6);
    layer->SetScale(2.0f, 3.0f, 4, 5);
    layer->SetRotate(9, 1, 2);
    Platform::Gpu::Matrix shift;
    G3D::MatrixTranslation(&shift, 10.0f, 3.0f, 0.0f);
    layer->SetMatrix(shift);
    layer->SetAlpha(10);
    layer->SetBlur(11);

    ASSERT_TRUE(layer->Create("二度目", kGreen, kBlack, 0, 1, 0, 20));
    // Values that a reset never gives, so an output left unwritten is noticed.
    POINT pos{-1, -1}, centre{-1, -1};
    float sx = 0.0f, sy = 0.0f;
    int32_t angle = -1;
    layer->GetPos(&pos);
    EXPECT_EQ(pos.x, 0);
    EXPECT_EQ(pos.y, 0);
    layer->GetScale(&sx, &sy, &centre);
    EXPECT_EQ(sx, 1.0f);
    EXPECT_EQ(sy, 1.0f);
    EXPECT_EQ(centre.x, 0);
    EXPECT_EQ(centre.y, 0);
    layer->GetRotate(&angle, &centre);
    EXPECT_EQ(angle, 0);
    EXPECT_EQ(centre.x, 0);
    Platform::Gpu::Matrix matrix;
    layer->GetMatrix(&matrix);
    // No translation and 1 on the diagonal, as in the identity matrix.
    EXPECT_EQ(matrix(3, 0), 0.0f);
    EXPECT_EQ(matrix(0, 0), 1.0f);
    EXPECT_EQ(layer->GetAlpha(), 255);
    // Unlike position, scale, rotation, matrix and alpha, the blur outlives a second Create, and
    // so does the display state below.
    EXPECT_EQ(layer->GetBlur(), 11);
    EXPECT_EQ(layer->Picture().GetDisplayState(), CTalkCgImage::kShown);
    EXPECT_EQ(layer->GetText(), "二度目");
}

TEST_F(TalkCgImageTextTest, AfterADeviceResetTheTextIsRenderedAgainInPlace) {
    // Neither the default face nor the default style, so a Refresh that fell back to them would
    // draw a different frame.
    CProbeText* layer = Created(2, 2);
    layer->SetPos(12, 34);
    layer->ShowNow();
    Frame();
    const std::vector<uint32_t> before = m_Target;
    SIZE size, sizeBefore;
    layer->GetSize(&sizeBefore);
    ASSERT_FALSE(IsBlank());

    Device()->GetDevice()->MarkLost(true);
    ASSERT_TRUE(Device()->RestoreDevice());
    // What the rebuilt texture holds is undefined: cleared, only the rendering can bring the text back.
    ASSERT_TRUE(layer->Texture()->IsCreated());
    ASSERT_TRUE(layer->Texture()->Clear());
    Frame();
    EXPECT_TRUE(IsBlank());

    layer->Refresh();
    Frame();
    // Comparing the whole frame covers the text, its face, style and colours, and also that
    // position and display state survived.
    EXPECT_EQ(m_Target, before);
    EXPECT_EQ(layer->GetSize(&size).cx, sizeBefore.cx);
    EXPECT_EQ(size.cy, sizeBefore.cy);
    POINT pos;
    EXPECT_EQ(layer->GetPos(&pos).x, 12);
    EXPECT_EQ(pos.y, 34);
}

TEST_F(TalkCgImageTextTest, AMotionScriptMovesTheTextFrameByFrame) {
    CProbeText* layer = Created();
    layer->ShowNow();
    Frame();
    // kWidth stands for "no column found". Columns are scanned from the left, and the outer
    // condition ends the search because the break leaves only the inner loop.
    int left0 = kWidth;
    for (int x = 0; x < kWidth && left0 == kWidth; ++x) {
        for (int y = 0; y < kHeight; ++y) {
            if (At(x, y) != kBlack) {
                left0 = x;
                break;
            }
        }
    }
    ASSERT_LT(left0, kWidth);

    // Reaches x 50 and y 20 in five frames, that is 10 and 4 pixels a frame: frame 3 stands at
    // (30, 12).
    layer->LoadMotion("pos_x 50 0 5\npos_y 20 0 5");
    layer->StartMotion(false);
    // Six updates for a length of five, because the first one gives the starting position 0 and
    // the sixth the end position.
    for (int frame = 0; frame <= 5; ++frame) {
        layer->Update();
        Frame();
        POINT pos;
        layer->GetPos(&pos);
        EXPECT_EQ(pos.x, 10 * frame);
        EXPECT_EQ(pos.y, 4 * frame);
        // The leftmost column of the text has moved with it.
        for (int y = 0; y < kHeight && left0 + 10 * frame > 0; ++y) {
            ASSERT_EQ(At(left0 + 10 * frame - 1, y), kBlack) << frame;
        }
        // One lit pixel in the column is enough. Together with the black column before it, this
        // fixes the text's left edge exactly.
        bool reached = false;
        for (int y = 0; y < kHeight; ++y) {
            reached = reached || At(left0 + 10 * frame, y) != kBlack;
        }
        EXPECT_TRUE(reached) << frame;
        EXPECT_TRUE(layer->IsMotion());
    }
    // The motion still counts as running on its last frame; only the next update ends it.
    layer->Update();
    EXPECT_FALSE(layer->IsMotion());
}

} // namespace
} // namespace QuonGameSDK4th::GameLibrary

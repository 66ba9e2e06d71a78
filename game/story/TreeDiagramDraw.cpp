// The tree diagram's picture: the frame, the level part (sliding, fading in or changing level) and the lower
// band with the level tabs.
#include "engine/base/graphics3d/D3DMatrix.h"
#include "engine/base/math/MathHelpers.h"
#include "game/app/App.h"
#include "game/app/ScreenDraw.h"
#include "game/story/TreeDiagram.h"
#include "game/story/TreeDraw.h"

using Platform::Gpu::Matrix;

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr TreePoint kBackgroundPos{0, 8};
// In drawing order: "obj\m000_002.bmp", "obj\m000_004.bmp", "obj\m000_003.bmp".
constexpr TreePoint kFramePos[] = {{1222, 52}, {880, 92}, {22, 34}};
constexpr TreePoint kLevelCaptionPos{161, 677};
constexpr TreePoint kDayStampPos{1012, 603};
constexpr TreePoint kArrowPos[] = {{30, 220}, {30, 355}, {30, 490}};
// m_FramePictures: "obj\m000_002.bmp", "obj\m000_003.bmp", "obj\m000_004.bmp", then "obj\m000_006.bmp".
constexpr int kLevelCaption = 3;

} // namespace

void CTreeDiagram::Draw(const Matrix& m) {
    // The background stands for the whole frame being loaded. The owner is tested here because
    // _DrawFaces later reads the game data through GetOwner() without a test of its own.
    if (!m_Background.IsCreated() || GetOwner() == nullptr) {
        return;
    }
    const float s = _Scale();
    // The fade is looked at before m_Busy, so while m_Fading is set neither the slide offset nor
    // the level-change alpha is applied.
    if (m_Fading) {
        const uint32_t f = WhiteWithAlpha(m_Fade.GetValue());
        _DrawFrame(m, s, f);
        _DrawLevelPart(m, s, f, false);
        _DrawLower(m, s, f);
        return;
    }
    _DrawFrame(m, s, kWhite);
    if (m_Busy == kSliding) {
        // Only the level part gets the shifted matrix; the frame and the lower band stay still.
        // The slide value is added without s: at s 0.5 and a slide of 100, a picture at layout x
        // 452 moves 226 + 100 = 326.
        Matrix shift, slid;
        QuonGameSDK4th::Base::Graphics::Graphics3D::MatrixTranslation(
            &shift, static_cast<float>(m_Slide.GetValue()), 0.0f, 0.0f);
        QuonGameSDK4th::Base::Math::MatrixMultiply(&slid, &m, &shift);
        _DrawLevelPart(slid, s, WhiteWithAlpha(m_SlideAlpha.GetValue()), false);
    } else if (m_Busy == kChangingLevel) {
        _DrawLevelPart(m, s, WhiteWithAlpha(m_LevelAlpha.GetValue()), false);
    } else {
        _DrawLevelPart(m, s, kWhite, true);
    }
    _DrawLower(m, s, kWhite);
}

void CTreeDiagram::_DrawFrame(const Matrix& m, float s, uint32_t color) {
    DrawTreePicture(m_Background, m, s, kBackgroundPos, color);
    for (CButtonManager* manager : {&m_CloseManager, &m_HeroineManager}) {
        manager->DrawWithMatrix(m, color);
        manager->DrawHints(m);
    }
    // kFramePos is already in drawing order while m_FramePictures is not, so only the picture
    // index is mapped: n = 1 draws picture 2 at {880, 92}.
    const int order[] = {0, 2, 1};
    for (int n = 0; n < 3; ++n) {
        DrawTreePicture(m_FramePictures[order[n]], m, s, kFramePos[n], color);
    }
}

// Stems, forks, routes, faces, rank buttons and the arrow, as far as the level is passed.
void CTreeDiagram::_DrawLevelPart(const Matrix& m, float s, uint32_t color, bool hoverOrder) {
    // With two ranks passed, stems 0 and 1 and route 0 are drawn, then the ranks up to rank 2. The
    // lines come first so that faces and buttons cover them.
    if (m_RanksPassed >= 1) {
        m_Pictures.DrawStem(m, s, 0, color);
    }
    if (m_RanksPassed >= 2) {
        m_Pictures.DrawRoute(m, s, 0, color);
        m_Pictures.DrawStem(m, s, 1, color);
    }
    if (m_RanksPassed >= 3) {
        m_Pictures.DrawRoute(m, s, 1, color);
    }
    for (int r = 0; r < kTreeRankCount; ++r) {
        if (m_RanksPassed >= r) {
            _DrawFaces(m, s, r, color, hoverOrder);
            m_RankManagers[r].DrawWithMatrix(m, color);
            m_RankManagers[r].DrawHints(m);
        }
    }
    // The range test keeps the index inside the three entries of kArrowPos; at 3 there is no arrow
    // and _DrawLower adds the day stamp.
    if (m_RanksPassed >= 0 && m_RanksPassed < 3) {
        DrawTreePicture(m_Arrow, m, s, kArrowPos[m_RanksPassed], color);
    }
}

void CTreeDiagram::_DrawFaces(const Matrix& m, float s, int r, uint32_t color, bool hoverOrder) {
    for (int k = 0; k < kTreeNodeSlots; ++k) {
        if (IsTreeObtained(m_Nodes.values[r][k])) {
            // A hovered node's face covers its mark.
            const bool markFirst = hoverOrder && m_Hover[r][k];
            if (markFirst) {
                m_Pictures.DrawMark(m, s, r, k, color);
            }
            m_Pictures.DrawFace(m, s, r, k, color);
            if (!markFirst) {
                m_Pictures.DrawMark(m, s, r, k, color);
            }
        } else if (m_RanksPassed > r) {
            // Reached only for a node not obtained in a rank already passed; in the current rank
            // such a node gets no face here. Darkening keeps the fade's alpha: 0x80FFFFFF becomes
            // 0x80505050.
            const bool closed = ReadClosedMark(GetOwner()->GetGameData(), m_Heroine, m_Level, r, k) >= 1;
            m_Pictures.DrawFace(m, s, r, k, closed ? TreeDarkColor(color) : color);
        }
    }
}

// The bottom band, plate and caption stay opaque while the rest fades in.
void CTreeDiagram::_DrawLower(const Matrix& m, float s, uint32_t color) {
    // The band is given no colour, so the alpha in color does not reach it.
    m_Band.Draw(m, s, m_Heroine);
    m_LevelManager.DrawWithMatrix(m, color);
    m_LevelManager.DrawHints(m);
    DrawTreePicture(m_FramePictures[kLevelCaption], m, s, kLevelCaptionPos, color);
    if (m_RanksPassed == 3) {
        DrawTreeCell(m_Pictures.dayStampGrid, m, s, kDayStampPos, color, m_Level);
    }
}

// The rank-up tree's picture: while it fades in, and while or after it is judged, with the judgement's
// moving parts and the event and failure pictures over it.
#include "game/app/App.h"
#include "game/app/ScreenDraw.h"
#include "game/story/RankUpTree.h"
#include "game/story/TreeDraw.h"

using Platform::Gpu::Matrix;

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr TreePoint kBackgroundPos{0, 8};
constexpr TreePoint kTitlePos{22, 34};
constexpr TreePoint kBottomBandPos{0, 607};
constexpr TreePoint kPlatePos{842, 598};
constexpr TreePoint kCaptionPos{810, 639};
constexpr TreePoint kDayStampPos{1012, 603};
constexpr TreePoint kOverlayBackPos{0, 297};
constexpr TreePoint kOverlayPos{328, 326};

} // namespace

void CRankUpTree::Draw(const Matrix& m) {
    if (!m_Background.IsCreated() || GetOwner() == nullptr) {
        return;
    }
    const float s = _Scale();
    if (m_Fading) {
        _DrawFading(m, s);
    } else {
        _DrawJudged(m, s);
    }
    _DrawOverlays(m, s);
}

void CRankUpTree::_DrawFading(const Matrix& m, float s) {
    const uint32_t f = WhiteWithAlpha(m_Fade.GetValue());
    _DrawPicture(m_Background, m, s, kBackgroundPos, f);
    _DrawPicture(m_Title, m, s, kTitlePos, f);
    if (m_RanksPassed >= 1) {
        _DrawPicture(m_Stem, m, s, m_StemPos[0], f);
        _DrawPicture(m_Branches[0], m, s, m_BranchPos[0], f);
    }
    if (m_RanksPassed >= 2) {
        _DrawPicture(m_Routes[0], m, s, m_RoutePos[0], f);
        _DrawPicture(m_Stem, m, s, m_StemPos[1], f);
        _DrawPicture(m_Branches[1], m, s, m_BranchPos[1], f);
    }
    for (int r = 0; r < kTreeRankCount; ++r) {
        if (m_RanksPassed >= r) {
            _DrawFaces(m, s, r, f);
            _DrawButtons(m, r, f);
        }
    }
    _DrawPicture(m_BottomBand, m, s, kBottomBandPos, kWhite);
    _DrawCell(m_PlateGrid, m, s, kPlatePos, kWhite, m_Heroine);
    _DrawCell(m_CaptionGrid, m, s, kCaptionPos, kWhite, m_Heroine);
    if (m_RanksPassed == 3) {
        _DrawCell(m_DayStampGrid, m, s, kDayStampPos, f, m_Day);
    }
}

void CRankUpTree::_DrawJudged(const Matrix& m, float s) {
    const int r = m_JudgedRank;
    const int c = m_ChosenNode;
    const bool running = m_Step == 1;
    const auto answers = [&](int rank) { return c == m_Shape.ans[rank]; };
    _DrawPicture(m_Background, m, s, kBackgroundPos, kWhite);
    _DrawPicture(m_Title, m, s, kTitlePos, kWhite);

    if (r != 0 && m_RanksPassed >= 1) {
        _DrawPicture(m_Stem, m, s, m_StemPos[0], kWhite);
        _DrawPicture(m_Branches[0], m, s, m_BranchPos[0], kWhite);
    } else if (r == 0 && answers(0)) {
        _DrawPicture(m_Stem, m, s, m_StemPos[0], _AppearColor());
        _DrawPicture(m_Branches[0], m, s, m_BranchPos[0], _AppearColor());
    }
    if (r != 1 && m_RanksPassed >= 2) {
        _DrawRoute(m, s, 0, false);
        _DrawPicture(m_Stem, m, s, m_StemPos[1], kWhite);
        _DrawPicture(m_Branches[1], m, s, m_BranchPos[1], kWhite);
    } else if (r == 1 && answers(1) && running) {
        _DrawRoute(m, s, 0, true);
        _DrawPicture(m_Stem, m, s, m_StemPos[1], _AppearColor());
        _DrawPicture(m_Branches[1], m, s, m_BranchPos[1], _AppearColor());
    }
    if (r != 2 && m_RanksPassed == 3) {
        _DrawRoute(m, s, 1, false);
    } else if (r == 2 && answers(2) && running) {
        _DrawRoute(m, s, 1, true);
    }

    _DrawFaces(m, s, 0, kWhite);
    _DrawButtons(m, 0, kWhite);
    if (r == 0 && answers(0)) {
        _DrawButtons(m, 1, _AppearColor());
    }
    if (m_RanksPassed >= 1) {
        _DrawFaces(m, s, 1, kWhite);
        _DrawButtons(m, 1, kWhite);
    }
    if (r == 1 && answers(1)) {
        _DrawButtons(m, 2, _AppearColor());
    }
    if (m_RanksPassed >= 2) {
        _DrawFaces(m, s, 2, kWhite);
        _DrawButtons(m, 2, kWhite);
    }

    // Hidden while it travels the route: the mark lands once the route is revealed.
    if (_InRange(r, c) && (r == 0 || (m_Phase >= 6 && m_Phase <= 19) || m_Phase >= 28)) {
        int width = 0;
        int height = 0;
        m_Mark.GetSize(&width, &height);
        const Matrix mark = TreeScaledAndPlaced(m, s, m_MarkPos[r][c], m_RevealScale[r][c], width, height);
        m_Mark.DrawMatrix(&mark, 0.0f, 0.0f, kWhite);
    }

    _DrawPicture(m_BottomBand, m, s, kBottomBandPos, kWhite);
    _DrawCell(m_PlateGrid, m, s, kPlatePos, kWhite, m_Heroine);
    _DrawCell(m_CaptionGrid, m, s, kCaptionPos, kWhite, m_Heroine);
    if (m_RanksPassed >= 2 && answers(2)) {
        int width = 0;
        int height = 0;
        m_DayStampGrid.GetCellSize(&width, &height);
        const Matrix stamp = TreeScaledAndPlaced(m, s, kDayStampPos, m_StampScale, width, height);
        m_DayStampGrid.DrawMatrix(&stamp, 0.0f, 0.0f, kWhite, m_Day, 0);
    }
}

void CRankUpTree::_DrawOverlays(const Matrix& m, float s) {
    if (m_EventVisible) {
        const uint32_t color = WhiteWithAlpha(m_EventAlpha.GetValue());
        _DrawPicture(m_OverlayBack, m, s, kOverlayBackPos, color);
        _DrawCell(m_EventGrid, m, s, kOverlayPos, color, m_EventCell);
    }
    if (m_FailureVisible) {
        const uint32_t color = WhiteWithAlpha(m_FailureAlpha.GetValue());
        _DrawPicture(m_OverlayBack, m, s, kOverlayBackPos, color);
        _DrawPicture(m_FailurePicture, m, s, kOverlayPos, color);
    }
}

void CRankUpTree::_DrawFaces(const Matrix& m, float s, int r, uint32_t obtainedColor) {
    const bool underCorrectJudgement = m_RanksPassed == r && m_ChosenNode == m_Shape.ans[r];
    for (int k = 0; k < kTreeNodeSlots; ++k) {
        const TreePoint face = m_FacePos[r][k];
        if (IsTreeObtained(m_NodeValues[r][k])) {
            _DrawCell(m_FaceGrids[r], m, s, face, obtainedColor, k);
            _DrawPicture(m_Mark, m, s, m_MarkPos[r][k], obtainedColor);
        } else if (underCorrectJudgement) {
            const bool closed = m_CorrectShown && k != m_Shape.ans[r];
            _DrawCell(m_FaceGrids[r], m, s, face, closed ? TreeDarkColor(kWhite) : kWhite, k);
        } else if (m_RanksPassed > r) {
            const bool closed = ReadClosedMark(GetOwner()->GetGameData(), m_Heroine, m_Day, r, k) >= 1;
            _DrawCell(m_FaceGrids[r], m, s, face, closed ? TreeDarkColor(kWhite) : kWhite, k);
        }
    }
}

void CRankUpTree::_DrawButtons(const Matrix& m, int r, uint32_t color) {
    if (r == 0) {
        m_Rank1Manager.DrawWithMatrix(m, color);
        m_Rank1Manager.DrawHints(m);
    } else {
        m_RankManagers[r - 1]->DrawWithMatrix(m, color);
        m_RankManagers[r - 1]->DrawHints(m);
    }
}

void CRankUpTree::_DrawRoute(const Matrix& m, float s, int n, bool clipped) {
    if (!clipped) {
        _DrawPicture(m_Routes[n], m, s, m_RoutePos[n], kWhite);
        return;
    }
    int w = 0;
    int h = 0;
    m_Marker.GetSize(&w, &h);
    const int mx = m_MarkerStart.x;
    const int my = m_MarkerStart.y;
    const int hv = m_Horizontal.GetValue();
    const int vv = m_Vertical.GetValue();
    int left = mx;
    int right = mx + w;
    if (m_Direction == kToTheLeft) {
        left = mx - hv;
    } else if (m_Direction == kToTheRight) {
        right = mx + hv + w;
    }
    int top = my;
    int bottom = my + h + vv;
    if (m_Skipped) {
        left = 0;
        top = 0;
        right = 1280;
        bottom = 720;
    }
    const auto px = [s](int v) { return static_cast<int32_t>(static_cast<float>(v) * s); };
    const Matrix placed = TreePlaced(m, s, m_RoutePos[n]);
    m_Routes[n].DrawMatrixClip(&placed, 0.0f, 0.0f, {px(left), px(top), px(right), px(bottom)}, kWhite);
}

void CRankUpTree::_DrawPicture(CTextureMulti& picture, const Matrix& m, float s, TreePoint at,
                               uint32_t color) {
    DrawTreePicture(picture, m, s, at, color);
}

void CRankUpTree::_DrawCell(CDivideTexture& grid, const Matrix& m, float s, TreePoint at, uint32_t color,
                            int col) {
    DrawTreeCell(grid, m, s, at, color, col);
}

uint32_t CRankUpTree::_AppearColor() {
    return WhiteWithAlpha(m_Appear.GetValue());
}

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
constexpr TreePoint kDayStampPos{1012, 603};
constexpr TreePoint kOverlayBackPos{0, 297};
constexpr TreePoint kOverlayPos{328, 326};

} // namespace

// Tests the background and the owner but not m_Active, and HiddenRect has to keep the same tests:
// if it reported a cover that is not drawn here, the scene would leave a hole in the pictures
// below.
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

bool CRankUpTree::HiddenRect(QuonGameSDK4th::Base::Graphics::Graphics2D::RECT* hidden) {
    // During the fade the background is see-through, so nothing counts as hidden until its colour
    // is full white.
    const uint32_t color = m_Fading ? WhiteWithAlpha(m_Fade.GetValue()) : kWhite;
    if (!m_Background.IsCreated() || GetOwner() == nullptr || m_BackgroundOpaqueRows <= 0 ||
        color != kWhite) {
        return false;
    }
    int width = 0, height = 0;
    m_Background.GetSize(&width, &height);
    const float s = _Scale();
    // Only the opaque top rows are counted, not the picture's whole height. ScreenScaling(s) has
    // to equal the matrix the scene hands to Draw, or the rectangle would not fit the drawn
    // picture.
    return OpaqueCover(TreePlaced(ScreenScaling(s), s, kBackgroundPos), width, m_BackgroundOpaqueRows,
                       hidden);
}

// Shows the tree as the ranks passed so far left it. With m_RanksPassed 1 this gives stem 0 and
// the nodes of ranks 0 and 1; with 2 it adds route 0, stem 1 and the nodes of rank 2.
void CRankUpTree::_DrawFading(const Matrix& m, float s) {
    const uint32_t f = WhiteWithAlpha(m_Fade.GetValue());
    _DrawPicture(m_Background, m, s, kBackgroundPos, f);
    _DrawPicture(m_Title, m, s, kTitlePos, f);
    if (m_RanksPassed >= 1) {
        m_Pictures.DrawStem(m, s, 0, f);
    }
    if (m_RanksPassed >= 2) {
        m_Pictures.DrawRoute(m, s, 0, f);
        m_Pictures.DrawStem(m, s, 1, f);
    }
    for (int r = 0; r < kTreeRankCount; ++r) {
        if (m_RanksPassed >= r) {
            _DrawFaces(m, s, r, f);
            _DrawButtons(m, r, f);
        }
    }
    m_Band.Draw(m, s, m_Heroine);
    if (m_RanksPassed == 3) {
        _DrawCell(m_Pictures.dayStampGrid, m, s, kDayStampPos, f, m_Day);
    }
}

// Parts opened by earlier ranks are drawn in full white; what the judged rank opens takes
// _AppearColor or a clipped route, and only if the chosen node is its answer. With r = 1, one rank
// passed and a right choice, stem 0 stands, while route 0 opens and stem 1 and the buttons of rank
// 2 fade in.
void CRankUpTree::_DrawJudged(const Matrix& m, float s) {
    const int r = m_JudgedRank;
    const int c = m_ChosenNode;
    const bool running = m_Step == 1;
    const auto answers = [&](int rank) { return c == m_Shape.ans[rank]; };
    _DrawPicture(m_Background, m, s, kBackgroundPos, kWhite);
    _DrawPicture(m_Title, m, s, kTitlePos, kWhite);

    if (r != 0 && m_RanksPassed >= 1) {
        m_Pictures.DrawStem(m, s, 0, kWhite);
    } else if (r == 0 && answers(0)) {
        m_Pictures.DrawStem(m, s, 0, _AppearColor());
    }
    if (r != 1 && m_RanksPassed >= 2) {
        _DrawRoute(m, s, 0, false);
        m_Pictures.DrawStem(m, s, 1, kWhite);
    } else if (r == 1 && answers(1) && running) {
        _DrawRoute(m, s, 0, true);
        m_Pictures.DrawStem(m, s, 1, _AppearColor());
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
        // Rank 0 has no route leading to it, so its mark is drawn in every phase; for ranks 1 and
        // 2, phases 0 to 5 and 20 to 27 are left out. The scale is 0 after Reset.
        int width = 0;
        int height = 0;
        m_Pictures.mark.GetSize(&width, &height);
        const Matrix mark =
            TreeScaledAndPlaced(m, s, m_Pictures.markPos[r][c], m_RevealScale[r][c], width, height);
        m_Pictures.mark.DrawMatrix(&mark, 0.0f, 0.0f, kWhite);
    }

    m_Band.Draw(m, s, m_Heroine);
    // The size follows m_StampScale, which is 0 after Reset, whereas _DrawFading draws the stamp
    // at plain size once three ranks are passed.
    if (m_RanksPassed >= 2 && answers(2)) {
        int width = 0;
        int height = 0;
        m_Pictures.dayStampGrid.GetCellSize(&width, &height);
        const Matrix stamp = TreeScaledAndPlaced(m, s, kDayStampPos, m_StampScale, width, height);
        m_Pictures.dayStampGrid.DrawMatrix(&stamp, 0.0f, 0.0f, kWhite, m_Day, 0);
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
    // Matches judgedAway in _BuildButtons, which moves this rank's buttons away, so the faces take
    // their place. Once m_CorrectShown is set, the nodes not obtained turn dark except the answer:
    // with answer 1, node 0 goes dark and node 1 stays white.
    const bool underCorrectJudgement = m_RanksPassed == r && m_ChosenNode == m_Shape.ans[r];
    for (int k = 0; k < kTreeNodeSlots; ++k) {
        if (IsTreeObtained(m_Nodes.values[r][k])) {
            m_Pictures.DrawFace(m, s, r, k, obtainedColor);
            m_Pictures.DrawMark(m, s, r, k, obtainedColor);
        } else if (underCorrectJudgement) {
            const bool closed = m_CorrectShown && k != m_Shape.ans[r];
            m_Pictures.DrawFace(m, s, r, k, closed ? TreeDarkColor(kWhite) : kWhite);
        } else if (m_RanksPassed > r) {
            // For a rank already passed, the dark nodes come from the closed marks in the game
            // data, read afresh at each draw.
            const bool closed = ReadClosedMark(GetOwner()->GetGameData(), m_Heroine, m_Day, r, k) >= 1;
            m_Pictures.DrawFace(m, s, r, k, closed ? TreeDarkColor(kWhite) : kWhite);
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

// Clipped, the route shows only through a window that grows from the marker's start as the two
// counters run. With start (600, 300), a marker of 40 by 40, direction left, horizontal 100 and
// vertical 50, it spans x 500 to 640 and y 300 to 390.
void CRankUpTree::_DrawRoute(const Matrix& m, float s, int n, bool clipped) {
    if (!clipped) {
        m_Pictures.DrawRoute(m, s, n, kWhite);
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
    // A skip shows the whole route at once: the window becomes the full layout, whatever the
    // counters hold.
    if (m_Skipped) {
        left = 0;
        top = 0;
        right = 1280;
        bottom = 720;
    }
    // The window is scaled here, apart from the matrix that places the route: at s = 1.5 a left
    // edge of 500 becomes 750.
    const auto px = [s](int v) { return static_cast<int32_t>(static_cast<float>(v) * s); };
    const Matrix placed = TreePlaced(m, s, m_Pictures.routePos[n]);
    m_Pictures.routes[n].DrawMatrixClip(&placed, 0.0f, 0.0f, {px(left), px(top), px(right), px(bottom)},
                                        kWhite);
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

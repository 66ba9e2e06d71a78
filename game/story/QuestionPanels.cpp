// The interrogation's question panels: loading a heroine's questions and chart, building the floating
// panels, and their motion with its bounces.
#include "game/story/QuestionScene.h"

#include "engine/base/auxiliary/StringHelpers.h"
#include "engine/base/math/Random.h"
#include "game/app/App.h"
#include "game/app/GameMainScene.h"
#include "game/app/ScreenDraw.h"
#include "game/story/QuestionFile.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace G3D = QuonGameSDK4th::Base::Graphics::Graphics3D;
using QuonGameSDK4th::Base::Auxiliary::FormatString;
using QuonGameSDK4th::GameBase::CButton_Ratio;

namespace {

// Loads the chosen heroine's questions, builds a button for each floating panel and moves the
// panels step by step. _LoadQuestion drives the building: it clears the old panels, reads the
// rank, loads the pictures and only then creates the buttons, which are sized from those pictures.
// From then on m_Motion holds the true positions in 1280-wide units, and the buttons receive them
// multiplied by the scale. _MovePanels moves and bounces the panels, then works out which one is
// pushed or pointed at.
constexpr int kStateRows = 5;
constexpr int kFrameColumns = 3;
constexpr int kTicksPerColumn = 20;
constexpr int kWide = 0;
constexpr int kNarrow = 1;
constexpr int kLastOpenRank = 2;
constexpr int kHeardBase = 3000;
// The play area the panels bounce in.
constexpr float kLeft = 350.0f;
constexpr float kRight = 1280.0f;
constexpr float kTop = 160.0f;
constexpr float kBottom = 600.0f;
// The share of a panel's size that bumps into another.
constexpr float kBumpShare = 0.7f;

struct Centre {
    float x;
    float y;
};
// Centres of the panels at the start; _CreatePanels turns them into top-left corners. It has
// kPanels entries, fewer than the picture slots.
constexpr Centre kCentres[CQuestionScene::kPanels] = {{700, 250}, {1020, 420}, {650, 550}};

} // namespace

int TestRectOverlap(const QuonGameSDK4th::Base::Graphics::Graphics2D::RECT& a,
                    const QuonGameSDK4th::Base::Graphics::Graphics2D::RECT& b) {
    // Strict comparisons: rectangles that only share an edge count as apart.
    if (!(b.right > a.left && a.right > b.left && a.bottom > b.top && b.bottom > a.top)) {
        return 0;
    }
    int ox = 0;
    if (a.left < b.left) {
        ox = a.right - b.left;
    } else if (a.left > b.left) {
        ox = b.right - a.left;
    }
    int oy = 0;
    if (b.top < a.top) {
        oy = b.bottom - a.top;
    } else if (b.top > a.top) {
        oy = a.bottom - b.top;
    }
    // The smaller overlap tells the side of the hit. With a = (0, 0, 100, 50) and b = (90, 10,
    // 190, 60), ox is 100 - 90 = 10 and oy is 50 - 10 = 40, so the result is 2, a hit from the
    // side.
    if (std::abs(ox) > std::abs(oy)) {
        return 1;
    }
    return std::abs(ox) < std::abs(oy) ? 2 : 3;
}

// Tested against the current count, so every k gives null after _ClearPanels has freed the array.
CButton_Ratio* CQuestionScene::GetPanelButton(int k) {
    return k >= 0 && k < m_PanelCount ? &m_PanelButtons[k] : nullptr;
}

// m_Heroine must already be h, as _SelectHeroine sees to: _LoadRank reads the rank of m_Heroine,
// and both the panels and the lock test depend on that rank.
void CQuestionScene::_LoadQuestion(int32_t h) {
    _ClearPanels();
    _LoadRank();
    const bool knownHeroine = IsQuestionHeroine(h);
    if (knownHeroine) {
        LoadQuestionFile(m_QuestionData, m_Level);
    }
    // A finished heroine goes on showing the panels and frames of rank 2; m_Rank itself is not
    // clamped.
    const int32_t row = m_Rank >= kFinishedRank ? kLastOpenRank : m_Rank;
    // Heroine 0, level 1, row 2 and the first panel make "KeluneLevel02Rank03Panel1".
    const auto key = [&](const char* format, auto... more) {
        return knownHeroine ? FormatString(format, QuestionHeroineKey(h).c_str(), m_Level + 1, more...)
                            : std::string();
    };
    const int32_t a1 = QuestionAnswerPanel(m_QuestionData, h, m_Level, 0);
    const int32_t a2 = QuestionAnswerPanel(m_QuestionData, h, m_Level, 1);
    LoadScreenPicture(&m_RowStamps[0], "obj\\l003_005.bmp");
    LoadScreenPicture(&m_RowStamps[1], "obj\\l003_005.bmp");
    _LayOutChart(a1, a2);

    m_Locked = _IsLocked(h);
    // Has to come before _CreatePanels, which measures each picture to choose its frame and
    // corner. A slot without a name stays empty, since _ClearPanels released the previous
    // heroine's pictures.
    for (int p = 0; p < kPanelSlots; ++p) {
        const std::string name = m_QuestionData.GetString(key("%sLevel%02dRank%02dPanel%d", row + 1, p + 1));
        if (!name.empty()) {
            LoadScreenPicture(&m_PanelPictures[p], name);
        }
    }
    _CreatePanels(row, kPanels);
    if (m_Locked) {
        LoadScreenPicture(&m_LockNotices[0], "obj\\l015_000.bmp");
        LoadScreenPicture(&m_LockNotices[1], "obj\\l015_001.bmp");
    }
    for (int r = 0; r < kChartRows; ++r) {
        for (int p = 0; p < kPanelSlots; ++p) {
            // The lock table names its flags by this same numbering: heroine 2, level 3, rank 1,
            // panel 1 is 3000 + 1000 + 300 + 10 + 1 = 4311.
            m_Heard[r][p] = _Value(kHeardBase + 500 * h + 100 * m_Level + 10 * r + p);
        }
    }
    // A finished rank, or one below 0 from a damaged save, has no row of its own to disable by.
    if (m_Rank < 0 || m_Rank >= kFinishedRank) {
        return;
    }
    // The return above leaves m_Rank at 0 to 2, which the index into m_Heard needs. A question
    // already heard at this rank cannot be picked again, and a locked heroine offers none.
    for (int p = 0; p < m_PanelCount; ++p) {
        if (m_Heard[m_Rank][p] >= 1 || m_Locked) {
            m_PanelButtons[p].Disable();
        }
    }
}

// Computes positions on a grid 42 wide and 28 high. The answers belong to ranks 0 and 1, so the
// last row gets no answer or stamp point. Answer 2 in row 1 lands at 1164 + 84 = 1248, 115 + 28 =
// 143.
void CQuestionScene::_LayOutChart(int32_t a1, int32_t a2) {
    const int32_t answers[2] = {a1, a2};
    for (int r = 0; r < kChartRows; ++r) {
        ChartRow& row = m_ChartRows[r];
        row.cellCount = 3;
        if (r < 2) {
            row.answer = {1164 + 42 * answers[r], 115 + 28 * r};
            row.stamp = {1164, 122 + 28 * r};
        }
        for (int k = 0; k < 3; ++k) {
            row.cells[k] = {1146 + 42 * k, 100 + 28 * r};
            row.marks[k] = {1155 + 42 * k, 99 + 28 * r};
        }
    }
    m_ChartRowCount = kChartRows;
}

// The manager was given pointers into the button array, so it is emptied before the array is
// freed. The zero count then stops _MovePanels and GetPanelButton from touching the missing array.
void CQuestionScene::_ClearPanels() {
    m_PanelManager.Clear();
    m_PanelButtons.reset();
    m_PanelCount = 0;
    m_PointedPanel = -1;
    m_PushedPanel = -1;
    for (G3D::CTextureMulti& picture : m_PanelPictures) {
        picture.Release();
    }
}

// The frame is the rank row, 0 to 2. The count may not exceed kPanelSlots, the size of m_Motion.
void CQuestionScene::_CreatePanels(int32_t frame, int32_t count) {
    const float s = _Scale();
    m_PanelCount = count;
    m_PointedPanel = -1;
    m_PanelButtons = std::make_unique<CButton_Ratio[]>(static_cast<size_t>(count));
    QuonGameSDK4th::Base::Math::CRandom random;
    // Rank 0's narrow frame is numbered -1 ("l010_-01").
    LoadScreenPicture(&m_Frames[kWide], FormatString("obj\\l010_%03d.bmp", frame + 2));
    LoadScreenPicture(&m_Frames[kNarrow], FormatString("obj\\l010_%03d.bmp", frame - 1));
    for (int n : {kWide, kNarrow}) {
        SetCellGrid(m_FrameGrids[n], m_Frames[n], kFrameColumns, kStateRows);
    }
    for (int k = 0; k < count; ++k) {
        // Staggers the frame animation: three panels start at columns 0, 1, 2 and ticks 0, 6, 12,
        // so they do not all change column on the same move.
        m_Motion[k].column = k % kFrameColumns;
        m_Motion[k].ticks = k * (kTicksPerColumn / count);
    }
    LoadScreenPicture(&m_LockOverlays[kWide], "obj\\l010_007.bmp");
    LoadScreenPicture(&m_LockOverlays[kNarrow], "obj\\l010_006.bmp");
    for (int n : {kWide, kNarrow}) {
        SetCellGrid(m_LockGrids[n], m_LockOverlays[n], 1, kStateRows);
    }
    // The second bound guards kCentres, which ends at kPanels.
    for (int k = 0; k < count && k < kPanels; ++k) {
        PanelMotion& motion = m_Motion[k];
        int w = 0;
        int h = 0;
        if (m_PanelPictures[k].IsCreated()) {
            m_PanelPictures[k].GetSize(&w, &h);
        }
        CButton_Ratio& button = m_PanelButtons[k];
        button.Create(&m_Frames[w == kWidePanelWidth ? kWide : kNarrow], kFrameColumns, kStateRows, 0, 0, 0,
                      1, 0, 2, 0, 3, 0, 4);
        // The picture is one cell wide and five state rows high, so only the height is divided by
        // the rows. A 512 by 640 picture in panel 0 starts at 700 - 256 = 444, 250 - 64 = 186.
        motion.x = kCentres[k].x - static_cast<float>(w / 2);
        motion.y = kCentres[k].y - static_cast<float>(h / kStateRows / 2);
        motion.dirX = random.GenRand() % 100 % 2 == 0 ? -1.0f : 1.0f;
        motion.dirY = random.GenRand() % 100 % 2 == 1 ? -1.0f : 1.0f;
        // The speed is a magnitude in units per move, with its sign kept in the direction: a
        // remainder of 500 gives 0.15.
        motion.speedX = 0.1f + static_cast<float>(random.GenRand() % 1000) / 10000.0f;
        motion.speedY = 0.1f + static_cast<float>(random.GenRand() % 800) / 10000.0f;
        motion.phase = static_cast<float>(random.GenRand() % 360);
        // Degrees per move; a remainder of 15 gives 0.25. Odd panels turn the other way.
        const float wobble = static_cast<float>(random.GenRand() % 25 + 10) / 100.0f;
        motion.wobbleSpeed = k % 2 == 0 ? wobble : -wobble;
        button.SetAutoPushUp(false);
        button.SetEnableIntersect(true);
        button.SetEnablePushIntersect(false);
        button.SetIntersectModeAlpha(true);
        button.m_Ratio = s;
        _SetPanelPos(k, motion.x * s, motion.y * s);
        m_PanelManager.AddButton(&button);
    }
    for (int p = 0; p < kPanelSlots; ++p) {
        SetCellGrid(m_PanelCells[p], m_PanelPictures[p], 1, kStateRows);
    }
    m_PanelManager.SetOwner(&_App());
    m_PanelManager.ShowNow();
}

// A slot without a picture counts as 0 by 0, so its panel meets walls and neighbours as a single
// point.
void CQuestionScene::_PanelCellSize(int k, int* w, int* h) {
    *w = 0;
    *h = 0;
    if (m_PanelPictures[k].IsCreated()) {
        m_PanelCells[k].GetCellSize(w, h);
    }
}

void CQuestionScene::_MovePanels() {
    if (m_PanelCount <= 0) {
        return;
    }
    const float s = _Scale();
    for (int i = 0; i < m_PanelCount; ++i) {
        PanelMotion& a = m_Motion[i];
        // fmod keeps the sign of its first argument, so a phase turning backwards can drop below 0
        // and is lifted again: 0.1 - 0.25 = -0.15 becomes 359.85.
        a.phase = std::fmod(a.phase + a.wobbleSpeed, 360.0f);
        if (a.phase < 0.0f) {
            a.phase += 360.0f;
        }
        const float oldX = a.x;
        const float oldY = a.y;
        a.x += a.speedX * a.dirX;
        a.y += a.speedY * a.dirY;
        int w = 0;
        int hgt = 0;
        _PanelCellSize(i, &w, &hgt);
        // The direction is part of the test so that a panel already past the edge but heading back
        // is not turned round again on every move.
        if ((a.x < kLeft && a.dirX < 0.0f) || (a.x + static_cast<float>(w) > kRight && a.dirX > 0.0f)) {
            a.dirX = -a.dirX;
            a.x = oldX;
        }
        if ((a.y < kTop && a.dirY < 0.0f) || (a.y + static_cast<float>(hgt) > kBottom && a.dirY > 0.0f)) {
            a.dirY = -a.dirY;
            a.y = oldY;
        }
        // Starting at i + 1 tests each pair once per move; otherwise the second test could undo
        // the first one's turn. Both panels turn, but only a steps back. The rectangles are read
        // from m_Motion, so a step back counts at once for the next j.
        for (int j = i + 1; j < m_PanelCount; ++j) {
            PanelMotion& b = m_Motion[j];
            const int overlap = TestRectOverlap(_GetPanelRect(i), _GetPanelRect(j));
            // An overlap wider than tall means the panels met from above or below, so they part
            // vertically; 3 is a corner hit and turns both axes.
            if (overlap == 1 || overlap == 3) {
                a.dirY = -a.dirY;
                b.dirY = -b.dirY;
                a.y = oldY;
            }
            if (overlap == 2 || overlap == 3) {
                a.dirX = -a.dirX;
                b.dirX = -b.dirX;
                a.x = oldX;
            }
        }
        _SetPanelPos(i, a.x * s, a.y * s);
    }
    // Worked out afresh on each call. The first panel in index order that is pushed or under the
    // pointer ends the search, so at most one of the two is set.
    m_PushedPanel = -1;
    m_PointedPanel = -1;
    for (int i = 0; i < m_PanelCount; ++i) {
        if (m_PanelButtons[i].IsPush()) {
            m_PushedPanel = i;
            break;
        }
        if (m_PanelButtons[i].IsIntersect()) {
            m_PointedPanel = i;
            break;
        }
    }
    for (int i = 0; i < m_PanelCount; ++i) {
        PanelMotion& motion = m_Motion[i];
        if (++motion.ticks >= kTicksPerColumn) {
            motion.ticks = 0;
            motion.column = (motion.column + 1) % kFrameColumns;
        }
    }
}

// The bump rectangle is the middle 70% of the cell in 1280-wide units, not the button's hit
// rectangle. A 512 by 128 cell at (444, 186) has its centre at (700, 250) and gives (520, 205,
// 879, 294) after truncation.
QuonGameSDK4th::Base::Graphics::Graphics2D::RECT CQuestionScene::_GetPanelRect(int i) {
    int w = 0;
    int hgt = 0;
    _PanelCellSize(i, &w, &hgt);
    const PanelMotion& motion = m_Motion[i];
    const float cx = motion.x + static_cast<float>(w) / 2.0f;
    const float cy = motion.y + static_cast<float>(hgt) / 2.0f;
    const float hw = kBumpShare * static_cast<float>(w) / 2.0f;
    const float hh = kBumpShare * static_cast<float>(hgt) / 2.0f;
    return {static_cast<int32_t>(cx - hw), static_cast<int32_t>(cy - hh), static_cast<int32_t>(cx + hw),
            static_cast<int32_t>(cy + hh)};
}

// x and y arrive already scaled; only the button's width and height are multiplied here.
void CQuestionScene::_SetPanelPos(int i, float x, float y) {
    CButton_Ratio& button = m_PanelButtons[i];
    const float s = _Scale();
    const int left = static_cast<int>(x);
    const int top = static_cast<int>(y);
    int w = 0;
    int h = 0;
    button.GetSize(&w, &h);
    button.SetPos(left, top);
    button.SetRect(left, top, left + static_cast<int>(static_cast<float>(w) * s),
                   top + static_cast<int>(static_cast<float>(h) * s));
}

// The vote screen's drawing by step: the body, the introduction's columns, the rules panel, the clock and
// the result.
#include "engine/base/graphics3d/D3DTexture.h"
#include "engine/gamebase/TextureFilter.h"
#include "game/app/App.h"
#include "game/app/ScreenDraw.h"
#include "game/story/VoteScene.h"

namespace G3D = QuonGameSDK4th::Base::Graphics::Graphics3D;
using Platform::Gpu::Matrix;
using QuonGameSDK4th::Base::Graphics::Graphics2D::RECT;

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kRed = 0xFFFF0000u;
// 600 frames are ten seconds at the clock's 60 frames a second; the same limit starts the warning
// sound in the vote system.
constexpr int32_t kRedFrames = 600;
constexpr int kPointFilter = 1;
constexpr int32_t kColumnWidth = 400;
constexpr int32_t kColumnTop = 94;
constexpr int32_t kCoverTop = 96;
constexpr int32_t kPortraitBottom = 653;
constexpr int32_t kDoorBottom = 720;
constexpr int32_t kTileY = 257;
constexpr float kTileX[CVoteScene::kTiles] = {156.0f, 418.0f, 680.0f, 942.0f};
constexpr float kWinnerY = 94.0f;

int32_t ColumnX(int h) {
    return 40 + kColumnWidth * h;
}

// A layout rectangle in window pixels.
RECT Clip(float r, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    RECT rect;
    // The clip is taken in window pixels and so has to be scaled by hand, while positions go
    // through the matrix. Casting truncates: at r = 0.5 a bottom of 653 becomes 326.
    rect.left = static_cast<int32_t>(static_cast<float>(left) * r);
    rect.top = static_cast<int32_t>(static_cast<float>(top) * r);
    rect.right = static_cast<int32_t>(static_cast<float>(right) * r);
    rect.bottom = static_cast<int32_t>(static_cast<float>(bottom) * r);
    return rect;
}

int32_t Width(G3D::ITexture& picture) {
    int w = 0;
    int h = 0;
    picture.GetSize(&w, &h);
    return w;
}

void DrawAt(G3D::ITexture& picture, const Matrix& screen, float x, float y, uint32_t color = kWhite) {
    DrawPictureAt(picture, screen, x, y, color);
}

void DrawClipped(G3D::ITexture& picture, const Matrix& screen, float x, float y, const RECT& clip) {
    const Matrix m = MatrixAt(screen, x, y);
    picture.DrawMatrixClip(&m, 0.0f, 0.0f, clip, kWhite);
}

void DrawCell(QuonGameSDK4th::GameBase::CDivideTexture& cells, int col, const Matrix& screen, float x,
              float y, uint32_t color = kWhite) {
    const Matrix m = MatrixAt(screen, x, y);
    cells.DrawMatrix(&m, 0.0f, 0.0f, color, col, 0);
}

void DrawCellClipped(QuonGameSDK4th::GameBase::CDivideTexture& cells, int col, const Matrix& screen, float x,
                     float y, const RECT& clip) {
    const Matrix m = MatrixAt(screen, x, y);
    cells.DrawMatrixClip(&m, 0.0f, 0.0f, kWhite, col, 0, clip);
}

} // namespace

// Plain integer splitting, with each leftover frame counted as 16 thousandths. For 3725 frames: 1
// minute, 62 % 60 = 2 seconds, and 5 * 16 = 80, whose hundredths are 08, so the digits are 0 1 0 2
// 0 8. The hundredths reach at most 94, from 59 * 16 = 944. framesLeft must not be negative, or
// the digits turn negative and no longer name a cell.
CVoteScene::ClockFace CVoteScene::Clock(int32_t framesLeft) {
    const int32_t minutes = framesLeft / 3600;
    const int32_t seconds = framesLeft / 60 % 60;
    const int32_t f = framesLeft % 60 * 16;
    ClockFace face{};
    face.digits[0] = minutes / 10 % 10;
    face.digits[1] = minutes % 10;
    face.digits[2] = seconds / 10;
    face.digits[3] = seconds % 10;
    face.digits[4] = f / 100 % 10;
    face.digits[5] = f / 10 % 10;
    face.color = framesLeft > kRedFrames ? kWhite : kRed;
    return face;
}

void CVoteScene::Draw() {
    const Matrix screen = ScreenScaling(_Scale());
    QuonGameSDK4th::GameLibrary::SetLinearTextureFilter();
    switch (m_Step) {
    case kFirst:
    case kIntro:
    case kRules:
        _DrawBody(screen);
        _DrawIntro(screen);
        _DrawBodyEnd(screen);
        if (m_Step == kRules) {
            _DrawRulesPanel(screen);
        }
        DrawAt(m_BottomPlate, screen, 25.0f, 640.0f);
        break;
    case kOpening:
    case kRunning:
    case kResult:
    case kLast: {
        // The bulb goes down first, under the body, and only during kResult; kLast no longer draws
        // it.
        if (m_Step == kResult) {
            m_Bulb.Draw();
        }
        _DrawBody(screen);
        // Drawn between the two halves of the body so that the separators and the title overlie
        // the vote's figures.
        m_System.Draw(&screen, _Scale());
        _DrawBodyEnd(screen);
        _DrawClock(screen);
        if (m_Step != kOpening) {
            m_System.DrawMessages(&screen, _Scale());
        }
        DrawAt(m_BottomPlate, screen, 25.0f, 640.0f);
        if (m_Step >= kResult) {
            _DrawResult(screen);
        }
        // The scenario value can hide the comments while the vote runs and during the result, but
        // kLast draws them regardless.
        const bool shown = _Scenario(kCommentsHidden) == 0;
        if ((m_Step >= kRunning && shown) || m_Step == kLast) {
            m_Comments.Draw(&screen);
        }
        break;
    }
    default:
        break;
    }
    _DrawTail(screen);
    // Replaces the linear filter set above for whatever is drawn next, so no case may return
    // before this line.
    QuonGameSDK4th::GameLibrary::SetCurrentTextureFilter(kPointFilter, kPointFilter);
}

// Background, header, the vote number and the skip button.
void CVoteScene::_DrawBody(const Matrix& screen) {
    DrawAt(m_Background, screen, 0.0f, 0.0f);
    DrawAt(m_Header, screen, 244.0f, 45.0f);
    DrawAt(m_Label, screen, 46.0f, 24.0f);
    DrawCell(m_DigitCells, m_VoteNumber, screen, 14.0f, 24.0f);
    m_SkipManager.DrawWithMatrix(screen, kWhite);
    m_SkipManager.DrawHints(screen);
}

// The column separators and the title cell.
void CVoteScene::_DrawBodyEnd(const Matrix& screen) {
    DrawAt(m_Separator, screen, 437.0f, 81.0f);
    DrawAt(m_Separator, screen, 837.0f, 81.0f);
    DrawCell(m_TitleCells, 0, screen, 108.0f, 0.0f);
}

void CVoteScene::_DrawTail(const Matrix& screen) {
    DrawAt(m_SwitchPlate, screen, 14.0f, 66.0f);
    m_SwitchManager.DrawWithMatrix(screen, kWhite);
    m_SwitchManager.DrawHints(screen);
    DrawAt(m_Band, screen, 0.0f, 720.0f);
}

// Layers each column from back to front: frame, portrait, falling cover, then the two doors.
// Everything but the frame is clipped to the column, so pictures moving in from outside stay
// hidden until they enter it.
void CVoteScene::_DrawIntro(const Matrix& screen) {
    const float r = _Scale();
    for (int h = 0; h < kHeroines; ++h) {
        const int32_t x0 = ColumnX(h);
        const float x = static_cast<float>(x0);
        DrawCell(m_FrameCells, h, screen, x, static_cast<float>(kColumnTop));
        const int32_t w = Width(m_Portraits[h]);
        // Centres the portrait in the column. One wider than 400 gets a negative offset, for
        // example -50 at 500, and the clip trims both sides equally.
        DrawClipped(m_Portraits[h], screen, static_cast<float>(x0 + (kColumnWidth - w) / 2),
                    static_cast<float>(kColumnTop),
                    Clip(r, x0, kColumnTop, x0 + kColumnWidth, kPortraitBottom));
        // The counter is in hundredths: it starts at 55700, so the cover begins 557 pixels up,
        // exactly the height of the clip from 96 to 653, and ends at 96.
        DrawClipped(m_Cover, screen, x, static_cast<float>(kCoverTop - m_Drop[h].GetValue() / 100),
                    Clip(r, x0, kCoverTop, x0 + kColumnWidth, kPortraitBottom));
        // Starts at 20200 / 100 = 202, more than the 200 of half a column, and falls to 0 as the
        // halves meet in the middle. Each half is clipped to its own side.
        const int32_t b = m_Door[h].GetValue() / 100;
        const int32_t half = kColumnWidth / 2;
        DrawCellClipped(m_DoorCells, 2 * h, screen, static_cast<float>(x0 - b), static_cast<float>(kCoverTop),
                        Clip(r, x0, kCoverTop, x0 + half, kDoorBottom));
        DrawCellClipped(m_DoorCells, 2 * h + 1, screen, static_cast<float>(x0 + half + b),
                        static_cast<float>(kCoverTop),
                        Clip(r, x0 + half, kCoverTop, x0 + kColumnWidth, kDoorBottom));
    }
}

// The pictures stay still and only the clip moves, by m from 0 to 1204. Opening moves its left
// edge from 1242 to 38; closing moves its right edge the same way. At m = 602 the opening panel
// shows 640 to 1242, the closing one 38 to 640.
void CVoteScene::_DrawRulesPanel(const Matrix& screen) {
    const float r = _Scale();
    const int32_t m = m_Wipe.GetValue();
    const auto both = [&](const RECT* clip) {
        if (clip == nullptr) {
            DrawAt(m_RulesPanel, screen, 38.0f, 109.0f);
            DrawAt(m_RulesText, screen, 306.0f, 280.0f);
        } else {
            DrawClipped(m_RulesPanel, screen, 38.0f, 109.0f, *clip);
            DrawClipped(m_RulesText, screen, 306.0f, 280.0f, *clip);
        }
    };
    if (m_RulesState == 0) {
        const RECT clip = Clip(r, 1242 - m, 109, 1242, 720);
        both(&clip);
    } else if (m_RulesState == 2) {
        const RECT clip = Clip(r, 38, 109, 1242 - m, 720);
        both(&clip);
    } else {
        both(nullptr);
    }
}

void CVoteScene::_DrawClock(const Matrix& screen) {
    const ClockFace face = Clock(m_Step >= kRunning ? m_System.GetRemainingTime() : m_AllTime);
    DrawAt(m_ClockPlate, screen, 963.0f, 5.0f);
    DrawCell(m_ClockDigitCells, face.digits[0], screen, 969.0f, 29.0f, face.color);
    DrawCell(m_ClockDigitCells, face.digits[1], screen, 989.0f, 29.0f, face.color);
    DrawAt(m_ClockColon, screen, 1012.0f, 32.0f);
    DrawCell(m_ClockDigitCells, face.digits[2], screen, 1028.0f, 29.0f, face.color);
    DrawCell(m_ClockDigitCells, face.digits[3], screen, 1048.0f, 29.0f, face.color);
    DrawAt(m_ClockDot, screen, 1071.0f, 37.0f);
    DrawCell(m_DigitCells, face.digits[4], screen, 1085.0f, 34.0f, face.color);
    DrawCell(m_DigitCells, face.digits[5], screen, 1103.0f, 34.0f, face.color);
}

void CVoteScene::_DrawResult(const Matrix& screen) {
    if (m_ResultState <= 2) {
        for (int i = 0; i < kTiles; ++i) {
            // The counter is the distance still to go: at the start tile 0 is at 156 + 1280 =
            // 1436, right of the screen, and tile 3 at 942 - 1280 = -338.
            DrawCell(m_TileCells, i, screen, kTileX[i] + static_cast<float>(m_Tiles[i].GetValue()),
                     static_cast<float>(kTileY));
        }
        return;
    }
    const uint32_t color = WhiteWithAlpha(m_WinnerAlpha.GetValue());
    // Vote 4 is the one entry of kResults with two pictures; they meet at the centre line, x =
    // 640. Another double result would need this test widened as well.
    if (m_VoteNumber == 4) {
        DrawAt(m_Winners[0], screen, static_cast<float>(640 - Width(m_Winners[0])), kWinnerY, color);
        DrawAt(m_Winners[1], screen, 640.0f, kWinnerY, color);
    } else {
        DrawAt(m_Winners[0], screen, static_cast<float>(640 - Width(m_Winners[0]) / 2), kWinnerY, color);
    }
}

// The rank-up scene's picture: background, wobbling picture, the status panel around the devil picture with
// its header, the level banner until the tree shows, the tree, and the band below the wide screens.
#include "game/story/RankUpScene.h"

#include "engine/gamebase/TextureFilter.h"
#include "game/app/App.h"
#include "game/app/GameMainScene.h"
#include "game/app/ScreenDraw.h"
#include "game/story/StoryHeaderDraw.h"

using Platform::Gpu::Matrix;

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr int kPointFilter = 1;

} // namespace

void CRankUpScene::Draw() {
    const float s = static_cast<float>(_App().GetConfigData().GetScreenWidth()) / 1280.0f;
    const Matrix screen = ScreenScaling(s);
    QuonGameSDK4th::GameLibrary::SetLinearTextureFilter();
    // What the tree's background hides of the background and the ripple is left out, or else what the ripple
    // covers of the background.
    const Matrix rippleAt = MatrixAt(screen, -110.0f, 0.0f);
    QuonGameSDK4th::Base::Graphics::Graphics2D::RECT hidden;
    if (m_Tree.HiddenRect(&hidden)) {
        DrawPictureAround(m_Background, screen, 0.0f, 0.0f, kWhite, hidden);
        m_Raster.Draw(rippleAt, &hidden);
    } else if (m_Raster.OpaqueCover(rippleAt, &hidden)) {
        DrawPictureAround(m_Background, screen, 0.0f, 0.0f, kWhite, hidden);
        m_Raster.Draw(rippleAt);
    } else {
        DrawPictureAt(m_Background, screen, 0.0f, 0.0f, kWhite);
        m_Raster.Draw(rippleAt);
    }
    DrawPictureAt(m_PanelBack, screen, 0.0f, 0.0f, kWhite);
    m_Devil.Draw();
    DrawPictureAt(m_PanelFront, screen, 0.0f, 0.0f, kWhite);
    _DrawHeader(screen);
    if (!m_Tree.IsActive()) {
        DrawPictureAt(m_LevelBanner, screen, 0.0f, 592.0f, kWhite);
        DrawGridCellAt(m_LevelWords1Grid, screen, 669.0f, 625.0f, m_Level, kWhite);
        DrawGridCellAt(m_LevelWords2Grid, screen, 899.0f, 607.0f, m_Level, kWhite);
    }
    m_Tree.Draw(screen);
    DrawPictureAt(m_LowerBand, screen, 0.0f, 720.0f, kWhite);
    QuonGameSDK4th::GameLibrary::SetCurrentTextureFilter(kPointFilter, kPointFilter);
}

void CRankUpScene::_DrawHeader(const Matrix& screen) {
    DrawPictureAt(m_Label1, screen, 224.0f, 45.0f, kWhite);
    DrawPictureAt(m_Label2, screen, 46.0f, 35.0f, kWhite);
    DrawStoryClock(m_Digits1Grid, screen, m_Day, m_Hour);
    DrawPictureAt(m_Label3, screen, 256.0f, 21.0f, kWhite);
    DrawHoursLeft(m_Digits1Grid, screen, m_Remaining);
    DrawPictureAt(m_Label4, screen, 257.0f, 53.0f, kWhite);
    DrawCaseNumber(m_Digits2Grid, screen, m_CaseNumber, m_CaseFigure);
    DrawGridCellAt(m_LevelNumberGrid, screen, 465.0f, 21.0f, m_Level, kWhite);
}

// The rank-up scene's picture: background, wobbling picture, the status panel around the devil picture with
// its header, the level banner until the tree shows, the tree, and the band below the wide screens.
#include "game/story/RankUpScene.h"

#include "engine/gamebase/TextureFilter.h"
#include "game/app/App.h"
#include "game/app/GameMainScene.h"
#include "game/app/ScreenDraw.h"

using Platform::Gpu::Matrix;

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr int kPointFilter = 1;

} // namespace

void CRankUpScene::Draw() {
    const float s = static_cast<float>(_App().GetConfigData().GetScreenWidth()) / 1280.0f;
    const Matrix screen = ScreenScaling(s);
    QuonGameSDK4th::GameLibrary::SetLinearTextureFilter();
    DrawPictureAt(m_Background, screen, 0.0f, 0.0f, kWhite);
    m_Raster.Draw(MatrixAt(screen, -110.0f, 0.0f));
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
    const struct {
        float x, y;
        int32_t cell;
    } clock[] = {
        {14, 24, m_Day}, {104, 24, m_Hour / 10 % 10}, {136, 24, m_Hour % 10}, {185, 24, 0}, {217, 24, 0}};
    for (const auto& digit : clock) {
        DrawGridCellAt(m_Digits1Grid, screen, digit.x, digit.y, digit.cell, kWhite);
    }
    DrawPictureAt(m_Label3, screen, 256.0f, 21.0f, kWhite);
    if (m_Remaining >= 10) {
        DrawGridCellAt(m_Digits1Grid, screen, 297.0f, 7.0f, m_Remaining / 10 % 10, kWhite);
    }
    DrawGridCellAt(m_Digits1Grid, screen, 329.0f, 7.0f, m_Remaining % 10, kWhite);
    DrawPictureAt(m_Label4, screen, 257.0f, 53.0f, kWhite);
    DrawGridCellAt(m_Digits2Grid, screen, 350.0f, 48.0f, m_CaseNumber, kWhite);
    DrawGridCellAt(m_Digits2Grid, screen, 396.0f, 48.0f, m_CaseFigure / 10 % 10, kWhite);
    DrawGridCellAt(m_Digits2Grid, screen, 415.0f, 48.0f, m_CaseFigure % 10, kWhite);
    DrawGridCellAt(m_LevelNumberGrid, screen, 465.0f, 21.0f, m_Level, kWhite);
}

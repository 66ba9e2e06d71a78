/*
 * Loads, draws and releases the band and the two one-row grids laid over the plate and caption
 * pictures. Load has to run before Draw, because it gives the grids their picture and columns.
 */
#include "game/story/TreeBand.h"

#include "game/story/TreeButtons.h"
#include "game/story/TreeData.h"
#include "game/story/TreeDraw.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr TreePoint kBandPos{0, 607};
constexpr TreePoint kPlatePos{842, 598};
constexpr TreePoint kCaptionPos{810, 639};

} // namespace

void TreeBand::Load() {
    LoadTreePicture(plate, "obj\\m001_000.bmp");
    LoadTreePicture(caption, "obj\\m001_001.bmp");
    LoadTreePicture(band, "obj\\l005_000.bmp");
    for (auto [grid, picture] : {std::pair{&plateGrid, &plate}, std::pair{&captionGrid, &caption}}) {
        grid->m_pTexture = picture;
        // One column a heroine and a single row make the heroine number itself the cell number in
        // Draw.
        grid->m_Cols = kTreeHeroineCount;
        grid->m_Rows = 1;
    }
}

void TreeBand::Release() {
    plate.Release();
    caption.Release();
    // Detached so that neither grid keeps pointing at a released picture.
    plateGrid.m_pTexture = nullptr;
    captionGrid.m_pTexture = nullptr;
    band.Release();
}

void TreeBand::Draw(const Platform::Gpu::Matrix& screen, float s, int h) {
    DrawTreePicture(band, screen, s, kBandPos, kWhite);
    DrawTreeCell(plateGrid, screen, s, kPlatePos, kWhite, h);
    DrawTreeCell(captionGrid, screen, s, kCaptionPos, kWhite, h);
}

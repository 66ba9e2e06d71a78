// Building the rain streak pictures.
#include "engine/gamelibrary/effects/RainPictures.h"

#include "engine/base/graphics3d/D3DTexture.h"

#include <algorithm>

namespace QuonGameSDK4th::GameLibrary {

namespace G3D = Base::Graphics::Graphics3D;

namespace {

// Gives each drawing texture the top rows of the rain bitmap, 20 at most, at the bitmap's own
// width.
constexpr int32_t kFormatA8R8G8B8 = 21;
constexpr int kStreakRows = 20;

} // namespace

void BuildRainPictures(G3D::IImageTexture* const (&sources)[3], G3D::IImageTexture* const (&drawing)[3]) {
    for (int kind = 0; kind < 3; ++kind) {
        sources[kind]->LoadFile("sys\\rain.bmp", kFormatA8R8G8B8, G3D::kPoolSystemMem, false);
        int width = 0, height = 0;
        sources[kind]->GetSize(&width, &height);
        if (!drawing[kind]->Create(width, kStreakRows, kFormatA8R8G8B8, G3D::kPoolManaged, false)) {
            continue;
        }
        // Cleared first because a shorter bitmap covers only part of it: with 12 rows, the last 8
        // stay 0.
        drawing[kind]->Fill(0);
        drawing[kind]->CopyFromITexture(sources[kind], 0, 0, 0, 0, width, std::min(height, kStreakRows));
    }
}

} // namespace QuonGameSDK4th::GameLibrary

// The animation text layer: reading the file, the animation clock and the cell draw.
#include "engine/gamelibrary/effects/TalkCgImageAnime2.h"

#include "engine/base/auxiliary/StringHelpers.h"
#include "engine/base/file/ScriptReader.h"
#include "engine/base/graphics2d/ImageFile.h"
#include "engine/base/graphics3d/D3DDevice.h"
#include "engine/base/graphics3d/D3DDeviceCaps.h"
#include "engine/base/graphics3d/D3DMatrix.h"
#include "engine/base/graphics3d/D3DTexture.h"
#include "engine/gamebase/DivideTexture.h"
#include "engine/gamebase/TextureFilter.h"
#include "engine/gamelibrary/effects/LayerMatrix.h"

#include <algorithm>

namespace QuonGameSDK4th::GameLibrary {

namespace G3D = Base::Graphics::Graphics3D;
using Base::Auxiliary::StringToInt;

namespace {

// Plays a text-described animation on a layer. Load turns the file's lines into a list of pictures
// and a list of frames, and each frame names its picture by position in the first list. Update
// adds the time step to a running time and moves the current frame on. Draw follows the current
// frame to its picture and cell and places it with the layer's properties. Release empties both
// lists, after which Draw finds no frame and returns.
constexpr int32_t kFormatA8R8G8B8 = 21;
constexpr int kPointFilter = 1;
constexpr int kFields = 10;
constexpr uint32_t kSmallTextureMemory = 0x2800000;
// Reached exactly by one 1024 x 768 picture at 4 bytes a pixel: 786432 * 4 = 3145728.
constexpr uint64_t kPictureBudget = 0x300000;

} // namespace

CTalkCgImageAnime2::CTalkCgImageAnime2() {
    G3D::MatrixIdentity(&m_Matrix);
}

CTalkCgImageAnime2::~CTalkCgImageAnime2() {
    Release();
    ClearMotion();
}

// Uses a reader of its own, so the caller's place in the file is kept. Unknown device capabilities
// count as enough memory, and pictures that cannot be read add nothing to the sum.
bool CTalkCgImageAnime2::_IsTooBigForDevice(const std::string& fileName) {
    G3D::CD3DDevice* device = G3D::CD3DDeviceReference::GetDevice();
    G3D::CD3DDeviceCaps* caps = device != nullptr ? device->GetDeviceCaps() : nullptr;
    if (caps == nullptr || caps->GetTotalTextureMemory() > kSmallTextureMemory) {
        return false;
    }
    Base::File::CScriptReader reader;
    if (!reader.Load(fileName)) {
        return false;
    }
    std::string fields[kFields];
    uint64_t bytes = 0;
    while (reader.ReadLine(fields, kFields)) {
        Base::Graphics::Graphics2D::CImageFile image;
        if (fields[0] == "#init" && image.Load(fields[1])) {
            const auto size = image.GetSize();
            bytes += static_cast<uint64_t>(size.cx) * static_cast<uint64_t>(size.cy) * 4;
        }
    }
    return bytes >= kPictureBudget;
}

bool CTalkCgImageAnime2::Load(const std::string& fileName, int32_t timeStep, bool loop) {
    Release();
    if (!_IsScreenEffect()) {
        return false;
    }
    Base::File::CScriptReader reader;
    std::string fields[kFields];
    // The order matters: reading the marker line here leaves the loop below to start at the second
    // line, and the size check comes last because it opens the pictures.
    if (!reader.Load(fileName) || !reader.ReadLine(fields, kFields) || fields[0] != "#anime_text" ||
        _IsTooBigForDevice(fileName)) {
        return false;
    }
    while (reader.ReadLine(fields, kFields)) {
        if (fields[0] == "#init") {
            Picture picture;
            picture.texture = std::make_unique<G3D::CTextureMulti>();
            // The result is not checked: a failed picture still takes its place in the list, so
            // the picture numbers in later "#frame" lines keep matching.
            picture.texture->LoadFile(fields[1], kFormatA8R8G8B8, G3D::kPoolManaged, false);
            picture.cols = StringToInt(fields[2]);
            picture.rows = StringToInt(fields[3]);
            m_Pictures.push_back(std::move(picture));
        } else if (fields[0] == "#frame") {
            m_Frames.push_back({StringToInt(fields[1]), StringToInt(fields[2]), StringToInt(fields[3]),
                                StringToInt(fields[4]), StringToInt(fields[5]), StringToInt(fields[6]),
                                StringToInt(fields[7])});
        }
    }
    m_FileName = fileName;
    SetTimeStep(timeStep);
    m_bPlay = true;
    m_bLoop = loop;
    return true;
}

void CTalkCgImageAnime2::Release() {
    m_Pictures.clear();
    m_Frames.clear();
}

void CTalkCgImageAnime2::SetTimeStep(int32_t timeStep) {
    // A step of 500 gives 0.5 per update, so a frame of duration 2 lasts four updates.
    m_TimeStep = static_cast<float>(timeStep / 1000.0);
}

void CTalkCgImageAnime2::Update() {
    // Without frames there is nothing to play, and no current frame to read.
    if (m_bPlay && !m_Frames.empty()) {
        // With durations 1 and 2 and a step of 2.5, the first update passes frame 0 and stops on
        // frame 1 with 1.5 left over. The remainder is carried into the next update.
        m_Time += m_TimeStep;
        const auto count = static_cast<int32_t>(m_Frames.size());
        int32_t passed = 0;
        float passTime = 0.0f;
        while (static_cast<float>(m_Frames[static_cast<size_t>(m_CurrentFrame)].duration) <= m_Time) {
            const auto duration = static_cast<float>(m_Frames[static_cast<size_t>(m_CurrentFrame)].duration);
            m_Time -= duration;
            passTime += duration;
            if (++m_CurrentFrame >= count) {
                if (!m_bLoop) {
                    m_bPlay = false;
                    m_CurrentFrame = count - 1;
                    Release();
                    // The frame list is empty from here on, so the loop condition must not be
                    // evaluated again.
                    break;
                }
                m_CurrentFrame = 0;
            }
            // A whole pass that took no time would repeat without end.
            if (++passed % count == 0) {
                if (passTime <= 0.0f) {
                    break;
                }
                passTime = 0.0f;
            }
        }
    }
    UpdateMotion();
}

void CTalkCgImageAnime2::Draw() {
    if (m_CurrentFrame < 0 || static_cast<size_t>(m_CurrentFrame) >= m_Frames.size()) {
        return;
    }
    const Frame& frame = m_Frames[static_cast<size_t>(m_CurrentFrame)];
    // The picture number comes straight from the file and is first checked here.
    if (frame.picture < 0 || static_cast<size_t>(frame.picture) >= m_Pictures.size()) {
        return;
    }
    const Picture& picture = m_Pictures[static_cast<size_t>(frame.picture)];
    GameBase::CDivideTexture grid;
    grid.m_pTexture = picture.texture.get();
    grid.m_Cols = picture.cols;
    grid.m_Rows = picture.rows;

    int32_t x = m_X + frame.x, y = m_Y + frame.y;
    if (_IsScreenEffect()) {
        x += m_ShakeX;
        y += m_ShakeY;
    }
    // An all-zero matrix would collapse the picture to a point, so it is replaced by the identity,
    // and the replacement stays in the member.
    if (IsZeroMatrix(m_Matrix)) {
        G3D::MatrixIdentity(&m_Matrix);
    }
    const LayerPlacement placement{m_Angle,  m_RotateCentreX, m_RotateCentreY, m_ScaleX,
                                   m_ScaleY, m_ScaleCentreX,  m_ScaleCentreY,  m_Matrix};
    const Matrix world = MakeLayerWorld(placement, 1.0f, x, y, 0);
    float scale = 0.0f;
    switch (_WindowWidthClass()) {
    case 0:
        scale = 1.0f;
        break;
    case 1:
        scale = 0.8f;
        break;
    case 2:
        scale = 0.625f;
        break;
    default:
        return;
    }
    // The scaling comes first in the product, so it shrinks the cell about its own origin and
    // leaves the layer position alone: a 200-pixel cell becomes 160 wide at 0.8.
    const Matrix matrix = scale == 1.0f ? world : Product(Scaling(scale, scale, 0.0f), world);
    // Clamped before the shift so that a file value such as 300 becomes 255 instead of losing its
    // upper bits; 128 gives 0x80FFFFFF.
    const uint32_t color = static_cast<uint32_t>(std::clamp(frame.alpha, 0, 255)) << 24 | 0xFFFFFFu;
    SetLinearTextureFilter();
    DrawInMode(&grid, m_BlendMode, matrix, color, frame.col, frame.row);
    // Point filtering is set again so that later draws do not inherit the linear filter.
    SetCurrentTextureFilter(kPointFilter, kPointFilter);
}

bool CTalkCgImageAnime2::DrawSmall() {
    Draw();
    return true;
}

CTalkCgImageAnime2::SIZE CTalkCgImageAnime2::GetSize(SIZE* size) {
    *size = {0, 0};
    if (IsLoaded() && !m_Pictures.empty()) {
        // This is the whole picture with all its cells, not the size of one cell.
        m_Pictures.front().texture->GetSize(&size->cx, &size->cy);
    }
    return *size;
}

} // namespace QuonGameSDK4th::GameLibrary

// The eye layer: reading the eye-animation file, the blink clock and the two-part draw.
#include "engine/gamelibrary/effects/TalkCgImageEye.h"

#include "engine/base/auxiliary/StringHelpers.h"
#include "engine/base/file/ScriptReader.h"
#include "engine/base/graphics3d/D3DDevice.h"
#include "engine/base/graphics3d/D3DMatrix.h"
#include "engine/base/graphics3d/TextureMulti.h"
#include "engine/gamebase/TextureFilter.h"
#include "engine/gamebase/TexturePool.h"
#include "engine/gamelibrary/effects/LayerMatrix.h"

#include <algorithm>
#include <memory>

namespace QuonGameSDK4th::GameLibrary {

namespace G3D = Base::Graphics::Graphics3D;
using Base::Auxiliary::StringToInt;

namespace {

// Shows a face picture with one cell of an eye grid over it and changes the cell by counting
// updates, not by the clock. Load reads the script, takes both pictures from the manager's texture
// pool and collects the animations. Update switches between a pause, marked by m_CurrentAnime
// being -1, and a randomly chosen animation; Draw shows the current cell or, in a pause, the last
// one played. The manager must be set before Load and still be there at Release, which gives the
// pictures back to its pool.
constexpr int kFields = 10;
constexpr int kPointFilter = 1;

std::unique_ptr<Base::Math::CRandom>& SharedRandomSlot() {
    static std::unique_ptr<Base::Math::CRandom> random;
    return random;
}

} // namespace

Base::Math::CRandom& CTalkCgImageEye::SharedRandom() {
    auto& random = SharedRandomSlot();
    if (random == nullptr) {
        random = std::make_unique<Base::Math::CRandom>();
    }
    return *random;
}

void CTalkCgImageEye::ResetSharedRandom() {
    // Destroys the generator, so a reference taken earlier from SharedRandom must not be used
    // after this.
    SharedRandomSlot().reset();
}

CTalkCgImageEye::CTalkCgImageEye() {
    G3D::MatrixIdentity(&m_Matrix);
}

CTalkCgImageEye::~CTalkCgImageEye() {
    Release();
    ClearMotion();
}

bool CTalkCgImageEye::_LoadPicture(const std::string& fileName, G3D::CTextureMulti** picture) {
    // Without a manager there is no pool, so the picture counts as not loaded and Load fails.
    GameBase::CTexturePool* pool = m_pManager != nullptr ? m_pManager->GetTexturePool() : nullptr;
    if (pool == nullptr) {
        return false;
    }
    // A second line of the same kind replaces the first picture.
    if (*picture != nullptr) {
        pool->Release(*picture);
    }
    *picture = pool->Load(fileName, false);
    return *picture != nullptr;
}

bool CTalkCgImageEye::Load(const std::string& fileName) {
    Release();
    Base::File::CScriptReader reader;
    std::string fields[kFields];
    if (!reader.Load(fileName) || !reader.ReadLine(fields, kFields) || fields[0] != "#eye_anime_sc") {
        return false;
    }
    while (reader.ReadLine(fields, kFields)) {
        if (fields[0] == "#base") {
            if (!_LoadPicture(fields[1], &m_pBase)) {
                Release();
                return false;
            }
        } else if (fields[0] == "#eye") {
            if (!_LoadPicture(fields[1], &m_pEye)) {
                Release();
                return false;
            }
            m_EyeCols = StringToInt(fields[2]);
            m_EyeRows = StringToInt(fields[3]);
            m_EyeX = StringToInt(fields[4]);
            m_EyeY = StringToInt(fields[5]);
        } else if (fields[0] == "#blank") {
            m_BlankMin = StringToInt(fields[1]);
            m_BlankMax = StringToInt(fields[2]);
        } else if (fields[0] == "#anime") {
            Animation animation;
            // Records run up to "##" or the end of the file, so an unclosed last block still
            // counts. Each gives column, row and duration in updates.
            while (reader.ReadLine(fields, kFields) && fields[0] != "##") {
                animation.push_back({StringToInt(fields[0]), StringToInt(fields[1]), StringToInt(fields[2])});
            }
            // Update and Draw index an animation's records without a size check, so an empty one
            // must not get into the list.
            if (!animation.empty()) {
                m_Animations.push_back(std::move(animation));
            }
        }
    }
    // Tested after the whole file is read, so "#base" and "#eye" may come in either order.
    if (m_pBase == nullptr || m_pEye == nullptr) {
        Release();
        return false;
    }
    // The grid only borrows the eye picture; Release clears this pointer before the picture goes
    // back to the pool.
    m_EyeGrid.m_pTexture = m_pEye;
    m_EyeGrid.m_Cols = m_EyeCols;
    m_EyeGrid.m_Rows = m_EyeRows;
    m_FileName = fileName;
    return true;
}

void CTalkCgImageEye::Release() {
    m_EyeGrid.m_pTexture = nullptr;
    m_EyeGrid.m_Cols = m_EyeGrid.m_Rows = 0;
    if (GameBase::CTexturePool* pool = m_pManager != nullptr ? m_pManager->GetTexturePool() : nullptr) {
        if (m_pEye != nullptr) {
            pool->Release(m_pEye);
        }
        if (m_pBase != nullptr) {
            pool->Release(m_pBase);
        }
    }
    m_pEye = m_pBase = nullptr;
    m_Animations.clear();
    // -1 means a pause, and its length is set to 0 below, so the first Update after a load with
    // animations starts one at once.
    m_CurrentAnime = m_CurrentRecord = -1;
    m_EyeCols = m_EyeRows = m_EyeX = m_EyeY = 0;
    m_BlankMin = m_BlankMax = 0;
    m_BlankLength = m_FrameCount = m_LastAnime = m_LastRecord = 0;
    m_FileName.clear();
}

void CTalkCgImageEye::_NewPause() {
    // A maximum below the minimum gives pauses of the minimum.
    const auto range = static_cast<uint32_t>(std::max(m_BlankMax - m_BlankMin, 0));
    // Both bounds count updates: 60 and 180 give a range of 120, and the random part is added to
    // 60.
    m_BlankLength = m_BlankMin + static_cast<int32_t>(SharedRandom().GetRand(range));
}

void CTalkCgImageEye::Update() {
    if (IsLoaded()) {
        if (m_CurrentAnime == -1) {
            if (++m_FrameCount >= m_BlankLength) {
                // The number of animations is the bound for the random index; IsLoaded has already
                // made sure there is at least one.
                m_CurrentAnime =
                    static_cast<int32_t>(SharedRandom().GetRand(static_cast<uint32_t>(m_Animations.size())));
                m_CurrentRecord = 0;
                m_FrameCount = 0;
            }
        } else {
            const Animation& animation = m_Animations[static_cast<size_t>(m_CurrentAnime)];
            // Tested before the count is raised. With a duration of 3, a later record stays for 3
            // updates; the first one, whose count starts at 0 on the update that picks it, stays
            // for 4.
            if (m_FrameCount >= animation[static_cast<size_t>(m_CurrentRecord)].duration) {
                m_FrameCount = 0;
                if (++m_CurrentRecord >= static_cast<int32_t>(animation.size())) {
                    // Kept so that the pause goes on showing the cell the animation ended with.
                    // Before the first animation both are 0, the first cell of the first
                    // animation.
                    m_LastAnime = m_CurrentAnime;
                    m_LastRecord = static_cast<int32_t>(animation.size()) - 1;
                    m_CurrentAnime = m_CurrentRecord = -1;
                    _NewPause();
                }
            }
            // Also runs on the update that ends an animation, so that update already counts as the
            // first of the pause.
            ++m_FrameCount;
        }
    }
    // Outside the loaded check, so keyframe motion runs on even with no animations.
    UpdateMotion();
}

void CTalkCgImageEye::Draw() {
    G3D::CD3DDevice* device = G3D::CD3DDeviceReference::GetDevice();
    if (!IsLoaded() || device == nullptr) {
        return;
    }
    const bool playing = m_CurrentAnime != -1;
    const Cell& cell =
        playing ? m_Animations[static_cast<size_t>(m_CurrentAnime)][static_cast<size_t>(m_CurrentRecord)]
                : m_Animations[static_cast<size_t>(m_LastAnime)][static_cast<size_t>(m_LastRecord)];
    int32_t x = m_X, y = m_Y;
    if (_IsScreenEffect()) {
        x += m_ShakeX;
        y += m_ShakeY;
    }
    // An all-zero matrix would collapse the picture to nothing, so it is taken as no extra
    // transform.
    if (IsZeroMatrix(m_Matrix)) {
        G3D::MatrixIdentity(&m_Matrix);
    }
    const LayerPlacement placement{m_Angle,  m_RotateCentreX, m_RotateCentreY, m_ScaleX,
                                   m_ScaleY, m_ScaleCentreX,  m_ScaleCentreY,  m_Matrix};
    // Only the alpha byte varies: a factor of 255 and an alpha of 128 give 0x80FFFFFF.
    const uint32_t color = static_cast<uint32_t>(m_OpacityFactor * m_Alpha / 255) << 24 | 0xFFFFFFu;

    const Matrix world = MakeLayerWorld(placement, 1.0f, x, y, 0);
    SetLinearTextureFilter();
    DrawInMode(m_pBase, m_BlendMode, world, color);
    // Back to point filtering, so the linear filter does not carry over into later draws.
    SetCurrentTextureFilter(kPointFilter, kPointFilter);

    // The placement is the face's own and only the position is shifted, so the eyes share its
    // angle, scale and centres.
    const Matrix eyeWorld = MakeLayerWorld(placement, 1.0f, x + m_EyeX, y + m_EyeY, 0);
    SetLinearTextureFilter();
    DrawInMode(&m_EyeGrid, m_BlendMode, eyeWorld, color, cell.col, cell.row);
    SetCurrentTextureFilter(kPointFilter, kPointFilter);
}

bool CTalkCgImageEye::DrawSmall() {
    Draw();
    return true;
}

CTalkCgImageEye::SIZE CTalkCgImageEye::GetSize(SIZE* size) {
    *size = {0, 0};
    if (IsLoaded() && m_pBase != nullptr) {
        m_pBase->GetSize(&size->cx, &size->cy);
    }
    return *size;
}

} // namespace QuonGameSDK4th::GameLibrary

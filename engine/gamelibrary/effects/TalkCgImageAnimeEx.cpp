// The strip animation layer: cutting the strip, the frame change, the cross-fade through two render-target
// textures, and the thumbnail.
#include "engine/gamelibrary/effects/TalkCgImageAnimeEx.h"

#include "engine/base/graphics3d/D3DDevice.h"
#include "engine/base/graphics3d/D3DSurface.h"
#include "engine/base/graphics3d/D3DTexture.h"
#include "engine/base/graphics3d/TextureMulti.h"
#include "engine/base/graphics3d/transition/SavedRenderTarget.h"
#include "engine/gamebase/DivideTexture.h"
#include "engine/gamebase/TextureFilter.h"
#include "engine/gamelibrary/effects/LayerMatrix.h"

#include <algorithm>

namespace QuonGameSDK4th::GameLibrary {

namespace G3D = Base::Graphics::Graphics3D;

namespace {

// Cuts one strip picture into equal frames and shows them in turn. Load makes the frames and
// copies the strip into them, Update moves the current frame on by counting updates or by running
// a fade, and Draw shows one frame or blends two. Position, scale, alpha and the other picture
// properties live in the frames, so the setters write to all of them and the getters ask the
// first. The shake offset is held by the layer itself and handed over at draw time. Since Load
// builds new frames, properties have to be set after it.
constexpr int32_t kFormatA8R8G8B8 = 21;
constexpr int kPointFilter = 1;

} // namespace

// A frame: a standard picture whose own texture and unscaled placement the animation reaches.
class CTalkCgImageAnimeEx::CFrame : public CTalkCgImage {
public:
    ITexture* Picture() { return m_pTexture; }
    Matrix UnscaledWorld(int32_t x, int32_t y) { return _MakeWorld(1.0f, x, y); }
};

CTalkCgImageAnimeEx::CTalkCgImageAnimeEx() {
    // Length 1 instead of the interval keeps the opening run short; during it frame 0 would be
    // fading in over the last frame of the strip.
    m_CrossFade.Set(0, 255, 1);
}

CTalkCgImageAnimeEx::~CTalkCgImageAnimeEx() {
    Release();
    ClearMotion();
}

bool CTalkCgImageAnimeEx::Load(const std::string& fileName, int32_t frameCount, bool crossFade) {
    Release();
    // The name and the count must be set after Release, which clears them, and before _CutStrip,
    // which reads both.
    m_FileName = fileName;
    m_FrameCount = std::max(frameCount, 1);
    if (!_CutStrip(true)) {
        // Drops the frames made before the failure, so a half-cut strip is not left behind.
        Release();
        return false;
    }
    m_bCrossFade = crossFade;
    m_CrossFade.Set(0, 255, 1);
    m_CurrentFrame = 0;
    m_UpdateCount = 0;
    return true;
}

// With makeFrames, new frames are appended first; without it, the strip is copied into the
// existing ones, which keep their placement, alpha and motions.
bool CTalkCgImageAnimeEx::_CutStrip(bool makeFrames) {
    G3D::CTextureMulti strip;
    if (!strip.LoadFile(m_FileName, kFormatA8R8G8B8, G3D::kPoolManaged, false)) {
        return false;
    }
    int width = 0, height = 0;
    strip.GetSize(&width, &height);
    // Integer division: a strip 1000 wide with 3 frames gives 333 each and leaves the last column
    // unused. A strip narrower than the count gives 0, and Create then fails.
    const int frameWidth = width / m_FrameCount;
    for (int32_t i = 0; i < m_FrameCount; ++i) {
        if (makeFrames) {
            auto frame = std::make_unique<CFrame>();
            frame->m_pConfigData = m_pConfigData;
            frame->m_pManager = m_pManager;
            if (!frame->Create(frameWidth, height)) {
                return false;
            }
            m_Frames.push_back(std::move(frame));
        }
        if (static_cast<size_t>(i) >= m_Frames.size()) {
            break;
        }
        G3D::ITexture* picture = m_Frames[static_cast<size_t>(i)]->Picture();
        if (picture != nullptr) {
            picture->Fill(0);
            // For a strip 1024 wide with 4 frames, frame 2 takes the 256 columns starting at 512.
            picture->CopyFromITexture(&strip, 0, 0, i * frameWidth, 0, frameWidth, height);
        }
    }
    return true;
}

void CTalkCgImageAnimeEx::Release() {
    m_Frames.clear();
    m_FileName.clear();
    m_FrameCount = 0;
    m_bCrossFade = false;
    m_CurrentFrame = 0;
    m_UpdateCount = 0;
}

void CTalkCgImageAnimeEx::SetInterval(int32_t interval) {
    m_Interval = std::max(interval, 1);
}

// Works from the file name and frame count kept by Load, so both must stay unchanged while frames
// exist.
void CTalkCgImageAnimeEx::Refresh() {
    if (!m_Frames.empty()) {
        _CutStrip(false);
    }
}

void CTalkCgImageAnimeEx::_Advance() {
    // With three frames the order is 0, 1, 2, 0; a single frame stays at 0.
    m_CurrentFrame = m_CurrentFrame + 1 < static_cast<int32_t>(m_Frames.size()) ? m_CurrentFrame + 1 : 0;
}

void CTalkCgImageAnimeEx::Update() {
    // Frames that are not on screen are updated too, which keeps their show and hide motions in
    // step with the visible one.
    for (auto& frame : m_Frames) {
        frame->Update();
    }
    if (m_bCrossFade) {
        m_CrossFade.Next();
        // The frame that has just become opaque turns into the previous one, which is drawn
        // opaque, and the next starts again from 0, so the picture does not jump at the change.
        if (m_CrossFade.IsEnd()) {
            _Advance();
            m_CrossFade.Set(0, 255, m_Interval);
        }
    } else {
        // The test comes before the increment. With an interval of 3 the first change happens on
        // the fourth update; the count then restarts at 1, so the next one comes on the seventh,
        // three updates later.
        if (m_Interval <= m_UpdateCount) {
            _Advance();
            m_UpdateCount = 0;
        }
        ++m_UpdateCount;
    }
    UpdateMotion();
}

void CTalkCgImageAnimeEx::Draw() {
    if (m_Frames.empty()) {
        return;
    }
    if (!_IsScreenEffect() || !m_bCrossFade) {
        // With the screen effects off the first frame stands still, even for a layer loaded with
        // cross-fading.
        CFrame* frame = _IsScreenEffect() ? m_Frames[static_cast<size_t>(m_CurrentFrame)].get() : _First();
        frame->SetShakeOffset(m_ShakeX, m_ShakeY);
        frame->Draw();
        return;
    }
    _DrawCrossFade();
}

namespace {

// What lies on the back buffer under the rectangle at the corner, into the texture's top-left; the part
// outside the back buffer stays transparent.
void CopyUnder(G3D::CD3DTexture* texture, G3D::CD3DSurface* backBuffer, int x, int y, int width, int height) {
    const Base::Graphics::Graphics2D::SIZE buffer = backBuffer->GetSize();
    const int left = std::max(x, 0), top = std::max(y, 0);
    const int right = std::min(x + width, buffer.cx), bottom = std::min(y + height, buffer.cy);
    if (left != x || top != y || right != x + width || bottom != y + height) {
        // Needed only when part of the rectangle lies outside the back buffer, because the copy
        // below does not reach that part.
        texture->Fill(0);
    }
    if (left < right && top < bottom) {
        // For x = -20 and a width of 100, the 80 columns from 0 on the back buffer go to column 20
        // of the texture.
        texture->CopyFromSurface(backBuffer, left - x, top - y, left, top, right - left, bottom - top);
    }
}

} // namespace

// Each of the two frames is first drawn into a texture over a copy of its background, then the two
// textures are laid on the saved target. This way the frames' own alpha and blend modes act on the
// real background, and the fade works on finished pictures.
void CTalkCgImageAnimeEx::_DrawCrossFade() {
    G3D::CD3DDevice* device = G3D::CD3DDeviceReference::GetDevice();
    G3D::CSavedRenderTarget saved;
    if (device == nullptr || !saved.Save(device)) {
        return;
    }
    G3D::CD3DSurface backBuffer;
    backBuffer.Attach(device->GetBackBuffer());
    const size_t count = m_Frames.size();
    const size_t current = static_cast<size_t>(m_CurrentFrame);
    // The previous frame of frame 0 is the last one. With a single frame both entries are the same
    // object.
    CFrame* frames[2] = {m_Frames[current == 0 ? count - 1 : current - 1].get(), m_Frames[current].get()};
    G3D::CD3DTexture textures[2];
    POINT corners[2];
    const float ratio = static_cast<float>(_WindowWidth() / 1280.0);
    for (int i = 0; i < 2; ++i) {
        SIZE size;
        POINT pos;
        frames[i]->GetSize(&size);
        frames[i]->GetPos(&pos);
        // The texture is placed in window pixels, with the shake included: in a window 1024 wide
        // the ratio is 0.8, so a position of 100 becomes 80.
        corners[i] = {Truncate(static_cast<float>(pos.x + m_ShakeX) * ratio),
                      Truncate(static_cast<float>(pos.y + m_ShakeY) * ratio)};
        if (!textures[i].Create(size.cx, size.cy, G3D::kBackBufferFormat, G3D::kPoolDefault, true)) {
            continue;
        }
        // Nothing is drawn to the back buffer until both textures are finished, so both receive
        // the same background, without the other frame in it.
        CopyUnder(&textures[i], &backBuffer, corners[i].x, corners[i].y, size.cx, size.cy);
        if (G3D::RenderIntoTexture(device, &textures[i], size.cx, size.cy)) {
            frames[i]->SetShakeOffset(0, 0);
            // The frame is drawn at the texture's corner because its real position and shake are
            // already in corners.
            frames[i]->SetPos(0, 0);
            frames[i]->Draw();
            // The position must be put back before the next pass: a single frame is read again
            // there, and GetPos reports the first frame's value. The shake offset needs no such
            // step, as the layer holds it and Draw hands it over again.
            frames[i]->SetPos(pos.x, pos.y);
        }
    }
    // Must come before the two draws below, which would otherwise go into a frame texture.
    saved.Restore(device);
    const auto fade = static_cast<uint32_t>(std::clamp(m_CrossFade.GetValue(), 0, 255));
    const float x0 = static_cast<float>(corners[0].x), y0 = static_cast<float>(corners[0].y);
    textures[0].Draw(x0, y0, 0xFFFFFFFFu);
    // A fade value of 64 gives the colour 0x40FFFFFF, about a quarter of the current frame over
    // the previous one.
    textures[1].Draw(static_cast<float>(corners[1].x), static_cast<float>(corners[1].y),
                     fade << 24 | 0xFFFFFFu);
}

bool CTalkCgImageAnimeEx::DrawSmall() {
    G3D::CTextureMulti miniature;
    if (m_Frames.empty() ||
        !miniature.LoadFile("obj\\small\\" + m_FileName, kFormatA8R8G8B8, G3D::kPoolManaged, false)) {
        Draw();
        return true;
    }
    GameBase::CDivideTexture grid;
    grid.m_pTexture = &miniature;
    grid.m_Cols = m_FrameCount;
    grid.m_Rows = 1;
    int cellWidth = 0, cellHeight = 0;
    grid.GetCellSize(&cellWidth, &cellHeight);
    SIZE size;
    GetSize(&size);
    // Stretches a miniature cell to the frame's size: a frame 400 wide over a cell 100 wide gives
    // 4. An empty cell gives 0 and avoids the division by zero.
    const float rx = cellWidth > 0 ? static_cast<float>(size.cx) / static_cast<float>(cellWidth) : 0.0f;
    const float ry = cellHeight > 0 ? static_cast<float>(size.cy) / static_cast<float>(cellHeight) : 0.0f;
    POINT pos;
    GetPos(&pos);
    if (_IsScreenEffect()) {
        pos.x += m_ShakeX;
        pos.y += m_ShakeY;
    }
    // The stretch comes first, so the placement's turning and scaling centres apply to a cell that
    // already has the frame's full size.
    const Matrix world = Product(Scaling(rx, ry, 1.0f), _First()->UnscaledWorld(pos.x, pos.y));
    const uint32_t color = static_cast<uint32_t>(GetAlpha()) << 24 | 0xFFFFFFu;
    SetLinearTextureFilter();
    switch (GetBlendMode()) {
    case 0:
        grid.DrawMatrix(&world, 0.0f, 0.0f, color, 0, 0);
        break;
    case 1:
        grid.DrawAddMatrix(&world, 0.0f, 0.0f, color, 0, 0);
        break;
    case 2:
        grid.DrawSubMatrix(&world, 0.0f, 0.0f, color, 0, 0);
        break;
    default:
        break;
    }
    SetCurrentTextureFilter(kPointFilter, kPointFilter);
    return true;
}

// Without frames the value is lost, since the layer keeps no copy. The same holds for the setters
// below up to SetHideMotion.
void CTalkCgImageAnimeEx::SetPos(int32_t x, int32_t y) {
    for (auto& frame : m_Frames) {
        frame->SetPos(x, y);
    }
}

void CTalkCgImageAnimeEx::SetScale(float sx, float sy, int32_t cx, int32_t cy) {
    for (auto& frame : m_Frames) {
        frame->SetScale(sx, sy, cx, cy);
    }
}

void CTalkCgImageAnimeEx::SetRotate(int32_t angle, int32_t cx, int32_t cy) {
    for (auto& frame : m_Frames) {
        frame->SetRotate(angle, cx, cy);
    }
}

void CTalkCgImageAnimeEx::SetMatrix(const Matrix& matrix) {
    for (auto& frame : m_Frames) {
        frame->SetMatrix(matrix);
    }
}

void CTalkCgImageAnimeEx::SetAlpha(int32_t alpha) {
    for (auto& frame : m_Frames) {
        frame->SetAlpha(alpha);
    }
}

void CTalkCgImageAnimeEx::SetBlur(int32_t blur) {
    for (auto& frame : m_Frames) {
        frame->SetBlur(blur);
    }
}

void CTalkCgImageAnimeEx::SetBlendMode(int32_t mode) {
    for (auto& frame : m_Frames) {
        frame->SetBlendMode(mode);
    }
}

void CTalkCgImageAnimeEx::SetShowMotion(int32_t kind, int32_t frames) {
    for (auto& frame : m_Frames) {
        frame->SetShowMotion(kind, frames);
    }
}

void CTalkCgImageAnimeEx::SetHideMotion(int32_t kind, int32_t frames) {
    for (auto& frame : m_Frames) {
        frame->SetHideMotion(kind, frames);
    }
}

// All frames start together, so a frame change in the middle of the motion continues at the same
// stage.
void CTalkCgImageAnimeEx::StartShowMotion() {
    for (auto& frame : m_Frames) {
        frame->StartShowMotion();
    }
}

void CTalkCgImageAnimeEx::ShowNow() {
    for (auto& frame : m_Frames) {
        frame->ShowNow();
    }
}

void CTalkCgImageAnimeEx::StartHideMotion() {
    for (auto& frame : m_Frames) {
        frame->StartHideMotion();
    }
}

void CTalkCgImageAnimeEx::ResetMotion() {
    for (auto& frame : m_Frames) {
        frame->ResetMotion();
    }
}

CTalkCgImageAnimeEx::POINT CTalkCgImageAnimeEx::GetPos(POINT* pos) {
    *pos = {0, 0};
    return m_Frames.empty() ? *pos : _First()->GetPos(pos);
}

// Without frames the outputs are left untouched, so the caller has to initialise them. GetRotate
// does the same.
void CTalkCgImageAnimeEx::GetScale(float* sx, float* sy, POINT* centre) {
    if (!m_Frames.empty()) {
        _First()->GetScale(sx, sy, centre);
    }
}

void CTalkCgImageAnimeEx::GetRotate(int32_t* angle, POINT* centre) {
    if (!m_Frames.empty()) {
        _First()->GetRotate(angle, centre);
    }
}

CTalkCgImageAnimeEx::Matrix CTalkCgImageAnimeEx::GetMatrix(Matrix* matrix) {
    return m_Frames.empty() ? ITalkCgImageTaskBase::GetMatrix(matrix) : _First()->GetMatrix(matrix);
}

int32_t CTalkCgImageAnimeEx::GetAlpha() {
    return m_Frames.empty() ? 0 : _First()->GetAlpha();
}

int32_t CTalkCgImageAnimeEx::GetBlur() {
    return m_Frames.empty() ? 0 : _First()->GetBlur();
}

int32_t CTalkCgImageAnimeEx::GetBlendMode() {
    return m_Frames.empty() ? 0 : _First()->GetBlendMode();
}

CTalkCgImageAnimeEx::SIZE CTalkCgImageAnimeEx::GetSize(SIZE* size) {
    *size = {0, 0};
    return m_Frames.empty() ? *size : _First()->GetSize(size);
}

// Kept here and not passed on at once, because the cross-fade adds the shake to the texture
// corners and sets the frames' own offset to zero.
void CTalkCgImageAnimeEx::SetShakeOffset(int32_t x, int32_t y) {
    m_ShakeX = x;
    m_ShakeY = y;
}

CTalkCgImageAnimeEx::POINT CTalkCgImageAnimeEx::GetShakeOffset(POINT* offset) {
    *offset = {m_ShakeX, m_ShakeY};
    return *offset;
}

} // namespace QuonGameSDK4th::GameLibrary

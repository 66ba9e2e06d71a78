// The body animation layer: reading the control file, the frame clock and the draw around the rectangle.
#include "engine/gamelibrary/effects/TalkCgImageBoobAnime.h"

#include "engine/base/auxiliary/DebugPrint.h"
#include "engine/base/auxiliary/StringHelpers.h"
#include "engine/base/file/ScriptReader.h"
#include "engine/base/graphics3d/D3DTexture.h"
#include "engine/gamelibrary/effects/BoobAnimeNames.h"
#include "platform/system/Clock.h"

#include <algorithm>
#include <limits>

namespace QuonGameSDK4th::GameLibrary {

namespace G3D = Base::Graphics::Graphics3D;
using Base::Auxiliary::StringToInt;

namespace {

// Plays a frame animation once inside a rectangle of a still picture. Load finds the picture's row
// in the control file and takes the frame count, rate and rectangle from it. Update then waits out
// the start delay and picks frames by elapsed time, and _DrawShown puts the current frame into the
// picture. Frames are drawn only while m_bAnime is set and m_bStartDelay is clear; otherwise the
// base class draws the whole picture.
constexpr int32_t kFormatA8R8G8B8 = 21;
constexpr int kFields = 10;
constexpr uint32_t kStartDelay = 500;
constexpr int32_t kMaxFrames = 1000;
const char* const kControlFile = "sys_2\\anime_control.txt";

} // namespace

CTalkCgImageBoobAnime::~CTalkCgImageBoobAnime() {
    Release();
}

bool CTalkCgImageBoobAnime::Load(const std::string& fileName, bool animate) {
    if (!CTalkCgImage::Load(fileName)) {
        return false;
    }
    // Cleared before the early returns below, so a picture without a row does not carry on the
    // previous picture's animation.
    m_bStartDelay = m_bAnime = false;
    m_FrameNumber = 0;
    std::string key;
    if (!animate || !MakeBoobAnimeNames(fileName, &m_AnimeBaseName, &key)) {
        return true;
    }
    Base::File::CScriptReader reader;
    if (!reader.Load(kControlFile)) {
        // Drops the picture that did load, so a false result does not leave it behind.
        Release();
        return false;
    }
    std::string fields[kFields];
    bool found = false;
    // found is tested before ReadLine, which keeps the matching row in fields for the parsing
    // below.
    while (!found && reader.ReadLine(fields, kFields) && fields[0] != "#end") {
        found = fields[0] == key;
    }
    if (!found) {
        return true;
    }
    m_FrameCount = StringToInt(fields[1]);
    const int32_t perSecond = StringToInt(fields[2]);
    // Whole milliseconds per frame: 30 a second gives 33. A rate above 1000 gives 0, which the
    // check below turns into a still picture.
    m_FrameTime = perSecond > 0 ? 1000 / perSecond : 0;
    m_RectWidth = StringToInt(fields[3]);
    m_RectHeight = StringToInt(fields[4]);
    m_RectX = static_cast<float>(StringToInt(fields[5]));
    m_RectY = static_cast<float>(StringToInt(fields[6]));
    m_Left = m_RectX;
    m_Top = m_RectY;
    m_Right = m_RectX + static_cast<float>(m_RectWidth);
    m_Bottom = m_RectY + static_cast<float>(m_RectHeight);
    // _LoadFrame comes last, so no frame file is opened for numbers already refused. A count of 1
    // or less passes, and the first frame step then ends the animation.
    if (m_FrameTime <= 0 || m_FrameCount > kMaxFrames || !_LoadFrame(0)) {
        return true;
    }
    m_bStartDelay = m_bAnime = true;
    m_LastTime = Platform::System::TimeGetTime();
    return true;
}

bool CTalkCgImageBoobAnime::_LoadFrame(int32_t frame) {
    // Index 1 - m_ShownFrame is the slot not on screen. With slot 0 shown, the file goes into slot
    // 1, and only after success is slot 0 freed and the index switched.
    G3D::CTextureMulti& next = m_FramePictures[1 - m_ShownFrame];
    if (!next.LoadFile(BoobAnimeFrameName(m_AnimeBaseName, frame), kFormatA8R8G8B8, G3D::kPoolManaged,
                       false)) {
        return false;
    }
    m_FramePictures[m_ShownFrame].Release();
    m_ShownFrame = 1 - m_ShownFrame;
    return true;
}

void CTalkCgImageBoobAnime::Release() {
    CTalkCgImage::Release();
    m_FramePictures[0].Release();
    m_FramePictures[1].Release();
}

void CTalkCgImageBoobAnime::Update() {
    CTalkCgImage::Update();
    if (!m_bAnime) {
        return;
    }
    const uint32_t now = Platform::System::TimeGetTime();
    if (m_bStartDelay) {
        // Unsigned subtraction keeps the difference right when the millisecond clock wraps past
        // zero.
        if (now - m_LastTime > kStartDelay) {
            m_bStartDelay = false;
            m_LastTime = now;
        }
        return;
    }
    const uint32_t elapsed = now - m_LastTime;
    if (elapsed < static_cast<uint32_t>(m_FrameTime)) {
        return;
    }
    // With 33 ms a frame and 100 ms elapsed this gives 3 steps, so frame 0 is followed by frame 3.
    // The odd millisecond is dropped, since m_LastTime becomes now.
    const uint32_t steps = elapsed / static_cast<uint32_t>(m_FrameTime);
    if (steps > 1) {
        Base::Auxiliary::ErrorPrint(
            "コマ落ち：%dコマ", static_cast<int>(std::min<uint32_t>(steps, std::numeric_limits<int>::max())));
    }
    // Added in 64 bits, so a very long stall cannot overflow the frame number.
    const int64_t frame = static_cast<int64_t>(m_FrameNumber) + steps;
    if (frame < m_FrameCount) {
        m_FrameNumber = static_cast<int32_t>(frame);
        m_LastTime = now;
        // A frame that cannot be loaded leaves the previous one on screen.
        _LoadFrame(m_FrameNumber);
    } else {
        m_FrameNumber = 0;
        m_LastTime = 0;
        // Past the last frame the whole still picture is drawn again, until another Load starts an
        // animation.
        m_bAnime = false;
    }
}

void CTalkCgImageBoobAnime::_DrawShown(const Matrix& scaled, uint32_t color) {
    if (!m_bAnime || m_bStartDelay) {
        CTalkCgImage::_DrawShown(scaled, color);
        return;
    }
    int width = 0, height = 0;
    m_pTexture->GetSize(&width, &height);
    const auto w = static_cast<float>(width), h = static_cast<float>(height);
    // The side strips take the full height and the other two only the span between them, so no
    // pixel is blended twice. In an 800 by 600 picture with the rectangle (100, 50) to (300, 200),
    // they are 100 and 500 wide, and the middle pieces cover heights 0 to 50 and 200 to 600.
    const G3D::D3DRectF pieces[4] = {{0.0f, 0.0f, m_Left, h},
                                     {m_Left, 0.0f, m_Right, m_Top},
                                     {m_Right, 0.0f, w, h},
                                     {m_Left, m_Bottom, m_Right, h}};
    for (const G3D::D3DRectF& piece : pieces) {
        // A rectangle touching the picture's edge leaves an empty piece, such as the left strip
        // when m_Left is 0.
        if (piece.right <= piece.left || piece.bottom <= piece.top) {
            continue;
        }
        switch (m_BlendMode) {
        case 0:
            m_pTexture->DrawMatrixRect(&scaled, piece.left, piece.top, piece, color);
            break;
        case 1:
            m_pTexture->DrawAddMatrixRect(&scaled, piece.left, piece.top, piece, color);
            break;
        case 2:
            m_pTexture->DrawSubMatrixRect(&scaled, piece.left, piece.top, piece, color);
            break;
        default:
            break;
        }
    }
    G3D::CTextureMulti& frame = m_FramePictures[m_ShownFrame];
    switch (m_BlendMode) {
    case 0:
        // Uses the same matrix as the pieces, so the frame moves and scales with the picture
        // around it.
        frame.DrawMatrix(&scaled, m_RectX, m_RectY, color);
        break;
    case 1:
        frame.DrawAddMatrix(&scaled, m_RectX, m_RectY, color);
        break;
    case 2:
        frame.DrawSubMatrix(&scaled, m_RectX, m_RectY, color);
        break;
    default:
        break;
    }
}

} // namespace QuonGameSDK4th::GameLibrary

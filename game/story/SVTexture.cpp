/*
 * Runs a speech bubble through its steps and draws it. Load fills the pictures and the voice and
 * sets the starting scale and fade for the style; SetPos and Draw look up a table by the direction
 * Load stored, so Load comes first. Update then moves scale and alpha through one of two step
 * sequences, which share _Hold for the wait on the voice. Draw puts frame and words under one
 * matrix and one colour, so they move and fade together.
 */
#include "game/story/SVTexture.h"

#include "engine/base/graphics2d/PixelFormat.h"
#include "engine/base/graphics3d/D3DMatrix.h"
#include "engine/base/graphics3d/D3DTexture.h"
#include "engine/base/math/MathHelpers.h"

#include <algorithm>

namespace G3D = QuonGameSDK4th::Base::Graphics::Graphics3D;
using Platform::Gpu::Matrix;

namespace {

constexpr int kDirections = 6;

// By frame size, then the variant flag.
const char* const kFramePictures[3][2] = {
    {"obj\\o014_003.bmp", "obj\\o014_004.bmp"},
    {"obj\\o014_005.bmp", "obj\\o014_006.bmp"},
    {"obj\\o014_007.bmp", "obj\\o014_008.bmp"},
};

struct Tail {
    int32_t dx, dy;
    // The pop's pivot in halves of a cell's width and height.
    int32_t pivotX, pivotY;
};

// dx and dy lead from the speaker's anchor to the bubble's place. Direction 1 puts it 20 left and
// 240 up, and its pivot 1, 2 means half the width and the full height: the middle of the bottom
// edge.
const Tail kTails[kDirections] = {
    {220, -170, 0, 2}, {-20, -240, 1, 2}, {-240, -170, 2, 2},
    {-300, 70, 2, 0},  {-20, 120, 1, 0},  {220, 70, 0, 0},
};

const Tail& TailOf(int32_t direction) {
    return kTails[std::clamp(direction, 0, kDirections - 1)];
}

} // namespace

CSVTexture::CSVTexture() {
    m_FrameCells.m_pTexture = &m_Frame;
}

bool CSVTexture::Load(bool variant, int32_t style, int32_t tag, const std::string& words,
                      const std::string& voice, int32_t frameSize, int32_t direction, int32_t offsetX,
                      int32_t offsetY) {
    const int32_t format = QuonGameSDK4th::Base::Graphics::Graphics2D::FORMAT_A8R8G8B8;
    m_Frame.LoadFile(kFramePictures[std::clamp(frameSize, 0, 2)][variant ? 1 : 0], format, G3D::kPoolManaged,
                     false);
    m_FrameCells.m_Cols = kDirections;
    m_FrameCells.m_Rows = 1;
    m_Words.LoadFile(words, format, G3D::kPoolManaged, false);
    m_Voice.Load(voice);
    m_Voice.SetVolumeLevel(static_cast<int32_t>(m_VoiceVolume * 1000.0f));
    m_Tag = tag;
    m_FrameSize = frameSize;
    m_Direction = direction;
    m_OffsetX = offsetX;
    m_OffsetY = offsetY;
    m_Style = style;
    m_Hold.Set(0, 0, 0);
    m_Step = 0;
    if (style == kPop) {
        m_Alpha.Set(0, 255, 5);
        m_Scale = 0.5f;
    } else {
        m_Alpha.Set(0, 255, 10);
        m_Scale = 1.0f;
    }
    return true;
}

void CSVTexture::SetPos(int32_t ax, int32_t ay) {
    const Tail& tail = TailOf(m_Direction);
    m_X = ax + tail.dx;
    m_Y = ay + tail.dy;
}

// The call that returns true has also started the ten-frame fade-out, so the caller must leave its
// step then, or the fade would start again.
bool CSVTexture::_Hold() {
    if (!m_Hold.IsEnd() || m_Voice.IsPlay()) {
        m_Hold.Next();
        return false;
    }
    m_Alpha.Set(255, 0, 10);
    return true;
}

void CSVTexture::Update() {
    if (!m_Frame.IsCreated()) {
        return;
    }
    if (m_Style == kPop) {
        switch (m_Step) {
        case 0:
            // Five steps of 0.14 take the scale from 0.5 to 1.2, in time with the five frames of
            // the alpha. It is then set to exactly 1.2 and shrinks back to 1.0 before the voice
            // starts.
            if (m_Scale < 1.2f || !m_Alpha.IsEnd()) {
                m_Scale += 0.14f;
                m_Alpha.Next();
            } else {
                m_Scale = 1.2f;
                m_Step = 1;
            }
            break;
        case 1:
            if (m_Scale > 1.0f) {
                m_Scale -= 0.05f;
            } else {
                m_Scale = 1.0f;
                m_Step = 2;
                m_Voice.Play(false, 0.0);
                m_Hold.Set(0, 1, 120);
            }
            break;
        case 2:
            if (_Hold()) {
                m_Step = 3;
            }
            break;
        case 3:
            // Ten steps of 0.05 from 1.0 to 0.5 keep the shrinking in time with the ten-frame
            // fade.
            if (m_Alpha.IsEnd() && m_Scale <= 0.5f) {
                // Emptying the frame makes later updates and draws return at once, so the step
                // stays at 4 until the next Load.
                Release();
                m_Step = 4;
            } else {
                m_Scale -= 0.05f;
                m_Alpha.Next();
            }
            break;
        default:
            break;
        }
    } else {
        switch (m_Step) {
        case 0:
            if (m_Alpha.IsEnd()) {
                m_Voice.Play(false, 0.0);
                m_Hold.Set(0, 1, 120);
                m_Step = 1;
            } else {
                m_Alpha.Next();
            }
            break;
        case 1:
            if (_Hold()) {
                m_Step = 2;
            }
            break;
        case 2:
            if (m_Alpha.IsEnd()) {
                Release();
                m_Step = 3;
            } else {
                m_Alpha.Next();
            }
            break;
        default:
            break;
        }
    }
    if (m_Shake != 0 && --m_ShakeFrames < 1) {
        m_Shake = 0;
    }
}

void CSVTexture::Draw(const Matrix* matrix, float s) {
    if (!m_Frame.IsCreated()) {
        return;
    }
    int32_t dx = 0, dy = 0;
    // A range of 0 or less has nothing to shake by.
    if (m_Shake != 0 && m_ShakeRange > 0) {
        const uint32_t range = static_cast<uint32_t>(m_ShakeRange);
        // Each offset is 0 to range - 1, so a shake moves the bubble only right and down from its
        // place.
        dx = static_cast<int32_t>(m_Random.GenRand() % range);
        dy = static_cast<int32_t>(m_Random.GenRand() % range);
    }
    Matrix position, scaling, scaled, placed;
    // The position is applied last, after the caller's matrix and the pop's scaling, so neither
    // scales it and it needs s of its own.
    G3D::MatrixTranslation(&position, s * static_cast<float>(m_X + m_OffsetX + dx),
                           s * static_cast<float>(m_Y + m_OffsetY + dy), 0.0f);
    int w = 0, h = 0;
    m_FrameCells.GetCellSize(&w, &h);
    const Tail& tail = TailOf(m_Direction);
    G3D::MatrixScalingAt(&scaling, m_Scale, m_Scale, 1.0f, w * tail.pivotX / 2, h * tail.pivotY / 2);
    QuonGameSDK4th::Base::Math::MatrixMultiply(&scaled, matrix, &scaling);
    QuonGameSDK4th::Base::Math::MatrixMultiply(&placed, &scaled, &position);
    const uint32_t color = (static_cast<uint32_t>(m_Alpha.GetValue()) & 0xFFu) << 24 | 0xFFFFFFu;
    QuonGameSDK4th::Base::Graphics::Graphics2D::RECT clip;
    // The clip is given for a 1280-wide screen and scaled here: at s = 1.5 it runs from 60, 111 to
    // 1860, 1065.
    clip.left = static_cast<int32_t>(40.0f * s);
    clip.top = static_cast<int32_t>(74.0f * s);
    clip.right = static_cast<int32_t>(1240.0f * s);
    clip.bottom = static_cast<int32_t>(710.0f * s);
    m_FrameCells.DrawMatrixClip(&placed, 0.0f, 0.0f, color, m_Direction, 0, clip);
    m_Words.DrawMatrixClip(&placed, 0.0f, 0.0f, clip, color);
}

void CSVTexture::Release() {
    m_Frame.Release();
    m_Words.Release();
    m_Voice.Release();
    _ClearShake();
}

void CSVTexture::_ClearShake() {
    m_Shake = 0;
    m_ShakeRange = 0;
    m_ShakeFrames = 0;
}

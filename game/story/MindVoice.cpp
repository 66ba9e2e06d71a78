/*
 * Shows a list of pictures with voices as bubbles that appear one after another in shuffled order.
 * SetEntries, directly or through Load, fills the list and the order; Update then advances the
 * bubbles and, whenever the timer runs out, puts the next entry into the first free one. Each
 * bubble goes through its own states until it releases its picture, which makes it free again.
 * DrawBack and DrawFront go over the same bubbles and split them by their front flag. Positions
 * and sizes are laid out for a window 1280 wide and scaled to the real width.
 */
#include "game/story/MindVoice.h"

#include "engine/base/graphics2d/PixelFormat.h"
#include "engine/base/graphics3d/D3DMatrix.h"
#include "engine/base/graphics3d/D3DTexture.h"
#include "engine/base/math/MathHelpers.h"
#include "game/app/App.h"
#include "game/story/MindVoiceFile.h"

#include <utility>

namespace G3D = QuonGameSDK4th::Base::Graphics::Graphics3D;
using Platform::Gpu::Matrix;
using QuonGameSDK4th::Base::Math::CRandom;

namespace {

constexpr float kGrowth = 0.002f;
const char* const kInterrogationFile = "cfg\\mind_syu.ini";
const char* const kForecastFile = "cfg\\mind.ini";

} // namespace

// The state changes only after the picture has loaded, so a failure leaves the bubble free. Scale
// and layer are reset because the bubble may have been used before.
bool CMindVoiceTexture::Start(const std::string& picture, const std::string& voice) {
    if (!m_Picture.LoadFile(picture, QuonGameSDK4th::Base::Graphics::Graphics2D::FORMAT_A8R8G8B8,
                            G3D::kPoolManaged, false)) {
        return false;
    }
    m_Voice.Load(voice);
    m_Scale = 1.0f;
    m_Front = 0;
    m_State = kStarting;
    return true;
}

// Fades in over 30 frames, holds for 120 and fades out over 90. It grows by 0.002 a frame while
// holding and fading out, so it ends at about 1 + 210 * 0.002 = 1.42 times its size.
void CMindVoiceTexture::Update() {
    if (m_State == kFree || !m_Picture.IsCreated()) {
        return;
    }
    switch (m_State) {
    case kStarting:
        m_Alpha.Set(0, 255, 30);
        m_Voice.Play(false, 0.0);
        m_State = kFadingIn;
        break;
    case kFadingIn:
        if (m_Alpha.IsEnd()) {
            m_Hold.Set(0, 1, 120);
            m_State = kHolding;
        }
        m_Alpha.Next();
        break;
    case kHolding:
        if (m_Hold.IsEnd()) {
            m_Alpha.Set(255, 0, 90);
            // From here the bubble is drawn by DrawFront and no longer by DrawBack.
            m_Front = 1;
            m_State = kFadingOut;
        }
        m_Hold.Next();
        m_Scale += kGrowth;
        break;
    case kFadingOut:
        if (m_Alpha.IsEnd()) {
            m_State = kEnding;
        }
        m_Alpha.Next();
        m_Scale += kGrowth;
        break;
    // Reached from kEnding, one frame after the fade ended. Releasing the picture is what frees
    // the bubble, since IsFree looks at the picture and not at the state.
    default:
        m_Scale = 1.0f;
        m_State = kFree;
        _Release();
        break;
    }
}

void CMindVoiceTexture::Draw(const Matrix* matrix) {
    if (m_State == kFree) {
        return;
    }
    int width = 0, height = 0;
    m_Picture.GetSize(&width, &height);
    Matrix grow, position, scaled, placed;
    G3D::MatrixScalingCentre(&grow, m_Scale, m_Scale, 1.0f, width, height);
    G3D::MatrixTranslation(&position, static_cast<float>(m_X), static_cast<float>(m_Y), 0.0f);
    // The position is already in window pixels, so it is applied after the screen scale; applied
    // before, it would be scaled twice.
    QuonGameSDK4th::Base::Math::MatrixMultiply(&scaled, &grow, matrix);
    QuonGameSDK4th::Base::Math::MatrixMultiply(&placed, &scaled, &position);
    const uint32_t alpha = static_cast<uint32_t>(m_Alpha.GetValue()) & 0xFFu;
    // White leaves the picture's colours as they are and only the top byte fades it: alpha 128
    // gives 0x80FFFFFF.
    m_Picture.DrawMatrix(&placed, 0.0f, 0.0f, alpha << 24 | 0xFFFFFFu);
}

void CMindVoiceTexture::_Release() {
    m_Picture.Release();
    m_Voice.Release();
}

CMindVoice::CMindVoice() = default;

void CMindVoice::Load(int32_t answerKey, int32_t block, int32_t thirdKey, int32_t fileFlag) {
    const bool interrogation = fileFlag == 0;
    SetEntries(SelectMindVoiceLines(ReadMindVoiceFile(interrogation ? kInterrogationFile : kForecastFile),
                                    answerKey, block, thirdKey, interrogation));
}

// Keys passed in are overwritten with the index, so each number in m_Order matches exactly one
// entry. The count and the size of m_Order must be set before _Shuffle, which writes by index.
void CMindVoice::SetEntries(const std::vector<MindVoiceEntry>& entries) {
    m_Entries = entries;
    for (size_t i = 0; i < m_Entries.size(); ++i) {
        m_Entries[i].key = static_cast<int32_t>(i);
    }
    m_EntryCount = static_cast<int32_t>(m_Entries.size());
    m_Order.assign(m_Entries.size(), 0);
    m_Timer.Set(0, 1, 20);
    _Shuffle();
    m_OrderPosition = 0;
}

void CMindVoice::Update() {
    for (CMindVoiceTexture& bubble : m_Bubbles) {
        bubble.Update();
    }
    // Without entries the order has nothing to look up, and no bubble ever starts.
    if (m_Timer.IsEnd() && m_EntryCount > 0) {
        const int32_t key = m_Order[m_OrderPosition];
        for (const MindVoiceEntry& entry : m_Entries) {
            if (entry.key != key) {
                continue;
            }
            // The result is ignored: if no bubble is free or the picture fails to load, the entry
            // is passed over until the next round.
            _StartBubble(entry.picture, entry.voice);
            CRandom random;
            // The next bubble follows after 60 to 99 frames.
            m_Timer.Set(0, 1, 60 + static_cast<int32_t>(random.GenRand() % 40));
            if (++m_OrderPosition >= m_EntryCount) {
                _Shuffle();
                m_OrderPosition = 0;
            }
            break;
        }
    }
    m_Timer.Next();
}

void CMindVoice::DrawBack() {
    _Draw(false);
}

void CMindVoice::DrawFront() {
    _Draw(true);
}

CRandom& CMindVoice::ShuffleRandom() {
    static CRandom random;
    return random;
}

// Swapping keeps every index in the order exactly once. With no entries neither loop runs, so the
// remainder by zero is never reached.
void CMindVoice::_Shuffle() {
    const int32_t count = m_EntryCount;
    for (int32_t i = 0; i < count; ++i) {
        m_Order[i] = i;
    }
    for (int32_t i = 0; i < count; ++i) {
        std::swap(m_Order[i], m_Order[ShuffleRandom().GenRand() % static_cast<uint32_t>(count)]);
    }
}

bool CMindVoice::_StartBubble(const std::string& picture, const std::string& voice) {
    for (int n = 0; n < kBubbleCount; ++n) {
        CMindVoiceTexture& bubble = m_Bubbles[n];
        if (!bubble.IsFree()) {
            continue;
        }
        CRandom random;
        const uint32_t a = random.GenRand();
        const uint32_t b = random.GenRand();
        if (!bubble.Start(picture, voice)) {
            return false;
        }
        const float s = _ScreenScale();
        // Before scaling, x lies in 50 to 749 and y in 50 to 599. In a window 1920 wide the scale
        // is 1.5, so an x of 150 becomes 225.
        _SetBubblePos(n, static_cast<int32_t>(static_cast<float>(50 + a % 700) * s),
                      static_cast<int32_t>(static_cast<float>(50 + b % 550) * s));
        return true;
    }
    return false;
}

void CMindVoice::_SetBubblePos(int bubble, int32_t x, int32_t y) {
    m_Bubbles[bubble].SetPosition(x, y);
}

void CMindVoice::_Draw(bool front) {
    const float s = _ScreenScale();
    Matrix screen;
    G3D::MatrixScaling(&screen, s, s, 1.0f);
    for (CMindVoiceTexture& bubble : m_Bubbles) {
        if (bubble.IsFront() == front) {
            bubble.Draw(&screen);
        }
    }
}

// Only the width counts; the same factor is used for the height.
float CMindVoice::_ScreenScale() {
    CApp* app = GetOwner();
    const int width = app != nullptr ? app->GetConfigData().GetScreenWidth() : 1280;
    return static_cast<float>(width) / 1280.0f;
}

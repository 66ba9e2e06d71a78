// The heroines' inner voices: bubble pictures with a spoken line that pop up at random places one after
// another in a shuffled order, swell slowly and fade away, drawn behind or in front of the scene's picture.
#pragma once

#include "engine/base/graphics3d/TextureMulti.h"
#include "engine/base/math/Counter.h"
#include "engine/base/math/Random.h"
#include "engine/base/sound/SoundEx.h"
#include "engine/base/template/Mediator.h"
#include "platform/gpu/Matrix.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CApp;

// One bubble, reused: it holds a picture and a voice only between its start and its end.
class CMindVoiceTexture {
public:
    enum State : int32_t { kFree = -1, kStarting, kFadingIn, kHolding, kFadingOut, kEnding };

    CMindVoiceTexture() = default;
    CMindVoiceTexture(const CMindVoiceTexture&) = delete;
    CMindVoiceTexture& operator=(const CMindVoiceTexture&) = delete;
    virtual ~CMindVoiceTexture() = default;

    // False (the bubble stays free) when the picture cannot be loaded; a missing voice only stays silent.
    bool Start(const std::string& picture, const std::string& voice);
    void SetPosition(int32_t x, int32_t y) {
        m_X = x;
        m_Y = y;
    }
    void Update();
    // The picture grown about its centre, under the given matrix, then moved to (x, y).
    void Draw(const Platform::Gpu::Matrix* matrix);

    bool IsFree() { return !m_Picture.IsCreated(); }
    int32_t GetState() const { return m_State; }
    int32_t GetX() const { return m_X; }
    int32_t GetY() const { return m_Y; }
    float GetScale() const { return m_Scale; }
    bool IsFront() const { return m_Front != 0; }
    int32_t GetAlpha() { return m_Alpha.GetValue(); }
    QuonGameSDK4th::Base::Sound::CSoundEx& GetVoice() { return m_Voice; }

private:
    void _Release();

    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_Picture;
    QuonGameSDK4th::Base::Sound::CSoundEx m_Voice;
    QuonGameSDK4th::Base::Math::CLinearCounter m_Alpha;
    QuonGameSDK4th::Base::Math::CLinearCounter m_Hold;
    float m_Scale = 1.0f;
    int32_t m_State = kFree;
    int32_t m_X = 0;
    int32_t m_Y = 0;
    uint8_t m_Front = 0;
};

struct MindVoiceEntry {
    std::string picture;
    std::string voice;
    int32_t key = 0;
};

// Owned by a story screen, which calls Update once a frame and draws the two layers at two depths.
class CMindVoice : public QuonGameSDK4th::Base::Template::mediator<CApp> {
public:
    static constexpr int kBubbleCount = 30;

    CMindVoice();
    CMindVoice(const CMindVoice&) = delete;
    CMindVoice& operator=(const CMindVoice&) = delete;
    ~CMindVoice() override = default;

    // Takes as the entries the lines of the heroine (index + 1) in the first block with the id of
    // "cfg\mind_syu.ini" (set 0: the lines of the rank and those for every heroine) or of "cfg\mind.ini"
    // (any other set: her lines whatever their rank). A missing file or block gives no entries.
    void Load(int32_t answerKey, int32_t block, int32_t thirdKey, int32_t fileFlag);
    // Replaces the entries (keys 0, 1, 2, ... in order) and starts a new shuffled order, the first bubble 20
    // frames on; bubbles on screen carry on.
    void SetEntries(const std::vector<MindVoiceEntry>& entries);

    void Update();
    void DrawBack();
    void DrawFront();

    // The shuffle's generator, seeded from the clock on first use; tests seed it again.
    static QuonGameSDK4th::Base::Math::CRandom& ShuffleRandom();

    CMindVoiceTexture& GetBubble(int n) { return m_Bubbles[n]; }
    const std::vector<int32_t>& GetOrder() const { return m_Order; }
    int32_t GetOrderPosition() const { return m_OrderPosition; }
    int32_t GetEntryCount() const { return m_EntryCount; }
    const std::vector<MindVoiceEntry>& GetEntries() const { return m_Entries; }
    QuonGameSDK4th::Base::Math::CLinearCounter& GetTimer() { return m_Timer; }

private:
    void _Shuffle();
    bool _StartBubble(const std::string& picture, const std::string& voice);
    void _SetBubblePos(int bubble, int32_t x, int32_t y);
    void _Draw(bool front);
    // Window width / 1280; 1 without an owner.
    float _ScreenScale();

    std::vector<MindVoiceEntry> m_Entries;
    std::array<CMindVoiceTexture, kBubbleCount> m_Bubbles;
    QuonGameSDK4th::Base::Math::CLinearCounter m_Timer;
    int32_t m_EntryCount = 0;
    std::vector<int32_t> m_Order;
    int32_t m_OrderPosition = 0;
};

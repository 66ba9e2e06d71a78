// The eye layer: a face picture with one cell of an eye grid drawn over it, blinking at random pauses by
// the animations of an "#eye_anime_sc" file.
#pragma once

#include "engine/base/math/Random.h"
#include "engine/gamebase/DivideTexture.h"
#include "engine/gamelibrary/effects/TalkCgImagePlaced.h"

#include <cstdint>
#include <string>
#include <vector>

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {
class CTextureMulti;
}

namespace QuonGameSDK4th::GameLibrary {

// Drawn in window pixels in every window type (no window ratio), without depth, wave or motion textures.
class CTalkCgImageEye : public CTalkCgImagePlaced {
public:
    struct Cell {
        int32_t col = 0;
        int32_t row = 0;
        int32_t duration = 0;
    };
    using Animation = std::vector<Cell>;

    CTalkCgImageEye();
    ~CTalkCgImageEye() override;

    // The pause or the blink, then the keyframe motion.
    void Update() override;
    // The base picture, then the eye cell at the eye offset.
    void Draw() override;

    int32_t GetType() override { return 16; }
    // The base picture's size while loaded.
    SIZE GetSize(SIZE* size) override;
    bool DrawSmall() override;

    // False, with nothing loaded, when the file is missing, does not begin with "#eye_anime_sc", or lacks a
    // loadable "#base" or "#eye" picture. "#anime" blocks without records are dropped; a file left without
    // any loads but neither animates nor draws.
    virtual bool Load(const std::string& fileName);
    virtual void Release();
    virtual bool IsLoaded() { return !m_Animations.empty(); }

    // The generator every eye layer shares, made on first use from the clock seed.
    static Base::Math::CRandom& SharedRandom();
    // Drops the shared generator: the next use makes it afresh.
    static void ResetSharedRandom();

    int32_t GetCurrentAnimation() const { return m_CurrentAnime; }
    int32_t GetCurrentRecord() const { return m_CurrentRecord; }
    int32_t GetPauseLength() const { return m_BlankLength; }
    const std::vector<Animation>& GetAnimations() const { return m_Animations; }

private:
    bool _LoadPicture(const std::string& fileName, Base::Graphics::Graphics3D::CTextureMulti** picture);
    void _NewPause();

    std::string m_FileName;
    Base::Graphics::Graphics3D::CTextureMulti* m_pBase = nullptr;
    Base::Graphics::Graphics3D::CTextureMulti* m_pEye = nullptr;
    GameBase::CDivideTexture m_EyeGrid;
    int32_t m_EyeCols = 0;
    int32_t m_EyeRows = 0;
    int32_t m_EyeX = 0;
    int32_t m_EyeY = 0;
    int32_t m_BlankMin = 0;
    int32_t m_BlankMax = 0;
    std::vector<Animation> m_Animations;
    int32_t m_BlankLength = 0;
    int32_t m_CurrentAnime = -1;
    int32_t m_CurrentRecord = 0;
    int32_t m_FrameCount = 0;
    int32_t m_LastAnime = 0;
    int32_t m_LastRecord = 0;
};

} // namespace QuonGameSDK4th::GameLibrary

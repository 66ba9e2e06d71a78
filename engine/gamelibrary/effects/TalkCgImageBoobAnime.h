// The body animation layer: a picture shown like the standard picture without depth, with a clock-paced
// frame animation played once inside one rectangle of it.
#pragma once

#include "engine/base/graphics3d/TextureMulti.h"
#include "engine/gamelibrary/effects/TalkCgImage.h"

#include <cstdint>
#include <string>

namespace QuonGameSDK4th::GameLibrary {

// Its kind number is the glasses layer's (17); only the saved type code tells them apart.
class CTalkCgImageBoobAnime : public CTalkCgImage {
public:
    ~CTalkCgImageBoobAnime() override;

    // The standard steps, then the frame clock: half a second of the still picture, then frames by the
    // millisecond clock, dropping the ones the game fell behind on, once through.
    void Update() override;

    int32_t GetType() override { return 17; }
    void SetPosZ(int32_t) override {}
    int32_t GetPosZ() override { return 0; }

    bool Load(const std::string& fileName) override { return Load(fileName, false); }
    // False when the picture or, animating, "sys_2\anime_control.txt" cannot be read. The still picture
    // (true) when the key is missing or gives no rate, more than 1000 frames or a name too short to
    // rewrite, or when frame 0 cannot be loaded.
    virtual bool Load(const std::string& fileName, bool animate);
    // The frame picture goes too; the animation's flags and clock stay for the next load to set.
    void Release() override;

    bool IsAnimating() const { return m_bAnime; }
    bool IsStartDelay() const { return m_bStartDelay; }
    int32_t GetFrameNumber() const { return m_FrameNumber; }
    int32_t GetFrameTime() const { return m_FrameTime; }

protected:
    // The picture around the rectangle in four pieces and the frame inside it, while the frames run.
    void _DrawShown(const Matrix& scaled, uint32_t color) override;

private:
    bool _LoadFrame(int32_t frame);

    bool m_bStartDelay = false;
    bool m_bAnime = false;
    float m_Left = 0.0f;
    float m_Top = 0.0f;
    float m_Right = 0.0f;
    float m_Bottom = 0.0f;
    std::string m_AnimeBaseName;
    int32_t m_FrameCount = 0;
    int32_t m_FrameNumber = 0;
    int32_t m_FrameTime = 0;
    uint32_t m_LastTime = 0;
    int32_t m_RectWidth = 0;
    int32_t m_RectHeight = 0;
    float m_RectX = 0.0f;
    float m_RectY = 0.0f;
    // The frame on screen and the one the next change loads into, so that a frame that cannot be loaded
    // leaves the previous one showing.
    Base::Graphics::Graphics3D::CTextureMulti m_FramePictures[2];
    int32_t m_ShownFrame = 0;
};

} // namespace QuonGameSDK4th::GameLibrary

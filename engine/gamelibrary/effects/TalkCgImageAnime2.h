// The animation text layer: an "#anime_text" file of pictures divided into cells and of frames, each a
// cell with an offset, an alpha and a duration, played in file order.
#pragma once

#include "engine/base/graphics3d/TextureMulti.h"
#include "engine/gamelibrary/effects/TalkCgImagePlaced.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace QuonGameSDK4th::GameLibrary {

// Properties are stored and returned (alpha and blur clamped to 0..255); the draw takes its alpha from the
// frame, not from the layer. No depth, wave or show and hide motions.
class CTalkCgImageAnime2 : public CTalkCgImagePlaced {
public:
    struct Picture {
        std::unique_ptr<Base::Graphics::Graphics3D::CTextureMulti> texture;
        int32_t cols = 0;
        int32_t rows = 0;
    };
    struct Frame {
        int32_t picture = 0;
        int32_t col = 0;
        int32_t row = 0;
        int32_t x = 0;
        int32_t y = 0;
        int32_t alpha = 0;
        int32_t duration = 0;
    };

    CTalkCgImageAnime2();
    ~CTalkCgImageAnime2() override;

    // Moves the animation time on by the step and plays the frames it passes; a one-shot animation past its
    // last frame empties the layer. A looping file whose durations add up to nothing advances at most one
    // pass through its frames per update.
    void Update() override;
    // The current frame's cell at the layer position plus the frame's offset, positions unscaled and sizes
    // scaled by the window's width class.
    void Draw() override;

    int32_t GetType() override { return 2; }
    // The first picture's size; (0, 0) without frames or pictures.
    SIZE GetSize(SIZE* size) override;
    bool DrawSmall() override;

    // False with the screen effects off, when the file cannot be read or does not begin with "#anime_text",
    // or when the device has at most 40 MiB of texture memory and the "#init" pictures would take 3 MiB. A
    // picture that cannot be loaded stays empty and draws nothing.
    virtual bool Load(const std::string& fileName, int32_t timeStep, bool loop);
    virtual void Release();
    virtual bool IsLoaded() { return !m_Frames.empty(); }
    // In thousandths of a duration unit per update.
    virtual void SetTimeStep(int32_t timeStep);
    virtual bool IsLoop() { return m_bLoop; }

    bool IsPlaying() const { return m_bPlay; }
    int32_t GetCurrentFrame() const { return m_CurrentFrame; }
    const std::vector<Picture>& GetPictures() const { return m_Pictures; }
    const std::vector<Frame>& GetFrames() const { return m_Frames; }

private:
    // The pictures of the "#init" lines would take too much of a small device's texture memory.
    bool _IsTooBigForDevice(const std::string& fileName);

    std::string m_FileName;
    std::vector<Picture> m_Pictures;
    std::vector<Frame> m_Frames;
    float m_TimeStep = 0.0f;
    bool m_bPlay = false;
    bool m_bLoop = false;
    float m_Time = 0.0f;
    int32_t m_CurrentFrame = 0;
};

} // namespace QuonGameSDK4th::GameLibrary

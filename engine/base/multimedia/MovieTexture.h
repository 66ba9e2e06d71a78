// Movies played into textures: the video renderer that copies each frame into one of two textures, and the
// movie that builds its graph, controls it and hands out the texture of the last complete frame.
#pragma once

#include "engine/base/appframe/WindowHandle.h"
#include "engine/base/graphics3d/D3DTexture.h"
#include "engine/base/thread/CriticalSection.h"
#include "platform/movie/FilterGraph.h"

#include <cstdint>
#include <string>

namespace QuonGameSDK4th::Base::Multimedia {

using HRESULT = Platform::Movie::HResult;

// One frame of bottom-up RGB24 rows (each sourcePitch bytes) written upright as 0xFFRRGGBB pixels into a
// 32-bit target, four pixels at a time; only the part inside maxWidth x maxHeight is written.
void CopyFrameToX8R8G8B8(const uint8_t* source, int32_t sourcePitch, int32_t width, int32_t height,
                         uint8_t* target, int32_t targetPitch, int32_t maxWidth, int32_t maxHeight);

// Takes RGB24 video only; its two textures are made at the first media type's size.
class CTextureRenderer : public Platform::Movie::CVideoRendererBase {
public:
    explicit CTextureRenderer(HRESULT* result);

    HRESULT CheckMediaType(const Platform::Movie::MediaType& type) override;
    HRESULT SetMediaType(const Platform::Movie::MediaType& type) override;
    HRESULT DoRenderSample(const Platform::Movie::MediaSample& sample) override;

    void GetVideoSize(int32_t* width, int32_t* height);
    // The texture that may be shown: it holds the frame completed one sample before the last.
    Graphics::Graphics3D::CD3DTexture* GetFrameTexture();

protected:
    ~CTextureRenderer() override;

private:
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_SourcePitch = 0;
    Graphics::Graphics3D::CD3DTexture m_Textures[2];
    bool m_TexturesCreated = false;
    int32_t m_FrameIndex = 0;
    Thread::CCriticalSection m_IndexSection;
    Thread::CCriticalSection m_CopySection; // also guards the media type's size and pitch
    int32_t m_SizeWidth = 0;
    int32_t m_SizeHeight = 0;
    // The picture size the textures were made for; no copy writes beyond it.
    int32_t m_TextureWidth = 0;
    int32_t m_TextureHeight = 0;
};

class CMovieTexture {
public:
    CMovieTexture() = default;
    CMovieTexture(const CMovieTexture&) = delete;
    CMovieTexture& operator=(const CMovieTexture&) = delete;
    ~CMovieTexture();

    // Builds the graph for a movie file; false (with its message) leaves the object empty.
    bool Load(const std::string& fileName);
    void Release();

    bool Play();
    bool Pause();
    bool Stop();
    bool IsPlay();
    bool IsPause();
    bool SetCurrentPos(double seconds);
    // -1.0 without a graph.
    double GetCurrentPos();
    // 0.0 without a graph.
    double GetLength();
    // 0..1000 on the sound objects' volume curve; false without sound.
    bool SetVolumeLevel(int32_t level);
    bool ResetBalance();
    Graphics::Graphics3D::CD3DTexture* GetFrameTexture();
    CTextureRenderer* GetTextureRenderer() { return m_pTextureRenderer; }
    Platform::Movie::CFilterGraph* GetGraph() { return m_pGraph; }

private:
    bool _Load(const std::string& fileName);
    void _Connect();

    Platform::Movie::CFilterGraph* m_pGraph = nullptr;
    Platform::Movie::IMediaControl* m_pMediaControl = nullptr;
    Platform::Movie::IMediaPosition* m_pMediaPosition = nullptr;
    Platform::Movie::IMediaEvent* m_pMediaEvent = nullptr;
    Platform::Movie::IBasicAudio* m_pBasicAudio = nullptr;
    CTextureRenderer* m_pTextureRenderer = nullptr; // owned by the graph
    Platform::Movie::CBaseFilter* m_pRendererFilter = nullptr;
    Platform::Movie::CPin* m_pRendererInputPin = nullptr;
    Platform::Movie::CBaseFilter* m_pSourceFilter = nullptr;
    Platform::Movie::CPin* m_pSourceVideoPin = nullptr;
    Platform::Movie::CBaseFilter* m_pAudioRenderer = nullptr;
    Platform::Movie::CPin* m_pAudioInputPin = nullptr;
    Platform::Movie::CPin* m_pSourceAudioPin = nullptr;
};

} // namespace QuonGameSDK4th::Base::Multimedia

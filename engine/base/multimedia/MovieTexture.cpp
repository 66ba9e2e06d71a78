// The texture renderer and the movie's graph.
#include "engine/base/multimedia/MovieTexture.h"

#include "engine/base/appframe/AppManager.h"
#include "engine/base/auxiliary/DebugPrint.h"
#include "engine/base/sound/DirectSoundManager.h"
#include "engine/base/sound/SoundEx.h"

#include "platform/system/Cpu.h"

#include <algorithm>
#include <cstring>

#ifdef __SSE2__
#include <immintrin.h>
#endif

namespace QuonGameSDK4th::Base::Multimedia {

namespace Movie = Platform::Movie;
using Auxiliary::ErrorPrint;
using Graphics::Graphics3D::CD3DTexture;

namespace {

constexpr int32_t kFormatX8R8G8B8 = 22;

uint32_t Load32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

void ConvertRowFrom(const uint8_t* source, uint32_t* target, int32_t x, int32_t width) {
    source += static_cast<ptrdiff_t>(x) * 3;
    target += x;
    // Twelve source bytes make four pixels: b0 g0 r0 b1 | g1 r1 b2 g2 | r2 b3 g3 r3.
    for (; x + 4 <= width; x += 4, source += 12, target += 4) {
        const uint32_t w0 = Load32(source);
        const uint32_t w1 = Load32(source + 4);
        const uint32_t w2 = Load32(source + 8);
        target[0] = 0xFF000000u | (w0 & 0xFFFFFFu);
        target[1] = 0xFF000000u | (w0 >> 24) | ((w1 & 0xFFFFu) << 8);
        target[2] = 0xFF000000u | (w1 >> 16) | ((w2 & 0xFFu) << 16);
        target[3] = 0xFF000000u | (w2 >> 8);
    }
    for (; x < width; ++x, source += 3, ++target) {
        *target = 0xFF000000u | (static_cast<uint32_t>(source[2]) << 16) |
                  (static_cast<uint32_t>(source[1]) << 8) | source[0];
    }
}

#ifdef __SSE2__
// Two groups of four pixels per step, each group's twelve bytes spread to four pixels by one shuffle; the
// loads reach four bytes past a group, so the last pixels go the plain way.
__attribute__((target("avx2"))) void ConvertRowAvx2(const uint8_t* source, uint32_t* target, int32_t width) {
    const __m256i spread = _mm256_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1, 0, 1, 2, -1,
                                            3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    const __m256i alpha = _mm256_set1_epi32(static_cast<int32_t>(0xFF000000u));
    int32_t x = 0;
    for (; x + 10 <= width; x += 8) {
        const uint8_t* s = source + static_cast<ptrdiff_t>(x) * 3;
        const __m256i bytes = _mm256_inserti128_si256(
            _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s))),
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 12)), 1);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(target + x),
                            _mm256_or_si256(_mm256_shuffle_epi8(bytes, spread), alpha));
    }
    ConvertRowFrom(source, target, x, width);
}
#endif

using ConvertRowFunction = void (*)(const uint8_t*, uint32_t*, int32_t);

void ConvertRowPlain(const uint8_t* source, uint32_t* target, int32_t width) {
    ConvertRowFrom(source, target, 0, width);
}

ConvertRowFunction ChooseConvertRow() {
#ifdef __SSE2__
    if (Platform::System::HasAvx2()) {
        return ConvertRowAvx2;
    }
#endif
    return ConvertRowPlain;
}

template <typename T>
void ReleaseInterface(T*& p) {
    if (p != nullptr) {
        p->Release();
        p = nullptr;
    }
}

} // namespace

void CopyFrameToX8R8G8B8(const uint8_t* source, int32_t sourcePitch, int32_t width, int32_t height,
                         uint8_t* target, int32_t targetPitch, int32_t maxWidth, int32_t maxHeight) {
    const int32_t columns = std::min(width, maxWidth);
    if (columns <= 0 || height <= 0) {
        return;
    }
    // Source row r (0 the bottom) is picture row height - 1 - r; rows below maxHeight are skipped.
    const int32_t first = std::max(height - maxHeight, 0);
    source += static_cast<ptrdiff_t>(first) * sourcePitch;
    uint8_t* row = target + static_cast<ptrdiff_t>(height - 1 - first) * targetPitch;
    static const ConvertRowFunction convertRow = ChooseConvertRow();
    for (int32_t r = first; r < height; ++r, source += sourcePitch, row -= targetPitch) {
        convertRow(source, reinterpret_cast<uint32_t*>(row), columns);
    }
}

CTextureRenderer::CTextureRenderer(HRESULT* result) : Movie::CVideoRendererBase(result) {}

CTextureRenderer::~CTextureRenderer() = default;

HRESULT CTextureRenderer::CheckMediaType(const Movie::MediaType& type) {
    if (type.formattype != Movie::FormatType::VideoInfo) {
        return Movie::Result::InvalidArg;
    }
    if (type.majortype != Movie::MajorType::Video || type.subtype != Movie::SubType::Rgb24) {
        return Movie::Result::Fail;
    }
    return Movie::Result::Ok;
}

HRESULT CTextureRenderer::SetMediaType(const Movie::MediaType& type) {
    const Movie::BitmapInfoHeader& header = type.videoInfo.bmiHeader;
    Thread::CCriticalLock copy(&m_CopySection);
    m_Width = header.biWidth;
    m_Height = std::abs(header.biHeight);
    m_SourcePitch = (m_Width * 3 + 3) & ~3;
    if (!m_TexturesCreated) {
        m_TexturesCreated = true;
        m_TextureWidth = m_Width;
        m_TextureHeight = m_Height;
        for (CD3DTexture& texture : m_Textures) {
            texture.Create(m_Width, m_Height, kFormatX8R8G8B8, Graphics::Graphics3D::kPoolManaged, false);
        }
    }
    Thread::CCriticalLock index(&m_IndexSection);
    m_SizeWidth = m_Width;
    m_SizeHeight = m_Height;
    return Movie::Result::Ok;
}

HRESULT CTextureRenderer::DoRenderSample(const Movie::MediaSample& sample) {
    int32_t target = 0;
    {
        Thread::CCriticalLock index(&m_IndexSection);
        m_FrameIndex = (m_FrameIndex + 1) % 2;
        target = 1 - m_FrameIndex;
    }
    Thread::CCriticalLock copy(&m_CopySection);
    uint8_t* source = nullptr;
    if (Movie::Failed(sample.GetPointer(&source))) {
        return Movie::Result::Fail;
    }
    CD3DTexture& texture = m_Textures[target];
    Thread::CCriticalLock textureLock(texture.GetSection());
    if (!texture.Lock()) {
        return Movie::Result::Fail;
    }
    if (texture.GetFormat() == kFormatX8R8G8B8 && m_SourcePitch > 0) {
        // A short sample gives only the rows it holds.
        const int32_t rows = std::min(m_Height, sample.GetActualDataLength() / m_SourcePitch);
        CopyFrameToX8R8G8B8(source, m_SourcePitch, m_Width, rows, texture.GetBits(), texture.GetPitch(),
                            m_TextureWidth, m_TextureHeight);
    }
    texture.Unlock();
    return Movie::Result::Ok;
}

void CTextureRenderer::GetVideoSize(int32_t* width, int32_t* height) {
    Thread::CCriticalLock index(&m_IndexSection);
    *width = m_SizeWidth;
    *height = m_SizeHeight;
}

CD3DTexture* CTextureRenderer::GetFrameTexture() {
    Thread::CCriticalLock index(&m_IndexSection);
    return &m_Textures[m_FrameIndex];
}

CMovieTexture::~CMovieTexture() {
    Stop();
    Release();
}

bool CMovieTexture::Load(const std::string& fileName) {
    Release();
    if (!_Load(fileName)) {
        Release();
        return false;
    }
    return true;
}

bool CMovieTexture::_Load(const std::string& fileName) {
    const HWND window = AppFrame::CAppManager::GetHWnd();
    if (Movie::Failed(Movie::CreateFilterGraph(&m_pGraph)) || m_pGraph == nullptr) {
        ErrorPrint("CMovieTexture::Load() CreateGraphに失敗");
        return false;
    }
    HRESULT result = Movie::Result::Ok;
    m_pTextureRenderer = new CTextureRenderer(&result);
    m_pRendererFilter = m_pTextureRenderer;
    if (Movie::Failed(result)) {
        ErrorPrint("CMovieTexture::Load() CTextureRendererに失敗");
        return false;
    }
    if (Movie::Failed(m_pGraph->AddFilter(m_pRendererFilter, "TEXTURERENDERER"))) {
        ErrorPrint("CMovieTexture::Load() TEXTURERENDERERに失敗");
        return false;
    }
    Sound::CDirectSound* sound = Sound::CDirectSoundManager::Find(window);
    if (sound != nullptr && sound->IsInitialized()) {
        if (Movie::Failed(Movie::CreateSoundRenderer(sound->GetDirectSound(), &m_pAudioRenderer)) ||
            m_pAudioRenderer == nullptr) {
            ErrorPrint("CMovieTexture::Load() AudioFilter作成に失敗");
            return false;
        }
        if (Movie::Failed(m_pGraph->AddFilter(m_pAudioRenderer, "AUDIORENDERER"))) {
            ErrorPrint("CMovieTexture::Load() AUDIORENDERER登録に失敗");
            return false;
        }
    }
    if (Movie::Failed(m_pGraph->AddSourceFilter(fileName, "SOURCE", &m_pSourceFilter))) {
        ErrorPrint("CMovieTexture::Load() AddSourceFilterに失敗:%s", fileName.c_str());
        return false;
    }
    if (m_pSourceFilter->FindPin("Output", &m_pSourceVideoPin) == Movie::Result::Ok) {
        if (Movie::Failed(m_pRendererFilter->FindPin("In", &m_pRendererInputPin))) {
            ErrorPrint("CMovieTexture::Load() FindPinに失敗");
            return false;
        }
        if (Movie::Failed(m_pGraph->Render(m_pSourceVideoPin))) {
            ErrorPrint("CMovieTexture::Load() Renderに失敗");
            return false;
        }
    } else {
        _Connect();
    }
    m_pMediaControl = m_pGraph->QueryMediaControl();
    m_pMediaEvent = m_pGraph->QueryMediaEvent();
    m_pMediaPosition = m_pGraph->QueryMediaPosition();
    m_pBasicAudio = m_pGraph->QueryBasicAudio();
    return true;
}

namespace {

Movie::CPin* FirstUnconnected(Movie::CBaseFilter* filter, Movie::PinDirection direction) {
    if (filter == nullptr) {
        return nullptr;
    }
    for (size_t i = 0; i < filter->GetPinCount(); ++i) {
        Movie::CPin* pin = filter->GetPin(i);
        if (pin->GetDirection() == direction && pin->ConnectedTo() == nullptr) {
            pin->AddRef();
            return pin;
        }
    }
    return nullptr;
}

} // namespace

void CMovieTexture::_Connect() {
    size_t outputs = 0;
    for (size_t i = 0; i < m_pSourceFilter->GetPinCount(); ++i) {
        outputs += m_pSourceFilter->GetPin(i)->GetDirection() == Movie::PinDirection::Output ? 1 : 0;
    }
    if (outputs == 1) {
        m_pSourceVideoPin = FirstUnconnected(m_pSourceFilter, Movie::PinDirection::Output);
        m_pRendererInputPin = FirstUnconnected(m_pRendererFilter, Movie::PinDirection::Input);
        if (m_pSourceVideoPin == nullptr || m_pRendererInputPin == nullptr ||
            Movie::Failed(m_pGraph->Connect(m_pSourceVideoPin, m_pRendererInputPin))) {
            ErrorPrint("CMovieTexture::Load() Connectに失敗");
        }
    } else if (outputs == 2) {
        // The first pin is offered to the sound; a first pin of pictures stays free for the renderer.
        m_pSourceAudioPin = FirstUnconnected(m_pSourceFilter, Movie::PinDirection::Output);
        m_pAudioInputPin = FirstUnconnected(m_pAudioRenderer, Movie::PinDirection::Input);
        if (m_pSourceAudioPin != nullptr && m_pAudioInputPin != nullptr) {
            m_pGraph->Connect(m_pSourceAudioPin, m_pAudioInputPin);
        }
        m_pSourceVideoPin = FirstUnconnected(m_pSourceFilter, Movie::PinDirection::Output);
        m_pRendererInputPin = FirstUnconnected(m_pRendererFilter, Movie::PinDirection::Input);
        if (m_pSourceVideoPin != nullptr && m_pRendererInputPin != nullptr) {
            m_pGraph->Connect(m_pSourceVideoPin, m_pRendererInputPin);
        }
    }
}

void CMovieTexture::Release() {
    if (m_pMediaControl != nullptr) {
        m_pMediaControl->Stop();
    }
    ReleaseInterface(m_pMediaControl);
    ReleaseInterface(m_pMediaEvent);
    ReleaseInterface(m_pMediaPosition);
    ReleaseInterface(m_pBasicAudio);
    ReleaseInterface(m_pRendererInputPin);
    ReleaseInterface(m_pSourceFilter);
    ReleaseInterface(m_pSourceVideoPin);
    ReleaseInterface(m_pAudioRenderer);
    ReleaseInterface(m_pAudioInputPin);
    ReleaseInterface(m_pSourceAudioPin);
    ReleaseInterface(m_pRendererFilter);
    m_pTextureRenderer = nullptr;
    ReleaseInterface(m_pGraph);
}

bool CMovieTexture::Play() {
    return m_pMediaControl != nullptr && !Movie::Failed(m_pMediaControl->Run());
}

bool CMovieTexture::Pause() {
    return m_pMediaControl != nullptr && !Movie::Failed(m_pMediaControl->Pause());
}

bool CMovieTexture::Stop() {
    return m_pMediaControl != nullptr && !Movie::Failed(m_pMediaControl->Stop());
}

bool CMovieTexture::IsPlay() {
    Movie::FilterState state = Movie::FilterState::Stopped;
    return m_pMediaControl != nullptr && !Movie::Failed(m_pMediaControl->GetState(1, &state)) &&
           state == Movie::FilterState::Running;
}

bool CMovieTexture::IsPause() {
    Movie::FilterState state = Movie::FilterState::Stopped;
    return m_pMediaControl != nullptr && !Movie::Failed(m_pMediaControl->GetState(1, &state)) &&
           state == Movie::FilterState::Paused;
}

bool CMovieTexture::SetCurrentPos(double seconds) {
    return m_pMediaPosition != nullptr && !Movie::Failed(m_pMediaPosition->put_CurrentPosition(seconds));
}

double CMovieTexture::GetCurrentPos() {
    double seconds = 0.0;
    if (m_pMediaPosition == nullptr || Movie::Failed(m_pMediaPosition->get_CurrentPosition(&seconds))) {
        return -1.0;
    }
    return seconds;
}

double CMovieTexture::GetLength() {
    double seconds = 0.0;
    if (m_pMediaPosition == nullptr || Movie::Failed(m_pMediaPosition->get_Duration(&seconds))) {
        return 0.0;
    }
    return seconds;
}

bool CMovieTexture::SetVolumeLevel(int32_t level) {
    return m_pBasicAudio != nullptr && !Movie::Failed(m_pBasicAudio->put_Volume(Sound::VolumeOfLevel(level)));
}

bool CMovieTexture::ResetBalance() {
    return m_pBasicAudio != nullptr && !Movie::Failed(m_pBasicAudio->put_Balance(0));
}

CD3DTexture* CMovieTexture::GetFrameTexture() {
    if (m_pGraph == nullptr || m_pTextureRenderer == nullptr) {
        return nullptr;
    }
    return m_pTextureRenderer->GetFrameTexture();
}

} // namespace QuonGameSDK4th::Base::Multimedia

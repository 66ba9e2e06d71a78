// Movie textures: the frame copy on synthetic samples, the renderer's media types and its two textures, and
// whole movies written at test time played into textures, with their sound, failures and connections.
#include "engine/base/multimedia/MovieTexture.h"
#include "engine/base/multimedia/DirectShow.h"

#include "engine/base/sound/DirectSoundManager.h"
#include "engine/base/sound/WaveSound.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/Output.h"
#include "platform/system/Com.h"
#include "tests/engine/base/graphics3d/D3DFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ManualClock.h"
#include "tests/support/MovieFixtures.h"
#include "tools/testsound/TestSound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace QuonGameSDK4th::Base::Multimedia {
namespace {

namespace Movie = Platform::Movie;
using Graphics::Graphics3D::CD3DTexture;
using Graphics::Graphics3D::D3DTest;
using Tools::TestMovie::PixelOf;

// Bottom-up RGB24 rows of a picture whose pixel (x, y), y = 0 the top, is a distinct colour.
uint32_t Synthetic(int x, int y) {
    return 0xFF000000u | (uint32_t(x * 7 + 1) << 16) | (uint32_t(y * 5 + 2) << 8) | 0x33;
}

std::vector<uint8_t> SyntheticRows(int width, int height, int pitch) {
    std::vector<uint8_t> rows(static_cast<size_t>(pitch) * height, 0xEE);
    for (int r = 0; r < height; ++r) {
        for (int x = 0; x < width; ++x) {
            const uint32_t c = Synthetic(x, height - 1 - r);
            uint8_t* p = &rows[static_cast<size_t>(r) * pitch + static_cast<size_t>(x) * 3];
            p[0] = static_cast<uint8_t>(c);
            p[1] = static_cast<uint8_t>(c >> 8);
            p[2] = static_cast<uint8_t>(c >> 16);
        }
    }
    return rows;
}

TEST(FrameCopy, WritesUprightPixelsForEveryWidthAndPitch) {
    constexpr uint32_t kUntouched = 0x12345678;
    for (int width = 1; width <= 21; ++width) {
        for (const int extra : {0, 8}) {
            const int height = 3;
            const int pitch = ((width * 3 + 3) & ~3) + extra;
            const std::vector<uint8_t> rows = SyntheticRows(width, height, pitch);
            const int targetPitch = 24 * 4;
            std::vector<uint32_t> target(24 * 4, kUntouched);
            CopyFrameToX8R8G8B8(rows.data(), pitch, width, height, reinterpret_cast<uint8_t*>(target.data()),
                                targetPitch, 24, 4);
            for (int y = 0; y < 4; ++y) {
                for (int x = 0; x < 24; ++x) {
                    const uint32_t expected = x < width && y < height ? Synthetic(x, y) : kUntouched;
                    ASSERT_EQ(target[static_cast<size_t>(y) * 24 + x], expected)
                        << "width " << width << " pitch " << pitch << " at " << x << ',' << y;
                }
            }
        }
    }
}

TEST(FrameCopy, APictureLargerThanTheTargetWritesOnlyItsTopLeft) {
    const int width = 11;
    const int height = 7;
    const int pitch = 36;
    const std::vector<uint8_t> rows = SyntheticRows(width, height, pitch);
    // The target is 5x4 inside a guarded block: nothing beyond it may change.
    std::vector<uint32_t> block(8 * 6, 0);
    CopyFrameToX8R8G8B8(rows.data(), pitch, width, height, reinterpret_cast<uint8_t*>(block.data()), 32, 5,
                        4);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 8; ++x) {
            const uint32_t expected = x < 5 && y < 4 ? Synthetic(x, y) : 0;
            ASSERT_EQ(block[static_cast<size_t>(y) * 8 + x], expected) << x << ',' << y;
        }
    }
}

Movie::MediaType VideoType(int width, int height, Movie::SubType subtype = Movie::SubType::Rgb24) {
    Movie::MediaType type;
    type.majortype = Movie::MajorType::Video;
    type.subtype = subtype;
    type.formattype = Movie::FormatType::VideoInfo;
    type.videoInfo.bmiHeader.biWidth = width;
    type.videoInfo.bmiHeader.biHeight = height;
    type.videoInfo.bmiHeader.biBitCount = 24;
    return type;
}

class TextureRendererTest : public D3DTest {
protected:
    void SetUp() override {
        D3DTest::SetUp();
        Open();
        HRESULT result = Movie::Result::Fail;
        m_Renderer = new CTextureRenderer(&result);
        ASSERT_EQ(result, Movie::Result::Ok);
    }
    void TearDown() override {
        m_Renderer->Release();
        D3DTest::TearDown();
    }

    HRESULT Render(int width, int height) {
        const int pitch = (width * 3 + 3) & ~3;
        std::vector<uint8_t> rows = SyntheticRows(width, height, pitch);
        Movie::MediaSample sample;
        sample.data = rows.data();
        sample.size = static_cast<int32_t>(rows.size());
        return m_Renderer->DoRenderSample(sample);
    }

    uint32_t Texel(CD3DTexture* texture, int x, int y) {
        EXPECT_TRUE(texture->Lock());
        uint32_t texel = 0;
        std::memcpy(&texel, texture->GetBits() + y * texture->GetPitch() + x * 4, 4);
        texture->Unlock();
        return texel;
    }

    CTextureRenderer* m_Renderer = nullptr;
};

TEST_F(TextureRendererTest, AcceptsOnlyRgb24Video) {
    Movie::MediaType audio = VideoType(8, 8);
    audio.majortype = Movie::MajorType::Audio;
    Movie::MediaType noFormat = VideoType(8, 8);
    noFormat.formattype = Movie::FormatType::WaveFormatEx;
    const struct {
        const char* what;
        Movie::MediaType type;
        HRESULT result;
    } cases[] = {{"RGB24 video", VideoType(8, 8), Movie::Result::Ok},
                 {"RGB32", VideoType(8, 8, Movie::SubType::Rgb32), Movie::Result::Fail},
                 {"sound", audio, Movie::Result::Fail},
                 {"no video info", noFormat, Movie::Result::InvalidArg}};
    for (const auto& c : cases) {
        EXPECT_EQ(m_Renderer->CheckMediaType(c.type), c.result) << c.what;
    }
}

TEST_F(TextureRendererTest, TopDownTypesAndTheTextureHandedOutOneSampleBehind) {
    ASSERT_EQ(m_Renderer->SetMediaType(VideoType(10, -6)), Movie::Result::Ok);
    int32_t width = 0;
    int32_t height = 0;
    m_Renderer->GetVideoSize(&width, &height);
    EXPECT_EQ(width, 10);
    EXPECT_EQ(height, 6);
    CD3DTexture* shown = m_Renderer->GetFrameTexture();
    ASSERT_TRUE(shown->IsCreated());
    EXPECT_EQ(shown->GetFormat(), 22);
    EXPECT_EQ(shown->GetSize().cx, 10);

    ASSERT_EQ(Render(10, 6), Movie::Result::Ok);
    CD3DTexture* afterFirst = m_Renderer->GetFrameTexture();
    EXPECT_NE(Texel(afterFirst, 3, 2), Synthetic(3, 2)) << "no frame shown before the second sample";
    ASSERT_EQ(Render(10, 6), Movie::Result::Ok);
    CD3DTexture* afterSecond = m_Renderer->GetFrameTexture();
    EXPECT_NE(afterSecond, afterFirst);
    // Rows written bottom to top as for bottom-up frames: the picture stands upright.
    for (const auto& [x, y] : {std::pair{0, 0}, {9, 0}, {3, 2}, {9, 5}}) {
        EXPECT_EQ(Texel(afterSecond, x, y), Synthetic(x, y)) << x << ',' << y;
    }
}

TEST_F(TextureRendererTest, ALaterLargerMediaTypeIsCopiedOnlyIntoTheTexturesSize) {
    ASSERT_EQ(m_Renderer->SetMediaType(VideoType(6, 4)), Movie::Result::Ok);
    ASSERT_EQ(m_Renderer->SetMediaType(VideoType(40, 30)), Movie::Result::Ok);
    int32_t width = 0;
    int32_t height = 0;
    m_Renderer->GetVideoSize(&width, &height);
    EXPECT_EQ(width, 40);
    ASSERT_EQ(Render(40, 30), Movie::Result::Ok);
    ASSERT_EQ(Render(40, 30), Movie::Result::Ok);
    CD3DTexture* shown = m_Renderer->GetFrameTexture();
    EXPECT_EQ(shown->GetSize().cx, 6) << "the textures stay at the first size";
    EXPECT_EQ(Texel(shown, 5, 3), Synthetic(5, 3));
}

TEST_F(TextureRendererTest, AShortSampleGivesOnlyTheRowsItHolds) {
    ASSERT_EQ(m_Renderer->SetMediaType(VideoType(4, 4)), Movie::Result::Ok);
    std::vector<uint8_t> rows = SyntheticRows(4, 4, 12);
    Movie::MediaSample sample;
    sample.data = rows.data();
    sample.size = 12; // one row
    EXPECT_EQ(m_Renderer->DoRenderSample(sample), Movie::Result::Ok);
    sample.data = nullptr;
    EXPECT_EQ(m_Renderer->DoRenderSample(sample), Movie::Result::Fail);
}

class MovieTextureTest : public D3DTest {
protected:
    void SetUp() override {
        D3DTest::SetUp();
        Open();
    }
    void TearDown() override {
        Movie::SetTestSourcePins({});
        Movie::ClearInjectedFailures();
        D3DTest::TearDown();
    }

    uint32_t Texel(CMovieTexture& movie, int x, int y) {
        CD3DTexture* texture = movie.GetFrameTexture();
        EXPECT_TRUE(texture->Lock());
        uint32_t texel = 0;
        std::memcpy(&texel, texture->GetBits() + y * texture->GetPitch() + x * 4, 4);
        texture->Unlock();
        return texel & 0xFFFFFF;
    }
    uint64_t Delivered(CMovieTexture& movie) { return movie.GetGraph()->GetDeliveredFrames(); }
};

TEST_F(MovieTextureTest, AnEmptyObjectAnswersNothing) {
    CMovieTexture movie;
    EXPECT_FALSE(movie.Play());
    EXPECT_FALSE(movie.Pause());
    EXPECT_FALSE(movie.Stop());
    EXPECT_FALSE(movie.IsPlay());
    EXPECT_FALSE(movie.IsPause());
    EXPECT_FALSE(movie.SetCurrentPos(1.0));
    EXPECT_EQ(movie.GetCurrentPos(), -1.0);
    EXPECT_EQ(movie.GetLength(), 0.0);
    EXPECT_FALSE(movie.SetVolumeLevel(500));
    EXPECT_FALSE(movie.ResetBalance());
    EXPECT_EQ(movie.GetFrameTexture(), nullptr);
}

TEST_F(MovieTextureTest, FramesReachTheTextureUprightInOrderOneSampleBehind) {
    CorvelTest::ManualClock clock;
    const auto spec = CorvelTest::LosslessSpec(12);
    CMovieTexture movie;
    ASSERT_TRUE(movie.Load(CorvelTest::WriteMovie(m_Folder, "m.mkv", spec)));
    EXPECT_FALSE(movie.IsPlay());
    EXPECT_GE(movie.GetLength(), 1.1);
    EXPECT_FALSE(movie.SetVolumeLevel(500)) << "no sound device: no sound";
    ASSERT_TRUE(movie.Play());
    EXPECT_TRUE(movie.IsPlay());
    ASSERT_TRUE(CorvelTest::WaitFor([&] { return Delivered(movie) == 1; }));
    for (uint64_t frame = 1; frame <= 3; ++frame) {
        clock.Advance(100);
        ASSERT_TRUE(CorvelTest::WaitFor([&] { return Delivered(movie) == frame + 1; }));
        const int shown = static_cast<int>(frame) - 1;
        for (const auto& [x, y] : {std::pair{0, 0}, {37, 2}, {20, 10}, {20, 19}}) {
            EXPECT_EQ(Texel(movie, x, y), PixelOf(spec, shown, x, y)) << frame << " at " << x << ',' << y;
        }
    }
    ASSERT_TRUE(movie.Pause());
    EXPECT_TRUE(movie.IsPause());
    EXPECT_NEAR(movie.GetCurrentPos(), 0.3, 1e-9);
    ASSERT_TRUE(movie.SetCurrentPos(0.95));
    ASSERT_TRUE(movie.Play());
    ASSERT_TRUE(CorvelTest::WaitFor([&] { return Delivered(movie) == 5; }));
    EXPECT_EQ(Texel(movie, 20, 5), PixelOf(spec, 3, 20, 5)) << "the frame before the seek's";
    clock.Advance(100);
    ASSERT_TRUE(CorvelTest::WaitFor([&] { return Delivered(movie) == 6; }));
    EXPECT_EQ(Texel(movie, 20, 5), PixelOf(spec, 9, 20, 5));
    clock.Advance(1000);
    ASSERT_TRUE(CorvelTest::WaitFor([&] { return movie.GetCurrentPos() == movie.GetLength(); }));
    ASSERT_TRUE(movie.Stop());
    EXPECT_FALSE(movie.IsPlay());
    EXPECT_FALSE(movie.IsPause());
}

TEST_F(MovieTextureTest, GraphFailuresAreLoggedAndLeaveTheObjectEmpty) {
    CorvelTest::WriteMovie(m_Folder, "m.mkv", CorvelTest::LosslessSpec());
    m_Folder.Write("garbage.wmv", std::string(3000, '\x33'));
    const std::string good = m_Folder.Windows("m.mkv");
    const struct {
        std::optional<Movie::Call> failure;
        std::string file;
        std::string message;
    } cases[] = {
        {Movie::Call::CreateGraph, good, "CMovieTexture::Load() CreateGraphに失敗"},
        {Movie::Call::CreateRenderer, good, "CMovieTexture::Load() CTextureRendererに失敗"},
        {Movie::Call::AddFilter, good, "CMovieTexture::Load() TEXTURERENDERERに失敗"},
        {std::nullopt, m_Folder.Windows("none.wmv"),
         "CMovieTexture::Load() AddSourceFilterに失敗:" + m_Folder.Windows("none.wmv")},
        {std::nullopt, m_Folder.Windows("garbage.wmv"),
         "CMovieTexture::Load() AddSourceFilterに失敗:" + m_Folder.Windows("garbage.wmv")},
    };
    for (const auto& c : cases) {
        CorvelTest::LogCapture log;
        if (c.failure) {
            Movie::InjectFailure(*c.failure, 1);
        }
        CMovieTexture movie;
        EXPECT_FALSE(movie.Load(c.file)) << c.message;
        EXPECT_TRUE(log.Contains(c.message)) << c.message;
        EXPECT_EQ(movie.GetFrameTexture(), nullptr);
        EXPECT_EQ(movie.GetCurrentPos(), -1.0);
        Movie::ClearInjectedFailures();
    }
    // With a sound device, its renderer's failures.
    Platform::Audio::SelectOutput(Platform::Audio::OutputKind::Null);
    ASSERT_TRUE(Sound::CDirectSoundManager::Initialize(Application().Handle()));
    const struct {
        Movie::Call failure;
        int after;
        const char* message;
    } soundCases[] = {{Movie::Call::CreateSoundRenderer, 0, "CMovieTexture::Load() AudioFilter作成に失敗"},
                      {Movie::Call::AddFilter, 1, "CMovieTexture::Load() AUDIORENDERER登録に失敗"}};
    for (const auto& c : soundCases) {
        CorvelTest::LogCapture log;
        Movie::InjectFailure(c.failure, 1, c.after);
        CMovieTexture movie;
        EXPECT_FALSE(movie.Load(good)) << c.message;
        EXPECT_TRUE(log.Contains(c.message)) << c.message;
        EXPECT_EQ(movie.GetGraph(), nullptr);
        Movie::ClearInjectedFailures();
    }
    Sound::CDirectSoundManager::Release(Application().Handle());
    Platform::Audio::SelectOutput(Platform::Audio::OutputKind::Sdl);

    // Sound alone, and no sound device: nothing to render it to.
    CorvelTest::MovieSpec sound;
    sound.picture = false;
    sound.frames = 2;
    CorvelTest::WriteMovie(m_Folder, "sound.wmv", sound);
    CorvelTest::LogCapture log;
    CMovieTexture movie;
    EXPECT_FALSE(movie.Load(m_Folder.Windows("sound.wmv")));
    EXPECT_TRUE(log.Contains("CMovieTexture::Load() Renderに失敗"));
}

TEST_F(MovieTextureTest, UnnamedPinsTakeTheOneAndTwoPinBranches) {
    const std::string path = CorvelTest::WriteMovie(m_Folder, "m.mkv", CorvelTest::LosslessSpec());
    const struct {
        std::vector<Movie::StreamKind> pins;
        bool picture;
        bool logged;
    } cases[] = {
        {{Movie::StreamKind::Video}, true, false},
        {{Movie::StreamKind::Audio}, false, true}, // one pin that will not connect: only logged
        {{Movie::StreamKind::Video, Movie::StreamKind::Audio}, true, false},  // the first pin is the picture
        {{Movie::StreamKind::Audio, Movie::StreamKind::Audio}, false, false}, // failures ignored
        {{Movie::StreamKind::Video, Movie::StreamKind::Video, Movie::StreamKind::Video}, false, false},
    };
    for (const auto& c : cases) {
        Movie::SetTestSourcePins(c.pins);
        CorvelTest::LogCapture log;
        CMovieTexture movie;
        ASSERT_TRUE(movie.Load(path)) << c.pins.size();
        EXPECT_EQ(log.Contains("CMovieTexture::Load() Connectに失敗"), c.logged) << c.pins.size();
        int32_t width = 0;
        int32_t height = 0;
        movie.GetTextureRenderer()->GetVideoSize(&width, &height);
        EXPECT_EQ(width != 0, c.picture) << c.pins.size();
    }
}

TEST_F(MovieTextureTest, TheSoundReachesTheMixerAtTheLevelSet) {
    Platform::Audio::SelectOutput(Platform::Audio::OutputKind::Null);
    ASSERT_TRUE(Sound::CDirectSoundManager::Initialize(Application().Handle()));
    {
        Tools::TestMovie::MovieSpec spec;
        CMovieTexture movie;
        ASSERT_TRUE(movie.Load(CorvelTest::WriteMovie(m_Folder, "m.wmv", spec)));
        ASSERT_TRUE(movie.SetVolumeLevel(500));
        int32_t volume = 0;
        ASSERT_EQ(movie.GetGraph()->get_Volume(&volume), Movie::Result::Ok);
        EXPECT_EQ(volume, -1001);
        ASSERT_TRUE(movie.ResetBalance());
        ASSERT_TRUE(movie.Play());
        std::vector<int16_t> heard;
        ASSERT_TRUE(CorvelTest::WaitFor([&] {
            heard = Platform::Audio::MixNullOutput(441);
            return std::any_of(heard.begin(), heard.end(), [](int16_t s) { return s != 0; });
        }));
        heard.clear();
        for (int i = 0; i < 8; ++i) {
            CorvelTest::SleepMs(15); // the thread keeps the ring ahead
            const std::vector<int16_t> chunk = Platform::Audio::MixNullOutput(2205);
            heard.insert(heard.end(), chunk.begin(), chunk.end());
        }
        const auto listened = Tools::TestSound::Listen(heard.data(), heard.size() / 2, 2, 44100);
        EXPECT_NEAR(listened.hz, Tools::TestMovie::kToneHz, 5.0);
        const double expected =
            Tools::TestMovie::kToneAmplitude * 32767.0 / std::sqrt(2.0) * Platform::Audio::GainOf(-1001);
        EXPECT_NEAR(listened.rms, expected, expected * 0.2);
        // The wave sounds' mute leaves the movie alone.
        Sound::WaveSoundMuteAll();
        CorvelTest::SleepMs(15);
        const std::vector<int16_t> muted = Platform::Audio::MixNullOutput(2205);
        Sound::WaveSoundUnmuteAll();
        EXPECT_GT(Tools::TestSound::Listen(muted.data(), 2205, 2, 44100).rms, expected * 0.5);
    }
    Sound::CDirectSoundManager::Release(Application().Handle());
    Platform::Audio::SelectOutput(Platform::Audio::OutputKind::Sdl);
}

TEST_F(MovieTextureTest, ASoundDeviceReleasedUnderAPlayingMovieStopsNothing) {
    Platform::Audio::SelectOutput(Platform::Audio::OutputKind::Null);
    ASSERT_TRUE(Sound::CDirectSoundManager::Initialize(Application().Handle()));
    Tools::TestMovie::MovieSpec spec;
    CMovieTexture movie;
    ASSERT_TRUE(movie.Load(CorvelTest::WriteMovie(m_Folder, "m.wmv", spec)));
    ASSERT_TRUE(movie.Play());
    Platform::Audio::MixNullOutput(4410);
    Sound::CDirectSoundManager::Release(Application().Handle());
    CorvelTest::SleepMs(30);
    EXPECT_TRUE(movie.IsPlay());
    EXPECT_GE(movie.GetCurrentPos(), 0.0);
    ASSERT_TRUE(movie.Stop()) << "the thread ends";
    Platform::Audio::SelectOutput(Platform::Audio::OutputKind::Sdl);
}

TEST_F(MovieTextureTest, DestroyingPlayingMoviesJoinsTheirThreads) {
    const std::string path = CorvelTest::WriteMovie(m_Folder, "m.mkv", CorvelTest::LosslessSpec(30));
    for (int i = 0; i < 5; ++i) {
        CMovieTexture movie;
        ASSERT_TRUE(movie.Load(path));
        ASSERT_TRUE(movie.Play());
        if (i % 2 == 0) {
            ASSERT_TRUE(movie.Load(path)) << "a new load releases the playing graph first";
            ASSERT_TRUE(movie.Play());
        }
        CorvelTest::SleepMs(i * 3);
    }
}

TEST(DirectShowManager, RegistersEachWindowOnceWithComOnTheThread) {
    // The process's manager keeps what it registered: a repeated run takes a window of its own.
    static uintptr_t s_Next = 0x7777;
    const auto window = reinterpret_cast<HWND>(s_Next++);
    EXPECT_EQ(CDirectShowManager::Find(window), nullptr);
    const int before = Platform::System::GetCoInitializeBalance();
    EXPECT_TRUE(CDirectShowManager::Initialize(window));
    EXPECT_TRUE(CDirectShowManager::Initialize(window));
    ASSERT_NE(CDirectShowManager::Find(window), nullptr);
    EXPECT_EQ(CDirectShowManager::Find(window)->GetKey(), window);
    EXPECT_LE(Platform::System::GetCoInitializeBalance(), before + 1);
    {
        CDirectShowManager own;
        own.Add(window);
        EXPECT_NE(own.Get(window), nullptr);
    }
}

} // namespace
} // namespace QuonGameSDK4th::Base::Multimedia

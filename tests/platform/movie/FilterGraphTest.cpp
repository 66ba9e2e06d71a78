// The movie graph on movies written at test time: sources and their failures, connections, frames at their
// times on the clock seam, position, seeking, the end, the sound on the null output, and the thread's end.
#include "platform/movie/FilterGraph.h"

#include "platform/audio/Mixer.h"
#include "platform/audio/Output.h"
#include "platform/audio/SoundDevice.h"
#include "tests/support/ManualClock.h"
#include "tests/support/MovieFixtures.h"
#include "tools/testsound/TestSound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>

namespace Platform::Movie {
namespace {

using CorvelTest::WaitFor;
using Tools::TestMovie::PixelOf;

// Keeps every sample's time and its rows, and refuses media types when told.
class CRecordingRenderer : public CVideoRendererBase {
public:
    explicit CRecordingRenderer(bool accept = true) : CVideoRendererBase(&m_Created), m_Accept(accept) {}
    HResult CheckMediaType(const MediaType& type) override {
        // Kept before the answer is given, so a test can look at the type even when it was
        // refused.
        m_Offered = type;
        return m_Accept ? Result::Ok : Result::Fail;
    }
    HResult SetMediaType(const MediaType& type) override {
        // Stays at its default when the type is refused. Pixel takes the picture's size from here,
        // so it needs a connection made first.
        m_Set = type;
        return Result::Ok;
    }
    HResult DoRenderSample(const MediaSample& sample) override {
        // Samples arrive on the graph's thread while the test polls from its own; the lock covers
        // the times and the last picture.
        std::lock_guard guard(m_Lock);
        m_Times.push_back(sample.startTime);
        // The rows are copied, so they can be read after the sample's own buffer has gone. Each
        // frame replaces the one before.
        m_Last.assign(sample.data, sample.data + sample.size);
        return Result::Ok;
    }
    size_t Count() {
        std::lock_guard guard(m_Lock);
        return m_Times.size();
    }
    // Hands out a copy, so the caller can walk it while further frames are added.
    std::vector<double> Times() {
        std::lock_guard guard(m_Lock);
        return m_Times;
    }
    // The last sample's pixel (x, y), y = 0 the picture's top row, as 0xRRGGBB.
    uint32_t Pixel(int x, int y) {
        // Needs at least one sample, since it indexes straight into the copied rows.
        std::lock_guard guard(m_Lock);
        const int32_t width = m_Set.videoInfo.bmiHeader.biWidth;
        const int32_t height = m_Set.videoInfo.bmiHeader.biHeight;
        // Rows are padded to a multiple of four bytes: 38 pixels take 114 bytes and a pitch of
        // 116.
        const int32_t pitch = (width * 3 + 3) & ~3;
        // The rows are stored bottom-up, so in a picture 20 rows high y = 0 reads stored row 19.
        // Each pixel is three bytes, blue first, which the next line turns round.
        const uint8_t* p = &m_Last[static_cast<size_t>(height - 1 - y) * pitch + static_cast<size_t>(x) * 3];
        return (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
    }

    HResult m_Created = Result::Fail;
    MediaType m_Offered;
    MediaType m_Set;

private:
    bool m_Accept;
    std::mutex m_Lock;
    std::vector<double> m_Times;
    std::vector<uint8_t> m_Last;
};

class FilterGraphTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(CreateFilterGraph(&m_Graph), Result::Ok); }
    // The graph goes first, since its release joins the thread that calls the renderer; the sound
    // device goes after the graph that uses it. The pins and failures set for a test outlive the
    // graph, so they are reset for the next one.
    void TearDown() override {
        if (m_Graph != nullptr) {
            m_Graph->Release();
        }
        if (m_Renderer != nullptr) {
            m_Renderer->Release();
        }
        if (m_Device != nullptr) {
            m_Device->Release();
            Audio::SelectOutput(Audio::OutputKind::Sdl);
        }
        SetTestSourcePins({});
        ClearInjectedFailures();
    }

    // The renderer in the graph and the movie's source rendered to it.
    HResult Build(const std::string& path, bool accept = true) {
        // The test holds a reference of its own until TearDown, so the recorded frames can still
        // be read whatever the graph does with the filter.
        m_Renderer = new CRecordingRenderer(accept);
        EXPECT_EQ(m_Graph->AddFilter(m_Renderer, "TEXTURERENDERER"), Result::Ok);
        HResult result = m_Graph->AddSourceFilter(path, "SOURCE", &m_Source);
        if (Failed(result)) {
            return result;
        }
        // FindPin gives a reference that is handed back below, unlike the pins from GetPin, which
        // the tests do not release.
        CPin* output = nullptr;
        EXPECT_EQ(m_Source->FindPin("Output", &output), Result::Ok);
        result = m_Graph->Render(output);
        output->Release();
        // The graph keeps the source; from here m_Source is a plain pointer that holds no
        // reference.
        m_Source->Release();
        return result;
    }

    // A sound device on the null output and its sound renderer in the graph (which holds it); null on
    // failure.
    CBaseFilter* AddSoundRenderer() {
        Audio::SelectOutput(Audio::OutputKind::Null);
        CBaseFilter* sound = nullptr;
        // The chain stops at the first failure. A device created by then stays in m_Device, where
        // TearDown releases it and selects the usual output again.
        if (Audio::CreateSoundDevice(&m_Device) != 0 || m_Device->Initialize(nullptr) != 0 ||
            m_Device->SetCooperativeLevel(nullptr, Audio::CooperativeLevel::Normal) != 0 ||
            CreateSoundRenderer(m_Device, &sound) != Result::Ok ||
            m_Graph->AddFilter(sound, "AUDIORENDERER") != 0) {
            return nullptr;
        }
        // Drops the creator's reference, so the pointer returned is good only as long as the graph
        // holds the filter.
        sound->Release();
        return sound;
    }

    double Position() {
        // Starts at a value no position has, so a call that succeeds without writing the result is
        // noticed.
        double seconds = -1.0;
        EXPECT_EQ(m_Graph->get_CurrentPosition(&seconds), Result::Ok);
        return seconds;
    }

    CorvelTest::TempFolder m_Folder;
    CFilterGraph* m_Graph = nullptr;
    CRecordingRenderer* m_Renderer = nullptr;
    CBaseFilter* m_Source = nullptr;
    Audio::CSoundDevice* m_Device = nullptr;
};

TEST_F(FilterGraphTest, SourcesThatAreMissingOrHoldNothingFail) {
    m_Folder.Write("garbage.wmv", std::string(5000, '\x5A'));
    m_Folder.Write("empty.wmv", "");
    // A folder with a movie's name exists on disk but is no file, and is to be answered like a
    // missing one. A file that opens but holds no movie gets UnknownFileType.
    std::filesystem::create_directories(m_Folder.Host() / "folder.wmv");
    const struct {
        const char* name;
        HResult result;
    } cases[] = {{"missing.wmv", Result::FileNotFound},
                 {"folder.wmv", Result::FileNotFound},
                 {"empty.wmv", Result::UnknownFileType},
                 {"garbage.wmv", Result::UnknownFileType}};
    for (const auto& c : cases) {
        // Set to null on each pass, so the check after the call shows that a failure leaves the
        // pointer alone.
        CBaseFilter* source = nullptr;
        EXPECT_EQ(m_Graph->AddSourceFilter(m_Folder.Windows(c.name), "SOURCE", &source), c.result) << c.name;
        EXPECT_EQ(source, nullptr);
    }
}

TEST_F(FilterGraphTest, EnginePathsFindTheFileWhateverItsCase) {
    // Written in mixed case and asked for in capitals, so an exact match of the name would fail on
    // a file system that tells case apart.
    CorvelTest::WriteMovie(m_Folder, "Movie.mkv", CorvelTest::LosslessSpec());
    EXPECT_EQ(Build(m_Folder.Windows("MOVIE.MKV")), Result::Ok);
    EXPECT_EQ(m_Renderer->m_Set.videoInfo.bmiHeader.biWidth, 38);
    EXPECT_EQ(m_Renderer->m_Set.videoInfo.bmiHeader.biHeight, 20) << "bottom-up rows";
    EXPECT_EQ(m_Renderer->m_Set.subtype, SubType::Rgb24);
}

TEST_F(FilterGraphTest, FramesComeInOrderAtTheirTimesOnTheClock) {
    // The movie's time moves only through Advance, so the real milliseconds slept below must bring
    // no frame.
    CorvelTest::ManualClock clock;
    const auto spec = CorvelTest::LosslessSpec(12);
    ASSERT_EQ(Build(CorvelTest::WriteMovie(m_Folder, "m.mkv", spec)), Result::Ok);
    double length = 0.0;
    ASSERT_EQ(m_Graph->get_Duration(&length), Result::Ok);
    // Twelve frames a tenth of a second apart start at 0.0 to 1.1. The length may end at the last
    // frame's start or include its duration, up to 1.2.
    EXPECT_GE(length, 1.1) << "the last frame's time at least";
    EXPECT_LE(length, 1.2);

    ASSERT_EQ(m_Graph->Run(), Result::Ok);
    // Frame 0 is due at time 0, so it comes without any advance.
    ASSERT_TRUE(WaitFor([&] { return m_Renderer->Count() == 1; }));
    // On each pass as many frames have come as the number of the next one. Standing still adds
    // none, and 100 ms adds exactly one, so the loop ends with four frames at 0.3 seconds.
    for (int frame = 1; frame < 4; ++frame) {
        CorvelTest::SleepMs(20);
        EXPECT_EQ(m_Renderer->Count(), static_cast<size_t>(frame)) << "no frame before its time";
        clock.Advance(100);
        ASSERT_TRUE(WaitFor([&] { return m_Renderer->Count() == static_cast<size_t>(frame) + 1; }));
        // Two top corners, the middle and the bottom row of a 38 by 20 picture: a wrong pitch or a
        // picture upside down would show in one of them.
        for (const auto& [x, y] : {std::pair{0, 0}, {37, 0}, {20, 10}, {20, 19}}) {
            EXPECT_EQ(m_Renderer->Pixel(x, y), PixelOf(spec, frame, x, y)) << frame << ' ' << x << ',' << y;
        }
    }
    EXPECT_NEAR(Position(), 0.3, 1e-9);

    // Paused, the clock stands and no frame comes.
    ASSERT_EQ(m_Graph->Pause(), Result::Ok);
    FilterState state = FilterState::Stopped;
    EXPECT_EQ(m_Graph->GetState(1, &state), Result::Ok);
    EXPECT_EQ(state, FilterState::Paused);
    // Half a second passes on the clock while paused; it must neither bring frames now nor count
    // towards the position.
    clock.Advance(500);
    CorvelTest::SleepMs(20);
    EXPECT_EQ(m_Renderer->Count(), 4u);
    EXPECT_NEAR(Position(), 0.3, 1e-9);

    // A seek lands on the frame showing at that time.
    ASSERT_EQ(m_Graph->put_CurrentPosition(0.75), Result::Ok);
    EXPECT_NEAR(Position(), 0.75, 1e-9);
    ASSERT_EQ(m_Graph->Run(), Result::Ok);
    ASSERT_TRUE(WaitFor([&] { return m_Renderer->Count() == 5; }));
    // Frame 7 covers 0.7 to 0.8, so a seek to 0.75 shows it, and the sample carries the frame's
    // own start, not the time asked for.
    EXPECT_NEAR(m_Renderer->Times().back(), 0.7, 1e-9);
    EXPECT_EQ(m_Renderer->Pixel(20, 5), PixelOf(spec, 7, 20, 5));

    // Past the end no frame comes and the position stays at the length.
    clock.Advance(2000);
    // After frame 7 come frames 8 to 11, four more, which makes nine in all.
    ASSERT_TRUE(WaitFor([&] { return m_Renderer->Count() == 9; }));
    CorvelTest::SleepMs(20);
    EXPECT_EQ(m_Renderer->Count(), 9u);
    EXPECT_DOUBLE_EQ(Position(), length);
    const std::vector<double> times = m_Renderer->Times();
    // The first four times were recorded before the seek, so only the five after it are checked
    // for order.
    EXPECT_TRUE(std::is_sorted(times.begin() + 4, times.end()));

    // Stopped, the thread is gone and the position kept; a rewind plays again from the start.
    ASSERT_EQ(m_Graph->Stop(), Result::Ok);
    EXPECT_DOUBLE_EQ(Position(), length);
    ASSERT_EQ(m_Graph->put_CurrentPosition(0.0), Result::Ok);
    ASSERT_EQ(m_Graph->Run(), Result::Ok);
    // The rewind brings frame 0 as the tenth sample, which shows that Run after Stop starts
    // delivering again.
    ASSERT_TRUE(WaitFor([&] { return m_Renderer->Count() == 10; }));
    EXPECT_EQ(m_Renderer->Pixel(20, 5), PixelOf(spec, 0, 20, 5));
}

TEST_F(FilterGraphTest, PositionsThatAreNoNumberOrOutOfRangeSeekToTheStartOrTheEnd) {
    ASSERT_EQ(Build(CorvelTest::WriteMovie(m_Folder, "m.mkv", CorvelTest::LosslessSpec())), Result::Ok);
    double length = 0.0;
    ASSERT_EQ(m_Graph->get_Duration(&length), Result::Ok);
    const double inf = std::numeric_limits<double>::infinity();
    // NaN and everything below zero land on the start, everything beyond the end on the length;
    // 0.5 shows that an ordinary position passes through unchanged. The graph never runs here, so
    // nothing moves the position between setting and reading it.
    for (const auto& [asked, landed] : {std::pair{std::nan(""), 0.0},
                                        {-inf, 0.0},
                                        {-1e300, 0.0},
                                        {inf, length},
                                        {1e300, length},
                                        {0.5, 0.5}}) {
        ASSERT_EQ(m_Graph->put_CurrentPosition(asked), Result::Ok) << asked;
        EXPECT_DOUBLE_EQ(Position(), landed) << asked;
    }
}

TEST_F(FilterGraphTest, ARefusedMediaTypeFailsTheConnection) {
    const std::string path = CorvelTest::WriteMovie(m_Folder, "m.mkv", CorvelTest::LosslessSpec());
    EXPECT_EQ(Build(path, false), Result::CannotRender);
    EXPECT_EQ(m_Renderer->m_Offered.subtype, SubType::Rgb24);
    EXPECT_EQ(m_Renderer->m_Offered.formattype, FormatType::VideoInfo);
    EXPECT_EQ(m_Renderer->m_Set.subtype, SubType::None) << "no media type set";
    // The renderer stays in the graph after the refusal, but its pin must be left unconnected.
    CPin* in = nullptr;
    ASSERT_EQ(m_Renderer->FindPin("In", &in), Result::Ok);
    EXPECT_EQ(in->ConnectedTo(), nullptr);
    in->Release();
}

TEST_F(FilterGraphTest, UnnamedPinsConnectOnlyToTheRendererOfTheirStream) {
    CBaseFilter* sound = AddSoundRenderer();
    ASSERT_NE(sound, nullptr);
    m_Renderer = new CRecordingRenderer();
    ASSERT_EQ(m_Graph->AddFilter(m_Renderer, "TEXTURERENDERER"), Result::Ok);
    EXPECT_EQ(m_Graph->AddFilter(m_Renderer, "AGAIN"), Result::Fail);

    Tools::TestMovie::MovieSpec spec;
    // Set before the source is added, because the source is expected to come up with these two
    // pins and with none called Output.
    SetTestSourcePins({StreamKind::Video, StreamKind::Audio});
    ASSERT_EQ(m_Graph->AddSourceFilter(CorvelTest::WriteMovie(m_Folder, "m.wmv", spec), "SOURCE", &m_Source),
              Result::Ok);
    CPin* missing = nullptr;
    EXPECT_EQ(m_Source->FindPin("Output", &missing), Result::NotFound);
    ASSERT_EQ(m_Source->GetPinCount(), 2u);
    CPin* video = m_Source->GetPin(0);
    CPin* audio = m_Source->GetPin(1);
    CPin* soundIn = sound->GetPin(0);
    CPin* videoIn = m_Renderer->GetPin(0);
    // The wrong kind of stream gives CannotConnect, pins in the wrong order InvalidArg, and a
    // second try AlreadyConnected. The refused attempts must leave the pins free, since the right
    // pairs are connected right after with the same pins.
    EXPECT_EQ(m_Graph->Connect(video, soundIn), Result::CannotConnect);
    EXPECT_EQ(m_Graph->Connect(audio, videoIn), Result::CannotConnect);
    EXPECT_EQ(m_Graph->Connect(videoIn, video), Result::InvalidArg);
    EXPECT_EQ(m_Graph->Connect(video, videoIn), Result::Ok);
    EXPECT_EQ(m_Graph->Connect(video, videoIn), Result::AlreadyConnected);
    EXPECT_EQ(m_Graph->Connect(audio, soundIn), Result::Ok);
    // The link is checked from the source's side for the picture and from the renderer's side for
    // the sound.
    EXPECT_EQ(video->ConnectedTo(), videoIn);
    EXPECT_EQ(soundIn->ConnectedTo(), audio);
    m_Source->Release();
}

// The movie's sound on the null output: its tone at the level set, mixed only as the test asks, and its
// played bytes are the movie's clock.
TEST_F(FilterGraphTest, TheSoundPlaysAtItsLevelAndDrivesTheClock) {
    // Added before Build, so the sound renderer is already in the graph when the source's output
    // is rendered.
    ASSERT_NE(AddSoundRenderer(), nullptr);
    int32_t volume = 0;
    EXPECT_EQ(m_Graph->put_Volume(-1001), Result::NotImplemented) << "nothing connected yet";
    Tools::TestMovie::MovieSpec spec;
    spec.frames = 20;
    ASSERT_EQ(Build(CorvelTest::WriteMovie(m_Folder, "m.wmv", spec)), Result::Ok);
    // Both values lie just outside the range and have to be refused before a valid volume is set
    // and read back.
    EXPECT_EQ(m_Graph->put_Volume(1), Result::InvalidArg);
    EXPECT_EQ(m_Graph->put_Balance(10001), Result::InvalidArg);
    ASSERT_EQ(m_Graph->put_Volume(-1001), Result::Ok);
    ASSERT_EQ(m_Graph->get_Volume(&volume), Result::Ok);
    EXPECT_EQ(volume, -1001);
    ASSERT_EQ(m_Graph->put_Balance(0), Result::Ok);

    ASSERT_EQ(m_Graph->Run(), Result::Ok);
    // Mixed a little at a time until the tone starts.
    std::vector<int16_t> heard;
    // Each call mixes 441 stereo frames, 10 ms at 44100 Hz. The clock moves only by what is mixed
    // here, so the test has to keep mixing while it waits.
    ASSERT_TRUE(WaitFor([&] {
        heard = Audio::MixNullOutput(441);
        return std::any_of(heard.begin(), heard.end(), [](int16_t s) { return s != 0; });
    }));
    // The first picture comes once the sound has played up to it (the file starts it a little after 0).
    ASSERT_TRUE(WaitFor([&] {
        Audio::MixNullOutput(441);
        return m_Renderer->Count() >= 1;
    }));
    // Nothing is mixed between this and the next batch, so the position stands still while the
    // frame times are compared with it.
    const double before = Position();
    for (const double time : m_Renderer->Times()) {
        EXPECT_LE(time, before) << "no frame before the sound has played up to it";
    }
    heard.clear();
    for (int i = 0; i < 10; ++i) {
        CorvelTest::SleepMs(15); // the thread keeps the ring ahead
        // Ten chunks of 2205 frames are 22050 frames, the half second that the position is
        // expected to gain below.
        const std::vector<int16_t> chunk = Audio::MixNullOutput(2205);
        heard.insert(heard.end(), chunk.begin(), chunk.end());
    }
    // The samples are interleaved for two channels, so the number of frames is half the size.
    const auto listened = Tools::TestSound::Listen(heard.data(), heard.size() / 2, 2, 44100);
    EXPECT_NEAR(listened.hz, Tools::TestMovie::kToneHz, 5.0);
    // A sine's RMS is its peak divided by the square root of two; the peak is scaled to 16-bit
    // samples and then by the gain of the volume set above. A fifth either way is allowed.
    const double expected =
        Tools::TestMovie::kToneAmplitude * 32767.0 / std::sqrt(2.0) * Audio::GainOf(-1001);
    EXPECT_NEAR(listened.rms, expected, expected * 0.2);
    // The tolerance is just over one 10 ms step of mixing.
    EXPECT_NEAR(Position() - before, 0.5, 0.011) << "the clock is the sound played";
    ASSERT_TRUE(WaitFor([&] { return m_Renderer->Count() >= 5; })) << "half a second more: five frames more";
}

TEST_F(FilterGraphTest, BrokenMoviesPlayWhatDecodesAndEnd) {
    Tools::TestMovie::MovieSpec spec;
    spec.sound = false;
    CorvelTest::WriteMovie(m_Folder, "whole.wmv", spec);
    const std::string whole = m_Folder.Read("whole.wmv");
    std::string damaged = whole;
    // The first third stays as written; after it every 97th byte is changed. XOR with a value
    // other than zero always alters the byte, so each one touched is really damaged.
    for (size_t i = damaged.size() / 3; i < damaged.size(); i += 97) {
        damaged[i] = static_cast<char>(damaged[i] ^ 0x5A);
    }
    m_Folder.Write("half.wmv", whole.substr(0, whole.size() / 2));
    m_Folder.Write("damaged.wmv", damaged);
    m_Folder.Write("header.wmv", whole.substr(0, 600));
    for (const char* name : {"half.wmv", "damaged.wmv", "header.wmv"}) {
        CFilterGraph* graph = nullptr;
        ASSERT_EQ(CreateFilterGraph(&graph), Result::Ok);
        auto* renderer = new CRecordingRenderer();
        graph->AddFilter(renderer, "TEXTURERENDERER");
        // The graph holds the renderer from here, so it goes when the graph is released at the end
        // of the pass.
        renderer->Release();
        CBaseFilter* source = nullptr;
        // What these calls return is not checked, since a broken file may fail at different steps.
        // The test asks that none of them crashes or hangs, also when seeks come while the thread
        // is running.
        if (graph->AddSourceFilter(m_Folder.Windows(name), "SOURCE", &source) == Result::Ok) {
            graph->Render(source->GetPin(0));
            source->Release();
            graph->Run();
            graph->put_CurrentPosition(0.5);
            graph->put_CurrentPosition(0.0);
            CorvelTest::SleepMs(50);
        }
        graph->Release(); // joins the thread whatever it was doing
    }
}

TEST_F(FilterGraphTest, FailuresTestsAskForAreReported) {
    CFilterGraph* graph = nullptr;
    // The injected failure strikes the next call of that kind, and the graph pointer must still be
    // null afterwards.
    InjectFailure(Call::CreateGraph, 1);
    EXPECT_EQ(CreateFilterGraph(&graph), Result::Fail);
    EXPECT_EQ(graph, nullptr);
    InjectFailure(Call::CreateRenderer, 1);
    auto* renderer = new CRecordingRenderer();
    EXPECT_EQ(renderer->m_Created, Result::Fail);
    InjectFailure(Call::AddFilter, 1);
    // The refused filter is not in the graph, so the graph stays empty for the calls below.
    EXPECT_EQ(m_Graph->AddFilter(renderer, "TEXTURERENDERER"), Result::Fail);
    renderer->Release();
    double seconds = 0.0;
    // With no source there is neither a length nor a place to seek to, so both calls fail, while
    // Run still succeeds.
    EXPECT_EQ(m_Graph->get_Duration(&seconds), Result::Unexpected);
    EXPECT_EQ(m_Graph->put_CurrentPosition(1.0), Result::Unexpected);
    EXPECT_EQ(m_Graph->Run(), Result::Ok) << "an empty graph runs";
}

} // namespace
} // namespace Platform::Movie

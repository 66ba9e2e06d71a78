// The graph and its player: one decoding thread per running graph reads ahead of the clock, keeps the sound
// buffer filled a quarter of a second ahead of its play cursor and hands each picture to the video renderer
// when the clock reaches it. The clock is the sound's played bytes when sound is connected, else the
// millisecond clock of platform/system.
#include "platform/movie/FilterGraph.h"

#include "platform/audio/SoundDevice.h"
#include "platform/fs/PathMapping.h"
#include "platform/movie/Demuxer.h"
#include "platform/system/Clock.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <deque>

namespace Platform::Movie {

namespace {

// Plays a movie by joining a source filter, which owns the demuxer, to a video and a sound
// renderer. Connecting pins only records the renderer or the sound buffer in Player; Run then
// starts the thread that executes Player::Loop. Each pass of the loop either decodes one packet,
// or feeds the sound ring and shows one due picture, or sleeps briefly. The graph's methods change
// the same Player under its lock, and a seek also takes decodeLock first. Connections must be made
// before Run for the thread to have something to play.
constexpr uint32_t kBlock = kSoundChannels * 2;
// 44100 frames of 4 bytes make 176400 bytes. The ring is thus kept 44100 bytes ahead, and
// kSoundQueued comes to 44100 single samples, counting left and right separately.
constexpr uint32_t kRingBytes = kSoundRate * kBlock;             // one second
constexpr uint64_t kAheadBytes = kRingBytes / 4;                 // written ahead of the play cursor
constexpr size_t kSoundQueued = kSoundRate * kSoundChannels / 2; // samples decoded ahead: half a second
// Lets a picture count as due when rounding leaves the clock a hair below its time.
constexpr double kEarly = 1e-6;
constexpr auto kIdleWait = std::chrono::milliseconds(2);

// Owns the demuxer that Player points to, so the demuxer lives exactly as long as this filter.
class CSourceFilter final : public CBaseFilter {
public:
    explicit CSourceFilter(std::unique_ptr<CDemuxer> demuxer) : m_Demuxer(std::move(demuxer)) {}
    CPin* AddPin(std::string name, StreamKind kind) {
        return _AddPin(std::move(name), PinDirection::Output, kind);
    }
    CDemuxer* GetDemuxer() const { return m_Demuxer.get(); }

private:
    std::unique_ptr<CDemuxer> m_Demuxer;
};

} // namespace

// The playback state shared by the graph's methods and the decoding thread. Whoever needs both
// mutexes takes decodeLock first; the other order could deadlock. Slow work, decoding and
// rendering, runs under decodeLock alone, so that pausing or asking for the position does not wait
// for it.
struct Player {
    std::mutex decodeLock; // the demuxer and the hand-over of pictures; taken before lock
    std::mutex lock;
    std::condition_variable wake;
    std::thread thread;
    bool quit = false;
    FilterState state = FilterState::Stopped;

    // The demuxer and the renderer are borrowed: the graph's references to their filters keep them
    // alive. The buffer is a reference of its own, released in the graph's destructor.
    CDemuxer* demuxer = nullptr;
    CVideoRendererBase* video = nullptr;
    Audio::CSoundBuffer* buffer = nullptr;
    int32_t volume = 0;
    int32_t balance = 0;

    std::deque<DecodedPicture> pictures;
    std::vector<int16_t> sound;
    // Index of the first sample in sound that has not yet gone to the ring.
    size_t soundRead = 0;
    bool ended = false;
    double skipUntil = 0.0;
    uint64_t delivered = 0;

    double base = 0.0; // the position the clock counts from
    double position = 0.0;
    uint32_t startMs = 0;
    uint64_t elapsedMs = 0;
    bool soundStarted = false;
    uint32_t lastPlay = 0;
    uint64_t playedBytes = 0;
    uint64_t writtenBytes = 0;

    double Duration() const { return demuxer != nullptr ? demuxer->GetDuration() : 0.0; }

    // Under lock.
    double Now() {
        double now = 0.0;
        if (buffer != nullptr) {
            // Until the buffer plays, playedBytes stays 0 and the clock rests at base, so pictures
            // wait for the sound to start.
            if (soundStarted) {
                uint32_t play = 0;
                if (buffer->GetCurrentPosition(&play, nullptr) == 0) {
                    // The cursor wraps at the end of the ring, so the step is taken modulo its
                    // size: from 176000 to 400 gives (400 + 176400 - 176000) % 176400 = 800 bytes.
                    // A whole lap between two calls would go unnoticed, so this must run more than
                    // once a second while sound plays.
                    playedBytes += (play + kRingBytes - lastPlay) % kRingBytes;
                    lastPlay = play;
                }
            }
            now = base + static_cast<double>(playedBytes) / (kSoundRate * kBlock);
        } else {
            // elapsedMs holds the finished stretches of running; the current one is added on top.
            uint64_t ms = elapsedMs;
            if (state == FilterState::Running) {
                ms += System::TimeGetTime() - startMs;
            }
            now = base + static_cast<double>(ms) / 1000.0;
        }
        const double duration = Duration();
        position = duration > 0.0 ? std::min(now, duration) : now;
        return position;
    }

    // False when the buffer cannot be written (its device gone, for instance).
    bool Write(const void* bytes, uint32_t size) {
        void* first = nullptr;
        void* second = nullptr;
        uint32_t firstSize = 0;
        uint32_t secondSize = 0;
        // writtenBytes is a running total, and its remainder is the offset in the ring. A write
        // that crosses the end comes back as two parts: 1000 bytes at offset 176000 are 400 at the
        // end and 600 at the start.
        if (buffer->Lock(static_cast<uint32_t>(writtenBytes % kRingBytes), size, &first, &firstSize, &second,
                         &secondSize, 0) != 0) {
            return false;
        }
        const auto* from = static_cast<const uint8_t*>(bytes);
        // Null bytes ask for silence, which is zero in 16-bit sound.
        if (from != nullptr) {
            std::memcpy(first, from, firstSize);
            if (second != nullptr) {
                std::memcpy(second, from + firstSize, secondSize);
            }
        } else {
            std::memset(first, 0, firstSize);
            if (second != nullptr) {
                std::memset(second, 0, secondSize);
            }
        }
        buffer->Unlock(first, firstSize, second, secondSize);
        writtenBytes += size;
        return true;
    }

    // Under lock: keeps the ring filled ahead of the play cursor, with silence once the sound is used up.
    void FeedSound() {
        if (buffer == nullptr) {
            return;
        }
        // Brings playedBytes up to date, since the loop below measures from it.
        Now();
        while (writtenBytes < playedBytes + kAheadBytes) {
            // With 10000 bytes played and 50000 written, 10000 + 44100 - 50000 leaves room for
            // 4100.
            const auto room = static_cast<uint32_t>(playedBytes + kAheadBytes - writtenBytes);
            const size_t queued = (sound.size() - soundRead) * 2;
            if (queued > 0) {
                const auto size = static_cast<uint32_t>(std::min<size_t>(room, queued));
                if (!Write(sound.data() + soundRead, size)) {
                    break;
                }
                // size counts bytes, soundRead counts 16-bit samples.
                soundRead += size / 2;
            } else if (!ended || !Write(nullptr, room)) {
                // An empty queue before the end of the file means decoding is behind. Silence
                // written here would push all later sound back, so it is written only once the
                // file has ended.
                break;
            }
        }
        // Used samples are removed in bulk, because each erase moves the whole rest of the vector.
        if (soundRead > kSoundQueued) {
            sound.erase(sound.begin(), sound.begin() + static_cast<std::ptrdiff_t>(soundRead));
            soundRead = 0;
        }
        // Playing starts only with a full quarter of a second in the ring. A shorter sound gets
        // there too, as silence fills it up after the end of the file.
        if (!soundStarted && state == FilterState::Running && writtenBytes >= kAheadBytes) {
            soundStarted = true;
            lastPlay = 0;
            buffer->Play(0, 0, Audio::kPlayLooping);
        }
    }

    void ResetSound() {
        buffer->Stop();
        buffer->SetCurrentPosition(0);
        writtenBytes = 0;
        // Overwrites the whole ring so that nothing from the old position can be heard. The total
        // is zeroed before this to write from offset 0, and again after it so that the silence
        // does not count as sound written ahead.
        Write(nullptr, kRingBytes);
        writtenBytes = 0;
        playedBytes = 0;
        lastPlay = 0;
        // Leaves it to FeedSound to call Play again once enough new sound is in the ring.
        soundStarted = false;
    }

    bool NeedsDecoding() const {
        if (ended || demuxer == nullptr) {
            return false;
        }
        // Either shortage is enough to read on, so pictures can pile up while packets are read for
        // the sound.
        return (video != nullptr && pictures.empty()) ||
               (buffer != nullptr && sound.size() - soundRead < kSoundQueued);
    }

    void Loop() {
        for (;;) {
            {
                std::unique_lock guard(lock);
                // A paused graph keeps its thread asleep here; quit gets it out in any state.
                wake.wait(guard, [this] { return quit || state == FilterState::Running; });
                if (quit) {
                    return;
                }
            }
            // Held from the decision to decode until the packet or picture is handed over, so a
            // seek cannot slip in between and have old data appended after it. Each continue
            // releases it.
            std::unique_lock decoding(decodeLock);
            bool decode = false;
            {
                std::lock_guard guard(lock);
                decode = NeedsDecoding();
            }
            if (decode) {
                std::deque<DecodedPicture> newPictures;
                std::vector<int16_t> newSound;
                // Decodes into local containers without holding lock; only the hand-over below
                // needs it.
                const bool more = demuxer->Step(&newPictures, &newSound, skipUntil);
                std::lock_guard guard(lock);
                std::move(newPictures.begin(), newPictures.end(), std::back_inserter(pictures));
                sound.insert(sound.end(), newSound.begin(), newSound.end());
                ended = !more;
                // Slow decoding must not starve the ring.
                FeedSound();
                continue;
            }
            DecodedPicture due;
            bool hasDue = false;
            {
                std::lock_guard guard(lock);
                FeedSound();
                // At most one picture is taken per pass. Late ones are not dropped but shown one
                // after another until the clock is caught up with.
                if (video != nullptr && !pictures.empty() && pictures.front().time <= Now() + kEarly) {
                    due = std::move(pictures.front());
                    pictures.pop_front();
                    hasDue = true;
                }
            }
            if (hasDue) {
                MediaSample sample;
                sample.data = due.rows.data();
                sample.size = static_cast<int32_t>(due.rows.size());
                sample.startTime = due.time;
                // Called without lock, so the renderer may ask the graph for its position. It must
                // not seek or stop the graph from here, as this thread holds decodeLock and Stop
                // waits for this thread. The sample points into due, so its data is valid only
                // during the call.
                video->DoRenderSample(sample);
                std::lock_guard guard(lock);
                ++delivered;
                continue;
            }
            // Released before sleeping so that a waiting seek can go ahead. The short timeout is
            // what makes the loop look at the clock and the ring again.
            decoding.unlock();
            std::unique_lock guard(lock);
            wake.wait_for(guard, kIdleWait);
        }
    }

    // Under lock: the clock stops counting.
    void Halt() {
        // Callers change state only afterwards, because the last stretch is counted only while it
        // still reads Running. After 3 seconds without sound elapsedMs grows by 3000, and Run then
        // sets a new startMs.
        if (state == FilterState::Running) {
            Now();
            if (buffer == nullptr) {
                elapsedMs += System::TimeGetTime() - startMs;
            } else {
                buffer->Stop();
            }
        }
    }

    // Must be called without lock, which the thread needs in order to see quit and leave.
    void Join() {
        {
            std::lock_guard guard(lock);
            quit = true;
        }
        wake.notify_all();
        if (thread.joinable()) {
            thread.join();
        }
        std::lock_guard guard(lock);
        // Cleared so that the next Run can start a new thread.
        quit = false;
    }
};

CFilterGraph::CFilterGraph() : m_Player(std::make_unique<Player>()) {}

CFilterGraph::~CFilterGraph() {
    // The thread uses the buffer, the renderer and the demuxer, so it has to be gone before any of
    // them is released.
    Stop();
    if (m_Player->buffer != nullptr) {
        m_Player->buffer->Release();
    }
    // Filters may outlive the graph if others hold references, so their links to it and to each
    // other's pins are cut before the release.
    for (CBaseFilter* filter : m_Filters) {
        for (size_t i = 0; i < filter->GetPinCount(); ++i) {
            filter->GetPin(i)->m_ConnectedTo = nullptr;
        }
        filter->m_Graph = nullptr;
        filter->Release();
    }
}

HResult CreateFilterGraph(CFilterGraph** graph) {
    *graph = nullptr;
    if (TakeInjectedFailure(Call::CreateGraph)) {
        return Result::Fail;
    }
    *graph = new CFilterGraph();
    return Result::Ok;
}

HResult CFilterGraph::AddFilter(CBaseFilter* filter, const std::string& name) {
    if (filter == nullptr) {
        return Result::Pointer;
    }
    // The injected failure is asked for first, so adding a filter that already belongs to a graph
    // uses one up as well.
    if (TakeInjectedFailure(Call::AddFilter) || filter->m_Graph != nullptr) {
        return Result::Fail;
    }
    for (const CBaseFilter* f : m_Filters) {
        // Filters without a name may repeat; only real names must differ.
        if (!name.empty() && f->m_Name == name) {
            return Result::DuplicateName;
        }
    }
    filter->AddRef();
    filter->m_Name = name;
    filter->m_Graph = this;
    m_Filters.push_back(filter);
    return Result::Ok;
}

HResult CFilterGraph::_AddSource(const std::string& path, const std::string& name,
                                 const std::vector<StreamKind>& pins, CBaseFilter** source) {
    *source = nullptr;
    const std::string host = Fs::ToHostPath(path);
    if (host.empty()) {
        return Result::FileNotFound;
    }
    HResult result = Result::Fail;
    std::unique_ptr<CDemuxer> demuxer = CDemuxer::Open(host, &result);
    if (demuxer == nullptr) {
        return result;
    }
    // Taken before the move, which leaves demuxer null.
    CDemuxer* opened = demuxer.get();
    auto* filter = new CSourceFilter(std::move(demuxer));
    for (const StreamKind kind : pins) {
        filter->AddPin(kind == StreamKind::Any ? "Output" : "", kind);
    }
    result = AddFilter(filter, name);
    if (Failed(result)) {
        // Gives back the creation reference, as the graph took none. On success that reference
        // passes to the caller through source, beside the graph's own.
        filter->Release();
        return result;
    }
    m_Player->demuxer = opened;
    *source = filter;
    return Result::Ok;
}

namespace {

std::mutex g_TestPinsLock;
std::vector<StreamKind> g_TestPins;

} // namespace

// An empty list brings back the single pin that carries every stream.
void SetTestSourcePins(const std::vector<StreamKind>& pins) {
    std::lock_guard guard(g_TestPinsLock);
    g_TestPins = pins;
}

HResult CFilterGraph::AddSourceFilter(const std::string& path, const std::string& name,
                                      CBaseFilter** source) {
    std::vector<StreamKind> pins{StreamKind::Any};
    {
        std::lock_guard guard(g_TestPinsLock);
        if (!g_TestPins.empty()) {
            pins = g_TestPins;
        }
    }
    return _AddSource(path, name, pins, source);
}

namespace {

bool Owns(const std::vector<CBaseFilter*>& filters, const CPin* pin) {
    return pin != nullptr && std::find(filters.begin(), filters.end(), pin->GetFilter()) != filters.end();
}

} // namespace

HResult CFilterGraph::_ConnectVideo(CPin* output, CPin* input) {
    auto* renderer = dynamic_cast<CVideoRendererBase*>(input->GetFilter());
    CDemuxer* demuxer = m_Player->demuxer;
    // A graph drives one video renderer at most, and a second is refused here.
    if (renderer == nullptr || demuxer == nullptr || !demuxer->HasVideo() || m_Player->video != nullptr) {
        return Result::CannotConnect;
    }
    MediaType type;
    type.majortype = MajorType::Video;
    type.subtype = SubType::Rgb24;
    type.formattype = FormatType::VideoInfo;
    // In units of 100 nanoseconds: 0.04 s becomes 400000.
    type.videoInfo.AvgTimePerFrame = static_cast<int64_t>(demuxer->GetFrameDuration() * 1e7);
    type.videoInfo.bmiHeader.biWidth = demuxer->GetWidth();
    // A positive height means bottom-up rows, the order in which the demuxer delivers them.
    type.videoInfo.bmiHeader.biHeight = demuxer->GetHeight();
    type.videoInfo.bmiHeader.biBitCount = 24;
    type.videoInfo.bmiHeader.biSizeImage = static_cast<uint32_t>(demuxer->GetPitch() * demuxer->GetHeight());
    // The renderer is asked before anything is recorded, so a refusal leaves pins and player as
    // they were.
    if (renderer->CheckMediaType(type) != Result::Ok || Failed(renderer->SetMediaType(type))) {
        return Result::CannotConnect;
    }
    std::lock_guard guard(m_Player->lock);
    m_Player->video = renderer;
    output->m_ConnectedTo = input;
    input->m_ConnectedTo = output;
    // Sound stays enabled only if its buffer exists already; _ConnectAudio does the same for
    // video, so the two may be connected in either order.
    demuxer->Enable(true, m_Player->buffer != nullptr);
    return Result::Ok;
}

HResult CFilterGraph::_ConnectAudio(CPin* output, CPin* input) {
    auto* renderer = dynamic_cast<CSoundRenderer*>(input->GetFilter());
    CDemuxer* demuxer = m_Player->demuxer;
    if (renderer == nullptr || demuxer == nullptr || !demuxer->HasAudio() || m_Player->buffer != nullptr) {
        return Result::CannotConnect;
    }
    Audio::WaveFormat format;
    format.wFormatTag = Audio::kFormatPcm;
    format.nChannels = kSoundChannels;
    format.nSamplesPerSec = kSoundRate;
    format.wBitsPerSample = 16;
    format.nBlockAlign = kBlock;
    format.nAvgBytesPerSec = kSoundRate * kBlock;
    Audio::BufferDesc desc;
    desc.dwSize = Audio::kBufferDescSize;
    desc.dwFlags = Audio::BufferFlags::CtrlVolume | Audio::BufferFlags::CtrlPan |
                   Audio::BufferFlags::GetCurrentPosition2 | Audio::BufferFlags::GlobalFocus;
    desc.dwBufferBytes = kRingBytes;
    desc.lpwfxFormat = &format;
    Audio::CSoundBuffer* buffer = nullptr;
    if (renderer->GetDevice()->CreateSoundBuffer(&desc, &buffer) != 0 || buffer == nullptr) {
        return Result::CannotConnect;
    }
    std::lock_guard guard(m_Player->lock);
    m_Player->buffer = buffer;
    // Fills the new ring with silence and zeroes the counters before the first FeedSound.
    m_Player->ResetSound();
    buffer->SetVolume(m_Player->volume);
    buffer->SetPan(m_Player->balance);
    output->m_ConnectedTo = input;
    input->m_ConnectedTo = output;
    demuxer->Enable(m_Player->video != nullptr, true);
    return Result::Ok;
}

HResult CFilterGraph::Connect(CPin* output, CPin* input) {
    if (!Owns(m_Filters, output) || !Owns(m_Filters, input) ||
        output->GetDirection() != PinDirection::Output || input->GetDirection() != PinDirection::Input) {
        return Result::InvalidArg;
    }
    // An input takes one connection, but an Any output may feed both a video and a sound input.
    // Its m_ConnectedTo then names the one connected last.
    if (input->m_ConnectedTo != nullptr ||
        (output->GetKind() != StreamKind::Any && output->m_ConnectedTo != nullptr)) {
        return Result::AlreadyConnected;
    }
    if (output->GetKind() != StreamKind::Audio && input->GetKind() == StreamKind::Video) {
        return _ConnectVideo(output, input);
    }
    if (output->GetKind() != StreamKind::Video && input->GetKind() == StreamKind::Audio) {
        return _ConnectAudio(output, input);
    }
    return Result::CannotConnect;
}

HResult CFilterGraph::Render(CPin* output) {
    if (!Owns(m_Filters, output) || output->GetDirection() != PinDirection::Output) {
        return Result::InvalidArg;
    }
    int tried = 0;
    int connected = 0;
    for (const StreamKind kind : {StreamKind::Video, StreamKind::Audio}) {
        if (output->GetKind() != StreamKind::Any && output->GetKind() != kind) {
            continue;
        }
        CDemuxer* demuxer = m_Player->demuxer;
        // A stream the file does not have is not counted as tried, so a silent movie can still
        // render fully.
        if (demuxer == nullptr || (kind == StreamKind::Video ? !demuxer->HasVideo() : !demuxer->HasAudio())) {
            continue;
        }
        ++tried;
        for (CBaseFilter* filter : m_Filters) {
            CPin* input = nullptr;
            if (filter->FindPin("In", &input) != Result::Ok) {
                continue;
            }
            // The graph's own reference keeps the filter, and so the pin, alive after this.
            input->Release();
            if (input->GetKind() == kind && input->m_ConnectedTo == nullptr &&
                Connect(output, input) == Result::Ok) {
                ++connected;
                break;
            }
        }
    }
    if (connected == 0) {
        return Result::CannotRender;
    }
    // With pictures and sound in the file but only a video renderer in the graph, tried is 2 and
    // connected 1, which gives PartialRender.
    return connected == tried ? Result::Ok : Result::PartialRender;
}

// The graph itself implements the four interfaces, so each query returns this object with one more
// reference for the caller to release.
IMediaControl* CFilterGraph::QueryMediaControl() {
    AddRef();
    return this;
}
IMediaPosition* CFilterGraph::QueryMediaPosition() {
    AddRef();
    return this;
}
IMediaEvent* CFilterGraph::QueryMediaEvent() {
    AddRef();
    return this;
}
IBasicAudio* CFilterGraph::QueryBasicAudio() {
    AddRef();
    return this;
}

HResult CFilterGraph::Run() {
    Player& p = *m_Player;
    {
        std::lock_guard guard(p.lock);
        if (p.state == FilterState::Running) {
            return Result::Ok;
        }
        p.startMs = System::TimeGetTime();
        p.state = FilterState::Running;
        // Resumes sound that was playing before a pause; the first start is left to FeedSound,
        // which waits for the ring to fill.
        if (p.buffer != nullptr && p.soundStarted) {
            p.buffer->Play(0, 0, Audio::kPlayLooping);
        }
        // A pause keeps the thread, while Stop ends it, so a new one is needed only at first or
        // after Stop.
        if (!p.thread.joinable()) {
            p.thread = std::thread([&p] { p.Loop(); });
        }
    }
    p.wake.notify_all();
    return Result::Ok;
}

HResult CFilterGraph::Pause() {
    std::lock_guard guard(m_Player->lock);
    m_Player->Halt();
    m_Player->state = FilterState::Paused;
    return Result::Ok;
}

HResult CFilterGraph::Stop() {
    {
        std::lock_guard guard(m_Player->lock);
        m_Player->Halt();
        // The position and the queues are kept: a later Run goes on from here, and starting over
        // takes a seek to 0.
        m_Player->state = FilterState::Stopped;
    }
    m_Player->Join();
    return Result::Ok;
}

HResult CFilterGraph::GetState(uint32_t /*timeoutMs*/, FilterState* state) {
    if (state == nullptr) {
        return Result::Pointer;
    }
    std::lock_guard guard(m_Player->lock);
    *state = m_Player->state;
    return Result::Ok;
}

HResult CFilterGraph::put_CurrentPosition(double seconds) {
    Player& p = *m_Player;
    if (p.demuxer == nullptr) {
        return Result::Unexpected;
    }
    const double duration = p.Duration();
    // A position kept in a damaged save may be no number at all: it means the start.
    seconds = std::isnan(seconds) ? 0.0 : std::max(seconds, 0.0);
    // An unknown duration is 0 and sets no upper limit.
    if (duration > 0.0) {
        seconds = std::min(seconds, duration);
    }
    {
        // Waits for a packet or picture in progress, so nothing from the old position arrives
        // after the queues are cleared.
        std::lock_guard decoding(p.decodeLock);
        p.demuxer->Seek(seconds);
        std::lock_guard guard(p.lock);
        p.pictures.clear();
        p.sound.clear();
        p.soundRead = 0;
        p.ended = false;
        // Makes Step drop whatever it decodes from before the wanted position.
        p.skipUntil = seconds;
        // The clock restarts from here with zeroed counters: two seconds of play after a seek to
        // 30 give 32.
        p.base = seconds;
        p.position = seconds;
        p.elapsedMs = 0;
        p.startMs = System::TimeGetTime();
        if (p.buffer != nullptr) {
            p.ResetSound();
        }
    }
    p.wake.notify_all();
    return Result::Ok;
}

HResult CFilterGraph::get_CurrentPosition(double* seconds) {
    if (seconds == nullptr) {
        return Result::Pointer;
    }
    // Needed even for reading, because Now also moves playedBytes and lastPlay on.
    std::lock_guard guard(m_Player->lock);
    *seconds = m_Player->Now();
    return Result::Ok;
}

HResult CFilterGraph::get_Duration(double* seconds) {
    if (seconds == nullptr) {
        return Result::Pointer;
    }
    *seconds = m_Player->Duration();
    return m_Player->demuxer != nullptr ? Result::Ok : Result::Unexpected;
}

HResult CFilterGraph::put_Volume(int32_t volume) {
    std::lock_guard guard(m_Player->lock);
    // Volume and balance exist only once sound is connected; without it even a value out of range
    // gives NotImplemented.
    if (m_Player->buffer == nullptr) {
        return Result::NotImplemented;
    }
    if (volume < -10000 || volume > 0) {
        return Result::InvalidArg;
    }
    m_Player->volume = volume;
    return m_Player->buffer->SetVolume(volume) == 0 ? Result::Ok : Result::Fail;
}

HResult CFilterGraph::get_Volume(int32_t* volume) {
    std::lock_guard guard(m_Player->lock);
    if (m_Player->buffer == nullptr) {
        return Result::NotImplemented;
    }
    *volume = m_Player->volume;
    return Result::Ok;
}

HResult CFilterGraph::put_Balance(int32_t balance) {
    std::lock_guard guard(m_Player->lock);
    if (m_Player->buffer == nullptr) {
        return Result::NotImplemented;
    }
    if (balance < -10000 || balance > 10000) {
        return Result::InvalidArg;
    }
    m_Player->balance = balance;
    return m_Player->buffer->SetPan(balance) == 0 ? Result::Ok : Result::Fail;
}

HResult CFilterGraph::get_Balance(int32_t* balance) {
    std::lock_guard guard(m_Player->lock);
    if (m_Player->buffer == nullptr) {
        return Result::NotImplemented;
    }
    *balance = m_Player->balance;
    return Result::Ok;
}

// Counts the pictures handed to the renderer whatever it returned; neither a seek nor Stop sets it
// back.
uint64_t CFilterGraph::GetDeliveredFrames() {
    std::lock_guard guard(m_Player->lock);
    return m_Player->delivered;
}

} // namespace Platform::Movie

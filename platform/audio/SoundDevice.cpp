// The sound device and its buffers over the mixer. Every call takes the mixer's lock for as long as it
// touches buffer state, never while the caller writes into a locked region.
#include "platform/audio/SoundDevice.h"

#include "platform/audio/Mixer.h"
#include "platform/audio/Output.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>

namespace Platform::Audio {
namespace {

constexpr size_t kCallCount = static_cast<size_t>(Call::Restore) + 1;

struct Seams {
    std::mutex mutex;
    std::array<HResult, kCallCount> failure{};
    std::array<int, kCallCount> remaining{};
    DeviceCaps caps = DefaultDeviceCaps();
};

Seams& GetSeams() {
    static Seams* seams = new Seams;
    return *seams;
}

HResult TakeInjectedFailure(Call call) {
    Seams& seams = GetSeams();
    std::lock_guard hold(seams.mutex);
    const auto index = static_cast<size_t>(call);
    if (seams.remaining[index] == 0) {
        return Result::Ok;
    }
    if (seams.remaining[index] > 0) {
        --seams.remaining[index];
    }
    return seams.failure[index];
}

// Every live device, under the mixer's lock.
std::vector<CSoundDevice*>& Devices() {
    static auto* devices = new std::vector<CSoundDevice*>;
    return *devices;
}

bool IsValidFormat(const WaveFormat& format) {
    return format.wFormatTag == kFormatPcm && (format.nChannels == 1 || format.nChannels == 2) &&
           (format.wBitsPerSample == 8 || format.wBitsPerSample == 16) &&
           format.nSamplesPerSec >= kFrequencyMin && format.nSamplesPerSec <= kFrequencyMax &&
           format.nBlockAlign == format.nChannels * format.wBitsPerSample / 8 &&
           format.nAvgBytesPerSec == format.nSamplesPerSec * format.nBlockAlign;
}

} // namespace

DeviceCaps DefaultDeviceCaps() {
    using namespace CapsFlags;
    DeviceCaps caps;
    caps.dwSize = kDeviceCapsSize;
    caps.dwFlags = PrimaryMono | PrimaryStereo | Primary8Bit | Primary16Bit | ContinuousRate |
                   EmulatedDriver | SecondaryMono | SecondaryStereo | Secondary8Bit | Secondary16Bit;
    caps.dwMinSecondarySampleRate = kFrequencyMin;
    caps.dwMaxSecondarySampleRate = kFrequencyMax;
    caps.dwPrimaryBuffers = 1;
    return caps;
}

void SetDeviceCaps(const DeviceCaps& caps) {
    Seams& seams = GetSeams();
    std::lock_guard hold(seams.mutex);
    seams.caps = caps;
    seams.caps.dwSize = kDeviceCapsSize;
}

void ResetDeviceCaps() {
    SetDeviceCaps(DefaultDeviceCaps());
}

void InjectFailure(Call call, HResult result, int count) {
    Seams& seams = GetSeams();
    std::lock_guard hold(seams.mutex);
    seams.failure[static_cast<size_t>(call)] = result;
    seams.remaining[static_cast<size_t>(call)] = count;
}

void ClearInjectedFailures() {
    Seams& seams = GetSeams();
    std::lock_guard hold(seams.mutex);
    seams.failure.fill(Result::Ok);
    seams.remaining.fill(0);
}

void LoseAllBuffers() {
    std::lock_guard hold(CMixer::Instance().Lock());
    for (CSoundDevice* device : Devices()) {
        for (CSoundBuffer* buffer : device->m_Buffers) {
            buffer->_Lose();
        }
    }
}

HResult CreateSoundDevice(CSoundDevice** device) {
    if (device == nullptr) {
        return Result::InvalidParam;
    }
    *device = nullptr;
    if (const HResult failure = TakeInjectedFailure(Call::CreateDevice); failure != Result::Ok) {
        return failure;
    }
    *device = new CSoundDevice;
    std::lock_guard hold(CMixer::Instance().Lock());
    Devices().push_back(*device);
    return Result::Ok;
}

CSoundDevice::~CSoundDevice() = default;

HResult CSoundDevice::Initialize(const void* deviceId) {
    if (m_Initialized) {
        return Result::AlreadyInitialized;
    }
    if (deviceId != nullptr) {
        return Result::NoDriver;
    }
    if (const HResult failure = TakeInjectedFailure(Call::Initialize); failure != Result::Ok) {
        return failure;
    }
    AcquireOutput();
    m_Initialized = true;
    return Result::Ok;
}

HResult CSoundDevice::GetCaps(DeviceCaps* caps) {
    if (caps == nullptr || caps->dwSize != kDeviceCapsSize) {
        return Result::InvalidParam;
    }
    if (!m_Initialized) {
        return Result::Uninitialized;
    }
    Seams& seams = GetSeams();
    std::lock_guard hold(seams.mutex);
    *caps = seams.caps;
    return Result::Ok;
}

HResult CSoundDevice::SetCooperativeLevel(Window::WindowHandle, uint32_t level) {
    if (!m_Initialized) {
        return Result::Uninitialized;
    }
    Call call;
    if (level == CooperativeLevel::Normal) {
        call = Call::CooperativeNormal;
    } else if (level == CooperativeLevel::Priority) {
        call = Call::CooperativePriority;
    } else {
        return Result::InvalidParam;
    }
    if (const HResult failure = TakeInjectedFailure(call); failure != Result::Ok) {
        return failure;
    }
    m_Level = level;
    return Result::Ok;
}

HResult CSoundDevice::CreateSoundBuffer(const BufferDesc* desc, CSoundBuffer** buffer) {
    if (buffer == nullptr || desc == nullptr || desc->dwSize != kBufferDescSize) {
        return Result::InvalidParam;
    }
    *buffer = nullptr;
    if (!m_Initialized) {
        return Result::Uninitialized;
    }
    if (m_Level == 0) {
        return Result::PriorityLevelNeeded;
    }
    if (const HResult failure = TakeInjectedFailure(Call::CreateSoundBuffer); failure != Result::Ok) {
        return failure;
    }
    if ((desc->dwFlags & BufferFlags::PrimaryBuffer) != 0) {
        if (desc->dwBufferBytes != 0 || desc->lpwfxFormat != nullptr) {
            return Result::InvalidParam;
        }
        auto* primary = new CSoundBuffer(this, desc->dwFlags);
        std::lock_guard hold(CMixer::Instance().Lock());
        m_Buffers.push_back(primary);
        *buffer = primary;
        return Result::Ok;
    }
    if (desc->lpwfxFormat == nullptr || desc->dwBufferBytes < kBufferSizeMin ||
        desc->dwBufferBytes > kBufferSizeMax) {
        return Result::InvalidParam;
    }
    if (!IsValidFormat(*desc->lpwfxFormat)) {
        return Result::BadFormat;
    }
    auto voice = std::make_unique<Voice>();
    try {
        voice->data.assign(desc->dwBufferBytes, 0);
    } catch (const std::bad_alloc&) {
        return Result::OutOfMemory;
    }
    voice->format = *desc->lpwfxFormat;
    voice->frames = desc->dwBufferBytes / voice->format.nBlockAlign;
    voice->frequency = voice->format.nSamplesPerSec;
    auto* secondary = new CSoundBuffer(this, desc->dwFlags);
    secondary->m_Size = desc->dwBufferBytes;
    secondary->m_Voice = std::move(voice);
    std::lock_guard hold(CMixer::Instance().Lock());
    CMixer::Instance().Add(secondary->m_Voice.get());
    m_Buffers.push_back(secondary);
    *buffer = secondary;
    return Result::Ok;
}

uint32_t CSoundDevice::Release() {
    {
        std::lock_guard hold(CMixer::Instance().Lock());
        for (CSoundBuffer* buffer : m_Buffers) {
            buffer->_Detach();
        }
        m_Buffers.clear();
        std::erase(Devices(), this);
    }
    if (m_Initialized) {
        ReleaseOutput();
    }
    delete this;
    return 0;
}

CSoundBuffer::CSoundBuffer(CSoundDevice* device, uint32_t flags)
    : m_Device(device), m_Flags(flags), m_Primary((flags & BufferFlags::PrimaryBuffer) != 0) {}

CSoundBuffer::~CSoundBuffer() = default;

uint32_t CSoundBuffer::Release() {
    {
        std::lock_guard hold(CMixer::Instance().Lock());
        if (m_Device != nullptr) {
            std::erase(m_Device->m_Buffers, this);
        }
        _Detach();
    }
    delete this;
    return 0;
}

void CSoundBuffer::_Detach() {
    if (m_Voice) {
        m_Voice->playing = false;
        CMixer::Instance().Remove(m_Voice.get());
    }
    m_PrimaryPlaying = false;
    m_Device = nullptr;
}

HResult CSoundBuffer::_Usable() const {
    return m_Device != nullptr ? Result::Ok : Result::Uninitialized;
}

void CSoundBuffer::_UpdateGains() {
    if (m_Voice) {
        m_Voice->gainLeft = GainOf(m_Volume - std::max(m_Pan, 0));
        m_Voice->gainRight = GainOf(m_Volume + std::min(m_Pan, 0));
    }
}

HResult CSoundBuffer::SetFormat(const WaveFormat* format) {
    std::lock_guard hold(CMixer::Instance().Lock());
    if (const HResult usable = _Usable(); usable != Result::Ok) {
        return usable;
    }
    if (!m_Primary) {
        return Result::InvalidCall;
    }
    if (format == nullptr) {
        return Result::InvalidParam;
    }
    if (!IsValidFormat(*format)) {
        return Result::BadFormat;
    }
    if (m_Device->m_Level != CooperativeLevel::Priority) {
        return Result::PriorityLevelNeeded;
    }
    if (const HResult failure = TakeInjectedFailure(Call::SetFormat); failure != Result::Ok) {
        return failure;
    }
    m_PrimaryFormat = *format;
    return Result::Ok;
}

HResult CSoundBuffer::GetFormat(WaveFormat* format, uint32_t sizeAllocated, uint32_t* sizeWritten) {
    std::lock_guard hold(CMixer::Instance().Lock());
    if (const HResult usable = _Usable(); usable != Result::Ok) {
        return usable;
    }
    if (format != nullptr) {
        if (sizeAllocated < sizeof(WaveFormat)) {
            return Result::InvalidParam;
        }
        *format = m_Voice ? m_Voice->format : m_PrimaryFormat;
    }
    if (sizeWritten != nullptr) {
        *sizeWritten = sizeof(WaveFormat);
    }
    return Result::Ok;
}

HResult CSoundBuffer::SetVolume(int32_t volume) {
    std::lock_guard hold(CMixer::Instance().Lock());
    if (const HResult usable = _Usable(); usable != Result::Ok) {
        return usable;
    }
    if ((m_Flags & BufferFlags::CtrlVolume) == 0) {
        return Result::ControlUnavailable;
    }
    if (volume < kVolumeMin || volume > kVolumeMax) {
        return Result::InvalidParam;
    }
    m_Volume = volume;
    _UpdateGains();
    return Result::Ok;
}

HResult CSoundBuffer::GetVolume(int32_t* volume) {
    std::lock_guard hold(CMixer::Instance().Lock());
    if (const HResult usable = _Usable(); usable != Result::Ok) {
        return usable;
    }
    if (volume == nullptr) {
        return Result::InvalidParam;
    }
    if ((m_Flags & BufferFlags::CtrlVolume) == 0) {
        return Result::ControlUnavailable;
    }
    *volume = m_Volume;
    return Result::Ok;
}

HResult CSoundBuffer::SetPan(int32_t pan) {
    std::lock_guard hold(CMixer::Instance().Lock());
    if (const HResult usable = _Usable(); usable != Result::Ok) {
        return usable;
    }
    if ((m_Flags & BufferFlags::CtrlPan) == 0) {
        return Result::ControlUnavailable;
    }
    if (pan < kPanLeft || pan > kPanRight) {
        return Result::InvalidParam;
    }
    m_Pan = pan;
    _UpdateGains();
    return Result::Ok;
}

HResult CSoundBuffer::GetPan(int32_t* pan) {
    std::lock_guard hold(CMixer::Instance().Lock());
    if (const HResult usable = _Usable(); usable != Result::Ok) {
        return usable;
    }
    if (pan == nullptr) {
        return Result::InvalidParam;
    }
    if ((m_Flags & BufferFlags::CtrlPan) == 0) {
        return Result::ControlUnavailable;
    }
    *pan = m_Pan;
    return Result::Ok;
}

HResult CSoundBuffer::SetFrequency(uint32_t frequency) {
    std::lock_guard hold(CMixer::Instance().Lock());
    if (const HResult usable = _Usable(); usable != Result::Ok) {
        return usable;
    }
    if ((m_Flags & BufferFlags::CtrlFrequency) == 0 || !m_Voice) {
        return Result::ControlUnavailable;
    }
    if (frequency != kFrequencyOriginal && (frequency < kFrequencyMin || frequency > kFrequencyMax)) {
        return Result::InvalidParam;
    }
    m_Voice->frequency = frequency == kFrequencyOriginal ? m_Voice->format.nSamplesPerSec : frequency;
    return Result::Ok;
}

HResult CSoundBuffer::GetFrequency(uint32_t* frequency) {
    std::lock_guard hold(CMixer::Instance().Lock());
    if (const HResult usable = _Usable(); usable != Result::Ok) {
        return usable;
    }
    if (frequency == nullptr) {
        return Result::InvalidParam;
    }
    if ((m_Flags & BufferFlags::CtrlFrequency) == 0 || !m_Voice) {
        return Result::ControlUnavailable;
    }
    *frequency = m_Voice->frequency;
    return Result::Ok;
}

HResult CSoundBuffer::SetCurrentPosition(uint32_t offset) {
    std::lock_guard hold(CMixer::Instance().Lock());
    if (const HResult usable = _Usable(); usable != Result::Ok) {
        return usable;
    }
    if (!m_Voice) {
        return Result::InvalidCall;
    }
    if (offset >= m_Size) {
        return Result::InvalidParam;
    }
    const uint32_t frame = std::min(offset / m_Voice->format.nBlockAlign, m_Voice->frames - 1);
    m_Voice->position = m_Voice->frames == 0 ? 0 : static_cast<uint64_t>(frame) << 32;
    return Result::Ok;
}

HResult CSoundBuffer::GetCurrentPosition(uint32_t* play, uint32_t* write) {
    std::lock_guard hold(CMixer::Instance().Lock());
    if (const HResult usable = _Usable(); usable != Result::Ok) {
        return usable;
    }
    uint32_t playCursor = 0;
    uint32_t writeCursor = 0;
    if (m_Voice && m_Voice->frames > 0) {
        const uint32_t wrap = m_Voice->frames * m_Voice->format.nBlockAlign;
        playCursor = static_cast<uint32_t>(m_Voice->position >> 32) * m_Voice->format.nBlockAlign;
        writeCursor = (playCursor + CMixer::Instance().LeadBytes(*m_Voice)) % wrap;
    }
    if (play != nullptr) {
        *play = playCursor;
    }
    if (write != nullptr) {
        *write = writeCursor;
    }
    return Result::Ok;
}

HResult CSoundBuffer::Play(uint32_t, uint32_t, uint32_t flags) {
    std::lock_guard hold(CMixer::Instance().Lock());
    if (const HResult usable = _Usable(); usable != Result::Ok) {
        return usable;
    }
    if (m_Lost) {
        return Result::BufferLost;
    }
    if (const HResult failure = TakeInjectedFailure(Call::Play); failure != Result::Ok) {
        return failure;
    }
    const bool looping = (flags & kPlayLooping) != 0;
    if (!m_Voice) {
        if (!looping) {
            return Result::InvalidParam;
        }
        m_PrimaryPlaying = true;
        return Result::Ok;
    }
    m_Voice->looping = looping;
    m_Voice->playing = true;
    return Result::Ok;
}

HResult CSoundBuffer::Stop() {
    std::lock_guard hold(CMixer::Instance().Lock());
    if (const HResult usable = _Usable(); usable != Result::Ok) {
        return usable;
    }
    if (m_Voice) {
        m_Voice->playing = false;
    }
    m_PrimaryPlaying = false;
    return Result::Ok;
}

HResult CSoundBuffer::Lock(uint32_t offset, uint32_t bytes, void** region1, uint32_t* size1, void** region2,
                           uint32_t* size2, uint32_t flags) {
    if (region1 == nullptr || size1 == nullptr) {
        return Result::InvalidParam;
    }
    std::lock_guard hold(CMixer::Instance().Lock());
    if (const HResult usable = _Usable(); usable != Result::Ok) {
        return usable;
    }
    if (!m_Voice) {
        return Result::InvalidCall;
    }
    if (m_Lost) {
        return Result::BufferLost;
    }
    if (const HResult failure = TakeInjectedFailure(Call::Lock); failure != Result::Ok) {
        return failure;
    }
    if ((flags & LockFlags::FromWriteCursor) != 0 && m_Voice->frames > 0) {
        const uint32_t wrap = m_Voice->frames * m_Voice->format.nBlockAlign;
        offset = (static_cast<uint32_t>(m_Voice->position >> 32) * m_Voice->format.nBlockAlign +
                  CMixer::Instance().LeadBytes(*m_Voice)) %
                 wrap;
    }
    if ((flags & LockFlags::EntireBuffer) != 0) {
        bytes = m_Size;
    }
    if (offset >= m_Size || bytes > m_Size) {
        return Result::InvalidParam;
    }
    const uint32_t first = std::min(bytes, m_Size - offset);
    const uint32_t second = bytes - first;
    if (second > 0 && (region2 == nullptr || size2 == nullptr)) {
        return Result::InvalidParam;
    }
    *region1 = m_Voice->data.data() + offset;
    *size1 = first;
    if (region2 != nullptr) {
        *region2 = second > 0 ? m_Voice->data.data() : nullptr;
    }
    if (size2 != nullptr) {
        *size2 = second;
    }
    return Result::Ok;
}

HResult CSoundBuffer::Unlock(void* region1, uint32_t size1, void* region2, uint32_t size2) {
    // Taking the lock also publishes what was written to the mixer's thread.
    std::lock_guard hold(CMixer::Instance().Lock());
    if (const HResult usable = _Usable(); usable != Result::Ok) {
        return usable;
    }
    if (!m_Voice) {
        return Result::InvalidCall;
    }
    const auto* begin = m_Voice->data.data();
    const auto* first = static_cast<const uint8_t*>(region1);
    if (first == nullptr || first < begin || first > begin + m_Size || size1 > begin + m_Size - first ||
        (region2 != nullptr && (region2 != begin || size2 > m_Size))) {
        return Result::InvalidParam;
    }
    return Result::Ok;
}

HResult CSoundBuffer::GetStatus(uint32_t* status) {
    if (status == nullptr) {
        return Result::InvalidParam;
    }
    std::lock_guard hold(CMixer::Instance().Lock());
    if (const HResult usable = _Usable(); usable != Result::Ok) {
        return usable;
    }
    if (m_Lost) {
        *status = Status::BufferLost;
    } else if (m_Voice) {
        *status = m_Voice->playing ? Status::Playing | (m_Voice->looping ? Status::Looping : 0) : 0;
    } else {
        *status = m_PrimaryPlaying ? Status::Playing | Status::Looping : 0;
    }
    return Result::Ok;
}

HResult CSoundBuffer::Restore() {
    std::lock_guard hold(CMixer::Instance().Lock());
    if (const HResult usable = _Usable(); usable != Result::Ok) {
        return usable;
    }
    if (!m_Lost) {
        return Result::Ok;
    }
    if (const HResult failure = TakeInjectedFailure(Call::Restore); failure != Result::Ok) {
        return failure;
    }
    m_Lost = false;
    std::fill(m_Voice->data.begin(), m_Voice->data.end(), 0);
    return Result::Ok;
}

HResult CSoundBuffer::QueryNotify(CSoundNotify** notify) {
    if (notify != nullptr) {
        *notify = nullptr;
    }
    return Result::NoInterface;
}

void CSoundBuffer::Lose() {
    std::lock_guard hold(CMixer::Instance().Lock());
    _Lose();
}

void CSoundBuffer::_Lose() {
    if (m_Voice && m_Device != nullptr) {
        m_Lost = true;
        m_Voice->playing = false;
    }
}

} // namespace Platform::Audio

// Results, formats, descriptions and flags of the sound layer, numbered as the engine passes and logs them.
#pragma once

#include <cstdint>

namespace Platform::Audio {

using HResult = std::int32_t;

namespace Result {
constexpr HResult Ok = 0;
constexpr HResult NoInterface = static_cast<HResult>(0x80004002);
constexpr HResult Fail = static_cast<HResult>(0x80004005);
constexpr HResult OutOfMemory = static_cast<HResult>(0x8007000E);
constexpr HResult InvalidParam = static_cast<HResult>(0x80070057);
constexpr HResult ControlUnavailable = static_cast<HResult>(0x8878001E);
constexpr HResult InvalidCall = static_cast<HResult>(0x88780032);
constexpr HResult PriorityLevelNeeded = static_cast<HResult>(0x88780046);
constexpr HResult BadFormat = static_cast<HResult>(0x88780064);
constexpr HResult NoDriver = static_cast<HResult>(0x88780078);
constexpr HResult AlreadyInitialized = static_cast<HResult>(0x88780082);
constexpr HResult BufferLost = static_cast<HResult>(0x88780096);
constexpr HResult Uninitialized = static_cast<HResult>(0x887800AA);
} // namespace Result

constexpr uint16_t kFormatPcm = 1;

// The 18-byte PCM format record, laid out as the files and the engine hold it.
#pragma pack(push, 1)
struct WaveFormat {
    uint16_t wFormatTag = 0;
    uint16_t nChannels = 0;
    uint32_t nSamplesPerSec = 0;
    uint32_t nAvgBytesPerSec = 0;
    uint16_t nBlockAlign = 0;
    uint16_t wBitsPerSample = 0;
    uint16_t cbSize = 0;
};
#pragma pack(pop)
static_assert(sizeof(WaveFormat) == 18);

// A buffer to create: the primary buffer (size 0, no format) or a secondary one.
struct BufferDesc {
    uint32_t dwSize = 0; // kBufferDescSize
    uint32_t dwFlags = 0;
    uint32_t dwBufferBytes = 0;
    uint32_t dwReserved = 0;
    const WaveFormat* lpwfxFormat = nullptr;
};
constexpr uint32_t kBufferDescSize = 36;

// What the device reports of the machine; 96 bytes of 32-bit fields.
struct DeviceCaps {
    uint32_t dwSize = 0; // kDeviceCapsSize
    uint32_t dwFlags = 0;
    uint32_t dwMinSecondarySampleRate = 0;
    uint32_t dwMaxSecondarySampleRate = 0;
    uint32_t dwPrimaryBuffers = 0;
    uint32_t dwMaxHwMixingAllBuffers = 0;
    uint32_t dwMaxHwMixingStaticBuffers = 0;
    uint32_t dwMaxHwMixingStreamingBuffers = 0;
    uint32_t dwFreeHwMixingAllBuffers = 0;
    uint32_t dwFreeHwMixingStaticBuffers = 0;
    uint32_t dwFreeHwMixingStreamingBuffers = 0;
    uint32_t dwMaxHw3DAllBuffers = 0;
    uint32_t dwMaxHw3DStaticBuffers = 0;
    uint32_t dwMaxHw3DStreamingBuffers = 0;
    uint32_t dwFreeHw3DAllBuffers = 0;
    uint32_t dwFreeHw3DStaticBuffers = 0;
    uint32_t dwFreeHw3DStreamingBuffers = 0;
    uint32_t dwTotalHwMemBytes = 0;
    uint32_t dwFreeHwMemBytes = 0;
    uint32_t dwMaxContigFreeHwMemBytes = 0;
    uint32_t dwUnlockTransferRateHwBuffers = 0;
    uint32_t dwPlayCpuOverheadSwBuffers = 0;
    uint32_t dwReserved1 = 0;
    uint32_t dwReserved2 = 0;
};
constexpr uint32_t kDeviceCapsSize = 96;
static_assert(sizeof(DeviceCaps) == kDeviceCapsSize);

namespace CapsFlags {
constexpr uint32_t PrimaryMono = 0x1;
constexpr uint32_t PrimaryStereo = 0x2;
constexpr uint32_t Primary8Bit = 0x4;
constexpr uint32_t Primary16Bit = 0x8;
constexpr uint32_t ContinuousRate = 0x10;
constexpr uint32_t EmulatedDriver = 0x20;
constexpr uint32_t SecondaryMono = 0x100;
constexpr uint32_t SecondaryStereo = 0x200;
constexpr uint32_t Secondary8Bit = 0x400;
constexpr uint32_t Secondary16Bit = 0x800;
} // namespace CapsFlags

namespace BufferFlags {
constexpr uint32_t PrimaryBuffer = 0x1;
constexpr uint32_t Static = 0x2;
constexpr uint32_t LocHardware = 0x4;
constexpr uint32_t LocSoftware = 0x8;
constexpr uint32_t CtrlFrequency = 0x20;
constexpr uint32_t CtrlPan = 0x40;
constexpr uint32_t CtrlVolume = 0x80;
constexpr uint32_t CtrlPositionNotify = 0x100;
constexpr uint32_t GlobalFocus = 0x8000;
constexpr uint32_t GetCurrentPosition2 = 0x10000;
} // namespace BufferFlags

namespace CooperativeLevel {
constexpr uint32_t Normal = 1;
constexpr uint32_t Priority = 2;
} // namespace CooperativeLevel

namespace Status {
constexpr uint32_t Playing = 0x1;
constexpr uint32_t BufferLost = 0x2;
constexpr uint32_t Looping = 0x4;
} // namespace Status

constexpr uint32_t kPlayLooping = 0x1;

namespace LockFlags {
constexpr uint32_t FromWriteCursor = 0x1;
constexpr uint32_t EntireBuffer = 0x2;
} // namespace LockFlags

// Volume in hundredths of a decibel, pan from left only to right only, frequency in Hz (0: the format's).
constexpr int32_t kVolumeMin = -10000;
constexpr int32_t kVolumeMax = 0;
constexpr int32_t kPanLeft = -10000;
constexpr int32_t kPanRight = 10000;
constexpr uint32_t kFrequencyOriginal = 0;
constexpr uint32_t kFrequencyMin = 100;
constexpr uint32_t kFrequencyMax = 200000;

// Secondary buffer sizes in bytes.
constexpr uint32_t kBufferSizeMin = 4;
constexpr uint32_t kBufferSizeMax = 0x0FFFFFFF;

// What every output plays: 44.1 kHz, 16-bit signed, stereo.
constexpr uint32_t kOutputRate = 44100;
constexpr uint32_t kOutputChannels = 2;

} // namespace Platform::Audio

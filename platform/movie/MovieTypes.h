// Results, media types and samples of the movie graph, numbered as the engine's movie code expects them.
#pragma once

#include <cstdint>

namespace Platform::Movie {

using HResult = std::int32_t;

namespace Result {
constexpr HResult Ok = 0;
constexpr HResult False = 1;
// Some of the source's streams found no renderer.
constexpr HResult PartialRender = 0x00040242;
constexpr HResult NotImplemented = static_cast<HResult>(0x80004001);
constexpr HResult NoInterface = static_cast<HResult>(0x80004002);
constexpr HResult Pointer = static_cast<HResult>(0x80004003);
constexpr HResult Fail = static_cast<HResult>(0x80004005);
constexpr HResult Unexpected = static_cast<HResult>(0x8000FFFF);
constexpr HResult OutOfMemory = static_cast<HResult>(0x8007000E);
constexpr HResult InvalidArg = static_cast<HResult>(0x80070057);
constexpr HResult FileNotFound = static_cast<HResult>(0x80070002);
constexpr HResult AlreadyConnected = static_cast<HResult>(0x80040204);
constexpr HResult NotFound = static_cast<HResult>(0x80040216);
constexpr HResult CannotConnect = static_cast<HResult>(0x80040217);
constexpr HResult CannotRender = static_cast<HResult>(0x80040218);
constexpr HResult UnknownFileType = static_cast<HResult>(0x80040240);
constexpr HResult DuplicateName = static_cast<HResult>(0x8004023D);
} // namespace Result

inline bool Failed(HResult result) {
    return result < 0;
}

enum class MajorType { None, Video, Audio };
enum class SubType { None, Rgb24, Rgb32, Pcm };
enum class FormatType { None, VideoInfo, WaveFormatEx };

struct BitmapInfoHeader {
    int32_t biWidth = 0;
    // Positive: rows bottom-up; negative: top-down.
    int32_t biHeight = 0;
    uint16_t biBitCount = 0;
    uint32_t biSizeImage = 0;
};

struct VideoInfoHeader {
    int64_t AvgTimePerFrame = 0; // 100 ns units
    BitmapInfoHeader bmiHeader;
};

struct MediaType {
    MajorType majortype = MajorType::None;
    SubType subtype = SubType::None;
    FormatType formattype = FormatType::None;
    VideoInfoHeader videoInfo; // meaningful with FormatType::VideoInfo
};

// One frame as the renderer receives it: RGB24 rows, bottom-up, each padded to a multiple of 4 bytes.
struct MediaSample {
    uint8_t* data = nullptr;
    int32_t size = 0;
    double startTime = 0.0; // seconds from the movie's start

    HResult GetPointer(uint8_t** pointer) const {
        *pointer = data;
        return data != nullptr ? Result::Ok : Result::Fail;
    }
    int32_t GetActualDataLength() const { return size; }
};

enum class FilterState : int32_t { Stopped = 0, Paused = 1, Running = 2 };
enum class PinDirection { Input, Output };

} // namespace Platform::Movie

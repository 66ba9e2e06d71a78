// A movie file opened through libavformat and decoded through libavcodec: pictures become bottom-up RGB24
// rows, sound becomes 44.1 kHz 16-bit stereo. Used by the graph's decoding thread only.
#pragma once

#include "platform/movie/MovieTypes.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace Platform::Movie {

struct FfmpegFunctions;

constexpr int kSoundRate = 44100;
constexpr int kSoundChannels = 2;

struct DecodedPicture {
    double time = 0.0; // seconds from the start
    double end = 0.0;  // when the next one is due
    std::vector<uint8_t> rows;
};

class CDemuxer {
public:
    // Null with the result set when the file is missing, unreadable or holds nothing that decodes; a file
    // that StreamRules.h does not accept is also named in a line on standard error.
    static std::unique_ptr<CDemuxer> Open(const std::string& hostPath, HResult* result);
    ~CDemuxer();
    CDemuxer(const CDemuxer&) = delete;
    CDemuxer& operator=(const CDemuxer&) = delete;

    bool HasVideo() const;
    bool HasAudio() const;
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    // Bytes per row: width x 3 raised to a multiple of 4.
    int GetPitch() const { return (m_Width * 3 + 3) & ~3; }
    double GetFrameDuration() const { return m_FrameDuration; }
    // 0 when the file does not tell.
    double GetDuration() const { return m_Duration; }

    // Which decoded streams are kept (the others are read past).
    void Enable(bool video, bool audio);
    // Reads one packet and decodes it, appending what comes of it; pictures ending before skipUntil and
    // sound before it are dropped. False once the file is used up and the decoders drained.
    bool Step(std::deque<DecodedPicture>* pictures, std::vector<int16_t>* sound, double skipUntil);
    void Seek(double seconds);

private:
    struct Impl;
    explicit CDemuxer(const FfmpegFunctions& ff);
    void _TakePictures(std::deque<DecodedPicture>* pictures, double skipUntil);
    void _TakeSound(std::vector<int16_t>* sound, double skipUntil);

    std::unique_ptr<Impl> m_Impl;
    int m_Width = 0;
    int m_Height = 0;
    double m_FrameDuration = 0.04;
    double m_Duration = 0.0;
    bool m_Video = false;
    bool m_Audio = false;
    bool m_Drained = false;
};

} // namespace Platform::Movie

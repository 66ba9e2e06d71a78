// The movie reader on movies written at test time: the game's kinds open, and foreign or damaged ones whose
// numbers are out of range are refused with one line naming the file.
#include "platform/movie/Demuxer.h"

#include "tests/support/MovieFixtures.h"
#include "tests/support/SoundFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace Platform::Movie {
namespace {

using CorvelTest::Le16;
using CorvelTest::Le32;

std::string Be32(uint32_t value) {
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
            static_cast<char>(value)};
}

// Every copy of a byte pattern replaced; the test fails when there is none.
std::string Patched(std::string bytes, const std::string& from, const std::string& to) {
    size_t found = 0;
    for (size_t at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at + to.size())) {
        bytes.replace(at, from.size(), to);
        ++found;
    }
    EXPECT_GT(found, 0u) << "the pattern is not in the file";
    return bytes;
}

class DemuxerTest : public ::testing::Test {
protected:
    std::string Host(const std::string& name) const { return (m_Folder.Host() / name).string(); }
    // A small movie in the game's codecs (WMV2 pictures, WMA2 sound); its bytes.
    std::string WriteWmv(const std::string& name, int width, int height, int frames) {
        CorvelTest::MovieSpec spec;
        spec.width = width;
        spec.height = height;
        spec.frames = frames;
        CorvelTest::WriteMovie(m_Folder, name, spec);
        return m_Folder.Read(name);
    }

    CorvelTest::TempFolder m_Folder;
};

TEST_F(DemuxerTest, OpensTheGameMoviesAndTheLosslessTestMovies) {
    WriteWmv("m.wmv", 32, 16, 5);
    CorvelTest::WriteMovie(m_Folder, "m.mkv", CorvelTest::LosslessSpec());
    for (const char* name : {"m.wmv", "m.mkv"}) {
        HResult result = Result::Fail;
        const auto demuxer = CDemuxer::Open(Host(name), &result);
        ASSERT_NE(demuxer, nullptr) << name;
        EXPECT_EQ(result, Result::Ok);
        EXPECT_TRUE(demuxer->HasVideo());
        EXPECT_EQ(demuxer->HasAudio(), std::string(name) == "m.wmv");
        EXPECT_DOUBLE_EQ(demuxer->GetFrameDuration(), 0.1) << name;
    }
}

TEST_F(DemuxerTest, ASeekBeyondWhatATimeStampHoldsGoesBackToTheStart) {
    CorvelTest::WriteMovie(m_Folder, "m.mkv", CorvelTest::LosslessSpec());
    HResult result = Result::Fail;
    const auto demuxer = CDemuxer::Open(Host("m.mkv"), &result);
    ASSERT_NE(demuxer, nullptr);
    demuxer->Enable(true, false);
    for (const double seconds : {1e300, -1e300, std::numeric_limits<double>::infinity(), std::nan("")}) {
        demuxer->Seek(seconds);
        std::deque<DecodedPicture> pictures;
        std::vector<int16_t> sound;
        while (pictures.empty() && demuxer->Step(&pictures, &sound, 0.0)) {
        }
        ASSERT_FALSE(pictures.empty()) << seconds;
        EXPECT_DOUBLE_EQ(pictures.front().time, 0.0) << seconds;
    }
}

TEST_F(DemuxerTest, ForeignFilesAndStreamsOutOfRangeAreRefusedWithALineNamingTheFile) {
    const std::string wmv = WriteWmv("w.wmv", 40, 24, 3);
    // The sound's WAVEFORMATEX (WMA2, 2 channels, 44100 Hz) and the picture's two sizes in the ASF header.
    const std::string sound = Le16(0x161) + Le16(2) + Le32(44100);
    const std::string size = Le32(40) + Le32(24);
    CorvelTest::MovieSpec fast = CorvelTest::LosslessSpec(30);
    fast.framesPerSecond = 250;
    CorvelTest::WriteMovie(m_Folder, "fast.mkv", fast);
    // Sun audio of 16-bit samples, one channel at a thousand million samples a second: 87 bytes that once
    // cost the resampler a gigabyte.
    const std::string au =
        ".snd" + Be32(24) + Be32(0xFFFFFFFF) + Be32(3) + Be32(1000000000) + Be32(1) + std::string(63, '\x11');
    ASSERT_EQ(au.size(), 87u);
    const struct {
        const char* name;
        std::string bytes;
        const char* why;
    } cases[] = {
        {"au.wmv", au, "not an ASF or Matroska file"},
        {"wide.wmv", Patched(wmv, size, Le32(4096) + Le32(24)), "picture size 4096x24 is out of range"},
        {"tall.wmv", Patched(wmv, size, Le32(40) + Le32(3000)), "picture size 40x3000 is out of range"},
        {"rate.wmv", Patched(wmv, sound, Le16(0x161) + Le16(2) + Le32(1000000000)),
         "sample rate 1000000000 is out of range"},
        {"slow.wmv", Patched(wmv, sound, Le16(0x161) + Le16(2) + Le32(4000)),
         "sample rate 4000 is out of range"},
        {"channels.wmv", Patched(wmv, sound, Le16(0x161) + Le16(9) + Le32(44100)),
         "channel count 9 is out of range"},
        {"mp3.wmv", Patched(wmv, sound, Le16(0x55) + Le16(2) + Le32(44100)),
         "sound codec mp3 is not one of the game's"},
        {"fast.mkv", m_Folder.Read("fast.mkv"), "frame rate 250/1 is out of range"},
    };
    for (const auto& c : cases) {
        m_Folder.Write(c.name, c.bytes);
        testing::internal::CaptureStderr();
        HResult result = Result::Ok;
        EXPECT_EQ(CDemuxer::Open(Host(c.name), &result), nullptr) << c.name;
        EXPECT_EQ(result, Result::UnknownFileType) << c.name;
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "movie: " + Host(c.name) + " is refused: " + c.why + "\n");
    }
}

} // namespace
} // namespace Platform::Movie

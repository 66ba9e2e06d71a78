// The sound file readers on files the tests write: WAVE byte by byte, Ogg Vorbis encoded here.
#include "engine/base/sound/AudioFile.h"
#include "engine/base/file/PakBuilder.h"
#include "tests/support/SoundFixtures.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

using namespace QuonGameSDK4th::Base::Sound;
using namespace CorvelTest;

namespace {

// 44.1 kHz 16-bit stereo: 176400 bytes a second.
const std::string kCounting = Bytes(Tone(44100 * 3 / 2, 2, 44100, 0));

class AudioFileTest : public ::testing::Test {
protected:
    std::string Put(const std::string& name, const std::string& bytes) {
        m_Folder.Write(name, bytes);
        return m_Folder.Windows(name);
    }
    std::string ReadAll(IAudioFile& file, uint32_t bytes, bool loop, int32_t* ended) {
        std::string out(bytes, '\x55');
        out.resize(file.Read(out.data(), bytes, loop, ended));
        return out;
    }

    TempFolder m_Folder;
};

TEST_F(AudioFileTest, ChoosesTheReaderByExtension) {
    const std::string wave = Wave(1, 16, 8000, std::string(800, '\1'));
    const std::string ogg = EncodeOgg(Tone(800, 1, 8000, 440), 1, 8000);
    struct Case {
        const char* name;
        bool isOgg;
    };
    for (const Case& c : {Case{"a.ogg", true}, Case{"b.OGG", true}, Case{"c.oGg", true}, Case{"d.wav", false},
                          Case{"e.WAV", false}, Case{"noextension", false}, Case{"f.ogg.wav", false}}) {
        CAudioFile file;
        ASSERT_TRUE(file.Open(Put(c.name, c.isOgg ? ogg : wave))) << c.name;
        EXPECT_EQ(file.GetType(), c.isOgg ? kAudioFileOgg : kAudioFileWave) << c.name;
        // The other reader refuses the other kind of file.
        EXPECT_FALSE(file.Open(Put(std::string("x") + c.name, c.isOgg ? wave : ogg))) << c.name;
        EXPECT_EQ(file.GetType(), 0);
        EXPECT_EQ(file.GetFormat(), nullptr);
        EXPECT_EQ(file.GetLength(), 0.0);
    }
    CAudioFile missing;
    EXPECT_FALSE(missing.Open(m_Folder.Windows("missing.wav")));
    EXPECT_FALSE(missing.Open(m_Folder.Windows("missing.ogg")));
}

TEST_F(AudioFileTest, WaveFindsItsDataAtFourByteSteps) {
    const std::string samples(17641, '\7');
    struct Case {
        const char* what;
        std::string file;
        uint32_t dataStart; // 0: opens as an empty sound
    };
    const std::string header = "RIFF" + Le32(0) + "WAVEfmt " + Le32(16) + FormatBody(2, 16, 44100);
    const Case cases[] = {
        {"canonical", Wave(2, 16, 44100, samples), 44},
        {"a chunk before the data", header + "LIST" + Le32(4) + "abcd" + "data" + Le32(17641) + samples, 56},
        // An 18-byte format chunk puts the tag at offset 38, between two steps.
        {"18-byte format chunk",
         "RIFF" + Le32(0) + "WAVEfmt " + Le32(18) + FormatBody(2, 16, 44100) + Le16(0) + "data" +
             Le32(17641) + samples,
         0},
        {"tag in the last 8 bytes", header + "data" + Le32(0), 0},
        {"no tag", header + std::string(64, 'x'), 0},
        {"shorter than a header", "RIFF" + Le32(0) + "WAVE", 0},
    };
    for (const Case& c : cases) {
        CAudioFileWAVE file;
        ASSERT_TRUE(file.Open(Put("a.wav", c.file))) << c.what;
        if (c.dataStart == 0) {
            EXPECT_FALSE(file.IsOpen()) << c.what;
            EXPECT_EQ(file.GetLength(), 0.0) << c.what;
            char byte;
            EXPECT_EQ(file.Read(&byte, 1, true, nullptr), 0u) << c.what;
            continue;
        }
        EXPECT_TRUE(file.IsOpen());
        EXPECT_EQ(uint32_t{file.GetFormat()->nAvgBytesPerSec}, 176400u);
        EXPECT_EQ(uint16_t{file.GetFormat()->cbSize}, 18);
        EXPECT_EQ(file.GetFileSize(), c.file.size());
        // 17641 bytes are 100.005 ms: truncated to whole milliseconds.
        EXPECT_DOUBLE_EQ(file.GetLength(), 0.1) << c.what;
        EXPECT_EQ(file.GetPosition(), 0.0);
        EXPECT_EQ(ReadAll(file, 4, false, nullptr), "\7\7\7\7");
    }
    CAudioFileWAVE notRiff;
    EXPECT_FALSE(notRiff.Open(Put("b.wav", "RIFX" + Wave(1, 8, 8000, "abcd").substr(4))));
}

TEST_F(AudioFileTest, WaveSizesLargerThanTheFileAreCutToIt) {
    const std::string samples = kCounting.substr(0, 4000);
    for (int64_t claimed : {int64_t{40000}, int64_t{0xFFFFFFFF}}) {
        CAudioFileWAVE file;
        ASSERT_TRUE(file.Open(Put("lying.wav", Wave(2, 16, 44100, samples, claimed))));
        EXPECT_DOUBLE_EQ(file.GetLength(), 0.022);
        int32_t ended = -1;
        EXPECT_EQ(ReadAll(file, 5000, false, &ended), samples);
        EXPECT_EQ(ended, 1);
        // Looping, the start follows the last byte the file holds.
        EXPECT_TRUE(file.Seek(0.02));
        EXPECT_EQ(ReadAll(file, 1000, true, &ended), samples.substr(3528) + samples.substr(0, 528));
        EXPECT_EQ(ended, 0);
    }
}

TEST_F(AudioFileTest, WaveSeeksByWholeBlocksWithinTheData) {
    CAudioFileWAVE file;
    ASSERT_TRUE(file.Open(Put("a.wav", Wave(2, 16, 44100, kCounting))));
    EXPECT_DOUBLE_EQ(file.GetLength(), 1.5);
    struct Case {
        double seconds;
        uint32_t offset;
    };
    // 1.0 s is 176400 bytes; 3.3 ms counts as 3 ms, 529.2 bytes, 528 as a whole block; outside the data,
    // its ends.
    for (const Case& c : {Case{1.0, 176400}, Case{0.0033, 528}, Case{0.0, 0}, Case{-2.0, 0},
                          Case{9.0, 264600}, Case{1.5, 264600}}) {
        ASSERT_TRUE(file.Seek(c.seconds)) << c.seconds;
        char bytes[4];
        int32_t ended = -1;
        if (c.offset < kCounting.size()) {
            ASSERT_EQ(file.Read(bytes, 4, false, &ended), 4u);
            EXPECT_EQ(std::string(bytes, 4), kCounting.substr(c.offset, 4)) << c.seconds;
            EXPECT_EQ(ended, 0);
        } else {
            EXPECT_EQ(file.Read(bytes, 4, false, &ended), 0u);
            EXPECT_EQ(ended, 1);
        }
    }
    ASSERT_TRUE(file.Seek(1.0));
    EXPECT_DOUBLE_EQ(file.GetPosition(), 1.0);
}

// Both readers: across the end, looping delivers the whole count with the start after the last sample; once,
// it stops short, sets the ended flag and the next read starts from the beginning.
TEST_F(AudioFileTest, ReadsAcrossTheEndLoopingAndOnce) {
    const std::vector<int16_t> tone = Tone(22050 * 2, 2, 22050, 441);
    for (const std::string name : {"tone.wav", "tone.ogg"}) {
        CAudioFile file;
        ASSERT_TRUE(file.Open(
            Put(name, name == "tone.wav" ? Wave(2, 16, 22050, Bytes(tone)) : EncodeOgg(tone, 2, 22050))));
        const WAVEFORMATEX* format = file.GetFormat();
        ASSERT_NE(format, nullptr);
        WAVEFORMATEX expected = Pcm(2, 16, 22050);
        expected.cbSize = format->cbSize;
        EXPECT_EQ(std::memcmp(format, &expected, sizeof(expected)), 0) << name;
        EXPECT_DOUBLE_EQ(file.GetLength(), 2.0) << name;
        int32_t ended = -1;
        const std::string whole = ReadAll(file, 1000000, false, &ended);
        ASSERT_EQ(whole.size(), 176400u) << name;
        EXPECT_EQ(ended, 1);
        EXPECT_EQ(file.GetPosition(), 0.0) << name;

        ASSERT_TRUE(file.Seek(1.9));
        EXPECT_NEAR(file.GetPosition(), 1.9, 0.0001) << name;
        // An odd count ends inside a frame.
        const std::string looped = ReadAll(file, 8820 + 1000 + 2, true, &ended);
        EXPECT_EQ(ended, 0);
        EXPECT_EQ(looped, whole.substr(176400 - 8820) + whole.substr(0, 1002)) << name;

        ASSERT_TRUE(file.Seek(1.9));
        EXPECT_EQ(ReadAll(file, 10000, false, &ended), whole.substr(176400 - 8820)) << name;
        EXPECT_EQ(ended, 1);
        EXPECT_EQ(ReadAll(file, 100, false, &ended), whole.substr(0, 100)) << name;
        EXPECT_EQ(ended, 0);

        char byte = 0;
        ended = -1;
        EXPECT_EQ(file.Read(nullptr, 10, true, &ended), 0u);
        EXPECT_EQ(ended, 0);
        EXPECT_EQ(file.Read(&byte, 0, true, nullptr), 0u);
    }
}

TEST_F(AudioFileTest, LoopingReadOfNothingEnds) {
    CAudioFile wave;
    ASSERT_TRUE(wave.Open(Put("empty.wav", Wave(2, 16, 44100, "") + "pad!")));
    char buffer[64];
    int32_t ended = -1;
    EXPECT_EQ(wave.Read(buffer, sizeof(buffer), true, &ended), 0u);
    EXPECT_EQ(ended, 0);

    CAudioFile ogg;
    ASSERT_TRUE(ogg.Open(Put("empty.ogg", EncodeOgg({}, 1, 8000))));
    EXPECT_EQ(ogg.GetLength(), 0.0);
    EXPECT_EQ(ogg.Read(buffer, sizeof(buffer), true, &ended), 0u);
}

TEST_F(AudioFileTest, OggDecodesThroughTheFileLayerFromAPak) {
    const std::vector<int16_t> tone = Tone(8000 * 3, 1, 8000, 500);
    const std::string ogg = EncodeOgg(tone, 1, 8000);
    std::string directoryPak;
    ASSERT_TRUE(QuonGameSDK4th::Base::File::BuildDirectoryPak(
        {{"bgm.ogg", ogg}, {"se.wav", Wave(1, 16, 8000, Bytes(tone))}}, &directoryPak));
    m_Folder.Write("snd.pak", directoryPak);
    CAudioFile packed;
    ASSERT_TRUE(packed.Open(m_Folder.Windows("snd\\bgm.ogg")));
    EXPECT_EQ(packed.GetFileSize(), ogg.size());
    EXPECT_DOUBLE_EQ(packed.GetLength(), 3.0);
    CAudioFile plain;
    ASSERT_TRUE(plain.Open(Put("bgm.ogg", ogg)));
    EXPECT_EQ(ReadAll(packed, 48000, false, nullptr), ReadAll(plain, 48000, false, nullptr));
    ASSERT_TRUE(packed.Seek(2.5));
    EXPECT_NEAR(packed.GetPosition(), 2.5, 0.0001);
    EXPECT_FALSE(packed.Seek(4.0));

    CAudioFile wave;
    ASSERT_TRUE(wave.Open(m_Folder.Windows("snd\\se.wav")));
    EXPECT_EQ(ReadAll(wave, 100, false, nullptr), Bytes(tone).substr(0, 100));
}

// A file that cannot seek, as a stream without a length would be.
class UnseekableFile : public QuonGameSDK4th::Base::File::CFile {
public:
    bool Seek(int32_t, int32_t) override { return false; }
};

class UnseekableOgg : public CAudioFileOGG {
protected:
    std::unique_ptr<QuonGameSDK4th::Base::File::IFile> _OpenFile(const std::string& name) override {
        auto file = std::make_unique<UnseekableFile>();
        return file->Load(name) == 1 ? std::move(file) : nullptr;
    }
};

TEST_F(AudioFileTest, OggThatCannotSeekIsRefused) {
    const std::string path = Put("a.ogg", EncodeOgg(Tone(8000, 1, 8000, 500), 1, 8000));
    UnseekableOgg unseekable;
    EXPECT_FALSE(unseekable.Open(path));
    EXPECT_FALSE(unseekable.IsOpen());
    CAudioFileOGG seekable;
    EXPECT_TRUE(seekable.Open(path));
    EXPECT_FALSE(seekable.Open(Put("cut.ogg", EncodeOgg(Tone(8000, 1, 8000, 500), 1, 8000).substr(0, 100))));
}

} // namespace

// The sound file readers: one interface giving PCM, the facade that picks a reader by extension, the RIFF
// WAVE reader and the Ogg Vorbis reader. Files come through the file layer, from the game folder or a pak.
#pragma once

#include "engine/base/file/File.h"
#include "platform/audio/AudioTypes.h"

#include <cstdint>
#include <memory>
#include <string>

struct OggVorbis_File;

namespace QuonGameSDK4th::Base::Sound {

using WAVEFORMATEX = Platform::Audio::WaveFormat;

constexpr int32_t kAudioFileWave = 1;
constexpr int32_t kAudioFileOgg = 2;

// Read contract of every reader: the ended flag, when given, is first set to 0; a null buffer or a count of
// 0 reads nothing. With loop on, the end of the data continues from its start inside the same call, so the
// whole count is delivered (unless a whole pass of the data delivers nothing). With loop off, the end
// returns what was delivered, sets the ended flag to 1 and leaves the reader at the start of the data.
class IAudioFile {
public:
    virtual bool Open(const std::string& name) = 0;
    virtual void Close() = 0;
    // Seconds.
    virtual double GetLength() = 0;
    // The format of the PCM that Read delivers; null without one.
    virtual const WAVEFORMATEX* GetFormat() = 0;
    virtual double GetPosition() = 0;
    virtual bool Seek(double seconds) = 0;
    virtual uint32_t Read(void* buffer, uint32_t bytes, bool loop, int32_t* ended) = 0;
    virtual uint32_t GetFileSize() = 0;
    virtual bool IsOpen() = 0;
    virtual int32_t GetType() = 0;
    virtual ~IAudioFile() = default;
};

// Ogg Vorbis for the extension "ogg" in any case, RIFF WAVE for anything else. Closed, it answers 0.
class CAudioFile : public IAudioFile {
public:
    CAudioFile() = default;
    CAudioFile(const CAudioFile&) = delete;
    CAudioFile& operator=(const CAudioFile&) = delete;
    ~CAudioFile() override;

    bool Open(const std::string& name) override;
    void Close() override;
    double GetLength() override;
    const WAVEFORMATEX* GetFormat() override;
    double GetPosition() override;
    bool Seek(double seconds) override;
    uint32_t Read(void* buffer, uint32_t bytes, bool loop, int32_t* ended) override;
    uint32_t GetFileSize() override;
    bool IsOpen() override;
    int32_t GetType() override;

private:
    std::unique_ptr<IAudioFile> m_Reader;
};

// Reads the format at offset 20 and finds "data" in 4-byte steps from offset 36; nothing else is checked.
// A file without such a tag opens as an empty sound (closed, length 0). A data size larger than the file
// is cut to what the file holds.
class CAudioFileWAVE : public IAudioFile {
public:
    CAudioFileWAVE() = default;
    CAudioFileWAVE(const CAudioFileWAVE&) = delete;
    CAudioFileWAVE& operator=(const CAudioFileWAVE&) = delete;
    ~CAudioFileWAVE() override;

    // False for a missing file or one that does not start with "RIFF".
    bool Open(const std::string& name) override;
    void Close() override;
    // Truncated to whole milliseconds.
    double GetLength() override;
    const WAVEFORMATEX* GetFormat() override { return &m_Format; }
    double GetPosition() override;
    // Lands on a whole block; outside the data at its nearest end.
    bool Seek(double seconds) override;
    // A short read of the file layer counts as the end of the data.
    uint32_t Read(void* buffer, uint32_t bytes, bool loop, int32_t* ended) override;
    uint32_t GetFileSize() override { return m_File.GetSize(); }
    bool IsOpen() override { return m_File.IsOpen(); }
    int32_t GetType() override { return kAudioFileWave; }

private:
    bool _FindData();
    uint64_t _Milliseconds(uint64_t bytes) const;

    File::CFile m_File;
    WAVEFORMATEX m_Format;
    uint32_t m_DataSize = 0;
    uint32_t m_DataStart = 0;
};

// Decodes to 16-bit signed little-endian PCM through vorbisfile, reading through the file layer. Streams
// that cannot seek are refused.
class CAudioFileOGG : public IAudioFile {
public:
    CAudioFileOGG();
    CAudioFileOGG(const CAudioFileOGG&) = delete;
    CAudioFileOGG& operator=(const CAudioFileOGG&) = delete;
    ~CAudioFileOGG() override;

    bool Open(const std::string& name) override;
    void Close() override;
    double GetLength() override;
    const WAVEFORMATEX* GetFormat() override { return &m_Format; }
    double GetPosition() override;
    bool Seek(double seconds) override;
    // A decoder error other than a hole ends the stream.
    uint32_t Read(void* buffer, uint32_t bytes, bool loop, int32_t* ended) override;
    uint32_t GetFileSize() override;
    bool IsOpen() override { return m_File != nullptr; }
    int32_t GetType() override { return kAudioFileOgg; }

protected:
    // The file the decoder reads; null when it cannot be opened.
    virtual std::unique_ptr<File::IFile> _OpenFile(const std::string& name);

private:
    // One call of the decoder into at most bytes; 0 at the end, negative on an error.
    long _Decode(char* out, uint32_t bytes);

    std::unique_ptr<File::IFile> m_File;
    std::unique_ptr<OggVorbis_File> m_Decoder;
    WAVEFORMATEX m_Format;
};

} // namespace QuonGameSDK4th::Base::Sound

// The sound file readers over the file layer.
#include "engine/base/sound/AudioFile.h"

#include "engine/base/auxiliary/PathHelpers.h"
#include "engine/base/auxiliary/StringHelpers.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace QuonGameSDK4th::Base::Sound {
namespace {

constexpr uint32_t kFormatOffset = 20;
constexpr uint32_t kSearchOffset = 36;
constexpr uint16_t kWaveExtraSize = 18;

uint16_t ReadLittle16(const uint8_t* bytes) {
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

uint32_t ReadLittle32(const uint8_t* bytes) {
    return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

// The decoder's file callbacks; the data source is the reader's file.
size_t ReadCallback(void* buffer, size_t size, size_t count, void* source) {
    auto* file = static_cast<File::IFile*>(source);
    if (file == nullptr || size == 0 || size > UINT32_MAX) {
        return 0;
    }
    count = std::min<size_t>(count, UINT32_MAX / size);
    return file->Read(buffer, static_cast<uint32_t>(size), static_cast<uint32_t>(count));
}

int SeekCallback(void* source, ogg_int64_t offset, int whence) {
    auto* file = static_cast<File::IFile*>(source);
    return file != nullptr && file->Seek(static_cast<int32_t>(offset), whence) ? 0 : -1;
}

int CloseCallback(void* source) {
    if (auto* file = static_cast<File::IFile*>(source)) {
        file->Close();
    }
    return 0;
}

long TellCallback(void* source) {
    auto* file = static_cast<File::IFile*>(source);
    return file != nullptr ? static_cast<long>(file->GetPosition()) : -1;
}

} // namespace

CAudioFile::~CAudioFile() {
    Close();
}

bool CAudioFile::Open(const std::string& name) {
    Close();
    std::string stem;
    std::string extension;
    Auxiliary::SplitFileName(name, &stem, &extension);
    if (Auxiliary::ToLower(extension) == "ogg") {
        m_Reader = std::make_unique<CAudioFileOGG>();
    } else {
        m_Reader = std::make_unique<CAudioFileWAVE>();
    }
    if (!m_Reader->Open(name)) {
        m_Reader.reset();
        return false;
    }
    return true;
}

void CAudioFile::Close() {
    if (m_Reader) {
        m_Reader->Close();
        m_Reader.reset();
    }
}

double CAudioFile::GetLength() {
    return m_Reader ? m_Reader->GetLength() : 0.0;
}

const WAVEFORMATEX* CAudioFile::GetFormat() {
    return m_Reader ? m_Reader->GetFormat() : nullptr;
}

double CAudioFile::GetPosition() {
    return m_Reader ? m_Reader->GetPosition() : 0.0;
}

bool CAudioFile::Seek(double seconds) {
    return m_Reader && m_Reader->Seek(seconds);
}

uint32_t CAudioFile::Read(void* buffer, uint32_t bytes, bool loop, int32_t* ended) {
    if (!m_Reader) {
        if (ended != nullptr) {
            *ended = 0;
        }
        return 0;
    }
    return m_Reader->Read(buffer, bytes, loop, ended);
}

uint32_t CAudioFile::GetFileSize() {
    return m_Reader ? m_Reader->GetFileSize() : 0;
}

bool CAudioFile::IsOpen() {
    return m_Reader && m_Reader->IsOpen();
}

int32_t CAudioFile::GetType() {
    return m_Reader ? m_Reader->GetType() : 0;
}

CAudioFileWAVE::~CAudioFileWAVE() {
    Close();
}

bool CAudioFileWAVE::Open(const std::string& name) {
    Close();
    if (m_File.Load(name) != 1) {
        return false;
    }
    char riff[4];
    if (m_File.Read(riff, 1, 4) != 4 || std::memcmp(riff, "RIFF", 4) != 0) {
        Close();
        return false;
    }
    uint8_t format[16] = {};
    if (m_File.Seek(kFormatOffset, 0)) {
        m_File.Read(format, 1, sizeof(format));
    }
    m_Format.wFormatTag = ReadLittle16(format);
    m_Format.nChannels = ReadLittle16(format + 2);
    m_Format.nSamplesPerSec = ReadLittle32(format + 4);
    m_Format.nAvgBytesPerSec = ReadLittle32(format + 8);
    m_Format.nBlockAlign = ReadLittle16(format + 12);
    m_Format.wBitsPerSample = ReadLittle16(format + 14);
    m_Format.cbSize = kWaveExtraSize;
    _FindData();
    return true;
}

void CAudioFileWAVE::Close() {
    m_DataSize = 0;
    m_DataStart = 0;
    m_Format = WAVEFORMATEX();
    m_File.Close();
}

bool CAudioFileWAVE::_FindData() {
    const uint32_t size = m_File.GetSize();
    if (size > kSearchOffset && m_File.Seek(kSearchOffset, 0)) {
        // Groups starting within the last 8 bytes are not looked at.
        int64_t remaining = static_cast<int64_t>(size) - kSearchOffset;
        char group[4];
        while (m_File.Read(group, 1, 4) == 4) {
            remaining -= 4;
            if (remaining <= 4) {
                break;
            }
            if (std::memcmp(group, "data", 4) != 0) {
                continue;
            }
            uint8_t length[4];
            if (m_File.Read(length, 1, 4) != 4) {
                break;
            }
            m_DataStart = m_File.GetPosition();
            // A header may claim more than the file holds.
            m_DataSize = std::min(ReadLittle32(length), size - std::min(size, m_DataStart));
            return true;
        }
    }
    Close();
    return false;
}

uint64_t CAudioFileWAVE::_Milliseconds(uint64_t bytes) const {
    if (m_Format.nAvgBytesPerSec == 0) {
        return 0;
    }
    return bytes * 1000 / m_Format.nAvgBytesPerSec;
}

double CAudioFileWAVE::GetLength() {
    return static_cast<double>(_Milliseconds(m_DataSize)) / 1000.0;
}

double CAudioFileWAVE::GetPosition() {
    if (!m_File.IsOpen()) {
        return 0.0;
    }
    const uint32_t position = m_File.GetPosition();
    const uint32_t offset = position > m_DataStart ? position - m_DataStart : 0;
    return static_cast<double>(_Milliseconds(offset)) / 1000.0;
}

bool CAudioFileWAVE::Seek(double seconds) {
    if (!m_File.IsOpen() || !m_File.Seek(static_cast<int32_t>(m_DataStart), 0)) {
        return false;
    }
    const uint32_t perSecond = m_Format.nAvgBytesPerSec;
    const double milliseconds = std::trunc(seconds * 1000.0);
    uint64_t offset = 0;
    if (perSecond != 0 && milliseconds > 0.0) {
        if (perSecond * milliseconds / 1000.0 >= m_DataSize) {
            offset = m_DataSize;
        } else {
            offset = perSecond * static_cast<uint64_t>(milliseconds) / 1000;
        }
        // Mid-block, every later sample would be read shifted.
        if (m_Format.nBlockAlign > 1) {
            offset -= offset % m_Format.nBlockAlign;
        }
    }
    return m_File.Seek(static_cast<int32_t>(m_DataStart + offset), 0);
}

uint32_t CAudioFileWAVE::Read(void* buffer, uint32_t bytes, bool loop, int32_t* ended) {
    if (ended != nullptr) {
        *ended = 0;
    }
    const uint64_t end = static_cast<uint64_t>(m_DataStart) + m_DataSize;
    if (buffer == nullptr || bytes == 0 || end == 0) {
        return 0;
    }
    auto* out = static_cast<uint8_t*>(buffer);
    uint32_t delivered = 0;
    bool wholePass = m_File.GetPosition() <= m_DataStart;
    for (;;) {
        const uint32_t position = m_File.GetPosition();
        const uint32_t available =
            position < end && position >= m_DataStart ? static_cast<uint32_t>(end - position) : 0;
        const uint32_t wanted = std::min(available, bytes - delivered);
        const uint32_t got = wanted > 0 ? m_File.Read(out + delivered, 1, wanted) : 0;
        delivered += got;
        if (delivered == bytes && got == wanted) {
            return delivered;
        }
        // The end of the data, or a file that holds less than its header says.
        const bool emptyPass = wholePass && got == 0;
        if (!m_File.Seek(static_cast<int32_t>(m_DataStart), 0)) {
            return delivered;
        }
        if (!loop) {
            if (ended != nullptr) {
                *ended = 1;
            }
            return delivered;
        }
        if (emptyPass) {
            return delivered;
        }
        wholePass = true;
    }
}

CAudioFileOGG::CAudioFileOGG() : m_Decoder(std::make_unique<OggVorbis_File>()) {}

CAudioFileOGG::~CAudioFileOGG() {
    Close();
}

std::unique_ptr<File::IFile> CAudioFileOGG::_OpenFile(const std::string& name) {
    auto file = std::make_unique<File::CFile>();
    if (file->Load(name) != 1) {
        return nullptr;
    }
    return file;
}

bool CAudioFileOGG::Open(const std::string& name) {
    Close();
    m_File = _OpenFile(name);
    if (!m_File) {
        return false;
    }
    const ov_callbacks callbacks{&ReadCallback, &SeekCallback, &CloseCallback, &TellCallback};
    if (ov_open_callbacks(m_File.get(), m_Decoder.get(), nullptr, 0, callbacks) != 0) {
        m_File.reset();
        return false;
    }
    const vorbis_info* info = ov_info(m_Decoder.get(), -1);
    const uint64_t blockAlign = info != nullptr && info->channels > 0 ? info->channels * 2ull : 0;
    if (ov_seekable(m_Decoder.get()) == 0 || blockAlign == 0 || blockAlign > UINT16_MAX || info->rate <= 0 ||
        blockAlign * static_cast<uint64_t>(info->rate) > UINT32_MAX) {
        Close();
        return false;
    }
    m_Format.wFormatTag = Platform::Audio::kFormatPcm;
    m_Format.nChannels = static_cast<uint16_t>(info->channels);
    m_Format.nSamplesPerSec = static_cast<uint32_t>(info->rate);
    m_Format.wBitsPerSample = 16;
    m_Format.nBlockAlign = static_cast<uint16_t>(blockAlign);
    m_Format.nAvgBytesPerSec = static_cast<uint32_t>(blockAlign * info->rate);
    m_Format.cbSize = 0;
    ov_time_seek(m_Decoder.get(), 0.0);
    return true;
}

void CAudioFileOGG::Close() {
    if (m_File) {
        ov_clear(m_Decoder.get());
        m_File.reset();
    }
    m_Format = WAVEFORMATEX();
}

double CAudioFileOGG::GetLength() {
    return m_File ? std::max(ov_time_total(m_Decoder.get(), -1), 0.0) : 0.0;
}

double CAudioFileOGG::GetPosition() {
    return m_File ? std::max(ov_time_tell(m_Decoder.get()), 0.0) : 0.0;
}

bool CAudioFileOGG::Seek(double seconds) {
    return m_File && ov_time_seek(m_Decoder.get(), seconds) == 0;
}

uint32_t CAudioFileOGG::GetFileSize() {
    return m_File ? m_File->GetSize() : 0;
}

long CAudioFileOGG::_Decode(char* out, uint32_t bytes) {
    int stream = 0;
    return ov_read(m_Decoder.get(), out, static_cast<int>(std::min<uint32_t>(bytes, INT_MAX)), 0, 2, 1,
                   &stream);
}

uint32_t CAudioFileOGG::Read(void* buffer, uint32_t bytes, bool loop, int32_t* ended) {
    if (ended != nullptr) {
        *ended = 0;
    }
    if (buffer == nullptr || bytes == 0 || !m_File) {
        return 0;
    }
    auto* out = static_cast<char*>(buffer);
    const uint32_t blockAlign = m_Format.nBlockAlign;
    uint32_t delivered = 0;
    bool wholePass = ov_pcm_tell(m_Decoder.get()) == 0;
    bool passDelivered = false;
    while (delivered < bytes) {
        const uint32_t wanted = bytes - delivered;
        long got;
        if (wanted < blockAlign) {
            // The decoder gives whole frames: decode one aside and keep what fits.
            char frame[2 * 255]; // a Vorbis stream has at most 255 channels
            got = _Decode(frame, blockAlign);
            if (got > 0) {
                got = std::min<long>(got, wanted);
                std::memcpy(out + delivered, frame, static_cast<size_t>(got));
            }
        } else {
            got = _Decode(out + delivered, wanted);
        }
        if (got == OV_HOLE) {
            continue;
        }
        if (got > 0) {
            delivered += static_cast<uint32_t>(got);
            passDelivered = true;
            continue;
        }
        // The end of the stream, or a decoder error taken as its end.
        const bool rewound = ov_time_seek(m_Decoder.get(), 0.0) == 0;
        if (!loop) {
            if (ended != nullptr) {
                *ended = 1;
            }
            return delivered;
        }
        if (!rewound || (wholePass && !passDelivered)) {
            return delivered;
        }
        wholePass = true;
        passDelivered = false;
    }
    return delivered;
}

} // namespace QuonGameSDK4th::Base::Sound

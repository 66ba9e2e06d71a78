// The save container: a stream of raw values written and read back in call order, saved as one packed
// payload.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace QuonGameSDK4th::Base::File {

class IArchive;

// A saved record: one operation writes the fields while the archive is storing and reads them, in the same
// order, while it is loading.
class ISerialize {
public:
    virtual void Serialize(IArchive& archive) = 0;
    virtual ~ISerialize() = default;
};

// Values are their raw little-endian bytes with nothing between them; a string or a nested archive is a
// 32-bit byte count and the bytes. Reading past the end gives zeros and leaves the position where it is.
class IArchive {
public:
    // Empties the buffer: position 0, storing.
    virtual void Clear() = 0;
    virtual bool Load(const std::string& path) = 0;
    virtual bool Save(const std::string& path) = 0;
    // Storing moves the position to the end, loading to the start.
    virtual void SetStoring(bool storing) = 0;
    virtual bool IsStoring() = 0;
    virtual bool IsLoading() = 0;

    virtual IArchive& Serialize(std::string& value) = 0;
    // The scalar forms, one per type, in the order and widths of the stream format: 16, 8, 8, 8, 8, 1, 4, 1,
    // 2, 4, 8, 4, 4, 4, 2, 1 bytes.
    virtual IArchive& Serialize(__int128& value) = 0;
    virtual IArchive& Serialize(double& value) = 0;
    virtual IArchive& Serialize(long& value) = 0;
    virtual IArchive& Serialize(unsigned long& value) = 0;
    virtual IArchive& Serialize(long long& value) = 0;
    virtual IArchive& Serialize(bool& value) = 0;
    virtual IArchive& Serialize(unsigned int& value) = 0;
    virtual IArchive& Serialize(char& value) = 0;
    virtual IArchive& Serialize(short& value) = 0;
    virtual IArchive& Serialize(int& value) = 0;
    virtual IArchive& Serialize(unsigned long long& value) = 0;
    virtual IArchive& Serialize(float& value) = 0;
    virtual IArchive& Serialize(wchar_t& value) = 0;
    virtual IArchive& Serialize(char32_t& value) = 0;
    virtual IArchive& Serialize(unsigned short& value) = 0;
    virtual IArchive& Serialize(unsigned char& value) = 0;
    virtual IArchive& Serialize(ISerialize& record) = 0;
    virtual IArchive& Serialize(IArchive& nested) = 0;

    virtual void SerializeBytes(void* buffer, uint32_t length) = 0;
    virtual void CopyFrom(IArchive& other) = 0;
    virtual std::vector<unsigned char>& GetBuffer() = 0;
    virtual uint32_t GetPosition() = 0;
    virtual ~IArchive() = default;
};

class CArchive : public IArchive {
public:
    explicit CArchive(bool storing);

    void Clear() override;
    // Reads a disk file (never a pak) and unpacks it; on success the buffer is the stream and the mode is
    // what it was (a loading archive is back at position 0). False with an empty buffer for a missing,
    // unreadable, oversized or damaged file; a file that cannot be opened also leaves the archive storing.
    bool Load(const std::string& path) override;
    // Packs the buffer and writes it through a temporary (WriteThroughTemporary), so that an old save
    // survives any failure or crash; missing folders are made first. An empty buffer gives an empty file.
    // False on any failure. The buffer, the mode and the position stay as they are.
    bool Save(const std::string& path) override;
    void SetStoring(bool storing) override;
    bool IsStoring() override { return m_Storing; }
    bool IsLoading() override { return !m_Storing; }

    // A length that runs past the end reads as an empty string; the position stays after the length.
    IArchive& Serialize(std::string& value) override;
    IArchive& Serialize(__int128& value) override { return _Scalar(value); }
    IArchive& Serialize(double& value) override { return _Scalar(value); }
    IArchive& Serialize(long& value) override { return _Scalar(value); }
    IArchive& Serialize(unsigned long& value) override { return _Scalar(value); }
    IArchive& Serialize(long long& value) override { return _Scalar(value); }
    IArchive& Serialize(bool& value) override;
    IArchive& Serialize(unsigned int& value) override { return _Scalar(value); }
    IArchive& Serialize(char& value) override { return _Scalar(value); }
    IArchive& Serialize(short& value) override { return _Scalar(value); }
    IArchive& Serialize(int& value) override { return _Scalar(value); }
    IArchive& Serialize(unsigned long long& value) override { return _Scalar(value); }
    IArchive& Serialize(float& value) override { return _Scalar(value); }
    IArchive& Serialize(wchar_t& value) override { return _Scalar(value); }
    IArchive& Serialize(char32_t& value) override { return _Scalar(value); }
    IArchive& Serialize(unsigned short& value) override { return _Scalar(value); }
    IArchive& Serialize(unsigned char& value) override { return _Scalar(value); }
    IArchive& Serialize(ISerialize& record) override;
    // Loading clears the nested archive, which keeps its mode; a length that runs past the end leaves it
    // empty.
    IArchive& Serialize(IArchive& nested) override;

    // Storing appends; loading copies out and advances, or fills the buffer with zeros past the end.
    void SerializeBytes(void* buffer, uint32_t length) override;
    void CopyFrom(IArchive& other) override;
    std::vector<unsigned char>& GetBuffer() override { return m_Buffer; }
    uint32_t GetPosition() override { return m_Position; }

private:
    template <class T>
    IArchive& _Scalar(T& value) {
        SerializeBytes(&value, sizeof(T));
        return *this;
    }
    // The bytes left to read.
    uint32_t _Remaining() const;

    bool m_Storing = true;
    std::vector<unsigned char> m_Buffer;
    uint32_t m_Position = 0;
};

} // namespace QuonGameSDK4th::Base::File

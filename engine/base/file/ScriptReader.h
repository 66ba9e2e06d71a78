// The reader of every text data file: lines split into fields, comments and blanks handled, Shift-JIS whole.
#pragma once

#include <cstdint>
#include <string>

namespace QuonGameSDK4th::Base::File {

class CScriptReader {
public:
    CScriptReader() = default;
    CScriptReader(const CScriptReader&) = delete;
    CScriptReader& operator=(const CScriptReader&) = delete;
    virtual ~CScriptReader();

    // Reads the whole file through the data lookup (so it may come from a pak). False, with what the reader
    // held before kept, when the file cannot be opened or read, or is too big to take whole. No message.
    bool Load(const std::string& path);
    // The same from a copy of a block; false only when the copy cannot be made.
    bool LoadFromMemory(const void* data, uint32_t size);

    // The next line that is not empty once its comment is removed, split into at most n fields; the fields
    // the line lacks, and all n when false is returned, are empty. Fields are separated by a comma, a blank
    // or a tab, runs of blanks count as one, "//" starts a comment, and a double-byte character never splits.
    bool ReadLine(std::string* fields, int n);
    // The next line as it stands (carriage returns dropped); empty lines are returned too.
    bool ReadRawLine(std::string* line);
    // True when nothing is loaded or every line has been read.
    bool IsEnd() const;
    // Back to the first line.
    void Rewind();
    // Lines handed out by ReadLine since the last load.
    int32_t GetLineCount() const { return m_LineCount; }

private:
    // Takes ownership of a block of size + 1 bytes.
    void _Install(char* buffer, uint32_t size);
    void _Release();
    void _ReadPhysicalLine(std::string* line);

    char* m_Buffer = nullptr; // the file's bytes and one added '\n'
    const char* m_Cursor = nullptr;
    uint32_t m_Size = 0;
    int32_t m_LineCount = 0;
};

} // namespace QuonGameSDK4th::Base::File

// The text data reader.
#include "engine/base/file/ScriptReader.h"

#include "engine/base/allocator/Allocator.h"
#include "engine/base/auxiliary/StringHelpers.h"
#include "engine/base/file/File.h"

#include <cstring>

namespace QuonGameSDK4th::Base::File {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

bool IsLead(char c) {
    return Auxiliary::IsSJISLeadByte(static_cast<unsigned char>(c));
}

// Runs of blanks become their first character; "//" cuts the rest of the line.
std::string CleanLine(const std::string& line) {
    std::string clean;
    clean.reserve(line.size());
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (IsLead(c)) {
            clean.append(line, i, 2);
            ++i;
        } else if (IsBlank(c)) {
            clean.push_back(c);
            while (i + 1 < line.size() && IsBlank(line[i + 1])) {
                ++i;
            }
        } else if (c == '/' && i + 1 < line.size() && line[i + 1] == '/') {
            break;
        } else {
            clean.push_back(c);
        }
    }
    return clean;
}

void SplitFields(const std::string& line, std::string* fields, int n) {
    // A leading blank (not a tab) is skipped; a tab there ends an empty first field.
    size_t position = !line.empty() && line[0] == ' ' ? 1 : 0;
    for (int k = 0; k < n && position < line.size(); ++k) {
        while (position < line.size()) {
            const char c = line[position];
            if (IsBlank(c) || c == ',') {
                break;
            }
            if (IsLead(c)) {
                fields[k].append(line, position, 2);
                position += 2;
            } else {
                fields[k].push_back(c);
                ++position;
            }
        }
        ++position; // the separator
    }
}

} // namespace

CScriptReader::~CScriptReader() {
    _Release();
}

bool CScriptReader::Load(const std::string& path) {
    CFile file;
    if (file.Load(path) != 1) {
        return false;
    }
    const uint32_t size = file.GetSize();
    if (size > kMaxWholeSize) {
        return false;
    }
    auto* buffer = static_cast<char*>(Allocator::MemAlloc(static_cast<size_t>(size) + 1));
    if (buffer == nullptr || (size > 0 && file.Read(buffer, 1, size) != size)) {
        Allocator::MemFree(buffer);
        return false;
    }
    _Install(buffer, size);
    return true;
}

bool CScriptReader::LoadFromMemory(const void* data, uint32_t size) {
    auto* buffer = static_cast<char*>(Allocator::MemAlloc(static_cast<size_t>(size) + 1));
    if (buffer == nullptr) {
        return false;
    }
    if (size > 0) {
        std::memcpy(buffer, data, size);
    }
    _Install(buffer, size);
    return true;
}

void CScriptReader::_Install(char* buffer, uint32_t size) {
    _Release();
    buffer[size] = '\n';
    m_Buffer = buffer;
    m_Cursor = buffer;
    m_Size = size;
    m_LineCount = 0;
}

void CScriptReader::_Release() {
    Allocator::MemFree(m_Buffer);
    m_Buffer = nullptr;
    m_Cursor = nullptr;
    m_Size = 0;
    m_LineCount = 0;
}

bool CScriptReader::IsEnd() const {
    return m_Buffer == nullptr || m_Cursor >= m_Buffer + m_Size + 1;
}

void CScriptReader::Rewind() {
    m_Cursor = m_Buffer;
}

void CScriptReader::_ReadPhysicalLine(std::string* line) {
    line->clear();
    const char* end = m_Buffer + m_Size + 1;
    while (m_Cursor < end) {
        const char c = *m_Cursor++;
        if (c == '\n') {
            return;
        }
        if (c == '\r') {
            continue;
        }
        line->push_back(c);
        // A lead byte takes the byte after it, whatever it is; at the end that is the added '\n'.
        if (IsLead(c) && m_Cursor < end) {
            line->push_back(*m_Cursor++);
        }
    }
}

bool CScriptReader::ReadLine(std::string* fields, int n) {
    for (int k = 0; k < n; ++k) {
        fields[k].clear();
    }
    std::string line;
    while (!IsEnd()) {
        _ReadPhysicalLine(&line);
        if (line.empty()) {
            continue;
        }
        const std::string clean = CleanLine(line);
        if (clean.empty()) {
            continue;
        }
        SplitFields(clean, fields, n);
        ++m_LineCount;
        return true;
    }
    return false;
}

bool CScriptReader::ReadRawLine(std::string* line) {
    line->clear();
    if (IsEnd()) {
        return false;
    }
    _ReadPhysicalLine(line);
    return true;
}

} // namespace QuonGameSDK4th::Base::File

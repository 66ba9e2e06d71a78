// The directory search that serves the engine as its existence test.
#pragma once

#include "platform/fs/Find.h"

#include <string>

namespace QuonGameSDK4th::Base::File {

class CFindFile {
public:
    CFindFile() = default;
    CFindFile(const CFindFile&) = delete;
    CFindFile& operator=(const CFindFile&) = delete;
    virtual ~CFindFile() = default;

    // True when a file or a folder matches (names in any case); the search stays open until Close.
    bool Find(const std::string& path);
    void Close();

private:
    Platform::Fs::CFindHandle m_Handle;
};

} // namespace QuonGameSDK4th::Base::File

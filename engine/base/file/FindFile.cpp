// The existence test over the platform's directory search.
#include "engine/base/file/FindFile.h"

namespace QuonGameSDK4th::Base::File {

bool CFindFile::Find(const std::string& path) {
    Close();
    Platform::Fs::FindData found;
    return m_Handle.First(path, &found);
}

void CFindFile::Close() {
    m_Handle.Close();
}

} // namespace QuonGameSDK4th::Base::File

// Named shared blocks.
#include "engine/base/file/FileMapping.h"

namespace QuonGameSDK4th::Base::File {

bool CFileMapping::Create(const std::string& name, size_t size) {
    Close();
    if (!m_Mapping.Create(name, size)) {
        return false;
    }
    m_Name = name;
    return true;
}

void* CFileMapping::MapView(uint32_t timeout) {
    UnmapView();
    if (!m_Mapping.IsOpen() || !m_Section.Lock(m_Name + "MutexName", timeout)) {
        return nullptr;
    }
    m_View = m_Mapping.Map();
    return m_View;
}

void CFileMapping::UnmapView() {
    if (m_View) {
        m_Mapping.Unmap();
        m_View = nullptr;
    }
    m_Section.Unlock();
}

void CFileMapping::Close() {
    UnmapView();
    m_Mapping.Close();
    m_Name.clear();
}

} // namespace QuonGameSDK4th::Base::File

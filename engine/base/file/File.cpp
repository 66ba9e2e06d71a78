// The file facade and the data lookup.
#include "engine/base/file/File.h"

#include "engine/base/auxiliary/DebugPrint.h"
#include "engine/base/auxiliary/PathHelpers.h"
#include "engine/base/file/FindFile.h"
#include "engine/base/file/NormalFile.h"
#include "engine/base/file/ZipArchiveFile.h"
#include "engine/base/file/ZipSingleFile.h"

namespace QuonGameSDK4th::Base::File {

CFileImpl::~CFileImpl() {
    Close();
}

bool CFileImpl::Create(const std::string& path, bool truncate) {
    Close();
    m_Reader = std::make_unique<CNormalFile>();
    if (!m_Reader->Create(Auxiliary::MakeFullPath(path), truncate)) {
        Auxiliary::ErrorPrint("error：ファイルの作成に失敗しました。<%s> [CFileImpl::Create()]",
                              path.c_str());
        Close();
        return false;
    }
    return true;
}

int32_t CFileImpl::Load(const std::string& path) {
    Close();
    if (path.empty()) {
        return 0;
    }
    const std::string full = Auxiliary::MakeFullPath(path);
    // Nearly every file asked for lies on disk as named and opens at once; only when nothing opens is the
    // disk asked whether a folder or an unreadable file of that name keeps the paks from being looked in.
    auto disk = std::make_unique<CNormalFile>();
    switch (disk->LoadIfFound(full)) {
    case Platform::Fs::FoundOpen::kOpened:
        m_Reader = std::move(disk);
        return 1;
    case Platform::Fs::FoundOpen::kAbsent:
        _ChoosePak(full);
        break;
    case Platform::Fs::FoundOpen::kUnsure:
        _ChooseReader(full);
        break;
    }
    if (m_Reader->Load(full) != 1) {
        Close();
        return 0;
    }
    return 1;
}

void CFileImpl::_ChooseReader(const std::string& fullPath) {
    // A file on disk, or a folder of that name, is never looked for in a pak.
    CFindFile find;
    if (find.Find(fullPath)) {
        m_Reader = std::make_unique<CNormalFile>();
    } else {
        _ChoosePak(fullPath);
    }
}

void CFileImpl::_ChoosePak(const std::string& fullPath) {
    if (IsSingleFilePak(fullPath)) {
        m_Reader = std::make_unique<CZipSingleFile>();
    } else {
        m_Reader = std::make_unique<CZipArchiveFile>();
    }
}

void CFileImpl::Close() {
    m_Reader.reset();
}

uint32_t CFileImpl::Read(void* buffer, uint32_t size, uint32_t count) {
    return m_Reader ? m_Reader->Read(buffer, size, count) : 0;
}

uint32_t CFileImpl::Write(const void* buffer, uint32_t size, uint32_t count) {
    return m_Reader ? m_Reader->Write(buffer, size, count) : 0;
}

uint32_t CFileImpl::GetSize() {
    return m_Reader ? m_Reader->GetSize() : 0;
}

bool CFileImpl::Seek(int32_t offset, int32_t origin) {
    return m_Reader && m_Reader->Seek(offset, origin);
}

uint32_t CFileImpl::GetPosition() {
    return m_Reader ? m_Reader->GetPosition() : 0;
}

void CFileImpl::Rewind() {
    if (m_Reader) {
        m_Reader->Rewind();
    }
}

bool CFileImpl::IsOpen() {
    return m_Reader && m_Reader->IsOpen();
}

CFile::~CFile() {
    Close();
}

bool CFile::Create(const std::string& path, bool truncate) {
    Close();
    m_Implementation = std::make_unique<CFileImpl>();
    return m_Implementation->Create(path, truncate);
}

int32_t CFile::Load(const std::string& path) {
    Close();
    m_Implementation = std::make_unique<CFileImpl>();
    if (m_Implementation->Load(path) == 0) {
        Close();
        return 0;
    }
    return 1;
}

void CFile::Close() {
    m_Implementation.reset();
}

uint32_t CFile::Read(void* buffer, uint32_t size, uint32_t count) {
    return m_Implementation ? m_Implementation->Read(buffer, size, count) : 0;
}

uint32_t CFile::Write(const void* buffer, uint32_t size, uint32_t count) {
    return m_Implementation ? m_Implementation->Write(buffer, size, count) : 0;
}

uint32_t CFile::GetSize() {
    return m_Implementation ? m_Implementation->GetSize() : 0;
}

bool CFile::Seek(int32_t offset, int32_t origin) {
    return m_Implementation && m_Implementation->Seek(offset, origin);
}

uint32_t CFile::GetPosition() {
    return m_Implementation ? m_Implementation->GetPosition() : 0;
}

void CFile::Rewind() {
    if (m_Implementation) {
        m_Implementation->Rewind();
    }
}

bool CFile::IsOpen() {
    return m_Implementation && m_Implementation->IsOpen();
}

} // namespace QuonGameSDK4th::Base::File

// The image front object: the reader chosen by the file's extension.
#include "engine/base/graphics2d/ImageFile.h"

#include "engine/base/auxiliary/PathHelpers.h"
#include "engine/base/auxiliary/StringHelpers.h"
#include "engine/base/graphics2d/ImageFileBMP.h"

namespace QuonGameSDK4th::Base::Graphics::Graphics2D {

CImageFile::~CImageFile() {
    Close();
}

bool CImageFile::Load(const std::string& path) {
    Close();
    std::string stem;
    std::string extension;
    Auxiliary::SplitFileName(path, &stem, &extension);
    if (Auxiliary::ToLower(extension) == "bmp") {
        m_Reader = std::make_unique<CImageFileBMP>();
    }
    return m_Reader != nullptr && m_Reader->Load(path);
}

void CImageFile::Close() {
    m_Reader.reset();
}

const uint8_t* CImageFile::GetBits() {
    return m_Reader != nullptr ? m_Reader->GetBits() : nullptr;
}

const uint8_t* CImageFile::GetAlphaBits() {
    return m_Reader != nullptr ? m_Reader->GetAlphaBits() : nullptr;
}

int CImageFile::GetBitCount() {
    return m_Reader != nullptr ? m_Reader->GetBitCount() : 0;
}

SIZE CImageFile::GetSize() {
    return m_Reader != nullptr ? m_Reader->GetSize() : SIZE{};
}

int32_t CImageFile::GetPitch() {
    return m_Reader != nullptr ? m_Reader->GetPitch() : 0;
}

int32_t CImageFile::GetAlphaPitch() {
    return m_Reader != nullptr ? m_Reader->GetAlphaPitch() : 0;
}

bool CImageFile::Draw(HDC hdc, int xDest, int yDest, int xSrc, int ySrc, int width, int height) {
    return m_Reader != nullptr && m_Reader->Draw(hdc, xDest, yDest, xSrc, ySrc, width, height);
}

bool CImageFile::IsLoaded() {
    return m_Reader != nullptr && m_Reader->IsLoaded();
}

std::string CImageFile::GetName() {
    return m_Reader != nullptr ? m_Reader->GetName() : std::string();
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics2D

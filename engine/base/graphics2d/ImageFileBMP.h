// The BMP reader with its ".alp" alpha side file, and the 24-bit BMP writer.
#pragma once

#include "engine/base/graphics2d/ImageFile.h"
#include "platform/gdi/DibSection.h"

#include <cstdint>
#include <string>

namespace QuonGameSDK4th::Base::File {
class IFile;
}

namespace QuonGameSDK4th::Base::Graphics::Graphics2D {

class ISurface;

// The 14-byte header that opens a BMP file.
struct BitmapFileHeader {
    uint16_t type = 0;
    uint32_t size = 0;
    uint16_t reserved1 = 0;
    uint16_t reserved2 = 0;
    uint32_t offBits = 0;
};

// Reads BMP files of 8, 24 or 32 bits through the file layer (so also from paks). The pixels are taken to
// follow the headers (and an 8-bit file's 1024-byte palette) directly, uncompressed; the pixel offset and
// compression fields are not consulted. An 8-bit file is expanded to 24 bits through its palette; a
// top-down file (negative height) is turned bottom-up. Refused: a width below 1 or height of 0, a side
// above 32768 or more than 256 MiB of pixels, an info header shorter than 40 bytes, other bit counts, and
// any file too short for what its headers promise. The side file "<stem>.alp" next to it gives the plane
// when it holds at least width x height bytes.
class CImageFileBMP : public IImageFile {
public:
    CImageFileBMP() = default;
    CImageFileBMP(const CImageFileBMP&) = delete;
    CImageFileBMP& operator=(const CImageFileBMP&) = delete;
    ~CImageFileBMP() override;

    bool Load(const std::string& path) override;
    void Close() override;
    const uint8_t* GetBits() override;
    const uint8_t* GetAlphaBits() override;
    int GetBitCount() override;
    SIZE GetSize() override;
    int32_t GetPitch() override;
    int32_t GetAlphaPitch() override;
    bool Draw(HDC hdc, int xDest, int yDest, int xSrc, int ySrc, int width, int height) override;
    bool IsLoaded() override;
    std::string GetName() override;

    // 8 and 24 bits: the row bytes rounded up to 4; 32 bits: 4 x width; any other count 0.
    static int32_t CalcPitch(int bitCount, int32_t width);
    static int32_t CalcAlphaPitch(int32_t width);

private:
    // The headers and pixels of the open file; false for a damaged or short one.
    bool _ReadFile(File::IFile& file);
    void _LoadAlpha(const std::string& path);

    BitmapFileHeader m_FileHeader;
    Platform::Gdi::BitmapInfoHeader m_InfoHeader;
    // The block read or converted; the bits are in it.
    uint8_t* m_pBlock = nullptr;
    uint8_t* m_pBits = nullptr;
    uint8_t* m_pAlphaBits = nullptr;
    std::string m_FileName;
};

// Writes the surface as a 24-bit bottom-up BMP (the alpha plane is not written). False when the surface is
// not created, the file cannot be created, or any write fails.
bool SaveSurfaceToBMP(ISurface* surface, const std::string& path);

} // namespace QuonGameSDK4th::Base::Graphics::Graphics2D

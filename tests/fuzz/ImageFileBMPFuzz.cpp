// The input is a BMP picture and, when the first byte asks for it, an ".alp" side file cut from its end;
// whatever the reader accepts is drawn into a device context and loaded into a surface.
#include "engine/base/graphics2d/DIB.h"
#include "engine/base/graphics2d/ImageFile.h"
#include "engine/base/graphics2d/ImageFileBMP.h"
#include "engine/base/graphics2d/PixelFormat.h"
#include "tests/fuzz/FuzzSupport.h"

#include <filesystem>

using namespace QuonGameSDK4th::Base::Graphics::Graphics2D;

namespace {

// A picture the reader accepted must describe the buffers it holds.
void CheckPicture(CImageFile& image) {
    const SIZE size = image.GetSize();
    const int bitCount = image.GetBitCount();
    if (image.GetBits() == nullptr || size.cx < 1 || size.cy < 1 || (bitCount != 24 && bitCount != 32) ||
        image.GetPitch() != CImageFileBMP::CalcPitch(bitCount, size.cx) ||
        image.GetAlphaPitch() != (image.GetAlphaBits() != nullptr ? size.cx : 0)) {
        __builtin_trap();
    }
}

} // namespace

// Byte 0: bits 0-2 and 3-5 place the drawing, the byte picks the surface format, bit 7 asks for a side file
// whose length (modulo what is left) is in the next two bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) {
        return 0;
    }
    const uint8_t control = data[0];
    ++data;
    --size;
    const bool withSide = (control & 0x80) != 0 && size >= 2;
    size_t sideSize = 0;
    if (withSide) {
        sideSize = (data[0] | (data[1] << 8)) % (size - 1);
        data += 2;
        size -= 2;
    }
    const CorvelTest::TempFolder& folder = CorvelFuzz::Folder();
    folder.Write("pic.bmp", CorvelFuzz::AsString(data, size - sideSize));
    if (withSide) {
        folder.Write("pic.alp", CorvelFuzz::AsString(data + size - sideSize, sideSize));
    } else {
        std::filesystem::remove(folder.Host() / "pic.alp");
    }
    const std::string path = folder.Windows("pic.bmp");

    CImageFile image;
    if (image.Load(path)) {
        CheckPicture(image);
        CDIBSection target;
        if (target.Create(16, 16, false, false, FORMAT_X8R8G8B8, true)) {
            image.Draw(target.GetDC(), (control & 7) - 4, ((control >> 3) & 7) - 4, 0, 0, 0, 0);
            target.ReleaseDC();
        }
    }
    CDIB surface;
    if (surface.Load(path, false, kPixelFormats[control % kPixelFormatCount], false)) {
        if (!image.IsLoaded() || surface.GetSize().cx != image.GetSize().cx ||
            surface.GetSize().cy != image.GetSize().cy) {
            __builtin_trap();
        }
        surface.GetPixel(surface.GetSize().cx - 1, 0);
    }
    return 0;
}

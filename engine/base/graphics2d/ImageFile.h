// Image file readers: the reader interface and the front object that picks a reader by extension.
#pragma once

#include "engine/base/graphics2d/GdiHandle.h"
#include "engine/base/graphics2d/Geometry.h"

#include <cstdint>
#include <memory>
#include <string>

namespace QuonGameSDK4th::Base::Graphics::Graphics2D {

// Pixels are held as the file stores them, bottom row first; the alpha plane (from the ".alp" side file)
// top row first. Everything stays valid until the next Load or Close.
class IImageFile {
public:
    virtual ~IImageFile() = default;

    // Drops any earlier content first; false leaves the reader empty.
    virtual bool Load(const std::string& path) = 0;
    virtual void Close() = 0;
    virtual const uint8_t* GetBits() = 0;
    // Null without a plane.
    virtual const uint8_t* GetAlphaBits() = 0;
    // 24 or 32.
    virtual int GetBitCount() = 0;
    virtual SIZE GetSize() = 0;
    virtual int32_t GetPitch() = 0;
    // The width with a plane, else 0.
    virtual int32_t GetAlphaPitch() = 0;
    // width and height both 0 mean the whole picture; true when something was drawn.
    virtual bool Draw(HDC hdc, int xDest, int yDest, int xSrc, int ySrc, int width, int height) = 0;
    virtual bool IsLoaded() = 0;
    // The path of the last successful Load, else empty.
    virtual std::string GetName() = 0;
};

// Built on the stack by its users. Only the extension "bmp" (any case) has a reader; without a reader every
// getter answers null, 0, {0, 0}, false or an empty name.
class CImageFile : public IImageFile {
public:
    CImageFile() = default;
    ~CImageFile() override;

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

private:
    std::unique_ptr<IImageFile> m_Reader;
};

} // namespace QuonGameSDK4th::Base::Graphics::Graphics2D

// What a font handle stands for. Only this folder's sources include it.
#pragma once

#include "platform/gdi/FontLibrary.h"
#include "platform/gdi/FontMetrics.h"

#include <memory>

namespace Platform::Gdi {

class CFontObject {
public:
    FT_Face face = nullptr;
    FontMetrics metrics;
    bool synthesiseItalic = false;
    bool underline = false;
    bool strikeOut = false;
    int32_t escapement = 0;
    bool monochrome = false;
    // The handle's own reference; contexts that select the font hold theirs.
    std::shared_ptr<CFontObject> self;
};

} // namespace Platform::Gdi

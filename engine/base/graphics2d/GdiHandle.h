// The engine's names for a GDI bitmap and a device context.
#pragma once

#include "platform/gdi/DibSection.h"

namespace QuonGameSDK4th::Base::Graphics::Graphics2D {

using HBITMAP = Platform::Gdi::BitmapHandle;
using HDC = Platform::Gdi::DeviceContext;

} // namespace QuonGameSDK4th::Base::Graphics::Graphics2D

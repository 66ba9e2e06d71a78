// The system report "info.txt": the machine, the display, the device capabilities and the display modes.
#pragma once

#include "platform/gpu/Caps.h"

#include <cstdint>
#include <string>

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

class CDirect3D8;

// Shift-JIS lines ending in CR LF, written anew at path; nothing is written when the file cannot be created.
// The lines are taken at the call. While the processor clock is still being measured, the file is only made
// (emptied) at the call and written out on a thread of its own once the clock is known.
bool WriteSystemReport(const std::string& path, CDirect3D8* direct3D, const Platform::Gpu::DeviceCaps& caps,
                       uint32_t totalTextureMemory, uint32_t freeTextureMemory);

// Returns once no report is left to write out.
void WaitForSystemReport();

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D

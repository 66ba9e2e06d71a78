// What the talk fuzz targets share: a headless device made once in the fuzz folder, after the pictures it
// needs, and a configuration whose window type a settings byte picks.
#pragma once

#include "bench/engine/base/graphics3d/BenchApplication.h"
#include "engine/base/graphics3d/D3DDevice.h"
#include "engine/gamelibrary/talk/ConfigData.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdint>
#include <cstdlib>

namespace CorvelFuzz {

// makePictures runs once, with the user data folder already inside the fuzz folder.
template <typename MakePictures>
QuonGameSDK4th::Base::Graphics::Graphics3D::CD3DDevice* TalkDevice(int width, int height,
                                                                   MakePictures makePictures) {
    static QuonGameSDK4th::Base::Graphics::Graphics3D::CD3DDevice* device = [&] {
        setenv("XDG_DATA_HOME", Folder().Host().c_str(), 1);
        makePictures();
        static QuonGameSDK4th::Base::Graphics::Graphics3D::CDeviceWindow window(width, height);
        return window.Device();
    }();
    return device;
}

// Default settings with one of the window types, picked by setup.
inline void SetTalkWindowType(QuonGameSDK4th::GameLibrary::CConfigData& config, uint8_t setup) {
    config.SetDefaultConfig();
    constexpr int kTypes[] = {0, 1, 2, 10, 11, 12};
    config.SetConfigData(50, kTypes[setup % 6]);
    config.ApplyWindowType();
}

} // namespace CorvelFuzz

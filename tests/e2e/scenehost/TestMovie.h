// The test movie the program shows in a corner of its window until the talk movie layer exists: played
// looped with its sound, rewound at its end.
#pragma once

#include "engine/base/appframe/WindowHandle.h"
#include "engine/base/multimedia/MovieTexture.h"

#include <string>

class CTestMovie {
public:
    // Registers the window with the movie system, loads the movie and plays it; false when it cannot load.
    bool Start(QuonGameSDK4th::Base::HWND window, const std::string& fileName, int windowWidth,
               int windowHeight);
    // Rewinds at the end.
    void Update();
    void Draw();

private:
    QuonGameSDK4th::Base::Multimedia::CMovieTexture m_Movie;
    float m_X = 0.0f;
    float m_Y = 0.0f;
    bool m_Playing = false;
};

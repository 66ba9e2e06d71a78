// A two-line message typed out at the bottom of the screen with a fade per character, held, hidden again, and
// typed anew after a pause.
#pragma once

#include "engine/gamebase/StringTexture.h"

class CTestMessage {
public:
    static constexpr int kHoldFrames = 120;
    static constexpr int kPauseFrames = 60;

    CTestMessage();
    // Once a frame.
    void Update();
    void Draw() { m_Text.Draw(); }

private:
    QuonGameSDK4th::GameBase::CStringTexture m_Text;
    int m_Frames = 0;
};

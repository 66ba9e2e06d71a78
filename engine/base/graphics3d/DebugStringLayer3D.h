// The statistics layer: a column of figures over the game picture, switched with F6, F7 and F8.
#pragma once

#include "engine/base/timer/Timer.h"

#include <array>
#include <cstdint>
#include <memory>

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

class CTextureText;

// Draws only prepared text textures (one per label and one per digit); the figures are worked out again
// every 16 frames. Starts invisible: F7 shows it at half opacity, F8 fully, F6 hides it.
class CDebugStringLayer3D {
public:
    static constexpr int kRowCount = 20;
    static constexpr int kLabelCount = 14;
    static constexpr int kSampleCount = 15;

    // Renders the labels and digits with the calling thread's device.
    CDebugStringLayer3D();
    CDebugStringLayer3D(const CDebugStringLayer3D&) = delete;
    CDebugStringLayer3D& operator=(const CDebugStringLayer3D&) = delete;
    virtual ~CDebugStringLayer3D();

    // After each presented frame: the milliseconds since the last call become a frame-time sample.
    void Tick();
    // Inside the scene, every frame.
    void Draw();

    int32_t GetOpacity() const { return m_Opacity; }
    int32_t GetRowValue(int row) const { return m_Values[row]; }
    // 1000 / the last frame time (1000 when it was 0 ms).
    int32_t GetInstantFPS() const { return m_InstantFPS; }

private:
    void _Refresh();
    void _ReadKeys();
    void _DrawNumber(int32_t value, float x, float y, uint32_t color);

    std::array<std::unique_ptr<CTextureText>, kRowCount> m_Labels;
    std::array<std::unique_ptr<CTextureText>, 10> m_Digits;
    int32_t m_Opacity = 0;
    std::array<int32_t, kRowCount> m_Values{};
    int32_t m_InstantFPS = 0;
    std::array<int32_t, kSampleCount> m_FrameTimes{};
    int m_FrameIndex = 0;
    Timer::CTimer m_FrameTimer;
    int m_RefreshCounter = 0;
};

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D

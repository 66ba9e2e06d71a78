// A layer kind that keeps every property like the standard picture and writes down each setter call with
// the motion frame it came in.
#pragma once

#include "engine/gamelibrary/effects/TalkCgImageTaskBase.h"

#include <cstdio>
#include <string>
#include <vector>

namespace QuonGameSDK4th::GameLibrary {

// The setters store their arguments unchanged, without clamping, and then hand a printf-style text
// to _Log, which appends it to m_Log; the getters read the stored fields back. A test can
// therefore compare both the order of the calls and the state they leave. Update runs just the
// inherited motion step, so whatever setters the motion calls end up in the log. The fields are
// public so that a test can read or preset them without a log entry.
class CRecordingLayer : public ITalkCgImageTaskBase {
public:
    void Update() override { UpdateMotion(); }
    void Draw() override {}
    int32_t GetType() override { return 99; }

    void SetPos(int32_t x, int32_t y) override {
        m_Pos = {x, y};
        _Log("SetPos(%d,%d)", x, y);
    }
    void SetPosZ(int32_t z) override {
        m_Z = z;
        _Log("SetPosZ(%d)", z);
    }
    void SetScale(float sx, float sy, int32_t cx, int32_t cy) override {
        m_ScaleX = sx;
        m_ScaleY = sy;
        m_ScaleCentre = {cx, cy};
        // %g drops trailing zeros, so a scale of 1.0f is logged as 1 and 0.5f as 0.5.
        _Log("SetScale(%g,%g,%d,%d)", static_cast<double>(sx), static_cast<double>(sy), cx, cy);
    }
    void SetRotate(int32_t angle, int32_t cx, int32_t cy) override {
        m_Angle = angle;
        m_RotateCentre = {cx, cy};
        _Log("SetRotate(%d,%d,%d)", angle, cx, cy);
    }
    void SetAlpha(int32_t alpha) override {
        m_Alpha = alpha;
        _Log("SetAlpha(%d)", alpha);
    }
    void SetBlur(int32_t blur) override {
        m_Blur = blur;
        _Log("SetBlur(%d)", blur);
    }
    // The assignment yields the stored value, so one expression fills the caller's struct and
    // returns it; pos must not be null.
    POINT GetPos(POINT* pos) override { return *pos = m_Pos; }
    int32_t GetPosZ() override { return m_Z; }
    void GetScale(float* sx, float* sy, POINT* centre) override {
        *sx = m_ScaleX;
        *sy = m_ScaleY;
        *centre = m_ScaleCentre;
    }
    void GetRotate(int32_t* angle, POINT* centre) override {
        *angle = m_Angle;
        *centre = m_RotateCentre;
    }
    int32_t GetAlpha() override { return m_Alpha; }
    int32_t GetBlur() override { return m_Blur; }
    SIZE GetSize(SIZE* size) override { return *size = m_Size; }

    POINT m_Pos;
    int32_t m_Z = 0;
    float m_ScaleX = 1.0f;
    float m_ScaleY = 1.0f;
    POINT m_ScaleCentre;
    int32_t m_Angle = 0;
    POINT m_RotateCentre;
    int32_t m_Alpha = 255;
    int32_t m_Blur = 0;
    SIZE m_Size;
    std::vector<std::string> m_Log;

private:
    template <typename... Args>
    void _Log(const char* format, Args... args) {
        // snprintf cuts a longer text to 127 characters and the terminator.
        char text[128];
        std::snprintf(text, sizeof(text), format, args...);
        // The frame is read at the moment of the call: SetAlpha(128) in motion frame 5 becomes
        // "SetAlpha(128)@5".
        m_Log.push_back(std::string(text) + "@" + std::to_string(m_MotionFrame));
    }
};

} // namespace QuonGameSDK4th::GameLibrary

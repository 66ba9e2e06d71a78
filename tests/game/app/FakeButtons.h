// Buttons and hint pictures for the control tests: they record what they are fed and drawn with.
#pragma once

#include "engine/base/graphics3d/D3DMatrix.h"
#include "engine/gamebase/Button.h"
#include "engine/gamebase/MotionTexture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace CorvelTest {

using Platform::Gpu::Matrix;
using RECT = QuonGameSDK4th::Base::Graphics::Graphics2D::RECT;

// A button that hovers when the pointer is inside its rectangle and records what it was fed and drawn with.
class FakeButton : public QuonGameSDK4th::GameBase::IButton {
public:
    // Right and bottom lie one past the button: (10, 20, 30, 40) gives the rectangle 10, 20, 40,
    // 60, which covers x 10 to 39 and y 20 to 59.
    FakeButton(int x, int y, int w, int h) : m_X(x), m_Y(y), m_Rect{x, y, x + w, y + h} {}

    void Release() override {}
    bool IsCreate() override { return true; }
    void SetEnableIntersect(bool) override {}
    void SetEnablePushIntersect(bool) override {}
    bool IsEnableIntersect() override { return true; }
    bool IsEnablePushIntersect() override { return false; }
    void SetAutoPushUp(bool) override {}
    void SetAutoPushUpCount(int32_t) override {}
    bool IsAutoPushUp() override { return false; }
    int32_t GetAutoPushUpCount() override { return 0; }
    void SetIntersectModeAlpha(bool) override {}
    // Moves only the position GetPos returns. The rectangle used for hits stays where it was until
    // SetRect is called.
    void SetPos(int x, int y) override {
        m_X = x;
        m_Y = y;
    }
    void GetPos(int* x, int* y) override {
        *x = m_X;
        *y = m_Y;
    }
    // Worked out from the rectangle, so it follows SetRect and not the size given at construction.
    void GetSize(int* w, int* h) override {
        *w = m_Rect.right - m_Rect.left;
        *h = m_Rect.bottom - m_Rect.top;
    }
    void SetRect(int l, int t, int r, int b) override { m_Rect = {l, t, r, b}; }
    RECT GetRect() override { return m_Rect; }
    bool UpdateInput(int x, int y, bool clicked) override {
        // Recorded before the hit test, so input that misses the button is kept too.
        m_Inputs.emplace_back(x, y, clicked);
        const bool inside = HitTest(x, y);
        // Must be set before m_Intersect is overwritten, as it compares with the previous call.
        // Outside, inside, inside gives false, true, false.
        m_IntersectFirst = inside && !m_Intersect;
        m_Intersect = inside;
        // Holds until the next UpdateInput. The disabled flag is not consulted, so a disabled
        // button still reports a click.
        m_PushDown = inside && clicked;
        return m_PushDown;
    }
    void UpdateAutoPushUp() override { ++m_AutoPushUps; }
    void DrawWithMatrix(uint32_t color, Matrix matrix) override { m_Draws.emplace_back(color, matrix); }
    void DrawColor(uint32_t) override {}
    void Recreate() override { ++m_Recreates; }
    bool IsIntersectMouse(int x, int y) override { return HitTest(x, y); }
    bool IsIntersect() override { return m_Intersect; }
    bool HitTest(int x, int y) override {
        return m_Rect.left <= x && x < m_Rect.right && m_Rect.top <= y && y < m_Rect.bottom;
    }
    bool IsIntersectFirst() override { return m_IntersectFirst; }
    bool IsPush() override { return false; }
    bool IsPushDown() override { return m_PushDown; }
    bool IsPushUp() override { return false; }
    bool IsDisable() override { return m_Disabled; }
    // Only logged, in order with PushUp; IsPushDown keeps answering from the last UpdateInput.
    void PushDown() override { m_Calls += "down "; }
    void PushUp() override { m_Calls += "up "; }
    void Disable() override { m_Disabled = true; }

    int m_X;
    int m_Y;
    RECT m_Rect;
    bool m_Intersect = false;
    bool m_IntersectFirst = false;
    bool m_PushDown = false;
    bool m_Disabled = false;
    int m_AutoPushUps = 0;
    int m_Recreates = 0;
    std::string m_Calls;
    std::vector<std::tuple<int, int, bool>> m_Inputs;
    std::vector<std::pair<uint32_t, Matrix>> m_Draws;
};

// A hint that is visible between Show and Hide and logs its calls.
class FakeHint : public QuonGameSDK4th::GameBase::CMotionTextureBase {
public:
    // The log is borrowed and must outlive the hint. Hints given the same string write into it in
    // turn, which lets a test check the order of calls between them.
    FakeHint(std::string name, std::string* log) : m_Name(std::move(name)), m_Log(log) {}
    void Show() override {
        m_Visible = true;
        *m_Log += m_Name + ".show ";
    }
    void Hide() override {
        m_Visible = false;
        *m_Log += m_Name + ".hide ";
    }
    void Update() override { *m_Log += m_Name + ".update "; }
    void Refresh() override { *m_Log += m_Name + ".refresh "; }
    bool IsVisible() override { return m_Visible; }
    void DrawWithMatrix(const Matrix* matrix) override {
        *m_Log += m_Name + ".draw ";
        // Copied, so the caller's matrix may go after the call. It is dereferenced unchecked and
        // must not be null. A hidden hint logs its draw as well.
        m_Last = *matrix;
    }

    std::string m_Name;
    std::string* m_Log;
    bool m_Visible = false;
    Matrix m_Last;
};

inline Matrix Translation(float x, float y) {
    Matrix m;
    QuonGameSDK4th::Base::Graphics::Graphics3D::MatrixTranslation(&m, x, y, 0.0f);
    return m;
}

inline Matrix Identity() {
    Matrix m;
    QuonGameSDK4th::Base::Graphics::Graphics3D::MatrixIdentity(&m);
    return m;
}

// Compares within a few units of float rounding and goes on after a mismatch, naming the row and
// column of each element that differs.
inline void ExpectMatrix(const Matrix& actual, const Matrix& expected) {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_FLOAT_EQ(actual.m[r][c], expected.m[r][c]) << r << "," << c;
        }
    }
}

} // namespace CorvelTest

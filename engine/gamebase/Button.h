// Five-state buttons drawn from the cells of one picture: the interface, the plain button, the button with a
// squash-and-stretch hover, and the button whose alpha hit test follows the scale it is drawn at.
#pragma once

#include "engine/base/graphics2d/Geometry.h"
#include "engine/base/graphics3d/Texture.h"
#include "engine/base/math/Counter.h"
#include "engine/gamebase/DivideTexture.h"

#include <cstdint>

namespace QuonGameSDK4th::GameBase {

// The states a button is drawn in, each from a cell of its own.
enum ButtonState : int32_t {
    kButtonNormal = 0,
    kButtonOver = 1,
    kButtonPushed = 2,
    kButtonPushedOver = 3,
    kButtonDisabled = 4,
    kButtonStateCount = 5,
};

// A button is fed once a frame by its owner: UpdateInput with the mouse, then UpdateAutoPushUp, then a draw.
// The per-update flags describe the last UpdateInput (IsPushUp also the last release of its own). Without a
// picture every operation does nothing and answers false, 0 or (0, 0). The picture stays the caller's and
// must outlive the button.
class IButton {
public:
    using ITexture = Base::Graphics::Graphics3D::ITexture;
    using Matrix = Platform::Gpu::Matrix;
    using RECT = Base::Graphics::Graphics2D::RECT;

    // Forgets the picture, the flags and the hit rectangle; the position and the settings stay.
    virtual void Release() = 0;
    virtual bool IsCreate() = 0;
    // Whether the pointer may hit the button while released, and while pushed.
    virtual void SetEnableIntersect(bool enable) = 0;
    virtual void SetEnablePushIntersect(bool enable) = 0;
    virtual bool IsEnableIntersect() = 0;
    virtual bool IsEnablePushIntersect() = 0;
    // A pushed auto push-up button cannot be hit and releases itself after the count of updates.
    virtual void SetAutoPushUp(bool enable) = 0;
    virtual void SetAutoPushUpCount(int32_t count) = 0;
    virtual bool IsAutoPushUp() = 0;
    virtual int32_t GetAutoPushUpCount() = 0;
    // Hits also need a visible texel of the cell drawn.
    virtual void SetIntersectModeAlpha(bool enable) = 0;
    // Also makes the hit rectangle the cell at that position.
    virtual void SetPos(int x, int y) = 0;
    virtual void GetPos(int* x, int* y) = 0;
    // The cell size.
    virtual void GetSize(int* width, int* height) = 0;
    // The hit rectangle, independent of the drawing.
    virtual void SetRect(int left, int top, int right, int bottom) = 0;
    virtual RECT GetRect() = 0;
    // A click on the button toggles it; true when this call pushed or released it.
    virtual bool UpdateInput(int mouseX, int mouseY, bool clicked) = 0;
    // The per-frame step: auto release and animation.
    virtual void UpdateAutoPushUp() = 0;
    // The matrix applies in button coordinates, before the position.
    virtual void DrawWithMatrix(uint32_t color, Matrix matrix) = 0;
    virtual void DrawColor(uint32_t color) = 0;
    // Builds the button again from what it was created with, keeping flags, rectangle and position (after a
    // device or window change).
    virtual void Recreate() = 0;
    // Whether the point would hit the button now, its enable settings and push state considered.
    virtual bool IsIntersectMouse(int x, int y) = 0;
    virtual bool IsIntersect() = 0;
    // The hit test alone.
    virtual bool HitTest(int x, int y) = 0;
    // The pointer entered in the last UpdateInput.
    virtual bool IsIntersectFirst() = 0;
    virtual bool IsPush() = 0;
    virtual bool IsPushDown() = 0;
    virtual bool IsPushUp() = 0;
    virtual bool IsDisable() = 0;
    // Both end a disabled state; nothing only enables a button.
    virtual void PushDown() = 0;
    virtual void PushUp() = 0;
    // Keeps the push state to return to it drawn the same.
    virtual void Disable() = 0;
    virtual ~IButton() = default;
};

// What every button shares: the grid, the hit rectangle, the settings, the push state machine and the
// per-update flags. Kinds differ in what they create from and what they draw.
class CButtonBase : public IButton {
public:
    static constexpr int32_t kUnsetRect = -99999;

    void Release() override;
    bool IsCreate() override { return m_Grid.m_pTexture != nullptr; }
    void SetEnableIntersect(bool enable) override { m_EnableIntersect = enable; }
    void SetEnablePushIntersect(bool enable) override { m_EnablePushIntersect = enable; }
    bool IsEnableIntersect() override { return m_EnableIntersect; }
    bool IsEnablePushIntersect() override { return m_EnablePushIntersect; }
    void SetAutoPushUp(bool enable) override { m_AutoPushUp = enable; }
    void SetAutoPushUpCount(int32_t count) override { m_AutoPushUpCount = count; }
    bool IsAutoPushUp() override { return m_AutoPushUp; }
    int32_t GetAutoPushUpCount() override { return m_AutoPushUpCount; }
    void SetIntersectModeAlpha(bool enable) override { m_AlphaMode = enable; }
    void SetPos(int x, int y) override;
    void GetPos(int* x, int* y) override;
    void GetSize(int* width, int* height) override;
    void SetRect(int left, int top, int right, int bottom) override;
    RECT GetRect() override { return m_Rect; }
    bool UpdateInput(int mouseX, int mouseY, bool clicked) override;
    void UpdateAutoPushUp() override;
    void DrawColor(uint32_t color) override;
    bool IsIntersectMouse(int x, int y) override;
    bool IsIntersect() override;
    bool HitTest(int x, int y) override { return _HitTestRect(x, y); }
    bool IsIntersectFirst() override { return IsCreate() && m_IntersectFirst; }
    bool IsPush() override { return IsCreate() && m_Push; }
    bool IsPushDown() override { return IsCreate() && m_PushDown; }
    bool IsPushUp() override { return IsCreate() && m_PushUp; }
    bool IsDisable() override { return IsCreate() && m_Disable; }
    void PushDown() override;
    void PushUp() override;
    void Disable() override;

    // Inside the hit rectangle and, in alpha mode, over a visible texel.
    virtual bool _HitTestRect(int x, int y);
    // The texel of the current state's cell under the point has a non-zero alpha.
    virtual bool _HitTestAlpha(int x, int y) = 0;

protected:
    struct Cell {
        int32_t col = 0;
        int32_t row = 0;
    };

    // The state the button is drawn in now.
    ButtonState _GetState();
    // The state's cell with the top-left at the position; plainly when the matrix adds nothing to the
    // position, else under the matrix followed by the position.
    void _DrawCell(const Cell& cell, uint32_t color, const Matrix& matrix);
    // Whether the texel at the offset from the cell's top-left, truncated toward zero, is visible; an offset
    // beyond the integers (a scale of zero) is not.
    bool _IsOpaqueAt(const Cell& cell, double offsetX, double offsetY);
    // The common start of a Create: released, then, with a picture, the arguments kept for Recreate and the
    // grid set, counts below 1 taken as 1. False for a null picture.
    bool _CreateGrid(ITexture* image, int cols, int rows);
    // Hits are allowed in the present push state.
    bool _MayBeHit();

    // What Recreate keeps across a new Create.
    struct Snapshot {
        bool intersect, intersectFirst, push, pushDown, pushUp, disable;
        RECT rect;
        int32_t x, y;
    };
    Snapshot _TakeSnapshot() const;
    void _PutBack(const Snapshot& snapshot);

    ITexture* m_CreateImage = nullptr;
    int32_t m_CreateCols = 0;
    int32_t m_CreateRows = 0;
    CDivideTexture m_Grid;
    int32_t m_X = 0;
    int32_t m_Y = 0;
    RECT m_Rect{kUnsetRect, kUnsetRect, kUnsetRect, kUnsetRect};
    bool m_EnableIntersect = true;
    bool m_EnablePushIntersect = false;
    bool m_AutoPushUp = false;
    int32_t m_AutoPushUpCount = 7;
    bool m_AlphaMode = false;
    bool m_Intersect = false;
    bool m_IntersectFirst = false;
    bool m_Push = false;
    bool m_PushDown = false;
    bool m_PushUp = false;
    bool m_Disable = false;
    int32_t m_AutoPushUpCounter = 0;
};

// Each state drawn from a cell of its choice.
class CButton : public CButtonBase {
public:
    void DrawWithMatrix(uint32_t color, Matrix matrix) override;
    void Recreate() override;

    // False for a null picture. The picture is cols x rows cells (counts below 1 taken as 1); the five
    // (column, row) pairs are the cells of the states in order.
    virtual bool Create(ITexture* image, int cols, int rows, int col0, int row0, int col1, int row1, int col2,
                        int row2, int col3, int row3, int col4, int row4);

    bool _HitTestAlpha(int x, int y) override;

protected:
    Cell m_Cells[kButtonStateCount];
};

// While the pointer is over it after entering, the cell squashes to 1.5 times its width and half its height
// and springs back over 8 updates, drawn with linear filtering.
class CButtonEx : public CButton {
public:
    void UpdateAutoPushUp() override;
    void DrawWithMatrix(uint32_t color, Matrix matrix) override;
    void DrawColor(uint32_t color) override;

    bool m_Animating = false;
    Base::Math::CLinearCounter m_Counter;
    // The owner's scale of the cell, for the squash's centre.
    float m_Scale = 1.0f;
};

// For a button drawn at a scale: the alpha hit test reads the texel under the point at that scale.
class CButton_Ratio : public CButton {
public:
    bool _HitTestAlpha(int x, int y) override;

    // The factor the owner draws the button at.
    float m_Ratio = 1.0f;
};

} // namespace QuonGameSDK4th::GameBase

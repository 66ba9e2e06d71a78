// One picture with an animated entrance and exit: the shared state machine, the shown picture, and the kind
// that shows and hides at once.
#pragma once

#include "engine/base/graphics2d/Geometry.h"
#include "engine/base/graphics3d/Texture.h"
#include "engine/base/graphics3d/TextureSingle.h"
#include "engine/gamebase/Task.h"

#include <cstdint>
#include <memory>
#include <utility>

namespace QuonGameSDK4th::GameBase {

enum class MotionState : int32_t {
    Hidden = 0,
    Showing = 1,
    Shown = 2,
    Hiding = 3,
};

// The kinds override the hooks and the per-state operations from OnBeginShow to DrawHiding. Show during a
// hide and Hide during a show run the begin hook without leaving the running state behind, so a kind that
// keeps its progress turns round without a jump. Every draw does nothing without a texture.
class CMotionTextureBase : public ITask {
public:
    using ITexture = Base::Graphics::Graphics3D::ITexture;
    using Matrix = Platform::Gpu::Matrix;
    using POINT = Base::Graphics::Graphics2D::POINT;
    using RECT = Base::Graphics::Graphics2D::RECT;

    CMotionTextureBase() = default;
    CMotionTextureBase(const CMotionTextureBase&) = delete;
    CMotionTextureBase& operator=(const CMotionTextureBase&) = delete;
    ~CMotionTextureBase() override;

    void Init() override {}
    // One frame of the state machine; a motion that ends in it lands in Shown or Hidden at once.
    void Update() override;
    // DrawWithMatrix with the identity.
    void Draw() override;
    // Copies the cell of the divided source again into a newly made own image; nothing for a texture given by
    // SetTexture, which restores itself. Texture, rectangle and state stay.
    void Refresh() override;
    void OnSuspend() override {}
    void OnResume() override {}
    void OnRemove() override {}

    // Draws a private copy of cell (col, row) of the source seen as cols x rows cells (counts below 1 count
    // as 1, indices are clamped into the grid), over the whole cell, and hides at once. A null source leaves
    // no image and the state as it was.
    virtual void SetDivideTexture(ITexture* source, int cols, int rows, int col, int row);
    // Draws the caller's texture, kept alive by the caller, over its whole image, and hides at once. Null
    // leaves no image and the state as it was.
    virtual void SetTexture(ITexture* texture);
    // Releases the own image and forgets the texture and the divided source.
    virtual void ReleaseTexture();
    virtual ITexture* GetTexture() { return m_pTexture; }

    // Show and Hide start a motion unless it runs already or its end state holds.
    virtual void Show();
    virtual void Hide();
    // End any running motion and land in Shown or Hidden; nothing when already there.
    virtual void ShowNow();
    virtual void HideNow();

    // Where the image's top-left lands after the caller's matrix.
    virtual void SetPos(int x, int y);
    // Clamped into 0..255.
    virtual void SetAlpha(int alpha);
    virtual void SetSrcRect(RECT rect);
    // Updates of one motion, taken when the next motion or jump sets its counters up; 0 counts as 1 and a
    // negative count as its size.
    virtual void SetMotionTime(int frames);
    virtual bool IsVisible() { return m_State != MotionState::Hidden; }
    virtual bool IsMoving() { return IsShowing() || IsHiding(); }
    virtual bool IsShowing() { return m_State == MotionState::Showing; }
    virtual bool IsHiding() { return m_State == MotionState::Hiding; }
    virtual POINT GetPos(POINT* pos);
    virtual int GetAlpha() { return m_Alpha; }
    virtual RECT GetSrcRect(RECT* rect);
    virtual int GetMotionTime() { return m_MotionTime; }

    virtual void OnBeginShow() {}
    // Only when a running show motion ends.
    virtual void OnEndShow() {}
    virtual void OnBeginHide() {}
    // Only when a running hide motion ends.
    virtual void OnEndHide() {}
    // On landing in Shown, and in Hidden.
    virtual void OnShowNow() {}
    virtual void OnHideNow() {}
    // One frame of the motion; true when it has ended.
    virtual bool UpdateShowing() { return true; }
    virtual void DrawShowing(const Matrix*) {}
    virtual bool UpdateHiding() { return true; }
    virtual void DrawHiding(const Matrix*) {}
    virtual void UpdateShown() {}
    // The image at its position under the matrix, at the alpha; the texture filter is left as it is.
    virtual void DrawShown(const Matrix* matrix);
    virtual void UpdateHidden() {}
    virtual void DrawHidden(const Matrix*) {}

    // Kept for the owner; never read here.
    virtual void SetUserParam(int a, int b);
    virtual std::pair<int32_t, int32_t> GetUserParam(std::pair<int32_t, int32_t>* param);
    virtual void SetUserId(int id) { m_UserId = id; }
    virtual int GetUserId() { return m_UserId; }

    // Draws in the current state under the matrix.
    virtual void DrawWithMatrix(const Matrix* matrix);

protected:
    // The source rectangle of the texture stretched over (0, 0, w, h) under the world matrix, with the
    // opacity in the colour's alpha; nothing without a texture.
    void _DrawImage(const Matrix* world, int opacity);
    // matrix x translation (x, y + offsetY, 0).
    Matrix _Placed(const Matrix* matrix, float offsetY = 0.0f) const;
    int _Width() const { return m_SrcRect.right - m_SrcRect.left; }
    int _Height() const { return m_SrcRect.bottom - m_SrcRect.top; }

    ITexture* m_pTexture = nullptr;
    // Made by the first SetDivideTexture: most motions draw a texture given by SetTexture and never need
    // one, and a text layout makes and drops two motions per character.
    std::unique_ptr<Base::Graphics::Graphics3D::CTextureSingle> m_OwnImage;
    ITexture* m_pCellSource = nullptr;
    int32_t m_CellCols = 0;
    int32_t m_CellRows = 0;
    int32_t m_CellCol = 0;
    int32_t m_CellRow = 0;
    MotionState m_State = MotionState::Hidden;
    POINT m_Pos;
    int32_t m_Alpha = 255;
    RECT m_SrcRect;
    int32_t m_MotionTime = 0;
    int32_t m_UserParam[2] = {0, 0};
    int32_t m_UserId = -1;

private:
    // Makes the own image one cell big and copies the kept cell into it; the cell size.
    POINT _CopyCell();
};

// Shows and hides at once: a show draws the image as shown until the next update, a hide draws nothing.
class CNullMotionTexture : public CMotionTextureBase {
public:
    void DrawShowing(const Matrix* matrix) override { DrawShown(matrix); }
};

} // namespace QuonGameSDK4th::GameBase

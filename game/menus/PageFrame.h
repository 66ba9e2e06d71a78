// The paged frame of the galleries: five category tabs, ten page buttons, eight cells, and the cascades that
// slide the cells out and in when the category or the page changes.
#pragma once

#include "engine/base/graphics3d/TextureMulti.h"
#include "engine/base/math/Counter.h"
#include "engine/gamebase/Button.h"
#include "game/app/ButtonManager.h"

#include <cstdint>

class CApp;

// What the screen around the frame supplies: its entries, the cells' contents and the picture panel.
class IPageFrameHost {
public:
    enum CellKind : int32_t { kNoEntry = 0, kLocked = 1, kUnlocked = 2 };

    virtual ~IPageFrameHost() = default;
    virtual int GetEntryCount(int category) = 0;
    // The last page with a button: the page that holds the last entry, and page 0 even without entries.
    virtual int GetLastPage(int category) { return (GetEntryCount(category) - 1) / 8; }
    // Fills the cell from entry n of the category (n may lie past the last).
    virtual CellKind FillCell(int cell, int category, int n) = 0;
    // The thumbnail and digits under the matrix that places the cell frame's corner, with the cell's colour.
    virtual void DrawCellContent(int cell, const Platform::Gpu::Matrix& frame, uint32_t color) = 0;
    // The category slide: the panel fades out as it starts, the new cells wait for it to be gone and the
    // slide ends once the new picture has faded in.
    virtual void OnTabSlideStart() = 0;
    virtual bool IsPanelGone() = 0;
    virtual void OnTabSlideArrive(int category) = 0;
    virtual bool IsPanelSettled() = 0;
};

class CPageFrame {
public:
    static constexpr int kTabCount = 5;
    static constexpr int kPageCount = 10;
    static constexpr int kCellCount = 8;

    enum Slide : int32_t { kNoSlide = 0, kTabSlide = 1, kPageSlide = 2 };
    enum CellState : int32_t { kIdle = 0, kLeaving = 1, kGone = 2, kArriving = 3, kArrived = 4 };

    CPageFrame() = default;
    CPageFrame(const CPageFrame&) = delete;
    CPageFrame& operator=(const CPageFrame&) = delete;

    // Loads the three button pictures and builds the buttons; slides stopped, category and page 0.
    void Init(CApp* app, IPageFrameHost* host);
    void Refresh();
    void OnSuspend();
    void OnResume();

    void SelectTab(int category);
    void SetPage(int page);

    // The running slide; one frame of it.
    Slide GetSlide() const;
    void UpdateSlide();
    // Each manager's input, then the managers' Update.
    void UpdateInput(bool clicked, int x, int y);
    // Sounds, then tab and page pushes start their slides; the pushed cell, or -1.
    int TakeActions();

    void DrawButtons(const Platform::Gpu::Matrix& screen);
    void DrawCells(const Platform::Gpu::Matrix& screen);

    int GetCategory() const { return m_Category; }
    int GetPage() const { return m_Page; }
    QuonGameSDK4th::GameBase::CButton& GetTab(int i) { return m_Tabs[i]; }
    QuonGameSDK4th::GameBase::CButton& GetPageButton(int i) { return m_Pages[i]; }
    QuonGameSDK4th::GameBase::CButton& GetCell(int i) { return m_Cells[i]; }
    int32_t GetCellState(Slide slide, int cell) const {
        return m_Cascades[slide == kTabSlide ? 0 : 1].states[cell];
    }

private:
    // One kind of slide: per cell the moving counter (offset or zoom), the alpha and the state.
    struct Cascade {
        QuonGameSDK4th::Base::Math::CLinearCounter move[kCellCount];
        QuonGameSDK4th::Base::Math::CLinearCounter alpha[kCellCount];
        int32_t states[kCellCount] = {};
        int32_t direction = -1;
        int32_t phase = -1;
    };

    float _Scale();
    void _PlaceAll();
    void _PressPages(int current);
    void _StartSlide(Cascade& cascade, int target, int moveFrom, int moveTo);
    void _StepCascade(Cascade& cascade);
    void _DrawCell(int cell, const Platform::Gpu::Matrix& screen, uint32_t color);

    CApp* m_App = nullptr;
    IPageFrameHost* m_Host = nullptr;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_TabPicture;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_PagePicture;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_CellPicture;
    QuonGameSDK4th::GameBase::CButton m_Tabs[kTabCount];
    QuonGameSDK4th::GameBase::CButton m_Pages[kPageCount];
    QuonGameSDK4th::GameBase::CButton m_Cells[kCellCount];
    CButtonManager m_TabManager;
    CButtonManager m_PageManager;
    CButtonManager m_CellManager;
    IPageFrameHost::CellKind m_Kinds[kCellCount] = {};
    int32_t m_Category = 0;
    int32_t m_Page = 0;
    // Tab slide, page slide.
    Cascade m_Cascades[2];
    int32_t m_Target = 0;
};

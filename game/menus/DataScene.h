// The save and load screen: ten pages of six slots, each slot's thumbnail, date and comment, the comment
// typed in the input method's box, and the slide from page to page.
#pragma once

#include "engine/base/graphics3d/TextureMulti.h"
#include "engine/base/math/Counter.h"
#include "engine/gamebase/Button.h"
#include "engine/gamebase/DivideTexture.h"
#include "engine/gamebase/EditTextTexture.h"
#include "engine/gamelibrary/talk/GameData.h"
#include "game/app/ButtonManager.h"
#include "game/app/GameTask.h"
#include "game/app/MenuBar.h"
#include "game/menus/DataSlot.h"
#include "game/menus/MenuScreenParts.h"

#include <cstdint>
#include <memory>

// Save mode needs a story scene: without one its slots are disabled and nothing is written. A damaged slot
// shows empty, is never loaded, and asks before it is saved over as a used slot does. Game thread only.
class CDataScene : public IGameTask {
public:
    static constexpr int kPageCount = 10;
    static constexpr int kSlotCount = 6;
    // Slide states of a slot.
    enum SlotSlide : int32_t { kIdle = 0, kMovingOut = 1, kOut = 2, kMovingIn = 3, kIn = 4 };
    static constexpr int32_t kOutPhase = 0;
    static constexpr int32_t kInPhase = 10;

    // Load mode true (kind 7), save mode false (kind 8).
    explicit CDataScene(bool load);
    CDataScene(const CDataScene&) = delete;
    CDataScene& operator=(const CDataScene&) = delete;
    ~CDataScene() override;

    void Init() override;
    void Update() override;
    // One frame with the game keys and pointer given and Enter as read past the keyboard's lock.
    void UpdateWith(const MenuBarInput& input, bool enter);
    void Draw() override;
    void Refresh() override;
    void OnSuspend() override;
    void OnResume() override;
    void OnRemove() override {}

    bool IsLoadMode() const { return m_Load; }
    int32_t GetPage() const { return m_Page; }
    int32_t GetSelectedPage() const { return m_SelectedPage; }
    int32_t GetTargetPage() const { return m_TargetPage; }
    int32_t GetSlideState(int index) const { return m_SlideStates[index]; }
    int32_t GetSlideDirection() const { return m_SlideDirection; }
    int32_t GetSlidePhase() const { return m_SlidePhase; }
    int GetSlideOffset(int index) { return m_SlideCounters[index].GetValue(); }
    int32_t GetHoveredComment() const { return m_HoveredComment; }
    bool IsOverComment() const { return m_OverComment; }
    int32_t GetChosenIndex() const { return m_ChosenIndex; }
    bool IsUsed(int index) const { return m_Kinds[index] == DataSlot::SlotKind::kUsed; }
    bool IsDamaged(int index) const { return m_Kinds[index] == DataSlot::SlotKind::kDamaged; }
    int32_t GetSlotAlpha(int index) const { return m_SlotAlpha[index]; }
    int32_t GetCommentAlpha(int index) const { return m_CommentAlpha[index]; }
    int GetQuietFrames() const { return m_QuietFrames; }
    const QuonGameSDK4th::GameLibrary::CGameData& GetRecord(int index) const { return *m_Records[index]; }
    QuonGameSDK4th::GameBase::CButton& GetPageButton(int i) { return m_PageButtons[i]; }
    QuonGameSDK4th::GameBase::CButton& GetArrow(int j) { return m_Arrows[j]; }
    QuonGameSDK4th::GameBase::CButton& GetSlotButton(int k) { return m_SlotButtons[k]; }
    QuonGameSDK4th::GameBase::CButton& GetCommentButton(int k) { return m_CommentButtons[k]; }
    QuonGameSDK4th::GameBase::CEditTextTexture& GetCommentText() { return m_CommentText; }
    CMenuBar& GetMenuBar() { return m_Parts.m_MenuBar; }
    CConfirmationWindow* GetConfirmationWindow() { return m_Parts.m_ConfirmationWindow.get(); }

private:
    void _LoadPage(int page);
    void _LoadSlot(int page, int index);
    void _SaveSlot(int page, int index);
    void _SaveComment(int page, int index);
    void _LoadAndRestart(int index);
    void _UpdateSlotButtons();
    void _UpdateSlide();
    void _DrawSlotInfo(int index, bool used, int ox, int oy);

    bool _CanSave();
    float _Scale();
    void _PlaceButtons();
    // The comment buttons' part of a frame; true when an edit ended, which ends the frame.
    bool _UpdateComments(const MenuBarInput& input, bool enter, bool inputOpen);
    void _EndEdit();
    void _StartSlide(int direction, int target);
    void _StepSlide(int moving, int waiting);
    void _DrawCell(const Platform::Gpu::Matrix& slot, int cell, int x, int y, uint32_t color);

    CMenuScreenParts m_Parts;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_Marker;
    // The records are large: they live on the heap.
    std::unique_ptr<QuonGameSDK4th::GameLibrary::CGameData> m_Records[kSlotCount];
    std::unique_ptr<QuonGameSDK4th::GameLibrary::CGameData> m_SecondRecords[kSlotCount];
    DataSlot::SlotKind m_Kinds[kSlotCount] = {};
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_Thumbnails[kSlotCount];
    CButtonManager m_PageManager;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_PagePicture;
    QuonGameSDK4th::GameBase::CButton m_PageButtons[kPageCount];
    CButtonManager m_ArrowManager;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_ArrowPicture;
    QuonGameSDK4th::GameBase::CButton m_Arrows[2];
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_DigitPicture;
    QuonGameSDK4th::GameBase::CDivideTexture m_Digits;
    CButtonManager m_SlotManager;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_SlotPicture;
    QuonGameSDK4th::GameBase::CButton m_SlotButtons[kSlotCount];
    CButtonManager m_CommentManager;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_CommentPicture;
    QuonGameSDK4th::GameBase::CButton m_CommentButtons[kSlotCount];
    QuonGameSDK4th::GameBase::CEditTextTexture m_CommentText;
    bool m_Load;
    int32_t m_HoveredComment = -1;
    bool m_OverComment = false;
    // The slot whose comment is in the input method's box, or -1.
    int32_t m_EditedComment = -1;
    int32_t m_Page = 0;
    int32_t m_ChosenIndex = 0;
    int32_t m_SlotAlpha[kSlotCount] = {};
    int32_t m_CommentAlpha[kSlotCount] = {};
    QuonGameSDK4th::Base::Math::CQuadraticCounter m_SlideCounters[kSlotCount];
    int32_t m_SlideStates[kSlotCount] = {};
    int32_t m_SlideDirection = -1;
    int32_t m_SlidePhase = -1;
    int32_t m_TargetPage = 0;
    int32_t m_SelectedPage = 0;
    // Frames since the input method last held a composition, down to 0: Enter ends an edit only at 0.
    int m_QuietFrames = 0;
};

// The browsable relationship tree of the question and forecast scenes: one level of one heroine's tree with
// tabs for the three heroines and the days reached, a close button and the nodes as buttons. Choosing a node
// records it in the running game and selects its chapter; the scene reacts to the node-chosen flag. Game
// thread only.
#pragma once

#include "engine/base/graphics3d/TextureMulti.h"
#include "engine/base/math/Counter.h"
#include "engine/base/template/Mediator.h"
#include "engine/gamebase/Button.h"
#include "engine/gamebase/DivideTexture.h"
#include "game/app/ButtonManager.h"
#include "game/app/ScriptData.h"
#include "game/story/TreeBand.h"
#include "game/story/TreeButtons.h"
#include "game/story/TreeData.h"
#include "game/story/TreeLayout.h"
#include "game/story/TreeLevelPictures.h"
#include "platform/gpu/Matrix.h"

#include <array>
#include <cstdint>
#include <memory>

class CApp;

class CTreeDiagram : public QuonGameSDK4th::Base::Template::mediator<CApp> {
public:
    using CTextureMulti = QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti;
    using CDivideTexture = QuonGameSDK4th::GameBase::CDivideTexture;
    using CLinearCounter = QuonGameSDK4th::Base::Math::CLinearCounter;
    using CButton = QuonGameSDK4th::GameBase::CButton;
    using Matrix = Platform::Gpu::Matrix;

    enum Busy : int32_t { kIdle = 0, kSliding = 1, kChangingLevel = 2 };
    static constexpr int32_t kNoSlide = -1;

    CTreeDiagram() = default;
    CTreeDiagram(const CTreeDiagram&) = delete;
    CTreeDiagram& operator=(const CTreeDiagram&) = delete;
    ~CTreeDiagram() override;

    // Closed, on heroine 0 and level 0, with the day taken from the running game; the message window back in
    // its normal layout. Nothing without an owner.
    void Reset();
    // Opens on the heroine and level with a 30-frame fade-in; OpenNow shows it at once. A heroine outside 0
    // to 2 opens as heroine 0 and a level outside 0 to 4 as level 0.
    void Open(int heroine, int level);
    void OpenNow(int heroine, int level);
    // The pointer for the tabs, the close button and the ranks the level has passed; nothing reaches a button
    // while the diagram is closed, fading in, sliding or changing level.
    void UpdateInput(bool pushed, int x, int y);
    // Acts on the push and pointer state the last UpdateInput left in the buttons.
    void Update();
    // Under the caller's matrix; nothing until the frame is loaded.
    void Draw(const Matrix& m);
    // What the close button does, and the scenes' NO key: the view and the level released, value 2085 0.
    void Close();
    void ReleaseView();
    void ReleaseLines();

    bool IsOpen() const { return m_Open; }
    int32_t GetBusy() const { return m_Busy; }
    bool IsNodeChosen() const { return m_NodeChosen; }
    bool IsHeroineSwitched() const { return m_HeroineSwitched; }
    // The heroine whose tab asked for the switch; the host clears the request once it has acted on it.
    int32_t GetSwitchedHeroine() const { return m_SwitchedHeroine; }
    void ClearHeroineSwitched() { m_HeroineSwitched = false; }

    // State the tests read.
    bool IsFading() const { return m_Fading; }
    bool IsLevelChanging() const { return m_LevelChanging; }
    int32_t GetHeroine() const { return m_Heroine; }
    int32_t GetLevel() const { return m_Level; }
    int32_t GetRanksPassed() const { return m_RanksPassed; }
    int32_t GetDay() const { return m_Day; }
    int32_t GetSlideDirection() const { return m_SlideDirection; }
    int32_t GetSlideSubState() const { return m_SlideSubState; }
    int32_t GetLevelSubState() const { return m_LevelSubState; }
    bool IsHover(int r, int k) const { return m_Hover[r][k]; }
    TreePoint GetFacePos(int r, int k) const { return m_Pictures.facePos[r][k]; }
    TreePoint GetMarkPos(int r, int k) const { return m_Pictures.markPos[r][k]; }
    TreePoint GetStemPos(int n) const { return m_Pictures.stemPos[n]; }
    TreePoint GetBranchPos(int n) const { return m_Pictures.branchPos[n]; }
    CLinearCounter& GetFade() { return m_Fade; }
    CLinearCounter& GetSlide() { return m_Slide; }
    CLinearCounter& GetSlideAlpha() { return m_SlideAlpha; }
    CLinearCounter& GetLevelAlpha() { return m_LevelAlpha; }
    CButton& GetCloseButton() { return m_CloseButton; }
    CButton& GetHeroineTab(int i) { return m_HeroineTabs[i]; }
    CButton& GetLevelTab(int j) { return m_LevelTabs[j]; }
    // Null past the level's node count.
    CButton* GetButton(int r, int k) { return m_Nodes.Get(r, k); }

private:
    void _Open(int heroine, int level, bool fade);
    void _LoadCommon();
    void _SetTarget(int heroine, int level);
    void _LoadLevel(int level);
    void _BuildButtons(float s);
    void _UpdateSlide();
    void _UpdateLevelChange();
    void _ActOnFrameButtons();
    void _ActOnNodes();
    void _ChooseNode(int r, int k);
    void _PushTabs();
    int32_t _Value(int index);
    void _SetValue(int index, int32_t value);
    float _Scale();
    void _LogOnce(uint32_t kind, const char* format, int value);

    // Drawing.
    void _DrawFrame(const Matrix& m, float s, uint32_t color);
    void _DrawLevelPart(const Matrix& m, float s, uint32_t color, bool hoverOrder);
    void _DrawFaces(const Matrix& m, float s, int r, uint32_t color, bool hoverOrder);
    void _DrawLower(const Matrix& m, float s, uint32_t color);

    // Frame.
    CTextureMulti m_Background;
    CButtonManager m_CloseManager;
    CButtonManager m_HeroineManager;
    CButtonManager m_LevelManager;
    CTextureMulti m_CloseImage;
    CTextureMulti m_HeroineImage;
    CTextureMulti m_LevelImage;
    CButton m_CloseButton;
    std::array<CButton, kTreeHeroineCount> m_HeroineTabs;
    std::array<CButton, kTreeLevelCount> m_LevelTabs;
    TreeBand m_Band;
    // "obj\m000_002.bmp", "obj\m000_003.bmp", "obj\m000_004.bmp", "obj\m000_006.bmp".
    std::array<CTextureMulti, 4> m_FramePictures;
    CTextureMulti m_Arrow;

    // Level.
    std::array<CButtonManager, kTreeRankCount> m_RankManagers;
    TreeLevelPictures m_Pictures;
    TreeNodeButtons m_Nodes;

    CScriptData m_TreeData;

    // Selection.
    int32_t m_Heroine = 0;
    int32_t m_Level = 0;
    int32_t m_RanksPassed = 0;
    int32_t m_Day = 0;
    TreeLevelShape m_Shape;

    // State.
    bool m_Open = false;
    bool m_Fading = false;
    CLinearCounter m_Fade;
    int32_t m_Busy = kIdle;
    int32_t m_SlideDirection = kNoSlide;
    int32_t m_SlideSubState = 0;
    int32_t m_SlideTarget = 0;
    CLinearCounter m_Slide;
    CLinearCounter m_SlideAlpha;
    bool m_LevelChanging = false;
    int32_t m_LevelSubState = 0;
    int32_t m_LevelTarget = 0;
    CLinearCounter m_LevelAlpha;
    std::array<std::array<bool, kTreeNodeSlots>, kTreeRankCount> m_Hover{};
    bool m_NodeChosen = false;
    bool m_HeroineSwitched = false;
    int32_t m_SwitchedHeroine = 0;
    uint32_t m_Logged = 0;
};

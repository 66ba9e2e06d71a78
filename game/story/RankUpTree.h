// The rank-up tree: one level of a heroine's relationship tree, on which the rank-up judgement lands a mark
// on the chosen node, reveals the route to the next rank and lets its buttons appear, then shows the story's
// event or failure picture. The rank-up scene drives it; its only input is game key OK. Game thread only.
#pragma once

#include "engine/base/graphics3d/TextureMulti.h"
#include "engine/base/math/Counter.h"
#include "engine/base/sound/SoundEx.h"
#include "engine/base/template/Mediator.h"
#include "engine/gamebase/Button.h"
#include "engine/gamebase/DivideTexture.h"
#include "game/app/ButtonManager.h"
#include "game/app/RankUpButtonManager.h"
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

class CRankUpTree : public QuonGameSDK4th::Base::Template::mediator<CApp> {
public:
    using CTextureMulti = QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti;
    using CDivideTexture = QuonGameSDK4th::GameBase::CDivideTexture;
    using CLinearCounter = QuonGameSDK4th::Base::Math::CLinearCounter;
    using CSoundEx = QuonGameSDK4th::Base::Sound::CSoundEx;
    using Matrix = Platform::Gpu::Matrix;

    enum Direction : int32_t { kStraightDown = 0, kToTheLeft = 1, kToTheRight = 2 };

    CRankUpTree();
    CRankUpTree(const CRankUpTree&) = delete;
    CRankUpTree& operator=(const CRankUpTree&) = delete;
    ~CRankUpTree() override;

    // Takes the judgement's values from the running game, clears the state and loads the three sounds at
    // the effect level of the settings. Nothing without an owner.
    void Reset();
    // Loads the level and fades the tree in over 30 frames; OpenNow shows it at once. A heroine outside 0 to
    // 2 loads no tree file and keeps the tree data read before.
    void Open(int heroine, int level);
    void OpenNow(int heroine, int level);
    // The fade, the buttons' animations and, once judging, the judgement (OK skips its waits).
    void Update();
    // Under the caller's matrix; nothing until the background is loaded.
    void Draw(const Matrix& m);
    // The screen pixels the background, drawn next at full alpha and opaque there, lays over whatever lies
    // under them, a pixel inside each edge for the rounding; left at INT32_MIN when it reaches the screen's
    // left edge. False when it hides none.
    bool HiddenRect(QuonGameSDK4th::Base::Graphics::Graphics2D::RECT* hidden);

    // The scene starts the judgement; it runs once.
    void SetJudging(bool judging) { m_Judging = judging; }
    bool IsDone() const { return m_Done; }

    // State the scene and the tests read.
    bool IsActive() const { return m_Active; }
    bool IsFading() const { return m_Fading; }
    int32_t GetPhase() const { return m_Phase; }
    int32_t GetRanksPassed() const { return m_RanksPassed; }
    int32_t GetJudgedRank() const { return m_JudgedRank; }
    int32_t GetChosenNode() const { return m_ChosenNode; }
    int32_t GetChosenNodeIndex() const { return m_ChosenNodeIndex; }
    int32_t GetDay() const { return m_Day; }
    int32_t GetNum(int r) const { return m_Shape.num[r]; }
    int32_t GetAns(int r) const { return m_Shape.ans[r]; }
    int32_t GetDirection() const { return m_Direction; }
    float GetRevealScale(int r, int k) const { return m_RevealScale[r][k]; }
    float GetStampScale() const { return m_StampScale; }
    bool IsCorrectShown() const { return m_CorrectShown; }
    bool IsSkipped() const { return m_Skipped; }
    bool IsEventVisible() const { return m_EventVisible; }
    int32_t GetEventCell() const { return m_EventCell; }
    bool IsFailureVisible() const { return m_FailureVisible; }
    TreePoint GetMarkerStart() const { return m_MarkerStart; }
    TreePoint GetFacePos(int r, int k) const { return m_Pictures.facePos[r][k]; }
    TreePoint GetMarkPos(int r, int k) const { return m_Pictures.markPos[r][k]; }
    TreePoint GetStemPos(int n) const { return m_Pictures.stemPos[n]; }
    TreePoint GetBranchPos(int n) const { return m_Pictures.branchPos[n]; }
    TreePoint GetRoutePos(int n) const { return m_Pictures.routePos[n]; }
    CLinearCounter& GetFade() { return m_Fade; }
    CLinearCounter& GetAppear() { return m_Appear; }
    CLinearCounter& GetHorizontal() { return m_Horizontal; }
    CLinearCounter& GetVertical() { return m_Vertical; }
    CLinearCounter& GetEventAlpha() { return m_EventAlpha; }
    CLinearCounter& GetFailureAlpha() { return m_FailureAlpha; }
    CLinearCounter& GetHold() { return m_Hold; }
    CSoundEx& GetStampSound() { return m_StampSound; }
    CSoundEx& GetFailureSound() { return m_FailureSound; }
    CSoundEx& GetEventSound() { return m_EventSound; }
    // Rank 0 has the plain manager; ranks 1 and 2 the appearing ones. Null past the level's node count.
    QuonGameSDK4th::GameBase::CButton* GetButton(int r, int k) { return m_Nodes.Get(r, k); }
    CButtonManager& GetRank1Manager() { return m_Rank1Manager; }
    CRankUpButtonManager& GetRankManager(int r) { return *m_RankManagers[r - 1]; }

private:
    void _Open(int heroine, int level, bool fade);
    void _LoadCommon();
    void _SetTarget(int heroine, int level);
    void _LoadLevel(int level);
    void _BuildButtons(float scale);
    void _StartJudgement();
    void _StepJudgement(int p);
    void _Skip();
    void _CloseWrongNodes(int r);
    // Phase 20 and its route travel; phase 10 at once when the two ranks are not aligned.
    void _StartTravel(int p);
    // The event rules, then (in phase 12) the failure rules; false when none matches.
    bool _StartEvent(bool orFailure);
    bool _IsCorrect() const;
    bool _InRange(int r, int c) const { return r >= 0 && r < kTreeRankCount && c >= 0 && c < kTreeNodeSlots; }
    int32_t _Value(int index);
    float _Scale();
    // Once a tree for each kind of data that lies outside the tree.
    void _LogOnce(uint32_t kind, const char* format, int value);

    // Drawing.
    void _DrawFading(const Matrix& screen, float s);
    void _DrawJudged(const Matrix& screen, float s);
    void _DrawOverlays(const Matrix& screen, float s);
    void _DrawFaces(const Matrix& screen, float s, int r, uint32_t obtainedColor);
    void _DrawButtons(const Matrix& screen, int r, uint32_t color);
    void _DrawRoute(const Matrix& screen, float s, int n, bool clipped);
    void _DrawPicture(CTextureMulti& picture, const Matrix& screen, float s, TreePoint at, uint32_t color);
    void _DrawCell(CDivideTexture& grid, const Matrix& screen, float s, TreePoint at, uint32_t color,
                   int col);
    uint32_t _AppearColor();

    // Common pictures.
    CTextureMulti m_Background;
    int m_BackgroundOpaqueRows = 0;
    TreeBand m_Band;
    CTextureMulti m_Title;

    // Level; the buttons use the level's pictures.
    TreeLevelPictures m_Pictures;
    CButtonManager m_Rank1Manager;
    std::array<std::unique_ptr<CRankUpButtonManager>, 2> m_RankManagers;
    TreeNodeButtons m_Nodes;

    // Judgement pictures.
    CTextureMulti m_Marker;
    CTextureMulti m_OverlayBack;
    CTextureMulti m_EventStrip;
    CDivideTexture m_EventGrid;
    CTextureMulti m_FailurePicture;

    CSoundEx m_StampSound;
    CSoundEx m_FailureSound;
    CSoundEx m_EventSound;

    CScriptData m_TreeData;

    // Selection.
    int32_t m_Heroine = 0;
    int32_t m_Level = 0;
    int32_t m_RanksPassed = 0;
    int32_t m_Day = 0;

    bool m_Active = false;
    bool m_Fading = false;
    CLinearCounter m_Fade;

    TreeLevelShape m_Shape;

    // Judgement.
    int32_t m_Step = 0;
    int32_t m_Phase = 0;
    bool m_Done = false;
    bool m_Judging = false;
    int32_t m_ChosenNodeIndex = 0;
    int32_t m_JudgedRank = 0;
    int32_t m_ChosenNode = 0;
    std::array<std::array<float, kTreeNodeSlots>, kTreeRankCount> m_RevealScale{};
    bool m_CorrectShown = false;
    int32_t m_Direction = kStraightDown;
    TreePoint m_MarkerStart;
    CLinearCounter m_Appear;
    CLinearCounter m_Horizontal;
    CLinearCounter m_Vertical;
    float m_StampScale = 0.0f;
    bool m_EventVisible = false;
    int32_t m_EventCell = 0;
    CLinearCounter m_EventAlpha;
    CLinearCounter m_Hold;
    bool m_FailureVisible = false;
    CLinearCounter m_FailureAlpha;
    bool m_Chain = false;
    int32_t m_AppearCursor = 0;
    int32_t m_AppearingRank = 0;
    bool m_Skipped = false;
    // The OK push of this frame, read once.
    bool m_OkPushed = false;
    uint32_t m_Logged = 0;
};

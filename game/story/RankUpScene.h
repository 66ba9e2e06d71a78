// The rank-up judgement after an interrogation: over the status panel the heroine's devil picture breaks and
// advances a stage when the chosen question was the rank's answer, then her relationship tree shows the
// judgement, and the story goes on at a chapter or at the elapsed-time screen. Game thread only.
#pragma once

#include "engine/base/graphics3d/TextureMulti.h"
#include "engine/base/math/Counter.h"
#include "engine/base/sound/SoundEx.h"
#include "engine/gamebase/DivideTexture.h"
#include "game/app/GameMainTask.h"
#include "game/app/ScriptData.h"
#include "game/story/DevilScControl.h"
#include "game/story/RankUpTree.h"
#include "game/story/RasterEffect.h"

#include <array>
#include <cstdint>

class CApp;

// Sub-scene kind 9 of the story scene. Reads the scenario values the interrogation left (2080 heroine, 2081
// rank, 2082 chosen panel, 2030 the chosen question's heard flag) and 2110, the marker of an appearance
// chapter; writes 105 (SubStep), 2040, 2110 and the chapter, and hands back to the story's step machine.
class CRankUpScene : public IGameMainTask {
public:
    enum State : int32_t {
        kJudge = -1,
        kStartBreak = 0,
        kBreak = 1,
        kTreeWithoutBreak = 2,
        kTree = 3,
        kLastLook = 4,
        kAppeared = 5,
        kTreeShownAtInit = 10,
    };
    static constexpr int kRanks = 3;
    // A stored devil stage from which a break reaches the last picture.
    static constexpr int32_t kLastStage = 14;

    CRankUpScene() = default;
    CRankUpScene(const CRankUpScene&) = delete;
    CRankUpScene& operator=(const CRankUpScene&) = delete;
    ~CRankUpScene() override = default;

    // A missing question file, a level outside 0 to 4 or a heroine outside 0 to 2 leaves the answer panels
    // at 0; a rank outside 0 to 2 is never reached.
    void Init() override;
    // Nothing while the story runs a transition or has one waiting; OK below state 2 skips to the tree.
    void Update() override;
    void Draw() override;
    void Refresh() override {}
    void OnSuspend() override {}
    void OnResume() override {}
    void OnRemove() override {}
    // Nothing goes into a save thumbnail.
    void Draw2() override {}

    // State the tests read.
    int32_t GetState() const { return m_State; }
    int32_t GetAnswerPanel(int r) const { return m_AnswerPanels[r]; }
    int32_t GetStoredStage() const { return m_StoredStage; }
    bool IsRankReached() const { return m_RankReached; }
    int32_t GetCaseNumber() const { return m_CaseNumber; }
    int32_t GetCaseFigure() const { return m_CaseFigure; }
    CDevilScControl& GetDevil() { return m_Devil; }
    CRankUpTree& GetTree() { return m_Tree; }
    CRasterEffect& GetRaster() { return m_Raster; }
    QuonGameSDK4th::Base::Math::CLinearCounter& GetWaitCounter() { return m_Wait; }
    QuonGameSDK4th::Base::Sound::CSoundEx& GetMusic() { return m_Music; }

private:
    using CTextureMulti = QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti;
    using CDivideTexture = QuonGameSDK4th::GameBase::CDivideTexture;

    CApp& _App();
    int32_t _Value(int index);
    void _SetValue(int index, int32_t value);
    void _LoadPictures();
    void _Decide();
    void _Step(bool ok);
    void _ShowTree();
    // The devil picture's last stage reached: its chapter, without judging the ranks.
    void _EndWithAppearance();
    // The heard flag, the story's judgement, and the truth chapter or the elapsed-time screen.
    void _EndNormally();
    void _DrawHeader(const Platform::Gpu::Matrix& screen);

    CTextureMulti m_Background;
    CRasterEffect m_Raster;
    CTextureMulti m_PanelBack;
    CTextureMulti m_LowerBand;
    CDevilScControl m_Devil;
    CTextureMulti m_PanelFront;
    CTextureMulti m_Label1;
    CTextureMulti m_LevelBanner;
    CTextureMulti m_LevelWords1;
    CDivideTexture m_LevelWords1Grid;
    CTextureMulti m_LevelWords2;
    CDivideTexture m_LevelWords2Grid;
    CTextureMulti m_Label2;
    CTextureMulti m_Label3;
    CTextureMulti m_Label4;
    CTextureMulti m_LevelNumber;
    CDivideTexture m_LevelNumberGrid;
    CTextureMulti m_Digits1;
    CDivideTexture m_Digits1Grid;
    CTextureMulti m_Digits2;
    CDivideTexture m_Digits2Grid;
    CRankUpTree m_Tree;
    QuonGameSDK4th::Base::Math::CLinearCounter m_Wait;
    QuonGameSDK4th::Base::Sound::CSoundEx m_Music;
    CScriptData m_Questions;
    std::array<int32_t, kRanks> m_AnswerPanels{};
    int32_t m_State = kJudge;
    int32_t m_Heroine = 0;
    int32_t m_Level = 0;
    int32_t m_Day = 0;
    int32_t m_Hour = 0;
    int32_t m_Remaining = 0;
    int32_t m_CaseNumber = 0;
    int32_t m_CaseFigure = 0;
    int32_t m_StoredStage = 0;
    bool m_RankReached = false;
};

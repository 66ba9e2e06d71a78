// The rank-up scene's frame: the judgement, the devil picture's break and rest, the tree and the last look.
#include "game/story/RankUpScene.h"

#include "engine/base/auxiliary/DebugPrint.h"
#include "engine/base/input/VirtualKey.h"
#include "game/app/App.h"
#include "game/app/GameMainScene.h"

using QuonGameSDK4th::Base::Auxiliary::DebugTrace;

namespace {

constexpr int kRankValue = 2081;
constexpr int kChosenPanelValue = 2082;
constexpr int kRestFrames = 100;
constexpr int kLastLookFrames = 300;

} // namespace

// The tree, the devil picture and the ripple move before the state step, so _Step sees this
// frame's IsDone and IsBreakDone.
void CRankUpScene::Update() {
    if (GetOwner()->IsTransition()) {
        return;
    }
    m_Tree.Update();
    m_Devil.Update();
    m_Raster.Update();
    const bool ok = _App().GetVirtualKey().IsPush(QuonGameSDK4th::Base::Input::GK_OK);
    // The comparison leans on the order of the states: an OK push cuts short whatever comes before
    // kTreeWithoutBreak. m_Tree.Update has already run, so the same push cannot also skip the
    // tree's judgement.
    if (m_State < kTreeWithoutBreak && ok) {
        if (m_StoredStage >= kLastStage) {
            _EndWithAppearance();
            return;
        }
        m_State = kTreeWithoutBreak;
    }
    _Step(ok);
}

void CRankUpScene::_Step(bool ok) {
    switch (m_State) {
    case kJudge: {
        const int32_t rank = _Value(kRankValue);
        const int32_t chosen = _Value(kChosenPanelValue);
        const int32_t answer = rank >= 0 && rank < kRanks ? m_AnswerPanels[rank] : 0;
        DebugTrace("RankUpScene:%d, %d, %d", answer, rank, chosen);
        // The range is tested again because an outside rank gives answer 0: with rank -1 and
        // chosen 0 the two would match and count as a pass.
        if (rank >= 0 && rank < kRanks && answer == chosen) {
            m_State = kStartBreak;
            m_RankReached = true;
        } else {
            m_Wait.Set(0, 1, 1);
            m_State = kTreeWithoutBreak;
        }
        break;
    }
    case kStartBreak:
        m_Devil.SetBreakAllowed(m_RankReached);
        m_Devil.SetBreakActive(true);
        m_Wait.Set(0, 1, kRestFrames);
        m_State = kBreak;
        break;
    case kBreak:
        if (!m_Devil.IsBreakDone()) {
            break;
        }
        // Counted only once the break is done, so the rest follows the break instead of
        // overlapping it.
        m_Wait.Next();
        if (!m_Wait.IsEnd()) {
            break;
        }
        if (m_StoredStage >= kLastStage) {
            DebugTrace("悪魔画像出現スクリプト");
            _EndWithAppearance();
        } else {
            _ShowTree();
        }
        break;
    case kTreeWithoutBreak:
        _ShowTree();
        break;
    case kTree:
        if (m_Tree.IsDone()) {
            m_Wait.Set(0, 1, kLastLookFrames);
            m_State = kLastLook;
        }
        break;
    case kLastLook:
        if (m_Wait.IsEnd() || ok) {
            _EndNormally();
        } else {
            m_Wait.Next();
        }
        break;
    // Unlike _ShowTree, this neither opens the tree nor fades the devil picture.
    case kTreeShownAtInit:
        m_Tree.SetJudging(true);
        m_State = kTree;
        break;
    default:
        break;
    }
}

// Judging is switched on at once, yet the tree's Update returns early while it fades, so the
// judgement waits for the full picture.
void CRankUpScene::_ShowTree() {
    m_Tree.Open(m_Heroine, m_Level);
    m_Tree.SetJudging(true);
    m_Devil.FadeOut();
    m_State = kTree;
}

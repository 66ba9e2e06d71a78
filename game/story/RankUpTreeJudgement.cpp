// The rank-up judgement: the mark landing on the chosen node, the route travel to the next rank, its
// buttons appearing, the final stamp, and the event and failure pictures with their holds.
#include "engine/gamelibrary/talk/GameData.h"
#include "game/app/App.h"
#include "game/story/RankUpRules.h"
#include "game/story/RankUpTree.h"
#include "game/story/TreeButtons.h"

namespace {

constexpr int kChainValue = 3712;
constexpr int kHoldFrames = 90;
constexpr int kOverlayFrames = 30;

// A waiting phase moves on once its counter is at the end, and steps the counter on every other frame.
bool Waited(QuonGameSDK4th::Base::Math::CLinearCounter& counter) {
    if (counter.IsEnd()) {
        return true;
    }
    counter.Next();
    return false;
}

} // namespace

bool CRankUpTree::_IsCorrect() const {
    return m_ChosenNode == m_Shape.ans[m_JudgedRank];
}

void CRankUpTree::_StartJudgement() {
    m_MarkerStart = {0, 0};
    LoadTreePicture(m_Marker, "obj\\m011_000.bmp");
    for (auto& row : m_RevealScale) {
        row.fill(1.0f);
    }
    // Phase 10 takes 0.1 off this each frame, so the mark shrinks from three times its size for
    // about twenty frames before it lands, while the other nodes stay at 1.
    m_RevealScale[m_JudgedRank][m_ChosenNode] = 3.0f;
    LoadTreePicture(m_OverlayBack, "obj\\l015_000.bmp");
    LoadTreePicture(m_EventStrip, "obj\\l015_002.bmp");
    m_EventGrid.m_pTexture = &m_EventStrip;
    m_EventGrid.m_Cols = 3;
    m_EventGrid.m_Rows = 1;
    LoadTreePicture(m_FailurePicture, "obj\\l015_001.bmp");
    m_EventAlpha.Set(0, 0, 0);
}

// Jumps to phase 12 with the results that phases 10, 11 and 15 would have left: the mark at full
// size and, for a correct choice, the wrong nodes closed and the next rank's buttons all shown.
// Events, failures and the last rank's final stamp are decided from phase 12 on, so a skip does
// not lose them.
void CRankUpTree::_Skip() {
    const int r = m_JudgedRank;
    m_Phase = 12;
    m_RevealScale[r][m_ChosenNode] = 1.0f;
    m_Appear.Set(255, 255, 0);
    if (!_IsCorrect()) {
        return;
    }
    _CloseWrongNodes(r);
    m_CorrectShown = true;
    if (r < kTreeRankCount - 1) {
        m_RankManagers[r]->ShowAll();
    }
    m_Skipped = true;
}

// Runs over all the rank's slots, not just its node count, and writes a closed mark to the game
// data for each one that is neither obtained nor the answer. m_Nodes itself is not changed here.
void CRankUpTree::_CloseWrongNodes(int r) {
    QuonGameSDK4th::GameLibrary::CGameData& data = GetOwner()->GetGameData();
    for (int k = 0; k < kTreeNodeSlots; ++k) {
        if (!IsTreeObtained(m_Nodes.values[r][k]) && k != m_Shape.ans[r]) {
            WriteClosedMark(data, m_Heroine, m_Day, r, k);
        }
    }
}

void CRankUpTree::_StartTravel(int p) {
    if (p != 1 && p != 2) {
        _LogOnce(1u << 6, "CRankUpTree: %d ranks passed in a route travel; the mark lands without it", p);
        m_Phase = 10;
        return;
    }
    // Routes only join ranks whose columns line up.
    if (m_Shape.num[p - 1] != m_Shape.num[p]) {
        m_Phase = 10;
        return;
    }
    const int32_t above = m_Shape.ans[p - 1];
    const int32_t below = m_Shape.ans[p];
    // Both ways take 60 counted frames: straight down is 90 in one run, while a sideways route
    // goes 50 down, then across, then from 50 to 90, at 20 frames each.
    if (above == below) {
        m_Direction = kStraightDown;
        m_Vertical.Set(0, 90, 60);
    } else {
        m_Direction = above > below ? kToTheLeft : kToTheRight;
        m_Vertical.Set(0, 50, 20);
    }
    // With p = 1 and the answer above in column 1, the marker starts at 274 + 353 = 627 across and
    // 136 + 45 = 181 down.
    m_MarkerStart = {274 * above + 353, 136 * p + 45};
    m_Phase = 21;
}

// An event comes before a failure, which is looked up only when no event is found and the caller
// asks for it. False leaves the phase as it was, so the caller has to end the judgement itself.
bool CRankUpTree::_StartEvent(bool orFailure) {
    const QuonGameSDK4th::GameLibrary::CGameData& data = GetOwner()->GetGameData();
    RankUpEvent event;
    if (FindRankUpEvent(data, m_Day, m_Heroine, m_JudgedRank, &event)) {
        m_EventCell = event.cell;
        if (event.chain) {
            m_Chain = true;
        }
        m_Phase = 30;
        return true;
    }
    if (orFailure && IsRankUpFailure(data, m_Day, m_Heroine, m_JudgedRank)) {
        m_Phase = 35;
        return true;
    }
    return false;
}

// Runs one phase a call, except that 35 runs on into 36. A correct choice goes through 20 to 23 if
// it travels, then 10, 11, 15 and 12, and from there to 30 for an event, 35 for a failure, or the
// end; on the last rank 11 leads straight to 12 and then to 40. A wrong choice ends at 11 unless
// it was skipped to 12.
void CRankUpTree::_StepJudgement(int p) {
    const int r = m_JudgedRank;
    const int c = m_ChosenNode;
    const bool correct = _IsCorrect();
    switch (m_Phase) {
    case 0:
        m_Phase = r != 0 && correct ? 20 : 10;
        break;
    case 10: {
        float& scale = m_RevealScale[r][c];
        if (scale < 1.0f) {
            scale = 1.0f;
            m_StampSound.Play(false, 0.0);
            if (correct) {
                m_CorrectShown = true;
                _CloseWrongNodes(r);
            }
            m_Phase = 11;
        } else {
            scale -= 0.1f;
        }
        break;
    }
    case 11:
        if (!correct) {
            m_Done = true;
        } else if (r < kTreeRankCount - 1) {
            m_Appear.Set(255, 255, 0);
            m_AppearCursor = 0;
            m_AppearingRank = r;
            m_Phase = 15;
        } else {
            m_Appear.Set(0, 255, 30);
            m_Phase = 12;
        }
        break;
    case 12:
        if (!Waited(m_Appear)) {
            break;
        }
        if (r == kTreeRankCount - 1 && correct) {
            m_Phase = 40;
        } else if (!correct || !_StartEvent(true)) {
            m_Phase = 13;
            m_Done = true;
        }
        break;
    case 15: {
        CRankUpButtonManager& manager = *m_RankManagers[m_AppearingRank];
        const int count = m_Nodes.counts[m_AppearingRank + 1];
        int shown = 0;
        // A button counts once it is visible and has finished showing. The first frame shows
        // button 0; when that is done, shown is 1, the cursor moves to 1 and button 1 starts, so
        // they appear one after another. Past the check below, shown is under count, which keeps
        // the cursor a valid index.
        for (int i = 0; i < count; ++i) {
            if (manager.IsButtonVisible(i) && !manager.IsButtonShowing(i)) {
                ++shown;
            }
        }
        if (shown == count) {
            m_Phase = 12;
            break;
        }
        if (m_AppearCursor < shown) {
            ++m_AppearCursor;
        }
        if (!manager.IsButtonVisible(m_AppearCursor)) {
            manager.ShowButton(m_AppearCursor);
        }
        break;
    }
    case 20:
        _StartTravel(p);
        break;
    case 21:
        if (!Waited(m_Vertical)) {
            break;
        }
        if (m_Direction == kStraightDown) {
            m_Phase = 10;
        } else {
            int routeWidth = 0;
            int height = 0;
            if (r == 1 || r == 2) {
                m_Pictures.routes[r - 1].GetSize(&routeWidth, &height);
            }
            int markerWidth = 0;
            m_Marker.GetSize(&markerWidth, &height);
            m_Horizontal.Set(0, routeWidth - markerWidth, 20);
            m_Phase = 22;
        }
        break;
    case 22:
        if (Waited(m_Horizontal)) {
            m_Vertical.Set(50, 90, 20);
            m_Phase = 23;
        }
        break;
    case 23:
        if (Waited(m_Vertical)) {
            m_Phase = 10;
        }
        break;
    case 28:
    case 33:
        // OK cuts the hold short. Phase 28 leads back to 30 for the second event picture, and 33
        // leads on to the failure picture.
        if (m_OkPushed || m_Hold.IsEnd()) {
            m_EventAlpha.Set(255, 0, kOverlayFrames);
            m_Phase = m_Phase == 28 ? 29 : 34;
        } else {
            m_Hold.Next();
        }
        break;
    case 29:
        if (Waited(m_EventAlpha)) {
            m_EventCell = 1;
            m_Phase = 30;
        }
        break;
    case 30:
        m_EventSound.Play(false, 0.0);
        m_EventAlpha.Set(0, 255, kOverlayFrames);
        m_EventVisible = true;
        m_Phase = 31;
        break;
    case 31:
        if (Waited(m_EventAlpha)) {
            m_Phase = 32;
        }
        break;
    case 32:
        if (m_Chain && _Value(kChainValue) > 0) {
            // Cleared so that phase 32, reached again after the second picture, does not chain
            // once more.
            m_Chain = false;
            m_Phase = 28;
            m_Hold.Set(0, 1, kHoldFrames);
        } else if (IsRankUpFailure(GetOwner()->GetGameData(), m_Day, m_Heroine, r)) {
            m_Phase = 33;
            m_Hold.Set(0, 1, kHoldFrames);
        } else {
            m_Done = true;
        }
        break;
    case 34:
        if (Waited(m_EventAlpha)) {
            m_Phase = 35;
        }
        break;
    case 35:
        m_FailureSound.Play(false, 0.0);
        m_FailureAlpha.Set(0, 255, kOverlayFrames);
        m_FailureVisible = true;
        m_Phase = 36;
        [[fallthrough]];
    case 36:
        if (Waited(m_FailureAlpha)) {
            m_Phase = 37;
        }
        break;
    case 37:
        m_Done = true;
        break;
    case 40:
        m_StampScale = 3.0f;
        m_Phase = 41;
        break;
    case 41:
        m_StampScale -= 0.2f;
        // From 3.0 in steps of 0.2 the stamp takes about ten frames; setting it to 1.0 then drops
        // the rounding error.
        if (m_StampScale <= 1.0f) {
            m_StampSound.Play(false, 0.0);
            m_StampScale = 1.0f;
            m_Phase = 42;
        }
        break;
    case 42:
        if (!_StartEvent(false)) {
            m_Done = true;
        }
        break;
    default:
        break;
    }
}

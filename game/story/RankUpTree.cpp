// The rank-up tree's life: its reset from the running game, the level loaded with its buttons, and the
// per-frame update that drives the judgement.
#include "game/story/RankUpTree.h"

#include "engine/base/auxiliary/DebugPrint.h"
#include "engine/base/input/VirtualKey.h"
#include "game/app/App.h"
#include "game/app/ScreenDraw.h"
#include "game/story/TreeButtons.h"

using QuonGameSDK4th::Base::Auxiliary::ErrorPrint;
using QuonGameSDK4th::GameBase::CButton;

namespace {

constexpr int kMasterVolumeEntry = 20;
constexpr int kEffectVolumeEntry = 22;
constexpr int kEffectOnEntry = 32;
constexpr int kMasterOnEntry = 36;
constexpr int kFadeFrames = 30;

} // namespace

// GetRankManager dereferences these slots without a test, so they hold empty managers even before
// a level is opened.
CRankUpTree::CRankUpTree() {
    for (std::unique_ptr<CRankUpButtonManager>& manager : m_RankManagers) {
        manager = std::make_unique<CRankUpButtonManager>();
    }
}

// Members are destroyed in reverse order of declaration, which would take m_Nodes before the
// managers that point at its buttons. The body therefore lets go by hand, managers first and
// buttons after, and leaves m_Pictures to its own destructor.
CRankUpTree::~CRankUpTree() {
    // The managers hold the buttons, the buttons the pictures.
    m_Rank1Manager.Clear();
    for (std::unique_ptr<CRankUpButtonManager>& manager : m_RankManagers) {
        manager.reset();
    }
    m_Nodes.Release();
}

// Must run before Open: _BuildButtons locks and places the buttons by the m_Day and m_ChosenNode
// read here. m_RanksPassed is not touched, since _SetTarget reads it for the level.
void CRankUpTree::Reset() {
    CApp* app = GetOwner();
    if (app == nullptr) {
        return;
    }
    m_ChosenNodeIndex = _Value(kTreeChosenNodeIndexValue);
    m_JudgedRank = _Value(kTreeJudgedRankValue);
    m_ChosenNode = _Value(kTreeChosenNodeValue);
    m_Day = _Value(kTreeDayValue);
    if (!IsTreeLevel(m_Day)) {
        _LogOnce(1u << 0, "CRankUpTree: day %d lies outside the trees; no rank is locked or closed", m_Day);
    }

    m_Heroine = 0;
    m_Level = 0;
    m_Active = false;
    m_Fading = false;
    m_Step = 0;
    m_Done = false;
    m_Judging = false;
    m_Direction = kStraightDown;
    m_EventVisible = false;
    m_EventCell = 0;
    m_FailureVisible = false;
    m_Chain = false;
    m_Skipped = false;
    m_CorrectShown = false;
    for (auto& row : m_RevealScale) {
        row.fill(0.0f);
    }
    m_StampScale = 0.0f;
    m_Appear.Set(0, 0, 0);
    m_Horizontal.Set(0, 0, 0);
    m_Vertical.Set(0, 0, 0);

    const QuonGameSDK4th::GameLibrary::CConfigData& config = app->GetConfigData();
    // All four settings are multiplied, so either switch at 0 gives level 0. With master 50,
    // effect 60 and both switches 1 the level is 0.5 * 1 * 1 * 60 * 10 = 300; the cast below drops
    // any fraction.
    const float level = static_cast<float>(config.GetConfigData(kMasterVolumeEntry)) / 100.0f *
                        static_cast<float>(config.GetConfigData(kMasterOnEntry)) *
                        static_cast<float>(config.GetConfigData(kEffectOnEntry)) *
                        static_cast<float>(config.GetConfigData(kEffectVolumeEntry)) * 10.0f;
    const struct {
        CSoundEx* sound;
        const char* name;
    } sounds[] = {{&m_StampSound, "se\\se_zarvo004.ogg"},
                  {&m_FailureSound, "se\\se_zarvo003.ogg"},
                  {&m_EventSound, "se\\se_zarvo008.ogg"}};
    for (const auto& entry : sounds) {
        entry.sound->Load(entry.name);
        entry.sound->SetVolumeLevel(static_cast<int32_t>(level));
    }
}

void CRankUpTree::Open(int heroine, int level) {
    _Open(heroine, level, true);
}

void CRankUpTree::OpenNow(int heroine, int level) {
    _Open(heroine, level, false);
}

// _SetTarget goes before _LoadLevel because the buttons are placed by the m_RanksPassed it reads.
// The fade only gets its counter here; Update runs it and _DrawFading takes its alpha from it.
void CRankUpTree::_Open(int heroine, int level, bool fade) {
    if (GetOwner() == nullptr) {
        return;
    }
    _LoadCommon();
    m_Active = true;
    m_Fading = fade;
    if (fade) {
        m_Fade.Set(0, 255, kFadeFrames);
    }
    _SetTarget(heroine, level);
    _LoadLevel(level);
}

void CRankUpTree::_LoadCommon() {
    if (m_Background.IsCreated()) {
        return;
    }
    LoadTreePicture(m_Background, "obj\\m000_000.bmp");
    m_BackgroundOpaqueRows = OpaqueTopRows(m_Background);
    m_Band.Load();
    LoadTreePicture(m_Title, "obj\\m000_007.bmp");
}

void CRankUpTree::_SetTarget(int heroine, int level) {
    m_Heroine = heroine;
    m_Level = level;
    if (!IsTreeHeroine(heroine)) {
        _LogOnce(1u << 1, "CRankUpTree: heroine %d has no tree; no file is read and nothing is written",
                 heroine);
    }
    if (!IsTreeLevel(level)) {
        _LogOnce(1u << 2, "CRankUpTree: level %d lies outside the trees; its progress reads as 0", level);
    }
    if (IsTreeHeroine(heroine) && IsTreeLevel(level)) {
        m_RanksPassed = ReadRanksPassed(GetOwner()->GetGameData(), heroine, level);
    }
}

void CRankUpTree::_LoadLevel(int level) {
    m_Shape = LoadTreeLevel(m_TreeData, m_Heroine, level);
    if (const std::optional<int32_t> num = UnbuildableRankCount(m_Shape)) {
        _LogOnce(1u << 3, "CRankUpTree: a rank of %d nodes; at most four are built, none placed", *num);
    }
    m_Pictures.Load(m_Shape, m_Heroine, level, TreeStemPos);
    m_Level = level;
    _BuildButtons(_Scale());
}

// Rank index 0 goes to m_Rank1Manager, 1 and 2 to m_RankManagers[r - 1]. Buttons are created and
// handed over first, then placed, and shown last.
void CRankUpTree::_BuildButtons(float s) {
    CApp* app = GetOwner();
    const QuonGameSDK4th::GameLibrary::CGameData& data = app->GetGameData();
    // The managers point at the buttons about to be replaced.
    m_Rank1Manager.Clear();
    for (std::unique_ptr<CRankUpButtonManager>& manager : m_RankManagers) {
        manager = std::make_unique<CRankUpButtonManager>();
    }
    // Counts ranks from 1, hence the r + 1 below: a locked rank of 2 locks the nodes of r = 1.
    const int lockedRank = RankUpTreeLockedRank(data, m_Day, m_Heroine);
    const TreeNodePictures pictures{nullptr, nullptr, &m_Pictures.obtained};
    m_Nodes.Make(data, m_Shape, m_Heroine, m_Level);
    for (int r = 0; r < kTreeRankCount; ++r) {
        TreeNodePictures rankPictures = pictures;
        rankPictures.node = &m_Pictures.nodes[r];
        rankPictures.locked = &m_Pictures.locked[r];
        for (int k = 0; k < m_Nodes.counts[r]; ++k) {
            CButton& button = m_Nodes.buttons[r][k];
            CreateTreeNodeButton(button, rankPictures, lockedRank == r + 1, k, r, m_Nodes.values[r][k],
                                 m_RanksPassed);
            if (r == 0) {
                m_Rank1Manager.AddButton(&button);
            } else {
                m_RankManagers[r - 1]->AddButton(&button);
            }
        }
    }

    for (int r = 0; r < kTreeRankCount; ++r) {
        const int32_t num = m_Shape.num[r];
        // _DrawFaces makes the same test: when the chosen node is this rank's answer, faces are
        // drawn in place of its buttons. With m_RanksPassed 1 and the right node chosen, ranks 0
        // and 1 go to kTreeAway and only rank 2 keeps its buttons on the tree.
        const bool judgedAway = m_RanksPassed == r && m_ChosenNode == m_Shape.ans[r];
        for (int k = 0; k < m_Nodes.counts[r]; ++k) {
            TreePoint at = kTreeAway;
            if (m_RanksPassed < r + 1) {
                at = TreeWindowPoint(TreeNodePos(k, r, num, m_Nodes.values[r][k]), s);
            }
            if (judgedAway) {
                at = kTreeAway;
            }
            PlaceTreeNodeButton(m_Nodes.buttons[r][k], at.x, at.y, s);
        }
    }

    m_Rank1Manager.SetOwner(app);
    for (std::unique_ptr<CRankUpButtonManager>& manager : m_RankManagers) {
        manager->SetOwner(app);
    }
    m_Rank1Manager.ShowNow();
    // The rank that a right answer would open next is left unshown: m_RankManagers[0] with no rank
    // passed, m_RankManagers[1] with one. From two on, both are shown.
    if (m_RanksPassed != 0) {
        m_RankManagers[0]->ShowAll();
    }
    if (m_RanksPassed != 1) {
        m_RankManagers[1]->ShowAll();
    }
}

void CRankUpTree::Update() {
    if (m_Fading) {
        // The frame that finds the fade ended still returns, so buttons and judgement start on the
        // next one.
        if (m_Fade.IsEnd()) {
            m_Fading = false;
        }
        m_Fade.Next();
        return;
    }
    if (!m_Active) {
        return;
    }
    m_Rank1Manager.Update();
    for (std::unique_ptr<CRankUpButtonManager>& manager : m_RankManagers) {
        manager->Update();
    }
    if (!m_Judging || GetOwner() == nullptr) {
        return;
    }
    m_OkPushed = GetOwner()->GetVirtualKey().IsPush(QuonGameSDK4th::Base::Input::GK_OK);
    // Both values come from the game data and index the tree's arrays, so they are checked before
    // any step. Setting m_Done lets the scene move on to its last look; this branch may run again
    // each frame, and _LogOnce keeps it to one message.
    if (!_InRange(m_JudgedRank, m_ChosenNode)) {
        if (!_InRange(m_JudgedRank, 0)) {
            _LogOnce(1u << 4, "CRankUpTree: judged rank %d lies outside the tree; the judgement ends",
                     m_JudgedRank);
        } else {
            _LogOnce(1u << 5, "CRankUpTree: chosen node %d lies outside the rank; the judgement ends",
                     m_ChosenNode);
        }
        m_Done = true;
        return;
    }
    // In phases 12 to 14 and from 24 on, the push is not turned into a skip here.
    if (m_OkPushed && (m_Phase < 12 || (m_Phase >= 15 && m_Phase <= 23))) {
        _Skip();
    }
    // The first judging frame only sets up; stepping starts a frame later. m_Step 1 also tells
    // _DrawJudged that the opening route may be drawn.
    if (m_Step == 0) {
        _StartJudgement();
        m_Step = 1;
        m_Phase = 0;
    } else {
        _StepJudgement(m_RanksPassed);
    }
}

int32_t CRankUpTree::_Value(int index) {
    return GetOwner()->GetGameData().GetLocalSenarioData(index);
}

// The layout is 1280 wide, so a screen 1920 wide gives 1.5. The owner is not tested here; callers
// do that first.
float CRankUpTree::_Scale() {
    return static_cast<float>(GetOwner()->GetConfigData().GetScreenWidth()) / 1280.0f;
}

// Each kind is one bit of m_Logged, which Reset leaves alone: after kinds 1 and 4 it holds 5, and
// a second 4 prints nothing.
void CRankUpTree::_LogOnce(uint32_t kind, const char* format, int value) {
    if ((m_Logged & kind) != 0) {
        return;
    }
    m_Logged |= kind;
    ErrorPrint(format, value);
}

// The tree diagram's life: its reset, the frame and the level loaded with their buttons, the input, the
// heroine slide and the level change, and the choice of a node.
#include "game/story/TreeDiagram.h"

#include "engine/base/auxiliary/DebugPrint.h"
#include "engine/gamelibrary/talk/TalkManager.h"
#include "game/app/App.h"
#include "game/story/TreeButtons.h"

using QuonGameSDK4th::Base::Auxiliary::ErrorPrint;

namespace {

constexpr int kFadeFrames = 30;
constexpr int kSlideFrames = 20;
constexpr int kSlideDistance = 100;
constexpr int kTabLockFrames = 20;
constexpr int kChoiceLockFrames = 30;
constexpr int kHoverSound = 2;
// Fed as the pointer position to managers that must not hear the input, far from any button inside
// the window.
constexpr int kOutside = -9999;
constexpr int kStateRows = 5;
constexpr int kTreeOpenValue = 2085;
constexpr int kLevelValue = 2086;
constexpr int kPlayViewValue = 2040;
constexpr int kStoryBranchValue = 2120;
constexpr int kSubStepValue = 105;
constexpr int kChosenSubStep = 3;
constexpr TreePoint kClosePos{1222, 0};

// Obtained nodes of the second rank whose replay carries a story value into value 2120.
struct BranchNode {
    int code;
    int value;
};
// The codes are those of NodeCode: 1211 is heroine 0, level 2, rank index 1, node 1; 2212 is
// heroine 1, node 2, and 3210 heroine 2, node 0, of the same level and rank.
constexpr BranchNode kBranchNodes[] = {{1211, 2121}, {2212, 2122}, {3210, 2123}};

void CreateTab(QuonGameSDK4th::GameBase::CButton& button, CTreeDiagram::CTextureMulti& image, int cols,
               int col) {
    // The tab's column stays fixed while rows 0 to 4 supply the button's five pictures.
    button.Create(&image, cols, kStateRows, col, 0, col, 1, col, 2, col, 3, col, 4);
    button.SetAutoPushUp(false);
    button.SetEnableIntersect(true);
    button.SetEnablePushIntersect(false);
}

TreePoint LevelTabPos(int j, int day) {
    // On day 1, tabs 0 and 1 stand at x 29 and 172 and the later ones are put away, so a level
    // cannot be picked before its day.
    return j <= day ? TreePoint{29 + 143 * j, 623} : kTreeAway;
}

} // namespace

CTreeDiagram::~CTreeDiagram() {
    // The managers point at the buttons.
    for (CButtonManager& manager : m_RankManagers) {
        manager.Clear();
    }
}

void CTreeDiagram::Reset() {
    CApp* app = GetOwner();
    if (app == nullptr) {
        return;
    }
    m_Heroine = 0;
    m_Level = 0;
    m_NodeChosen = false;
    m_HeroineSwitched = false;
    // Tab placement and rank locks work from this copy, so a day that changes in the running game
    // takes effect only after another Reset.
    m_Day = _Value(kTreeDayValue);
    if (!IsTreeLevel(m_Day)) {
        _LogOnce(1u << 0, "CTreeDiagram: day %d lies outside the trees; no rank is locked", m_Day);
    }
    m_Open = false;
    m_SlideDirection = kNoSlide;
    m_SlideSubState = 0;
    m_SlideTarget = 0;
    m_Slide.Set(0, 0, 0);
    m_SlideAlpha.Set(0, 0, 0);
    m_Fading = false;
    m_Busy = kIdle;
    m_LevelChanging = false;
    m_LevelSubState = 0;
    m_LevelTarget = 0;
    m_LevelAlpha.Set(0, 0, 0);
    for (auto& row : m_Hover) {
        row.fill(false);
    }
    if (QuonGameSDK4th::GameLibrary::CTalkManager* talk = app->GetTalkManager()) {
        // Layout 0 replaces the layout 1 that _ChooseNode loads when an obtained node of the
        // second or third rank is replayed.
        talk->GetMessageManager()->ReloadWindowLayout(0);
    }
}

void CTreeDiagram::Open(int heroine, int level) {
    _Open(heroine, level, true);
}

void CTreeDiagram::OpenNow(int heroine, int level) {
    _Open(heroine, level, false);
}

// Brings up the tree in a fixed order: arguments forced into range, shared pictures and tabs
// loaded, selection set, then the level loaded. The range checks come first because heroine and
// level index the tab arrays below.
void CTreeDiagram::_Open(int heroine, int level, bool fade) {
    if (GetOwner() == nullptr) {
        return;
    }
    // The selection comes from the running game, where a damaged save may put anything.
    if (!IsTreeHeroine(heroine)) {
        _LogOnce(1u << 1, "CTreeDiagram: heroine %d has no tree; heroine 0 is shown", heroine);
        heroine = 0;
    }
    if (!IsTreeLevel(level)) {
        _LogOnce(1u << 2, "CTreeDiagram: level %d lies outside the trees; level 0 is shown", level);
        level = 0;
    }
    // The background stands for the whole shared set. Close releases it with the rest, so a
    // reopened diagram loads everything again, while opening over a view still loaded skips this
    // and does not add the buttons to their managers twice.
    if (!m_Background.IsCreated()) {
        _LoadCommon();
    }
    m_Open = true;
    m_Fading = fade;
    if (fade) {
        m_Fade.Set(0, 255, kFadeFrames);
    }
    m_Heroine = heroine;
    m_HeroineTabs[heroine].PushDown();
    m_LevelTabs[level].PushDown();
    _SetValue(kTreeOpenValue, 1);
    // Has to precede _LoadLevel, which picks the tree file by m_Heroine and decides the buttons'
    // states by m_RanksPassed.
    _SetTarget(heroine, level);
    _LoadLevel(level);
}

void CTreeDiagram::_LoadCommon() {
    CApp* app = GetOwner();
    const float s = _Scale();
    LoadTreePicture(m_Background, "obj\\m000_000.bmp");
    LoadTreePicture(m_CloseImage, "obj\\m000_001.bmp");
    LoadTreePicture(m_HeroineImage, "obj\\l002_003.bmp");
    LoadTreePicture(m_LevelImage, "obj\\m000_005.bmp");
    const auto place = [s](CButton& button, TreePoint at) {
        // kTreeAway is used as a window position as it stands; only real layout points are scaled.
        const TreePoint window = at == kTreeAway ? at : TreeWindowPoint(at, s);
        PlaceTreeNodeButton(button, window.x, window.y, s);
    };
    CreateTab(m_CloseButton, m_CloseImage, 1, 0);
    place(m_CloseButton, kClosePos);
    m_CloseManager.AddButton(&m_CloseButton);
    for (int i = 0; i < kTreeHeroineCount; ++i) {
        CreateTab(m_HeroineTabs[i], m_HeroineImage, kTreeHeroineCount, i);
        place(m_HeroineTabs[i], {842 + 120 * i, 35});
        m_HeroineManager.AddButton(&m_HeroineTabs[i]);
    }
    for (int j = 0; j < kTreeLevelCount; ++j) {
        CreateTab(m_LevelTabs[j], m_LevelImage, kTreeLevelCount, j);
        place(m_LevelTabs[j], LevelTabPos(j, m_Day));
        m_LevelManager.AddButton(&m_LevelTabs[j]);
    }
    for (CButtonManager* manager : {&m_CloseManager, &m_HeroineManager, &m_LevelManager}) {
        manager->SetOwner(app);
        manager->ShowNow();
    }
    m_Band.Load();
    const char* const frames[] = {"obj\\m000_002.bmp", "obj\\m000_003.bmp", "obj\\m000_004.bmp",
                                  "obj\\m000_006.bmp"};
    for (size_t n = 0; n < m_FramePictures.size(); ++n) {
        LoadTreePicture(m_FramePictures[n], frames[n]);
    }
    LoadTreePicture(m_Arrow, "obj\\m002_000.bmp");
}

void CTreeDiagram::_SetTarget(int heroine, int level) {
    m_Heroine = heroine;
    m_Level = level;
    // Read once for each selection; button building and input both rely on this copy, so it must
    // be refreshed whenever heroine or level changes.
    m_RanksPassed = ReadRanksPassed(GetOwner()->GetGameData(), heroine, level);
    _PushTabs();
}

// Only the selected heroine's and level's tabs stay held down.
void CTreeDiagram::_PushTabs() {
    for (int i = 0; i < kTreeHeroineCount; ++i) {
        if (i == m_Heroine) {
            m_HeroineTabs[i].PushDown();
        } else {
            m_HeroineTabs[i].PushUp();
        }
    }
    for (int j = 0; j < kTreeLevelCount; ++j) {
        if (j == m_Level) {
            m_LevelTabs[j].PushDown();
        } else {
            m_LevelTabs[j].PushUp();
        }
    }
}

// Loads the file, pictures and buttons of one level for the heroine already in m_Heroine. Callers
// run _SetTarget first, so that the passed ranks belong to the same level.
void CTreeDiagram::_LoadLevel(int level) {
    m_Shape = LoadTreeLevel(m_TreeData, m_Heroine, level);
    // A bad count is logged but does not stop the load: Make limits it to 0 to 4, so the loops
    // over the buttons stay inside the arrays.
    if (const std::optional<int32_t> num = UnbuildableRankCount(m_Shape)) {
        _LogOnce(1u << 3, "CTreeDiagram: a rank of %d nodes; at most four are built, none placed", *num);
    }
    m_Pictures.Load(m_Shape, m_Heroine, level, DiagramStemPos);
    // _BuildButtons reads the node values by m_Level, so it is set before the call.
    m_Level = level;
    _BuildButtons(_Scale());
}

void CTreeDiagram::_BuildButtons(float s) {
    CApp* app = GetOwner();
    const QuonGameSDK4th::GameLibrary::CGameData& data = app->GetGameData();
    for (CButtonManager& manager : m_RankManagers) {
        // The managers hold the addresses of the old buttons, which Make is about to free.
        manager.Clear();
    }
    const std::array<bool, kTreeRankCount> locked = DiagramLockedRanks(data, m_Day, m_Heroine, m_RanksPassed);
    m_Nodes.Make(data, m_Shape, m_Heroine, m_Level);
    for (int r = 0; r < kTreeRankCount; ++r) {
        const TreeNodePictures pictures{&m_Pictures.nodes[r], &m_Pictures.locked[r], &m_Pictures.obtained};
        const int32_t num = m_Shape.num[r];
        for (int k = 0; k < m_Nodes.counts[r]; ++k) {
            CButton& button = m_Nodes.buttons[r][k];
            const int32_t value = m_Nodes.values[r][k];
            CreateTreeNodeButton(button, pictures, locked[r], k, r, value, m_RanksPassed);
            TreePoint at = kTreeOffScreen;
            // Unobtained nodes of a passed rank leave the screen. With one rank passed, rank 0
            // keeps only its obtained nodes, while ranks 1 and 2 place all of theirs.
            if (m_RanksPassed < r + 1 || IsTreeObtained(value)) {
                at = TreeWindowPoint(DiagramNodePos(k, r, num, value), s);
            }
            PlaceTreeNodeButton(button, at.x, at.y, s);
            m_RankManagers[r].AddButton(&button);
        }
        m_RankManagers[r].SetOwner(app);
        m_RankManagers[r].ShowNow();
    }
}

// Hands the pointer to each manager, or a neutral input when the manager must not react. All of
// them are deaf while the diagram is closed, fading, sliding or changing level.
void CTreeDiagram::UpdateInput(bool pushed, int x, int y) {
    const bool deaf = !m_Open || m_Fading || m_Busy != kIdle;
    const auto feed = [&](CButtonManager& manager, bool hears) {
        if (hears && !deaf) {
            manager.UpdateInput(pushed, x, y);
        } else {
            // A deaf manager is still fed each time, with no push and a far position, instead of
            // being left with its last input.
            manager.UpdateInput(false, kOutside, kOutside);
        }
    };
    feed(m_CloseManager, true);
    feed(m_HeroineManager, true);
    feed(m_LevelManager, true);
    feed(m_RankManagers[0], true);
    // The second rank hears input once one rank is passed and the third once two are, whatever its
    // buttons' own state.
    feed(m_RankManagers[1], m_RanksPassed >= 1);
    feed(m_RankManagers[2], m_RanksPassed >= 2);
}

// Runs one thing a frame, in order of precedence: the opening fade, a heroine slide, a level
// change, and only then the buttons. If a heroine tab and a level tab are both taken in one frame,
// the slide therefore runs to its end before the level changes.
void CTreeDiagram::Update() {
    if (m_Fading) {
        // The end is tested before the counter moves, and the frame that finds it still returns,
        // so buttons are first handled on the following update.
        if (m_Fade.IsEnd()) {
            m_Fading = false;
        }
        m_Fade.Next();
        return;
    }
    if (!m_Open || GetOwner() == nullptr) {
        return;
    }
    if (m_SlideDirection != kNoSlide) {
        _UpdateSlide();
        return;
    }
    if (m_LevelChanging) {
        _UpdateLevelChange();
        return;
    }
    m_HeroineManager.Update();
    m_CloseManager.Update();
    m_LevelManager.Update();
    for (CButtonManager& manager : m_RankManagers) {
        manager.Update();
    }
    _ActOnFrameButtons();
    // The close button may just have shut the diagram and freed the node buttons.
    if (m_Open) {
        _ActOnNodes();
    }
}

// Plays the switch in two halves. In sub-state 0 the old tree moves out and fades; when both
// counters end, the new heroine's tree is loaded and sub-state 10 brings it in from the opposite
// side. Both halves need both counters at their end before moving on.
void CTreeDiagram::_UpdateSlide() {
    const float s = _Scale();
    const int distance = static_cast<int>(static_cast<float>(kSlideDistance) * s);
    if (m_SlideSubState == 0 && m_Slide.IsEnd() && m_SlideAlpha.IsEnd()) {
        // The selection changes only now, once the old tree has faded to 0, so the swap happens
        // out of sight. It must come before _LoadLevel, which reads the new heroine and her passed
        // ranks.
        _SetTarget(m_SlideTarget, m_Level);
        // From heroine 0 to 2 at scale 1 the old tree runs from 0 to -100 and the new one from 100
        // to 0; going back, both signs are reversed.
        m_Slide.Set(m_SlideDirection == 0 ? -distance : distance, 0, kSlideFrames);
        m_SlideAlpha.Set(0, 255, kSlideFrames);
        m_SlideSubState = 10;
        ReleaseLines();
        _LoadLevel(m_Level);
    } else if (m_SlideSubState == 10 && m_Slide.IsEnd() && m_SlideAlpha.IsEnd()) {
        m_Slide.Set(0, 0, 0);
        m_SlideAlpha.Set(0, 0, 0);
        m_SlideDirection = kNoSlide;
        m_SlideTarget = 0;
        m_SlideSubState = 0;
        // Ends the deafness that _ActOnFrameButtons began, so UpdateInput passes the pointer on
        // again.
        m_Busy = kIdle;
    }
    m_Slide.Next();
    m_SlideAlpha.Next();
}

// Works like the second half of a slide, with alpha alone: sub-state 0 swaps the level as soon as
// the alpha counter is at its end, and sub-state 10 waits for the fade-in before input is
// released.
void CTreeDiagram::_UpdateLevelChange() {
    if (m_LevelSubState == 0 && m_LevelAlpha.IsEnd()) {
        // The heroine stays, but the passed ranks are kept for each level and must be read again
        // before the buttons are built.
        _SetTarget(m_Heroine, m_LevelTarget);
        m_LevelAlpha.Set(0, 255, kSlideFrames);
        m_LevelSubState = 10;
        ReleaseLines();
        _LoadLevel(m_LevelTarget);
    } else if (m_LevelSubState == 10 && m_LevelAlpha.IsEnd()) {
        m_LevelAlpha.Set(0, 0, 0);
        m_LevelChanging = false;
        m_LevelSubState = 0;
        m_Busy = kIdle;
        m_LevelTarget = 0;
    }
    m_LevelAlpha.Next();
}

void CTreeDiagram::_ActOnFrameButtons() {
    CApp& app = *GetOwner();
    // Plays the hover sound as a side effect and the push sound on a push, and returns true only
    // for the push. It therefore has to be called once for every button, even one whose push will
    // be ignored.
    const auto entered = [&](CButton& button) {
        if (button.IsIntersectFirst()) {
            app.GetSystemSound(kHoverSound)->Play(false, 0.0);
        }
        if (!button.IsPushDown()) {
            return false;
        }
        app.PlaySystemSE1();
        return true;
    };
    for (int i = 0; i < kTreeHeroineCount; ++i) {
        // The button is asked first, so the current heroine's tab still makes its sounds although
        // it starts no slide.
        if (!entered(m_HeroineTabs[i]) || i == m_Heroine) {
            continue;
        }
        // The lock lasts 20 frames, as long as the outward half; m_Busy keeps the diagram's own
        // buttons deaf through the inward half as well.
        app.GetMouse().LockFrame(kTabLockFrames);
        app.GetKeyboard().LockFrame(kTabLockFrames);
        const int distance = static_cast<int>(static_cast<float>(kSlideDistance) * _Scale());
        // 0 means towards a lower heroine number, where the old tree leaves to positive x; 1 means
        // towards a higher one. _UpdateSlide reads it again to choose the side the new tree enters
        // from.
        m_SlideDirection = i < m_Heroine ? 0 : 1;
        m_Slide.Set(0, i < m_Heroine ? distance : -distance, kSlideFrames);
        m_SlideAlpha.Set(255, 0, kSlideFrames);
        m_SlideTarget = i;
        m_Busy = kSliding;
        m_SlideSubState = 0;
        m_HeroineSwitched = true;
        m_SwitchedHeroine = i;
        // Let go at once; the full set of tabs is brought in line by _SetTarget in the middle of
        // the slide.
        m_HeroineTabs[m_Heroine].PushUp();
    }
    for (int j = 0; j < kTreeLevelCount; ++j) {
        if (entered(m_LevelTabs[j])) {
            // No fade-out is started, unlike for a heroine, and the level already shown is not
            // excluded: a push on its tab loads it again.
            m_LevelTarget = j;
            m_Busy = kChangingLevel;
            m_LevelChanging = true;
        }
    }
    if (entered(m_CloseButton)) {
        Close();
    }
}

void CTreeDiagram::_ActOnNodes() {
    CApp& app = *GetOwner();
    // Marks are rebuilt every frame until a node is chosen. From then on they are no longer
    // cleared, so the chosen node keeps its mark.
    if (!m_NodeChosen) {
        for (auto& row : m_Hover) {
            row.fill(false);
        }
    }
    for (int r = 0; r < kTreeRankCount; ++r) {
        for (int k = 0; k < m_Nodes.counts[r]; ++k) {
            CButton& button = m_Nodes.buttons[r][k];
            if (button.IsIntersectFirst()) {
                app.GetSystemSound(kHoverSound)->Play(false, 0.0);
            }
            // Hovering marks obtained nodes only; an unobtained node gets its mark from
            // _ChooseNode when it is pushed.
            if (button.IsIntersect() && IsTreeObtained(m_Nodes.values[r][k])) {
                m_Hover[r][k] = true;
            }
            if (button.IsPushDown()) {
                app.PlaySystemSE1();
                _ChooseNode(r, k);
            }
        }
    }
}

// Leaves the choice in the scenario values and the chapter for the story to act on; nothing is
// played from here. An obtained node is replayed, while a new one instead records where its own
// value is kept.
void CTreeDiagram::_ChooseNode(int r, int k) {
    CApp& app = *GetOwner();
    const int h = m_Heroine;
    const int level = m_Level;
    const int code = NodeCode(h, level, r, k);
    if (IsTreeObtained(m_Nodes.values[r][k])) {
        if (r == 1) {
            for (const BranchNode& node : kBranchNodes) {
                if (node.code == code) {
                    // Copies the current content of 2121, 2122 or 2123, not the index itself. The
                    // test for r == 1 agrees with the table, whose codes all have 1 as their tens
                    // digit.
                    _SetValue(kStoryBranchValue, _Value(node.value));
                }
            }
        }
        _SetValue(kPlayViewValue, 1);
        // Replays of the first rank keep the window layout that is already loaded.
        if (r >= 1) {
            if (QuonGameSDK4th::GameLibrary::CTalkManager* talk = app.GetTalkManager()) {
                talk->GetMessageManager()->ReloadWindowLayout(1);
            }
        }
    } else {
        // For heroine 1, level 2, rank 0, node 3 this stores 3703, while the chapter set below is
        // 2203.
        _SetValue(kTreeChosenNodeIndexValue, NodeValueIndex(h, level, r, k));
    }
    _SetValue(kLevelValue, level);
    _SetValue(kTreeHeroineValue, h);
    _SetValue(kTreeChosenNodeValue, k);
    app.GetGameData().SetChapter(code);
    _SetValue(kSubStepValue, kChosenSubStep);
    m_Hover[r][k] = true;
    m_NodeChosen = true;
    // Holds both devices for 30 frames, so a repeated press cannot choose a second node straight
    // away.
    app.GetMouse().LockFrame(kChoiceLockFrames);
    app.GetKeyboard().LockFrame(kChoiceLockFrames);
}

// Frees both the shared view and the level's own part, so the next opening starts from the files.
// Without an owner there is no game data to write, and only the release is done.
void CTreeDiagram::Close() {
    ReleaseView();
    m_Open = false;
    ReleaseLines();
    if (GetOwner() != nullptr) {
        _SetValue(kTreeOpenValue, 0);
    }
}

void CTreeDiagram::ReleaseView() {
    m_Background.Release();
    for (CButtonManager* manager : {&m_CloseManager, &m_HeroineManager, &m_LevelManager}) {
        // Cleared before the buttons they point at are released.
        manager->Clear();
    }
    m_CloseButton.Release();
    for (CButton& tab : m_HeroineTabs) {
        tab.Release();
    }
    for (CButton& tab : m_LevelTabs) {
        tab.Release();
    }
    m_CloseImage.Release();
    m_HeroineImage.Release();
    m_LevelImage.Release();
    m_Band.Release();
    for (CTextureMulti& picture : m_FramePictures) {
        picture.Release();
    }
    m_Arrow.Release();
}

void CTreeDiagram::ReleaseLines() {
    for (CButtonManager& manager : m_RankManagers) {
        // The order matters: m_Nodes.Release frees the button arrays whose addresses these
        // managers hold.
        manager.Clear();
    }
    m_Nodes.Release();
    for (CTextureMulti& picture : m_Pictures.nodes) {
        picture.Release();
    }
    m_Pictures.stem.Release();
    for (CTextureMulti& branch : m_Pictures.branches) {
        branch.Release();
    }
}

int32_t CTreeDiagram::_Value(int index) {
    // Does not check the owner; the entry points that can run without one return or skip the
    // access before coming here.
    return GetOwner()->GetGameData().GetLocalSenarioData(index);
}

void CTreeDiagram::_SetValue(int index, int32_t value) {
    GetOwner()->GetGameData().SetLocalSenarioData(index, value);
}

float CTreeDiagram::_Scale() {
    // The layout is drawn for a window 1280 wide: 1920 gives 1.5 and 640 gives 0.5. The height
    // plays no part.
    return static_cast<float>(GetOwner()->GetConfigData().GetScreenWidth()) / 1280.0f;
}

// Each kind is one bit of m_Logged, so a message appears once for each kind however often its case
// recurs. Reset leaves the mask alone, and a new message needs a bit of its own.
void CTreeDiagram::_LogOnce(uint32_t kind, const char* format, int value) {
    if ((m_Logged & kind) != 0) {
        return;
    }
    m_Logged |= kind;
    ErrorPrint(format, value);
}

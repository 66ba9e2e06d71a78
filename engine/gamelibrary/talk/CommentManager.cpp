// The comment overlay's lifecycle, per-frame steps, rows and drawing.
#include "engine/gamelibrary/talk/CommentManager.h"

#include "engine/base/auxiliary/DebugPrint.h"
#include "engine/base/math/Random.h"
#include "engine/gamelibrary/talk/ConfigData.h"
#include "engine/gamelibrary/talk/GameData.h"

#include <algorithm>

namespace QuonGameSDK4th::GameLibrary {

namespace {

// The layout value that selects the 4:3 layout, with its 18 rows in place of 12.
constexpr int kSquareLayout = 52;
// A reservation goes back once its comment's right edge has come this far left.
constexpr int32_t kReservationFree = 1150;
// A row stays busy while a comment on it reaches past this.
constexpr int32_t kRowBusy = 949;

// Where the line is now: the start less the scroll, plus the texture's width. Worked out here rather than
// taken from the last draw so that hidden comments still give their rows back.
int32_t RightEdge(CCommentTexture& line) {
    int width = 0, height = 0;
    line.GetTexture().GetSize(&width, &height);
    return static_cast<int32_t>(
        std::clamp<int64_t>(int64_t{line.GetStartX()} - line.GetScroll() + width, INT32_MIN, INT32_MAX));
}

} // namespace

CCommentManager::CCommentManager(CTalkManager* owner, CConfigData* config, CGameData* gameData)
    : mediator(owner), m_pConfigData(config), m_pGameData(gameData) {
    m_Wait.Set(0, 0, 0);
    for (CCommentTexture& slot : m_Slots) {
        // Lane -1 means that the slot holds no reservation; with 0 the first Update would release
        // lane 0 on behalf of an unused slot.
        slot.SetLane(-1);
    }
}

CCommentManager::~CCommentManager() = default;

bool CCommentManager::LoadCommentFile(const std::string& fileName) {
    if (fileName.empty()) {
        return false;
    }
    // _ReadFile appends to the block list, so the old blocks must go first. The current block then
    // stays -1, and nothing streams until StartComment picks one.
    ClearComments();
    _ReadFile(fileName);
    m_CurrentBlock = -1;
    m_Position = 0;
    m_Wait.Set(0, 0, 0);
    m_bFinished = false;
    m_bRunning = true;
    m_Data.m_On = true;
    m_Data.m_FileName = fileName;
    return true;
}

void CCommentManager::StartComment(int32_t block) {
    m_CurrentBlock = block;
    m_Order.clear();
    m_LineCount = 0;
    const auto found = std::find_if(m_CommentDataList.begin(), m_CommentDataList.end(),
                                    [block](const CommentBlock& b) { return b.m_Number == block; });
    if (found != m_CommentDataList.end()) {
        m_LineCount = static_cast<int32_t>(found->m_Lines.size());
        m_MinWait = found->m_MinWait;
        // Kept as a range because _ShowNextLine adds a random part of it to the minimum; it can be
        // zero or negative when the file's maximum is not above its minimum.
        m_WaitRange = found->m_MaxWait - found->m_MinWait;
        m_Order.resize(static_cast<size_t>(m_LineCount));
        for (int32_t i = 0; i < m_LineCount; ++i) {
            m_Order[static_cast<size_t>(i)] = i;
        }
        Base::Math::CRandom random;
        const auto n = static_cast<uint32_t>(m_LineCount);
        // Swapping within the list keeps it a permutation of the line indexes, so a line comes up
        // once per StartComment, whatever numbers are drawn.
        for (uint32_t j = 0; j < n; ++j) {
            std::swap(m_Order[j], m_Order[random.GetRand(n)]);
        }
    }
    m_Wait.Set(0, 1, 1);
    m_Position = 0;
    // A block without lines has nothing to stream: it is done rather than read past its empty order.
    m_bFinished = found != m_CommentDataList.end() && m_LineCount == 0;
    m_bRunning = true;
    m_Data.m_On = true;
    m_Data.m_Block = block;
}

// The order matters: finished comments are cleared first, the rest scroll, inline comments get
// their rows, reservations are given back, and only then may a new line appear. It can therefore
// use a slot, row or lane freed in the same update.
void CCommentManager::Update() {
    for (CCommentTexture& slot : m_Slots) {
        if (slot.IsCreated() && slot.IsFinished()) {
            slot.Clear();
        }
    }
    // Tested before the sweep below, so the counters return to 0 one update after the last inline
    // comment has finished.
    if (m_InlineAdded > 0 && m_InlineFinished >= m_InlineAdded) {
        _ClearInline();
    }
    for (auto it = m_Inline.begin(); it != m_Inline.end();) {
        if ((*it)->IsCreated() && (*it)->IsFinished()) {
            (*it)->Clear();
            it = m_Inline.erase(it);
            ++m_InlineFinished;
        } else {
            ++it;
        }
    }
    for (CCommentTexture& slot : m_Slots) {
        slot.Update();
    }
    for (auto& line : m_Inline) {
        // Placed one at a time, after the slots have moved: _PickRow sees the current edges and
        // also the rows just given to earlier inline comments.
        if (line->IsNeedsPlacement()) {
            line->SetPos(kStartX, _PickRow());
        }
    }
    for (auto& line : m_Inline) {
        line->Update();
    }
    for (CCommentTexture& slot : m_Slots) {
        const int32_t lane = slot.GetLane();
        // A lane is also released when its slot was cleared above; otherwise it would stay
        // reserved with no comment to free it.
        if (lane >= 0 && (!slot.IsCreated() || RightEdge(slot) <= kReservationFree)) {
            m_Reservations[static_cast<size_t>(lane)] = 0;
            slot.SetLane(-1);
        }
    }
    if (!m_CommentDataList.empty() && m_CurrentBlock != -1 && !m_bFinished && !m_Order.empty() &&
        m_Wait.IsEnd()) {
        _ShowNextLine();
    }
    m_Wait.Next();
}

void CCommentManager::_ShowNextLine() {
    const auto reservation = std::find(m_Reservations.begin(), m_Reservations.end(), 0);
    // With 14 lanes taken, the position and the wait stay as they are, so the same line is still
    // the next one to show.
    if (reservation == m_Reservations.end()) {
        return;
    }
    const auto block = std::find_if(m_CommentDataList.begin(), m_CommentDataList.end(),
                                    [this](const CommentBlock& b) { return b.m_Number == m_CurrentBlock; });
    const auto index = static_cast<size_t>(m_Order[static_cast<size_t>(m_Position)]);
    if (block != m_CommentDataList.end() && index < block->m_Lines.size()) {
        const CommentLine& line = block->m_Lines[index];
        const int32_t y = _PickRow();
        const auto slot =
            std::find_if(m_Slots.begin(), m_Slots.end(), [](CCommentTexture& s) { return !s.IsCreated(); });
        // The reservation is taken only once the texture exists. Without a free slot, or when
        // Create fails, the line is skipped, since the position below moves on regardless.
        if (slot != m_Slots.end() &&
            slot->Create(line.m_Text, line.m_Color, line.m_Color2, line.m_Param, line.m_Size)) {
            slot->SetPos(kStartX, y);
            slot->SetLane(static_cast<int32_t>(reservation - m_Reservations.begin()));
            *reservation = 1;
        }
    }
    // A range that is not positive (maximum at or under the minimum) waits the minimum.
    int32_t wait = m_MinWait;
    // A minimum of 30 and a maximum of 50 give 30 plus a draw from GetRand(20). The test also
    // keeps a negative range from turning into a huge unsigned one.
    if (m_WaitRange > 0) {
        Base::Math::CRandom random;
        wait += static_cast<int32_t>(random.GetRand(static_cast<uint32_t>(m_WaitRange)));
    }
    m_Wait.Set(0, 1, std::max(wait, 0));
    // Finished means that the last line has been handed out; comments already on screen go on
    // scrolling.
    if (++m_Position >= m_LineCount) {
        m_bFinished = true;
    }
}

int32_t CCommentManager::_RowCount() const {
    return m_pConfigData->GetConfigData(kSquareLayout) != 0 ? 18 : 12;
}

// Returns a height in pixels, not a row number: row 3 gives 120. Rows are matched by exact
// starting height, so a comment placed at 50 blocks none. When no row is free, one is drawn from
// the full set and comments may overlap.
int32_t CCommentManager::_PickRow() {
    const int32_t rows = _RowCount();
    std::vector<int32_t> free;
    for (int32_t row = 0; row < rows; ++row) {
        const int32_t y = row * kRowHeight;
        const auto busy = [y](CCommentTexture& line) {
            return line.IsCreated() && line.GetStartY() == y && RightEdge(line) > kRowBusy;
        };
        bool taken = std::any_of(m_Slots.begin(), m_Slots.end(), busy);
        taken = taken || std::any_of(m_Inline.begin(), m_Inline.end(), [&busy](auto& l) { return busy(*l); });
        if (!taken) {
            free.push_back(row);
        }
    }
    Base::Math::CRandom random;
    if (free.empty()) {
        return static_cast<int32_t>(random.GetRand(static_cast<uint32_t>(rows))) * kRowHeight;
    }
    return free[random.GetRand(static_cast<uint32_t>(free.size()))] * kRowHeight;
}

void CCommentManager::Draw() {
    // Hides the drawing only; Update goes on scrolling and streaming behind it.
    if (m_pGameData->GetLocalSenarioData(kHideSwitch) == 1) {
        return;
    }
    // Positions are laid out for a width of 1280, so a screen 1024 wide draws at 0.8.
    const float scale = static_cast<float>(m_pConfigData->GetScreenWidth()) / 1280.0f;
    for (CCommentTexture& slot : m_Slots) {
        if (slot.IsCreated()) {
            slot.Draw(scale);
        }
    }
    for (auto& line : m_Inline) {
        if (line->IsCreated()) {
            line->Draw(scale);
        }
    }
}

// Lanes and reservations are reset together; a lane left in a slot could later release a
// reservation that another slot has taken.
void CCommentManager::_ClearSlots() {
    for (CCommentTexture& slot : m_Slots) {
        slot.Clear();
        slot.SetLane(-1);
    }
    m_Reservations.fill(0);
}

void CCommentManager::_ClearInline() {
    for (auto& line : m_Inline) {
        line->Clear();
    }
    m_Inline.clear();
    // The counters must fall with the list, or Update would compare new comments with the totals
    // of old ones.
    m_InlineAdded = 0;
    m_InlineFinished = 0;
}

void CCommentManager::ClearComments() {
    m_CommentDataList.clear();
    _ClearSlots();
    _ClearInline();
    m_Order.clear();
    m_LineCount = 0;
    m_CurrentBlock = -1;
    m_Wait.Set(0, 0, 0);
    m_Position = 0;
    m_bFinished = false;
}

void CCommentManager::Release() {
    m_CommentDataList.clear();
    Base::Auxiliary::DebugTrace("m_CommentDataList.clear()");
    ClearComments();
    m_bRunning = false;
    m_Data.Clear();
    m_Data.m_On = false;
}

void CCommentManager::Reset() {
    m_CommentDataList.clear();
    m_Data.Clear();
    // The current block and order are kept, but Update streams nothing while the block list is
    // empty.
    _ClearSlots();
    m_bRunning = false;
    m_Data.m_On = false;
}

} // namespace QuonGameSDK4th::GameLibrary

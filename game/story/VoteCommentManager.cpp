/*
 * Sends the lines of a comment block across the screen in shuffled order. Load parses the file
 * into blocks, and SelectBlock makes one current and reshuffles it. Each Update releases lanes,
 * clears finished comments, moves the others and, when the timer has ended, starts the next line.
 * m_Order holds the shuffled line indexes and m_Position the next one to use, while m_Lanes and
 * each slot's lane record which lanes are taken. Nothing moves until the scene sets m_Active.
 */
#include "game/story/VoteCommentManager.h"

#include "engine/base/auxiliary/StringHelpers.h"
#include "engine/base/file/ScriptReader.h"
#include "game/app/App.h"

#include <utility>

using QuonGameSDK4th::Base::Auxiliary::StringToInt;
using QuonGameSDK4th::Base::Math::CRandom;

namespace {

constexpr int kFields = 10;
constexpr uint32_t kTextColor = 0xFFFFFFFFu;
constexpr uint32_t kShadowColor = 0xFF000000u;
constexpr int32_t kFontHeight = 30;
constexpr int32_t kStartX = 1280;
constexpr int32_t kLaneFreeX = 1100;

// Heights by the first draw mod 3, then the second. The first row's fourth height is 296, out of step with
// its neighbours; the comment files were laid out around it.
constexpr int32_t kHeights0[] = {100, 132, 164, 296, 228, 260};
constexpr int32_t kHeights1[] = {292, 324, 356, 388, 420, 452};
constexpr int32_t kHeights2[] = {484, 516, 548, 580, 612};

} // namespace

void CVoteCommentManager::Load(const std::string& file) {
    m_Blocks.clear();
    QuonGameSDK4th::Base::File::CScriptReader reader;
    if (reader.Load(file)) {
        std::string fields[kFields];
        VoteCommentBlock* block = nullptr;
        while (reader.ReadLine(fields, kFields)) {
            // "#p" opens a block with its id, minimum and maximum interval, and "##" closes it.
            // Other lines belong to the open block, by their first field alone; outside a block
            // they are ignored.
            if (fields[0] == "#p") {
                m_Blocks.push_back(
                    {StringToInt(fields[1]), StringToInt(fields[2]), StringToInt(fields[3]), {}});
                // A later push_back may move the blocks, but this pointer is set anew right after
                // each one, so it does not go stale.
                block = &m_Blocks.back();
            } else if (fields[0] == "##") {
                block = nullptr;
            } else if (block != nullptr) {
                block->lines.push_back({static_cast<int32_t>(block->lines.size()), fields[0]});
            }
        }
    }
    CRandom random;
    // _Prepare has to precede _SetTimer, which reads the minimum and range it stores.
    _Prepare(_FindBlock(m_CurrentId), random);
    _SetTimer(random);
    m_Position = 0;
    m_Lanes.fill(false);
}

const VoteCommentBlock* CVoteCommentManager::_FindBlock(int32_t id) const {
    for (const VoteCommentBlock& block : m_Blocks) {
        if (block.id == id) {
            return &block;
        }
    }
    return nullptr;
}

void CVoteCommentManager::_Prepare(const VoteCommentBlock* block, CRandom& random) {
    m_Order.clear();
    if (block == nullptr) {
        m_Count = 0;
        return;
    }
    m_Count = static_cast<int32_t>(block->lines.size());
    m_Minimum = block->minimum;
    // A maximum below the minimum leaves the minimum alone.
    m_Range = block->maximum > block->minimum ? block->maximum - block->minimum : 0;
    for (int32_t i = 0; i < m_Count; ++i) {
        m_Order.push_back(i);
    }
    // Swapping keeps m_Order a permutation, so no line is repeated or lost. An empty block skips
    // the loop, and with it the modulo by zero.
    for (int32_t i = 0; i < m_Count; ++i) {
        std::swap(m_Order[i], m_Order[random.GenRand() % static_cast<uint32_t>(m_Count)]);
    }
}

void CVoteCommentManager::_SetTimer(CRandom& random) {
    // The maximum itself is not reached: 60 and 90 give a range of 30, so 60 to 89. A range of 0
    // must skip the modulo.
    const int32_t extra =
        m_Range != 0 ? static_cast<int32_t>(random.GenRand() % static_cast<uint32_t>(m_Range)) : 0;
    m_Timer.Set(0, 1, m_Minimum + extra);
}

void CVoteCommentManager::SelectBlock(int32_t id) {
    m_CurrentId = id;
    const VoteCommentBlock* block = _FindBlock(id);
    if (block != nullptr) {
        CRandom random;
        _Prepare(block, random);
    } else {
        // m_Count keeps its old value here. Update still cannot index the empty order, because
        // _FindBlock gives null for this id first.
        m_Order.clear();
    }
    m_Position = 0;
    m_Finished = false;
}

void CVoteCommentManager::Update() {
    if (!m_Active) {
        return;
    }
    // A lane is free again once its comment's right end has passed 1100 on the 1280 scale, which
    // is 1650 in a 1920-wide window.
    const int32_t laneFree = static_cast<int32_t>(static_cast<float>(kLaneFreeX) * _Scale());
    for (Slot& slot : m_Slots) {
        if (slot.lane >= 0 && slot.comment.GetRight() <= laneFree) {
            m_Lanes[slot.lane] = false;
            // Forgetting the lane keeps this comment from releasing it again after another comment
            // has taken it.
            slot.lane = -1;
        }
        if (slot.comment.IsCreated() && slot.comment.IsFinished()) {
            slot.comment.Clear();
        }
    }
    for (Slot& slot : m_Slots) {
        if (slot.comment.IsCreated() && !slot.comment.IsFinished()) {
            slot.comment.Update();
        }
    }
    // Checked after the movement, so comments already on screen still travel out while no new ones
    // start and the timer stands still.
    if (m_Finished || m_Stop) {
        return;
    }
    if (m_Timer.IsEnd()) {
        const VoteCommentBlock* block = _FindBlock(m_CurrentId);
        if (block != nullptr) {
            // A block without lines finishes here without showing one.
            if (m_Position < m_Count) {
                // A lane only limits how many comments may be near the right edge at once; the
                // height is picked at random without regard to it.
                int32_t lane = 0;
                while (lane < kLanes && m_Lanes[lane]) {
                    ++lane;
                }
                if (lane < kLanes) {
                    _AddComment(lane, block->lines[m_Order[m_Position]].text);
                    CRandom random;
                    _SetTimer(random);
                }
                ++m_Position;
            }
            // Set in the same update that starts the last line, so IsFinished can be true while
            // comments are still crossing.
            if (m_Position >= m_Count) {
                m_Finished = true;
            }
        }
    }
    m_Timer.Next();
}

void CVoteCommentManager::_AddComment(int32_t lane, const std::string& text) {
    // The first empty slot is used, and the lane is marked only together with a slot, so a taken
    // lane has a comment that will release it.
    for (Slot& slot : m_Slots) {
        if (slot.comment.IsCreated()) {
            continue;
        }
        slot.comment.Create(text, kTextColor, kShadowColor, 0, kFontHeight);
        PickStartPosition(&slot.x, &slot.y);
        slot.comment.SetPos(slot.x, slot.y);
        slot.lane = lane;
        m_Lanes[lane] = true;
        return;
    }
}

void CVoteCommentManager::PickStartPosition(int32_t* x, int32_t* y) {
    CRandom random;
    const uint32_t a = random.GenRand();
    *x = kStartX;
    // Three bands of the screen, about equally likely. The lowest has five heights instead of six,
    // hence its own modulo.
    switch (a % 3) {
    case 0:
        *y = kHeights0[random.GenRand() % 6];
        break;
    case 1:
        *y = kHeights1[random.GenRand() % 6];
        break;
    default:
        *y = kHeights2[random.GenRand() % 5];
        break;
    }
}

void CVoteCommentManager::Draw(const Platform::Gpu::Matrix* matrix) {
    const float r = _Scale();
    QuonGameSDK4th::Base::Graphics::Graphics2D::RECT clip;
    // The comment area scaled to the window: at 1920 wide the factor is 1.5 and the area runs from
    // 45, 120 to 1875, 1080.
    clip.left = static_cast<int32_t>(30.0f * r);
    clip.top = static_cast<int32_t>(80.0f * r);
    clip.right = static_cast<int32_t>(1250.0f * r);
    clip.bottom = static_cast<int32_t>(720.0f * r);
    for (Slot& slot : m_Slots) {
        if (slot.comment.IsCreated()) {
            slot.comment.DrawClip(*matrix, r, clip);
        }
    }
}

float CVoteCommentManager::_Scale() {
    CApp* app = GetOwner();
    const int width = app != nullptr ? app->GetConfigData().GetScreenWidth() : 1280;
    return static_cast<float>(width) / 1280.0f;
}

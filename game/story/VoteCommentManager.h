// The viewer comments of the live vote: blocks of lines from a comment file, each line of the current block
// entering once from the right, in a shuffled order and at random intervals.
#pragma once

#include "engine/base/math/Counter.h"
#include "engine/base/math/Random.h"
#include "engine/base/template/Mediator.h"
#include "engine/gamelibrary/effects/CommentTexture.h"
#include "platform/gpu/Matrix.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CApp;

struct VoteCommentLine {
    int32_t index = 0;
    std::string text;
};

struct VoteCommentBlock {
    int32_t id = 0;
    int32_t minimum = 0;
    int32_t maximum = 0;
    std::vector<VoteCommentLine> lines;
};

// Positions are for a 1280-wide screen; the owner's window width scales them.
class CVoteCommentManager : public QuonGameSDK4th::Base::Template::mediator<CApp> {
public:
    static constexpr int kSlots = 30;
    static constexpr int kLanes = 30;

    struct Slot {
        QuonGameSDK4th::GameLibrary::CCommentTexture comment;
        int32_t lane = -1;
        int32_t x = 0;
        int32_t y = 0;
    };

    CVoteCommentManager() = default;
    CVoteCommentManager(const CVoteCommentManager&) = delete;
    CVoteCommentManager& operator=(const CVoteCommentManager&) = delete;
    ~CVoteCommentManager() override = default;

    // A missing file gives no blocks: nothing is ever shown. Prepares block 0.
    void Load(const std::string& file);
    // Starts the first block of that id anew; an unknown id shows nothing. The timer runs on as it was.
    void SelectBlock(int32_t id);
    void Update();
    // Under the scene's scaling matrix, inside the comment area.
    void Draw(const Platform::Gpu::Matrix* matrix);

    // The start of a line: x 1280 and one of the heights of the table the random numbers pick.
    static void PickStartPosition(int32_t* x, int32_t* y);

    // Set by the scene.
    bool m_Active = false;
    bool m_Stop = false;

    bool IsFinished() const { return m_Finished; }
    const std::vector<VoteCommentBlock>& GetBlocks() const { return m_Blocks; }
    const std::vector<int32_t>& GetOrder() const { return m_Order; }
    int32_t GetPosition() const { return m_Position; }
    int32_t GetCurrentId() const { return m_CurrentId; }
    QuonGameSDK4th::Base::Math::CLinearCounter& GetTimer() { return m_Timer; }
    Slot& GetSlot(int n) { return m_Slots[n]; }
    bool IsLaneTaken(int n) const { return m_Lanes[n]; }

private:
    const VoteCommentBlock* _FindBlock(int32_t id) const;
    // Takes the block's count, interval and a new shuffled order from the generator.
    void _Prepare(const VoteCommentBlock* block, QuonGameSDK4th::Base::Math::CRandom& random);
    void _SetTimer(QuonGameSDK4th::Base::Math::CRandom& random);
    void _AddComment(int32_t lane, const std::string& text);
    // Window width / 1280; 1 without an owner.
    float _Scale();

    std::vector<VoteCommentBlock> m_Blocks;
    std::array<Slot, kSlots> m_Slots;
    std::array<bool, kLanes> m_Lanes{};
    int32_t m_CurrentId = 0;
    int32_t m_Count = 0;
    int32_t m_Minimum = 0;
    int32_t m_Range = 0;
    std::vector<int32_t> m_Order;
    int32_t m_Position = 0;
    QuonGameSDK4th::Base::Math::CLinearCounter m_Timer;
    bool m_Finished = false;
};

// The comment overlay of a talk scene: lines from a comment file streamed one block at a time in random
// order, and inline lines handed over by the talk commands, scrolling right to left over the pictures.
#pragma once

#include "engine/base/math/Counter.h"
#include "engine/base/template/Mediator.h"
#include "engine/gamelibrary/effects/CommentTexture.h"
#include "engine/gamelibrary/effects/CommentTexture_Delay.h"
#include "engine/gamelibrary/talk/TalkManagerData.h"

#include <array>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace QuonGameSDK4th::GameLibrary {

class CTalkManager;
class CConfigData;
class CGameData;

struct CommentLine {
    int32_t m_Index = 0;
    std::string m_Text;
    int32_t m_Param = 0; // always 0: handed to the texture as its font width
    int32_t m_Size = 40;
    uint32_t m_Color = 0xFFFFFFFFu;
    uint32_t m_Color2 = 0xFF000000u;
};

struct CommentBlock {
    int32_t m_Number = 0;
    int32_t m_MinWait = 0;
    int32_t m_MaxWait = 0;
    std::vector<CommentLine> m_Lines;
};

class CCommentManager : public Base::Template::mediator<CTalkManager> {
public:
    static constexpr int kSlotCount = 30;
    static constexpr int kReservationCount = 14;
    static constexpr int32_t kStartX = 1290;
    static constexpr int32_t kRowHeight = 40;
    // Local scenario value that hides the overlay while it is 1.
    static constexpr int kHideSwitch = 2090;

    CCommentManager(CTalkManager* owner, CConfigData* config, CGameData* gameData);
    CCommentManager(const CCommentManager&) = delete;
    CCommentManager& operator=(const CCommentManager&) = delete;
    ~CCommentManager() override;

    // False for an empty name with nothing changed; otherwise clears, reads the file (an unreadable one
    // adds no block) and turns the overlay on under that name.
    bool LoadCommentFile(const std::string& fileName);
    // Streams the block in a new random order; a number without a block, or a block without lines, shows
    // nothing and is finished at once.
    void StartComment(int32_t block);
    // One inline comment per line of the text.
    void AddInlineComments(const std::string& text);
    void Update();
    void Draw();
    // Every comment, block and the stream; the running flag and the record stay.
    void ClearComments();
    // ClearComments, then off with the record cleared.
    void Release();
    // Blocks, record and slots cleared and off; the inline comments and the stream state stay.
    void Reset();
    CommentManagerData CaptureData() const { return m_Data; }
    // The running flag and the record's on flag together.
    void SetOn(bool on) {
        m_bRunning = on;
        m_Data.m_On = on;
    }

    static uint32_t ColorFromName(const std::string& name, bool second);
    static int32_t SizeFromName(const std::string& name);

    const std::list<CommentBlock>& GetCommentDataList() const { return m_CommentDataList; }
    const CCommentTexture& GetSlot(int n) const { return m_Slots[static_cast<size_t>(n)]; }
    const std::list<std::unique_ptr<CCommentTexture_Delay>>& GetInlineComments() const { return m_Inline; }
    bool IsRunning() const { return m_bRunning; }
    // Set while an event picture is the scene's picture, cleared by a background.
    bool IsEventPicture() const { return m_bEventPicture; }
    void SetEventPicture(bool on) { m_bEventPicture = on; }
    bool IsStreamFinished() const { return m_bFinished; }
    int32_t GetCurrentBlock() const { return m_CurrentBlock; }

private:
    void _ReadFile(const std::string& fileName);
    void _ClearSlots();
    void _ClearInline();
    void _ShowNextLine();
    int32_t _PickRow();
    int32_t _RowCount() const;

    CConfigData* m_pConfigData;
    CGameData* m_pGameData;
    CommentManagerData m_Data;
    std::list<CommentBlock> m_CommentDataList;
    std::array<CCommentTexture, kSlotCount> m_Slots;
    std::list<std::unique_ptr<CCommentTexture_Delay>> m_Inline;
    int32_t m_InlineAdded = 0;
    int32_t m_InlineFinished = 0;
    std::array<int32_t, kReservationCount> m_Reservations = {};

    int32_t m_CurrentBlock = -1;
    int32_t m_LineCount = 0;
    int32_t m_MinWait = 0;
    int32_t m_WaitRange = 0;
    std::vector<int32_t> m_Order; // empty: no order
    int32_t m_Position = 0;
    bool m_bFinished = false;
    bool m_bRunning = false;
    bool m_bEventPicture = false;
    Base::Math::CLinearCounter m_Wait;
};

} // namespace QuonGameSDK4th::GameLibrary

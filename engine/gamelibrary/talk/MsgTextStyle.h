// The text-style record the message manager hands to the message and log tasks, and applying it to a laid-out
// text.
#pragma once

#include "engine/gamebase/StringTexture.h"

#include <cstdint>

namespace QuonGameSDK4th::GameLibrary {

// 15 int32, 60 bytes.
struct MsgTextStyle {
    int32_t m_Font = 0;
    int32_t m_FontQuality = 0;
    int32_t m_FontType = 0;
    // Character height; the font width is 0.
    int32_t m_FontSize = 0;
    uint32_t m_Color = 0;
    int32_t m_EdgeSizeX = 0;
    int32_t m_EdgeSizeY = 0;
    uint32_t m_ShadowColor = 0;
    int32_t m_ShadowBright = 0;
    int32_t m_CharInterval = 0;
    int32_t m_LineInterval = 0;
    int32_t m_MaxCharNum = 0;
    int32_t m_MaxLineNum = 0;
    int32_t m_PosX = 0;
    int32_t m_PosY = 0;
};
static_assert(sizeof(MsgTextStyle) == 60);

// The settings in record order, the font's height among them; later layouts use them.
void ApplyMsgTextStyle(GameBase::CStringTexture& text, const MsgTextStyle& style);

} // namespace QuonGameSDK4th::GameLibrary

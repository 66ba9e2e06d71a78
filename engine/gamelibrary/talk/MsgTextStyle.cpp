#include "engine/gamelibrary/talk/MsgTextStyle.h"

namespace QuonGameSDK4th::GameLibrary {

void ApplyMsgTextStyle(GameBase::CStringTexture& text, const MsgTextStyle& style) {
    text.SetFont(style.m_Font);
    text.SetFontQuality(style.m_FontQuality);
    text.SetFontType(style.m_FontType);
    text.GetFontInfo().m_Width = 0;
    text.GetFontInfo().m_Height = style.m_FontSize;
    text.SetColor(style.m_Color);
    text.SetEdgeSize(style.m_EdgeSizeX, style.m_EdgeSizeY);
    text.SetShadowColor(style.m_ShadowColor);
    text.SetShadowBright(style.m_ShadowBright);
    text.SetCharInterval(style.m_CharInterval);
    text.SetLineInterval(style.m_LineInterval);
    text.SetMaxCharNum(style.m_MaxCharNum);
    text.SetMaxLineNum(style.m_MaxLineNum);
    text.SetPos(style.m_PosX, style.m_PosY);
}

} // namespace QuonGameSDK4th::GameLibrary

// The text layer's rendering into its picture.
#include "engine/gamelibrary/effects/TalkCgImageText.h"

namespace QuonGameSDK4th::GameLibrary {

// Renders a line of text into a picture the layer owns. Create has the renderer report the size,
// makes the picture from it and keeps text and look only on success, so that Refresh can render
// the same text again into the existing texture.
void CTalkCgImageText::Update() {
    m_Picture.Update();
    UpdateMotion();
}

bool CTalkCgImageText::Create(const std::string& text, uint32_t textColor, uint32_t secondColor,
                              int32_t style, int32_t fontType, int32_t fontWidth, int32_t fontHeight) {
    Release();
    m_Picture.m_pConfigData = m_pConfigData;
    m_Picture.m_pManager = m_pManager;
    const TextLook look{fontType, fontWidth, fontHeight, textColor, secondColor, style};
    const bool created = CopyRenderedText(text, look, [this](int width, int height) -> ITexture* {
        return m_Picture.Create(width, height) ? m_Picture.GetTexture() : nullptr;
    });
    if (!created) {
        // The picture may already exist when the copy fails, so it is released again.
        Release();
        return false;
    }
    m_Text = text;
    m_Look = look;
    return true;
}

void CTalkCgImageText::Refresh() {
    if (!IsLoaded()) {
        return;
    }
    CopyRenderedText(m_Text, m_Look, [this](int, int) { return m_Picture.GetTexture(); });
}

} // namespace QuonGameSDK4th::GameLibrary

// The text texture: one string rendered by a text surface into a tiled texture, able to render itself
// again after a device loss.
#pragma once

#include "engine/base/graphics2d/Font.h"
#include "engine/base/graphics2d/Geometry.h"
#include "engine/base/graphics3d/TextureMulti.h"

#include <cstdint>
#include <string>

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

// Drawn like any picture through the tiles of its inner texture, which never registers for restore
// itself: this texture does, and renders its text again after a reset. An invalidated texture stays
// empty, whatever the device does, until Revalidate.
class CTextureText : public ITexture {
public:
    // The font's text colour starts white.
    CTextureText();
    ~CTextureText() override;

    // Also forgets the text and the margins.
    void Release() override;
    bool IsCreated() override;
    int32_t GetFormat() override;
    int32_t GetPool() override;
    void GetTileCount(int* columns, int* rows) override;
    void GetTileSize(int* width, int* height, int col, int row) override;
    void GetSize(int* width, int* height) override;
    void GetTileTextureSize(int* width, int* height, int col, int row) override;
    void GetTextureSize(int* width, int* height) override;
    CD3DTexture* GetTile(int col, int row) override;
    void Invalidate() override;
    void Revalidate() override;

    void OnDeviceLost() override;
    void OnDeviceRestore() override;
    void OnDeviceDestroy() override;

    // Renders the text in the style (0..8) at the quality level into a new texture of the rendered size;
    // false, and released, when the text cannot be rendered or the texture not made. The texture may fall
    // back to another format; format and pool are kept as asked.
    virtual bool Create(const std::string& text, int style, int level, int32_t format, int32_t pool);
    // The setters take effect at the next Create.
    virtual void SetTextColor(uint32_t argb);
    virtual void SetShadowOffset(int x, int y);
    virtual void SetEdgeColor(uint32_t argb);
    virtual void SetEdgeAlpha(int alpha);
    virtual uint32_t GetTextColor();
    virtual Graphics2D::POINT GetShadowOffset();
    virtual uint32_t GetEdgeColor();
    virtual int GetEdgeAlpha();
    // What the style added around the text at the last rendering.
    virtual Graphics2D::SIZE GetMargin();

    Graphics2D::CFont& GetFont() { return m_Font; }
    const std::string& GetText() const { return m_Text; }
    int GetStyle() const { return m_Style; }
    int GetLevel() const { return m_Level; }
    // As given to the last successful Create.
    int32_t GetRequestedFormat() const { return m_Format; }
    int32_t GetRequestedPool() const { return m_Pool; }

private:
    // Create with a copy of the kept text, which Create's release forgets.
    bool _Render();

    CTextureMulti m_Inner;
    std::string m_Text;
    Graphics2D::CFont m_Font;
    int m_Style = 0;
    int m_Level = 0;
    uint32_t m_EdgeColor = 0xFF000000;
    int m_ShadowX = 2;
    int m_ShadowY = 2;
    int m_EdgeAlpha = 255;
    int m_MarginX = 0;
    int m_MarginY = 0;
    bool m_Lost = false;
    bool m_Invalidated = false;
    int32_t m_Format = 0;
    int32_t m_Pool = 0;
};

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D

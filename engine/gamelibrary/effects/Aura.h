// The aura's flame columns: read from a side file, each a small texture the fire generation keeps burning,
// drawn additively behind the picture in unscaled window pixels.
#pragma once

#include "engine/base/graphics2d/Geometry.h"
#include "engine/base/graphics3d/D3DTexture.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace QuonGameSDK4th::GameLibrary {

class CAura {
public:
    using RECT = Base::Graphics::Graphics2D::RECT;

    struct Column {
        int32_t texture = 0;
        // Relative to the layer position: {left, 0, right, height}.
        RECT dstRect;
        // {0, 0, width, height} in texture pixels.
        RECT srcRect;
        int32_t phase = 0;
        int32_t speed = 1;
        int32_t intensity = 1;
    };

    CAura() = default;
    CAura(const CAura&) = delete;
    CAura& operator=(const CAura&) = delete;

    // One column per line of the "#aura_pos" block (height, left x, right x), each warmed up with height / 2
    // generations. An empty name, a missing file or no block loads no column; a column of height below 2,
    // of width 0 or less, or whose texture cannot be made is skipped. False when nothing was read.
    bool Load(const std::string& sideFileName, int32_t kind);
    // Every column gone, offset 0, flag cleared, name emptied.
    void Clear();
    // Load again from the kept name and kind; the columns restart with their warm-up.
    void Reload();
    // The first draw after an update advances every column and flips the toggle all auras share, generating
    // only when it is set; then each column is added four times, its two seed rows left out (in one draw of
    // the four additions' sum).
    void Draw();

    // The layer position, and the start of a new update.
    void SetOffset(int32_t x, int32_t y);
    void ClearGenerated() { m_bGenerated = false; }

    const std::vector<Column>& GetColumns() const { return m_Columns; }
    Base::Graphics::Graphics3D::CD3DTexture* GetTexture(size_t index) { return m_Textures[index].get(); }
    // Back to cleared, as at start-up.
    static void ResetSharedToggle();
    static bool GetSharedToggle();

private:
    std::vector<std::unique_ptr<Base::Graphics::Graphics3D::CD3DTexture>> m_Textures;
    // Per column, what its four additions add (SumAuraFlameAdditions), made again at each generation.
    std::vector<std::unique_ptr<Base::Graphics::Graphics3D::CD3DTexture>> m_Sums;
    std::vector<Column> m_Columns;
    bool m_bGenerated = false;
    int32_t m_OffsetX = 0;
    int32_t m_OffsetY = 0;
    std::string m_SideFileName;
    int32_t m_Kind = 0;
};

} // namespace QuonGameSDK4th::GameLibrary

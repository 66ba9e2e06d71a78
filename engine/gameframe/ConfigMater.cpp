// The settings screen's slider.
#include "engine/gameframe/ConfigMater.h"

#include "engine/base/graphics3d/D3DDrawTypes.h"

#include <algorithm>

namespace QuonGameSDK4th::GameFrameWithScript {

namespace {
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFF;
} // namespace

// May be called again: the old pictures go back first. The value survives a new layout and is only
// cut to its maximum.
void CConfigMater::Load(const Layout& layout) {
    Release();
    m_Layout = layout;
    // Has to come before the clamp, which needs an upper bound not below 0.
    if (m_Layout.max <= 0) {
        m_Layout.max = kDefaultMax;
    }
    m_Value = std::clamp(m_Value, 0, m_Layout.max);
    if (m_Pool == nullptr) {
        return;
    }
    auto load = [this](const std::string& file) { return file.empty() ? nullptr : m_Pool->Load(file, true); };
    m_Frame = load(m_Layout.frameFile);
    m_Bar = load(m_Layout.barFile);
    m_Knob = load(m_Layout.knobFile);
}

void CConfigMater::Release() {
    // Walks over the addresses of the members so that each can be set to null; a second call then
    // finds nothing to give back.
    for (GameBase::CTexturePool::CTextureMulti** picture : {&m_Frame, &m_Bar, &m_Knob}) {
        if (*picture != nullptr && m_Pool != nullptr) {
            m_Pool->Release(*picture);
        }
        *picture = nullptr;
    }
}

void CConfigMater::SetValue(int32_t value) {
    m_Value = std::clamp(value, 0, m_Layout.max);
}

void CConfigMater::GetBarSize(int* width, int* height) {
    *width = 0;
    *height = 0;
    if (m_Bar != nullptr) {
        m_Bar->GetSize(width, height);
    }
}

void CConfigMater::UpdateInput(bool okHeld, int x, int y) {
    int width = 0;
    int height = 0;
    GetBarSize(&width, &height);
    // A missing bar has width 0, so this also guards the division below.
    if (!okHeld || width <= 0) {
        return;
    }
    // In 64 bits, so the margins and the product cannot overflow whatever the layout holds.
    const int64_t barX = m_Layout.barX;
    const int64_t barY = m_Layout.barY;
    if (x < barX - 20 || x >= barX + width + 20 || y < barY - 5 || y >= barY + height + 10) {
        return;
    }
    // max + 1 equal shares, so the maximum is reached on the bar itself: with width 200 and max
    // 100, offset 100 gives 50 and offset 199 gives 100. The margins fall outside 0..max and are
    // clamped.
    const int64_t value = (x - barX) * (static_cast<int64_t>(m_Layout.max) + 1) / width;
    m_Value = static_cast<int32_t>(std::clamp<int64_t>(value, 0, m_Layout.max));
}

void CConfigMater::Draw() {
    if (m_Frame == nullptr || m_Bar == nullptr) {
        return;
    }
    int width = 0;
    int height = 0;
    m_Bar->GetSize(&width, &height);
    // Whole pixels: value 50 of 100 on a 200 wide bar fills 100. Source and target share this
    // width, so the bar is cut off, not squeezed.
    const float fill = static_cast<float>(static_cast<int64_t>(m_Value) * width / m_Layout.max);
    const float barX = static_cast<float>(m_Layout.barX);
    const float barY = static_cast<float>(m_Layout.barY);
    const Base::Graphics::Graphics3D::D3DRectF part{0.0f, 0.0f, fill, static_cast<float>(height)};
    const Base::Graphics::Graphics3D::D3DRectF place{barX, barY, barX + fill,
                                                     barY + static_cast<float>(height)};
    if (fill > 0.0f) {
        m_Bar->DrawStretch(place, part, kOpaqueWhite);
    }
    m_Frame->Draw(static_cast<float>(m_Layout.frameX), static_cast<float>(m_Layout.frameY), kOpaqueWhite);
    if (m_Knob != nullptr) {
        m_Knob->Draw(static_cast<float>(m_Layout.knobX) + fill, static_cast<float>(m_Layout.knobY),
                     kOpaqueWhite);
    }
}

} // namespace QuonGameSDK4th::GameFrameWithScript

// The statistics layer: frame times, the figures of the rows, the switch keys and the drawing.
#include "engine/base/graphics3d/DebugStringLayer3D.h"

#include "engine/base/auxiliary/DebugPrint.h"
#include "engine/base/auxiliary/WindowsVersion.h"
#include "engine/base/graphics2d/PixelFormat.h"
#include "engine/base/graphics3d/D3DDeviceCaps.h"
#include "engine/base/graphics3d/D3DTexture.h"
#include "engine/base/graphics3d/TextureText.h"
#include "engine/base/thread/CriticalSection.h"
#include "platform/gdi/GuiResources.h"
#include "platform/window/Constants.h"
#include "platform/window/Input.h"

#include <string>

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

namespace {

const char* const kLabels[CDebugStringLayer3D::kLabelCount] = {
    "FPS                        :", "ProcessorTime[%]           :", "ProcessProcessorTime[%]    :",
    "Available Memory[KB]       :", "Handle Count               :", "Thread Count               :",
    "WorkingSet Memory[KB]      :", "WorkingSet Memory Peak[KB] :", "Private Memory[KB]         :",
    "Virtual Memory[KB]         :", "Virtual Memory Peak[KB]    :", "GDI Objects Count          :",
    "USER Objects Count         :", "D3DTexture Total Size[MB]  :",
};

enum Row {
    ROW_FPS = 0,
    ROW_GDI_OBJECTS = 11,
    ROW_USER_OBJECTS = 12,
    ROW_TEXTURE_MEMORY = 13,
};

constexpr int kRefreshPeriod = 16;
constexpr float kLabelX = 10.0f;
constexpr float kNumberX = 186.0f;
constexpr float kFirstRowY = 10.0f;
constexpr float kRowStep = 20.0f;
constexpr float kDigitStep = 10.0f;

std::unique_ptr<CTextureText> MakeText(const char* text) {
    auto texture = std::make_unique<CTextureText>();
    texture->GetFont().m_Width = 0;
    texture->GetFont().m_Height = 12;
    texture->Create(text, 2, 2, Graphics2D::FORMAT_A8R8G8B8, kPoolManaged);
    return texture;
}

bool IsKeyDown(int key) {
    return (Platform::Window::GetAsyncKeyState(key) & 0x8000) != 0;
}

} // namespace

CDebugStringLayer3D::CDebugStringLayer3D() {
    for (int digit = 0; digit < 10; ++digit) {
        m_Digits[digit] = MakeText(std::to_string(digit).c_str());
    }
    for (int row = 0; row < kLabelCount; ++row) {
        m_Labels[row] = MakeText(kLabels[row]);
    }
    Auxiliary::DebugTrace("DebugLayer : [F6]Disable [F7]HalfVisible [F8]Visible");
}

CDebugStringLayer3D::~CDebugStringLayer3D() = default;

void CDebugStringLayer3D::Tick() {
    const int32_t elapsed = m_FrameTimer.GetTime();
    m_FrameTimer.Start();
    m_InstantFPS = elapsed == 0 ? 1000 : 1000 / elapsed;
    m_FrameTimes[m_FrameIndex] = elapsed;
    m_FrameIndex = (m_FrameIndex + 1) % kSampleCount;
}

void CDebugStringLayer3D::_Refresh() {
    int32_t sum = 0;
    for (int32_t sample : m_FrameTimes) {
        sum += sample;
    }
    const int32_t mean = sum / kSampleCount;
    m_Values.fill(0);
    m_Values[ROW_FPS] = mean == 0 ? 1000 : 1000 / mean;
    if (Auxiliary::GetWindowsVersion() >= Auxiliary::kWindows2000) {
        m_Values[ROW_GDI_OBJECTS] =
            static_cast<int32_t>(Platform::Gdi::GetGuiResources(Platform::Gdi::kGuiGdiObjects));
        m_Values[ROW_USER_OBJECTS] =
            static_cast<int32_t>(Platform::Gdi::GetGuiResources(Platform::Gdi::kGuiUserObjects));
    }
    if (CD3DDeviceCaps* caps = CD3DDeviceReference::GetDeviceCaps()) {
        Thread::CCriticalLock lock(caps->GetSection());
        m_Values[ROW_TEXTURE_MEMORY] = static_cast<int32_t>(caps->GetTotalTextureMemory() >> 20);
    }
}

void CDebugStringLayer3D::_ReadKeys() {
    if (IsKeyDown(Platform::Window::VK_F6)) {
        m_Opacity = 0;
    }
    if (IsKeyDown(Platform::Window::VK_F7)) {
        m_Opacity = 128;
    }
    if (IsKeyDown(Platform::Window::VK_F8)) {
        m_Opacity = 255;
    }
}

void CDebugStringLayer3D::Draw() {
    if (m_RefreshCounter == 0) {
        _Refresh();
    }
    m_RefreshCounter = (m_RefreshCounter + 1) % kRefreshPeriod;
    _ReadKeys();
    if (m_Opacity == 0) {
        return; // nothing would show
    }
    const uint32_t color = static_cast<uint32_t>(m_Opacity) << 24 | 0xFFFFFF;
    for (int row = 0; row < kRowCount; ++row) {
        if (m_Labels[row] == nullptr) {
            continue;
        }
        const float y = kFirstRowY + kRowStep * static_cast<float>(row);
        m_Labels[row]->Draw(kLabelX, y, color);
        _DrawNumber(m_Values[row], kNumberX, y, color);
    }
}

void CDebugStringLayer3D::_DrawNumber(int32_t value, float x, float y, uint32_t color) {
    const std::string digits = std::to_string(value);
    for (size_t i = 0; i < digits.size(); ++i) {
        const int digit = digits[i] - '0';
        if (digit >= 0 && digit <= 9) {
            m_Digits[digit]->Draw(x + kDigitStep * static_cast<float>(i), y, color);
        }
    }
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D

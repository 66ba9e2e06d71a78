// The test entry box and its strip.
#include "tests/e2e/scenehost/TestEntry.h"

namespace {

constexpr uint32_t kStripColor = 0xFF101018;
constexpr int kPadding = 4;

} // namespace

CTestEntry::CTestEntry() {
    if (m_Strip.Create(kWidth, kHeight, 21, QuonGameSDK4th::Base::Graphics::Graphics3D::kPoolManaged,
                       false)) {
        m_Strip.Fill(kStripColor);
    }
    m_Box.SetPos(kX + kPadding, kY + kPadding);
    m_Box.Enable();
}

void CTestEntry::Update() {
    m_Box.UpdateCaret();
    m_Box.Update();
}

void CTestEntry::Draw() {
    m_Strip.Draw(static_cast<float>(kX), static_cast<float>(kY), 0xFFFFFFFF);
    m_Box.Draw();
}

void CTestEntry::Refresh() {
    m_Strip.Fill(kStripColor);
    m_Box.Refresh();
}

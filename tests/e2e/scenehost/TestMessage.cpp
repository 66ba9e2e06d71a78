#include "tests/e2e/scenehost/TestMessage.h"

namespace {

constexpr int kFadeKind = 1;
constexpr int kFadeFrames = 20;

} // namespace

CTestMessage::CTestMessage() {
    m_Text.GetFontInfo().m_Height = 28;
    m_Text.SetShowMotionKind(kFadeKind);
    m_Text.SetHideMotionKind(kFadeKind);
    m_Text.SetShowMotionTime(kFadeFrames);
    m_Text.SetHideMotionTime(kFadeFrames);
    m_Text.SetShowDelay(3);
    m_Text.SetPos(60, 560);
    m_Text.SetText("ようこそ。これは文字をひとつずつ\n表示するメッセージのテストです。");
}

void CTestMessage::Update() {
    m_Text.Update();
    if (m_Text.IsMoving()) {
        return;
    }
    ++m_Frames;
    if (m_Text.IsVisible() && m_Frames >= kHoldFrames) {
        m_Text.Hide();
        m_Frames = 0;
    } else if (!m_Text.IsVisible() && m_Frames >= kPauseFrames) {
        m_Text.Show();
        m_Frames = 0;
    }
}

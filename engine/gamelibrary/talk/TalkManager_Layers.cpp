// The picture-layer forwarders the commands use: the screen-effects setting and the effect speed applied.
#include "engine/gamelibrary/talk/TalkManager.h"

namespace QuonGameSDK4th::GameLibrary {

namespace {

constexpr int32_t kFlashType = 56;

} // namespace

bool CTalkManager::CreateCgColor(int32_t layer, uint32_t color, int32_t width, int32_t height) {
    return m_CgImageManager->CreateCgColor(layer, false, color, width, height);
}

bool CTalkManager::CreateCgAura(int32_t layer, bool now, const std::string& name, int32_t value) {
    return m_CgImageManager->CreateCgAura(layer, now, name, value);
}

bool CTalkManager::CreateCgText(int32_t layer, bool now, const std::string& text, int32_t p1, int32_t p2,
                                int32_t p3, int32_t p4, int32_t p5, int32_t p6) {
    return m_CgImageManager->CreateCgText(layer, now, text, p1, p2, p3, p4, p5, p6);
}

void CTalkManager::DeleteCg(int32_t layer, bool now) {
    m_CgImageManager->DeleteCg(layer, now);
}

void CTalkManager::DeleteCgAll() {
    m_CgImageManager->DeleteCgAll(false);
    CreateCgColor(kBaseLayer, 0xFF000000u, m_Config->GetScreenWidth(), m_Config->GetScreenHeight());
    m_CgImageManager->ShowNow(kBaseLayer);
}

void CTalkManager::SetCgPos(int32_t layer, int32_t x, int32_t y) {
    m_CgImageManager->SetPos(layer, x, y);
}

void CTalkManager::SetCgRotate(int32_t layer, int32_t angle, int32_t cx, int32_t cy) {
    m_CgImageManager->SetRotate(layer, angle, cx, cy);
}

CTalkCgImageManager::SIZE CTalkManager::GetCgSize(int32_t layer) {
    return m_CgImageManager->GetSize(layer);
}

void CTalkManager::ShowCg(int32_t layer) {
    if (_IsScreenEffect()) {
        m_CgImageManager->StartShowMotion(layer);
    } else {
        m_CgImageManager->ShowNow(layer);
    }
}

void CTalkManager::ShowCgNow(int32_t layer) {
    m_CgImageManager->ShowNow(layer);
}

void CTalkManager::StartCgMotion(int32_t layer, bool loop) {
    m_CgImageManager->StartMotion(layer, loop);
    if (!_IsScreenEffect()) {
        m_CgImageManager->StopMotion(layer);
    }
}

bool CTalkManager::StartTransition(int32_t type, int32_t frames) {
    return m_CgImageManager->StartTransition(type, _Scaled(frames));
}

bool CTalkManager::StartFlash(int32_t a, int32_t b, int32_t c, int32_t d) {
    return m_CgImageManager->StartFadeTransition(kFlashType, _Scaled(a), _Scaled(b), _Scaled(c), _Scaled(d));
}

void CTalkManager::RecordCgPos(int32_t layer, int32_t x, int32_t y) {
    m_CgImageManager->RecordPos(layer, x, y);
}

void CTalkManager::RecordCgRotate(int32_t layer, int32_t angle, int32_t cx, int32_t cy) {
    m_CgImageManager->RecordRotate(layer, angle, cx, cy);
}

} // namespace QuonGameSDK4th::GameLibrary

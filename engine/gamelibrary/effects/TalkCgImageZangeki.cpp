// The slash layer and the effect it owns.
#include "engine/gamelibrary/effects/TalkCgImageZangeki.h"

#include "engine/gamelibrary/effects/Zangeki1.h"
#include "engine/gamelibrary/effects/Zangeki2.h"
#include "engine/gamelibrary/effects/Zangeki3.h"
#include "engine/gamelibrary/effects/Zangeki4.h"
#include "engine/gamelibrary/effects/Zangeki5.h"

namespace QuonGameSDK4th::GameLibrary {

namespace {

// Maps a kind number to one of the five slash effects, of which the layer owns at most one. Create
// builds and starts it, and the task operations then go straight to it. While there is no effect
// they do nothing, so they may be called before Create or after a failed one.
std::unique_ptr<CZangekiBase> MakeZangeki(int32_t kind, CConfigData* config) {
    switch (kind) {
    case 0:
        return std::make_unique<CZangeki1>(config);
    case 1:
        return std::make_unique<CZangeki2>(config);
    case 2:
        return std::make_unique<CZangeki3>(config);
    case 3:
        return std::make_unique<CZangeki4>(config);
    case 4:
        return std::make_unique<CZangeki5>(config);
    default:
        return nullptr;
    }
}

} // namespace

bool CTalkCgImageZangeki::Create(int32_t kind, int32_t a, int32_t b) {
    // The old effect is destroyed before the new one is built, so the two never exist together.
    m_pZangeki.reset();
    m_pZangeki = MakeZangeki(kind, m_pConfigData);
    // An unknown kind ends here with the old effect already gone.
    if (!m_pZangeki) {
        return false;
    }
    m_pZangeki->Start(a, b);
    return true;
}

void CTalkCgImageZangeki::Update() {
    if (m_pZangeki) {
        m_pZangeki->Update();
    }
}

void CTalkCgImageZangeki::Draw() {
    if (m_pZangeki) {
        m_pZangeki->Draw();
    }
}

bool CTalkCgImageZangeki::DrawSmall() {
    // Drawn at full size like Draw; the result is true even without an effect.
    Draw();
    return true;
}

void CTalkCgImageZangeki::Refresh() {
    if (m_pZangeki) {
        m_pZangeki->Refresh();
    }
}

void CTalkCgImageZangeki::OnSuspend() {
    if (m_pZangeki) {
        m_pZangeki->OnSuspend();
    }
}

void CTalkCgImageZangeki::OnResume() {
    if (m_pZangeki) {
        m_pZangeki->OnResume();
    }
}

} // namespace QuonGameSDK4th::GameLibrary

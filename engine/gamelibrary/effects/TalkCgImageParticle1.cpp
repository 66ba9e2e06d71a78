// The particle layer and the emitter it owns.
#include "engine/gamelibrary/effects/TalkCgImageParticle1.h"

#include "engine/gamelibrary/effects/Particle1.h"
#include "engine/gamelibrary/effects/Particle2.h"
#include "engine/gamelibrary/effects/Particle3.h"
#include "engine/gamelibrary/effects/Particle4.h"
#include "engine/gamelibrary/effects/Particle6.h"

namespace QuonGameSDK4th::GameLibrary {

namespace {

// Builds one of six particle emitters by number and passes the layer's task calls on to it. Create
// swaps the emitter and starts it; after that the update, draw, refresh, suspend, resume and
// remove calls reach it through m_pEmitter, and do nothing while that is empty. The kind is one
// below the class number, so 3 makes a CParticle4.
std::unique_ptr<CParticleBase> MakeEmitter(int32_t kind) {
    switch (kind) {
    case 0:
        return std::make_unique<CParticle1>();
    case 1:
        return std::make_unique<CParticle2>();
    case 2:
        return std::make_unique<CParticle3>();
    case 3:
        return std::make_unique<CParticle4>();
    case 4:
        return std::make_unique<CParticle5>();
    case 5:
        return std::make_unique<CParticle6>();
    default:
        return nullptr;
    }
}

} // namespace

CTalkCgImageParticle1::~CTalkCgImageParticle1() {
    _ReleaseEmitter();
}

// Stop and Release run before the object is destroyed. The pointer ends empty, so a repeated call
// does nothing.
void CTalkCgImageParticle1::_ReleaseEmitter() {
    if (m_pEmitter) {
        m_pEmitter->Stop();
        m_pEmitter->Release();
        m_pEmitter.reset();
    }
}

bool CTalkCgImageParticle1::Create(int32_t kind, const ParticleInitializeInfo& info) {
    // The old emitter goes before the new kind is checked. After kind 3, Create(9) returns false
    // with no emitter left, while GetKind still gives 3.
    _ReleaseEmitter();
    m_pEmitter = MakeEmitter(kind);
    if (!m_pEmitter) {
        return false;
    }
    m_Kind = kind;
    // On failure m_Kind is already the new one, and the emitter left in place still receives
    // Update and Draw.
    if (!m_pEmitter->Initialize(info)) {
        return false;
    }
    m_pEmitter->Start();
    return true;
}

void CTalkCgImageParticle1::Init() {
    if (m_pEmitter) {
        m_pEmitter->Init();
    }
}

void CTalkCgImageParticle1::Update() {
    if (m_pEmitter) {
        m_pEmitter->Update();
    }
}

void CTalkCgImageParticle1::Draw() {
    // The setting stops only the drawing; Update does not test it, so the emitter is still updated
    // while hidden.
    if (m_pEmitter && _IsScreenEffect()) {
        m_pEmitter->Draw();
    }
}

bool CTalkCgImageParticle1::DrawSmall() {
    Draw();
    return true;
}

void CTalkCgImageParticle1::Refresh() {
    if (m_pEmitter) {
        m_pEmitter->Refresh();
    }
}

void CTalkCgImageParticle1::OnSuspend() {
    if (m_pEmitter) {
        m_pEmitter->OnSuspend();
    }
}

void CTalkCgImageParticle1::OnResume() {
    if (m_pEmitter) {
        m_pEmitter->OnResume();
    }
}

// The emitter is told but kept; the destructor or the next Create frees it.
void CTalkCgImageParticle1::OnRemove() {
    if (m_pEmitter) {
        m_pEmitter->OnRemove();
    }
}

void CTalkCgImageParticle1::SetPos(int32_t x, int32_t y) {
    m_X = x;
    m_Y = y;
}

CTalkCgImageParticle1::POINT CTalkCgImageParticle1::GetPos(POINT* pos) {
    *pos = {m_X, m_Y};
    return *pos;
}

void CTalkCgImageParticle1::SetShakeOffset(int32_t x, int32_t y) {
    m_ShakeX = x;
    m_ShakeY = y;
}

CTalkCgImageParticle1::POINT CTalkCgImageParticle1::GetShakeOffset(POINT* offset) {
    *offset = {m_ShakeX, m_ShakeY};
    return *offset;
}

void CTalkCgImageParticle1::SetAlpha(int32_t alpha) {
    m_Alpha = alpha;
    if (m_pEmitter) {
        m_pEmitter->SetAlpha(alpha);
    }
}

CTalkCgImageParticle1::SIZE CTalkCgImageParticle1::GetSize(SIZE* size) {
    *size = {0, 0};
    return *size;
}

} // namespace QuonGameSDK4th::GameLibrary

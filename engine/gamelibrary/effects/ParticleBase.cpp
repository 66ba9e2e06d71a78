// What every emitter kind shares: pictures, the emission window, the two particle shapes and the draw.
#include "engine/gamelibrary/effects/ParticleBase.h"

#include "engine/base/graphics3d/D3DTexture.h"
#include "engine/gamelibrary/effects/LayerTransforms.h"

#include <algorithm>
#include <numbers>

namespace QuonGameSDK4th::GameLibrary {

namespace G3D = Base::Graphics::Graphics3D;
using Base::Math::CSinTable;

namespace {

// Start empties the list and lets the kind emit through OnStart; Update then calls the kind's Step
// while the emitter runs. The helpers build particles from the record's values and take every
// random number from the kind's _Random. Draw turns position, matrix and sway into a placement and
// skips what lies off the screen.
constexpr int32_t kFormatA8R8G8B8 = 21;
constexpr int kPictures = 5;

float Cos(int32_t e) {
    return Base::Math::FixedCos(static_cast<uint32_t>(e));
}

float Sin(int32_t e) {
    // The mask wraps the angle, also a negative one: -1 reads entry 511.
    return static_cast<float>(CSinTable::Get(static_cast<uint32_t>(e) & 511)) / 65536.0f;
}

} // namespace

void CParticleBase::Update() {
    if (m_bRunning) {
        Step();
    }
}

bool CParticleBase::Initialize(const ParticleInitializeInfo& info) {
    m_Info = info;
    bool loaded = true;
    for (int i = 0; i < kPictures; ++i) {
        // An empty name is no failure, and a failed one does not stop the loop, so the other
        // pictures can still be emitted.
        if (!info.m_TextureFileName[i].empty() &&
            !m_Textures[i].LoadFile(info.m_TextureFileName[i], kFormatA8R8G8B8, G3D::kPoolManaged, false)) {
            loaded = false;
        }
    }
    return loaded;
}

void CParticleBase::Release() {
    m_Info.Clear();
    for (G3D::CTextureMulti& texture : m_Textures) {
        texture.Release();
    }
}

bool CParticleBase::IsLoaded() {
    return std::any_of(std::begin(m_Textures), std::end(m_Textures),
                       [](G3D::CTextureMulti& texture) { return texture.IsCreated(); });
}

void CParticleBase::SetAlpha(int32_t alpha) {
    m_Alpha = std::clamp(alpha, 0, 255);
}

void CParticleBase::Start() {
    // Emptied before OnStart, which may already add particles.
    m_Particles.clear();
    m_bRunning = true;
    OnStart();
}

int32_t CParticleBase::_ChoosePicture() {
    // Draws again until it hits a loaded picture, so each loaded one is equally likely: with slots
    // 0 and 3 filled, 1, 2 and 4 are thrown away. With none loaded the loop would not end.
    for (;;) {
        const auto picture = static_cast<int32_t>(_Random().GenRand() % kPictures);
        if (m_Textures[picture].IsCreated()) {
            return picture;
        }
    }
}

bool CParticleBase::_IsInWindow(int32_t e) const {
    // A direction of 256 and a width of 128 give 192..320. With a width of 0, lo equals hi and
    // every direction passes.
    const int64_t centre = _C(), half = _D() / 2;
    const int64_t lo = (centre - half) % 512, hi = (centre + half) % 512;
    // A window reaching past 511 lets every direction through; one reaching below 0 only 0..hi.
    return lo >= hi || (lo <= e && e <= hi);
}

CParticleBase::Particle CParticleBase::_Outward(int32_t e, float alphaStep) {
    Particle particle;
    particle.picture = _ChoosePicture();
    particle.x = _F();
    particle.y = _G();
    particle.alpha = 255.0f;
    particle.matrix = LayerTransforms::Identity();
    const float speed = 8.0f * _A();
    particle.vx = speed * Cos(e);
    particle.vy = speed * Sin(e);
    particle.alphaStep = alphaStep;
    particle.swayAmplitude = 30.0f * _B();
    // The phase advances 0.6 per pixel travelled, so a full sway takes 512 / 0.6, about 853
    // pixels, at any speed.
    particle.swayPhaseStep = static_cast<float>(speed * 0.6);
    return particle;
}

CParticleBase::Particle CParticleBase::_Inward(int32_t e) {
    Particle particle;
    particle.picture = _ChoosePicture();
    const float speed = 8.0f * _A();
    // With _A() = 1 the speed is 8 and the radius 504: after 63 moves the particle is at the
    // emitter point with alpha 252. Speed and fade both scale with _A(), so arrival and full
    // brightness stay together.
    const float radius = 512.0f - speed;
    particle.x = _F() + static_cast<float>(static_cast<int64_t>(radius * Cos(e)));
    particle.y = _G() + static_cast<float>(static_cast<int64_t>(radius * Sin(e)));
    particle.alpha = 0.0f;
    particle.matrix = LayerTransforms::Identity();
    particle.vx = -speed * Cos(e);
    particle.vy = -speed * Sin(e);
    particle.alphaStep = 4.0f * _A();
    particle.swayAmplitude = 30.0f * _B();
    particle.swayPhaseStep = static_cast<float>(-speed * 0.6);
    return particle;
}

// The result stays below n, so n = 1 gives 0: in CParticle4 a rate under 334 emits nothing.
uint32_t CParticleBase::_Count(int64_t n) {
    // A negative rate would otherwise draw a count of billions.
    return n > 0 ? _Random().GetRand(static_cast<uint32_t>(std::min<int64_t>(n, UINT32_MAX))) : 0;
}

void CParticleBase::Draw() {
    if (!m_bRunning) {
        return;
    }
    using namespace LayerTransforms;
    for (const Particle& particle : m_Particles) {
        if (!particle.alive) {
            continue;
        }
        G3D::CTextureMulti& texture = m_Textures[particle.picture];
        int w = 0, h = 0;
        texture.GetSize(&w, &h);
        const float heading =
            particle.vx == 0.0f && particle.vy == 0.0f ? 0.0f : Base::Math::Atan2F(particle.vy, particle.vx);
        // Inward particles have a negative phase, hence the signed step before the mask: -4.8 is
        // cut to -4 and reads entry 508.
        const float sway = particle.swayAmplitude *
                           static_cast<float>(CSinTable::Get(
                               static_cast<uint32_t>(static_cast<int64_t>(particle.swayPhase) & 511))) /
                           65536.0f;
        // A quarter turn from the heading, so a particle flying right swings along y. Only the
        // drawn place sways; x and y keep to the straight path.
        const float across = heading + std::numbers::pi_v<float> / 2.0f;
        const auto halfW = static_cast<float>(w / 2), halfH = static_cast<float>(h / 2);
        // The particle's matrix acts about the picture's centre, and x and y give that centre on
        // the screen.
        Matrix matrix = Then(Then(Translation(-halfW, -halfH), particle.matrix), Translation(halfW, halfH));
        matrix = Then(matrix, Translation(particle.x - halfW + sway * Base::Math::CosF(across),
                                          particle.y - halfH + sway * Base::Math::SinF(across)));

        // Two opposite corners bound the picture under the identity matrix the helpers set; a
        // rotating one would need all four.
        Platform::Gpu::Vector3 a{0.0f, 0.0f, 0.0f}, b{static_cast<float>(w), static_cast<float>(h), 0.0f};
        Platform::Gpu::Vec3TransformCoord(&a, &a, &matrix);
        Platform::Gpu::Vec3TransformCoord(&b, &b, &matrix);
        const auto left = static_cast<int64_t>(std::min(a.x, b.x) - 1.0f);
        const auto top = static_cast<int64_t>(std::min(a.y, b.y) - 1.0f);
        const auto right = static_cast<int64_t>(std::max(a.x, b.x) + 1.0f);
        const auto bottom = static_cast<int64_t>(std::max(a.y, b.y) + 1.0f);
        if (left >= 1280 || right <= 0 || top >= 720 || bottom <= 0) {
            continue;
        }
        // Additive drawing fades by darkening: a level of 128 becomes the colour 0xFF808080.
        const auto level = static_cast<uint32_t>(
            std::clamp(static_cast<int32_t>(particle.alpha * static_cast<float>(m_Alpha) / 255.0f), 0, 255));
        texture.DrawAddMatrix(&matrix, 0.0f, 0.0f, 0xFF000000u + level * 0x010101u);
    }
}

} // namespace QuonGameSDK4th::GameLibrary

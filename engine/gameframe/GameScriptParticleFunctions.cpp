// The particle-sprite script functions.
#include "engine/gameframe/GameScript.h"
#include "engine/gamelibrary/talk/ConfigData.h"

namespace QuonGameSDK4th::GameFrameWithScript {

using Particle = CGameScript_ParticleSpriteTask;

// Lets scripts load, look up and dim particle sprites by id, each call finding its task in
// m_ParticleSpritePool.
int CGameScript::_LoadParticleSprite(CSquirrel* sq) {
    std::string files[Particle::kImageCount];
    for (int i = 0; i < Particle::kImageCount; ++i) {
        // Argument 0 is the id, so the five pictures are arguments 1 to 5 and the wind values
        // follow at 6, 7 and 8; another kImageCount would move those.
        files[i] = sq->GetString(1 + i);
    }
    const int windAngle = sq->GetInt(6);
    const int speed = sq->GetInt(7);
    const int rate = sq->GetInt(8);
    // Without config data the emitter gets a screen of 0 x 0.
    const int width = m_ConfigData != nullptr ? m_ConfigData->GetScreenWidth() : 0;
    const int height = m_ConfigData != nullptr ? m_ConfigData->GetScreenHeight() : 0;
    const bool loaded = _LoadObject(m_ParticleSpritePool, sq->GetInt(0),
                                    std::make_unique<Particle>(m_TexturePool, width, height),
                                    [&](Particle& task) { return task.Load(files, windAngle, speed, rate); });
    sq->PushBool(loaded);
    return 1;
}

int CGameScript::_IsEnableParticleSprite(CSquirrel* sq) {
    sq->PushBool(m_ParticleSpritePool.Find(sq->GetInt(0)) != nullptr);
    return 1;
}

int CGameScript::_SetParticleSpriteBright(CSquirrel* sq) {
    // An unknown id is passed over silently, and the script gets no value back.
    if (Particle* particle = m_ParticleSpritePool.Find(sq->GetInt(0))) {
        particle->SetBright(sq->GetInt(1));
    }
    return 0;
}

} // namespace QuonGameSDK4th::GameFrameWithScript

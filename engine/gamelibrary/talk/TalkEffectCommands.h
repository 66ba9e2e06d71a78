// The talk commands that lay and remove full-screen effects: the flash, noise, shakes, weather, the slash
// effect, motion blur, particles, waves and movies. Effects live on fixed layer numbers so that their end
// commands find them. Execute lays them; Evaluate writes the picture-layer manager's records only.
#pragma once

#include "engine/gamelibrary/talk/TalkTranslator.h"

#include <cstdint>

namespace QuonGameSDK4th::GameLibrary {

class CTransFlushCmd : public CTalkTranslatorBase {
public:
    int Execute(const ScriptCommand& command) override;
    int Evaluate(const ScriptCommand& command) override;
};

class CTransBeginNoise : public CTalkTranslatorBase {
public:
    int Execute(const ScriptCommand& command) override;
    int Evaluate(const ScriptCommand& command) override;
};

class CTransEndNoise : public CTalkTranslatorBase {
public:
    int Execute(const ScriptCommand& command) override;
    int Evaluate(const ScriptCommand& command) override;
};

class CTransBeginShake : public CTalkTranslatorBase {
public:
    int Execute(const ScriptCommand& command) override;
    int Evaluate(const ScriptCommand& command) override;
};

class CTransEndShake : public CTalkTranslatorBase {
public:
    int Execute(const ScriptCommand& command) override;
    int Evaluate(const ScriptCommand& command) override;
};

class CTransZangeki : public CTalkTranslatorBase {
public:
    int Execute(const ScriptCommand& command) override;
    int Evaluate(const ScriptCommand& command) override;
};

class CTransDelZangeki : public CTalkTranslatorBase {
public:
    int Execute(const ScriptCommand& command) override;
    int Evaluate(const ScriptCommand& command) override;
};

class CTransIsZangekiWait : public CTalkTranslatorBase {
public:
    int Execute(const ScriptCommand& command) override;
    int Evaluate(const ScriptCommand& command) override;
};

class CTransBeginMotionBlur : public CTalkTranslatorBase {
public:
    int Execute(const ScriptCommand& command) override;
    int Evaluate(const ScriptCommand& command) override;
};

class CTransEndMotionBlur : public CTalkTranslatorBase {
public:
    int Execute(const ScriptCommand& command) override;
    int Evaluate(const ScriptCommand& command) override;
};

class CTransBeginFog : public CTalkTranslatorBase {
public:
    int Execute(const ScriptCommand& command) override;
    int Evaluate(const ScriptCommand& command) override;
};

class CTransEndFog : public CTalkTranslatorBase {
public:
    int Execute(const ScriptCommand& command) override;
    int Evaluate(const ScriptCommand& command) override;
};

class CTransBeginSand : public CTalkTranslatorBase {
public:
    int Execute(const ScriptCommand& command) override;
    int Evaluate(const ScriptCommand& command) override;
};

class CTransEndSand : public CTalkTranslatorBase {
public:
    int Execute(const ScriptCommand& command) override;
    int Evaluate(const ScriptCommand& command) override;
};

class CTransBeginRain : public CTalkTranslatorBase {
public:
    int Execute(const ScriptCommand& command) override;
    int Evaluate(const ScriptCommand& command) override;
};

class CTransEndRain : public CTalkTranslatorBase {
public:
    int Execute(const ScriptCommand& command) override;
    int Evaluate(const ScriptCommand& command) override;
};

class CTransBeginRainEx : public CTalkTranslatorBase {
public:
    int Execute(const ScriptCommand& command) override;
    int Evaluate(const ScriptCommand& command) override;
};

class CTransEndRainEx : public CTalkTranslatorBase {
public:
    int Execute(const ScriptCommand& command) override;
    int Evaluate(const ScriptCommand& command) override;
};

class CTransBeginNoise2 : public CTalkTranslatorBase {
public:
    int Execute(const ScriptCommand& command) override;
    int Evaluate(const ScriptCommand& command) override;
};

class CTransBeginParticle1 : public CTalkTranslatorBase {
public:
    int Execute(const ScriptCommand& command) override;
    int Evaluate(const ScriptCommand& command) override;
};

class CTransEndParticle1 : public CTalkTranslatorBase {
public:
    int Execute(const ScriptCommand& command) override;
    int Evaluate(const ScriptCommand& command) override;
};

class CTransBeginWave : public CTalkTranslatorBase {
public:
    int Execute(const ScriptCommand& command) override;
    int Evaluate(const ScriptCommand& command) override;
};

class CTransEndWave : public CTalkTranslatorBase {
public:
    int Execute(const ScriptCommand& command) override;
    int Evaluate(const ScriptCommand& command) override;
};

class CTransBeginMovie : public CTalkTranslatorBase {
public:
    int Execute(const ScriptCommand& command) override;
    int Evaluate(const ScriptCommand& command) override;
};

class CTransEndMovie : public CTalkTranslatorBase {
public:
    int Execute(const ScriptCommand& command) override;
    int Evaluate(const ScriptCommand& command) override;
};

// The frames of a fading flash and how many of them hold the script.
struct TalkFlashTimes {
    int32_t fadeIn = -1; // -1: none
    int32_t hold = 0;
    int32_t fadeOut = -1; // -1: none
    int32_t total = 0;
    int32_t wait = 0;
};

// From the flash command's arguments at the frame rate.
TalkFlashTimes MakeTalkFlashTimes(const ScriptCommand& command, int frameRate);

} // namespace QuonGameSDK4th::GameLibrary

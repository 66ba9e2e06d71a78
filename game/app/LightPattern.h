// The lamp's light patterns of "cfg\light_info.ini", and the machine that plays them at random, shared by the
// flickering room background, the bulb background and the talk scene.
#pragma once

#include "engine/base/math/Counter.h"
#include "engine/base/sound/SoundEx.h"
#include "engine/gamelibrary/talk/ConfigData.h"

#include <cstdint>
#include <vector>

struct LightStep {
    enum Kind : int32_t { kWait = 0, kLight = 1 };

    int32_t index = 0;
    int32_t kind = kWait;
    // The target of a light step; 0 for a wait.
    int32_t level = 0;
    int32_t frames = 0;
};

struct LightPattern {
    int32_t id = 0;
    std::vector<LightStep> steps;
};

// The patterns of the file in file order; none when it cannot be opened. A step line whose first word is
// neither "wait" nor "light" repeats the step before it, or is a wait of 0 frames when there is none.
std::vector<LightPattern> ReadLightPatterns();

// Reads the patterns, then, whether or not the file was there, sets the sound-effect channel to the
// settings' sound-effect level.
void LoadLightInfo(std::vector<LightPattern>* patterns,
                   const QuonGameSDK4th::GameLibrary::CConfigData& config,
                   QuonGameSDK4th::Base::Sound::CSoundEx* soundEffect);

// Plays the patterns one after another, each chosen at random by id from 0 to count - 1, moving the lamp
// counter through light steps and holding it through waits; one phase a frame. A chosen id that is not in
// the list, or a step index that its pattern lacks, holds the machine in kStartStep.
class CLightFlicker {
public:
    enum Phase : int32_t { kChoose = 0, kStartStep = 1, kLight = 2, kWait = 3 };

    // The first pattern is chosen by the next Update; the first light step starts from lampLevel.
    void Reset(int32_t lampLevel);
    // One frame. A light step that starts with the lamp at exactly 255 plays the buzz from its start.
    void Update(QuonGameSDK4th::Base::Sound::CSoundEx* buzz);

    std::vector<LightPattern>& GetPatterns() { return m_Patterns; }
    // The lamp's opacity 0..255.
    QuonGameSDK4th::Base::Math::CLinearCounter& GetLamp() { return m_Lamp; }
    QuonGameSDK4th::Base::Math::CLinearCounter& GetTimer() { return m_Timer; }
    int32_t GetPhase() const { return m_Phase; }
    int32_t GetLampLevel() const { return m_LampLevel; }
    int32_t GetStepIndex() const { return m_StepIndex; }
    int32_t GetPatternId() const { return m_PatternId; }
    bool IsPatternDone() const { return m_PatternDone; }

private:
    void _StartStep(QuonGameSDK4th::Base::Sound::CSoundEx* buzz);
    void _EndStep();

    std::vector<LightPattern> m_Patterns;
    QuonGameSDK4th::Base::Math::CLinearCounter m_Lamp;
    QuonGameSDK4th::Base::Math::CLinearCounter m_Timer;
    int32_t m_Phase = kChoose;
    int32_t m_LampLevel = 128;
    int32_t m_StepIndex = 0;
    int32_t m_PatternId = 0;
    bool m_PatternDone = false;
};

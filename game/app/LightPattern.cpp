// The light-pattern file and its player.
#include "game/app/LightPattern.h"

#include "engine/base/auxiliary/StringHelpers.h"
#include "engine/base/file/ScriptReader.h"
#include "engine/base/math/Random.h"
#include "game/app/SoundLevels.h"

#include <string>
#include <utility>

namespace {

using QuonGameSDK4th::Base::Auxiliary::StringToInt;

// The reader turns each block from "#p" to "##" into a pattern of numbered steps, and
// CLightFlicker plays them as a small state machine. It picks a pattern id, looks the current step
// up by id and index, and starts the lamp counter or the timer for it. When that counter ends, it
// goes on to the next step or back to choosing. The patterns must be in the list before the first
// choice, because the list's size bounds the random id.
constexpr int kLineFields = 10;
constexpr int kStepFields = 5;
constexpr int32_t kFullLight = 255;

// The pattern's lines up to "##" or the end of the file.
void ReadSteps(QuonGameSDK4th::Base::File::CScriptReader& reader, LightPattern* pattern) {
    std::string fields[kStepFields];
    // The reader is shared with ReadLightPatterns, so consuming the "##" here leaves the caller at
    // the line after the block, ready to look for the next "#p".
    while (reader.ReadLine(fields, kStepFields) && fields[0] != "##") {
        LightStep step;
        if (fields[0] == "wait") {
            step.kind = LightStep::kWait;
            step.frames = StringToInt(fields[1]);
        } else if (fields[0] == "light") {
            step.kind = LightStep::kLight;
            step.frames = StringToInt(fields[1]);
            step.level = StringToInt(fields[2]);
        } else if (!pattern->steps.empty()) {
            step = pattern->steps.back();
        }
        // The index is set after the branches so that a repeated step gets its own number. If the
        // first line is a light step and the second starts with an unknown word, the second has
        // the same level and frames but index 1.
        step.index = static_cast<int32_t>(pattern->steps.size());
        pattern->steps.push_back(step);
    }
}

} // namespace

std::vector<LightPattern> ReadLightPatterns() {
    std::vector<LightPattern> patterns;
    QuonGameSDK4th::Base::File::CScriptReader reader;
    if (!reader.Load("cfg\\light_info.ini")) {
        return patterns;
    }
    std::string fields[kLineFields];
    while (reader.ReadLine(fields, kLineFields)) {
        if (fields[0] != "#p") {
            continue;
        }
        LightPattern pattern;
        pattern.id = StringToInt(fields[1]);
        ReadSteps(reader, &pattern);
        patterns.push_back(std::move(pattern));
    }
    return patterns;
}

void LoadLightInfo(std::vector<LightPattern>* patterns,
                   const QuonGameSDK4th::GameLibrary::CConfigData& config,
                   QuonGameSDK4th::Base::Sound::CSoundEx* soundEffect) {
    *patterns = ReadLightPatterns();
    soundEffect->SetVolumeLevel(SoundEffectLevel(config));
}

// Only the machine's own fields are reset; the pattern list and both counters stay as they are.
void CLightFlicker::Reset(int32_t lampLevel) {
    m_Phase = kChoose;
    m_LampLevel = lampLevel;
    m_StepIndex = 0;
    m_PatternId = 0;
    m_PatternDone = false;
}

void CLightFlicker::Update(QuonGameSDK4th::Base::Sound::CSoundEx* buzz) {
    switch (m_Phase) {
    case kChoose: {
        QuonGameSDK4th::Base::Math::CRandom random;
        // The number is compared with LightPattern::id and is not a position in the list, so the
        // ids must cover 0 to count - 1 without a gap: three patterns need the ids 0, 1 and 2.
        m_PatternId = static_cast<int32_t>(random.GetRand(static_cast<uint32_t>(m_Patterns.size())));
        m_StepIndex = 0;
        m_Phase = kStartStep;
        break;
    }
    case kStartStep:
        _StartStep(buzz);
        break;
    case kLight:
        m_Lamp.Next();
        if (m_Lamp.IsEnd()) {
            // The level reached is kept as the start of the next light step, so the lamp does not
            // jump between steps. Waits leave it unchanged.
            m_LampLevel = m_Lamp.GetValue();
            _EndStep();
        }
        break;
    case kWait:
        m_Timer.Next();
        if (m_Timer.IsEnd()) {
            _EndStep();
        }
        break;
    default:
        break;
    }
}

void CLightFlicker::_StartStep(QuonGameSDK4th::Base::Sound::CSoundEx* buzz) {
    for (const LightPattern& pattern : m_Patterns) {
        if (pattern.id != m_PatternId) {
            continue;
        }
        for (const LightStep& step : pattern.steps) {
            if (step.index != m_StepIndex) {
                continue;
            }
            if (step.kind == LightStep::kWait) {
                m_Timer.Set(0, 1, step.frames);
                m_Phase = kWait;
            } else {
                m_Lamp.Set(m_LampLevel, step.level, step.frames);
                m_Phase = kLight;
                // This tests the level before the step, so a step leaving 255 buzzes and one
                // rising to 255 does not.
                if (m_LampLevel == kFullLight) {
                    buzz->Play(false, 0.0);
                }
            }
            // The index moves on when a step starts, not when it ends. With two steps, starting
            // the second raises the index to 2, which equals the size, so the flag is already set
            // while the last step plays and _EndStep reads it afterwards.
            if (++m_StepIndex == static_cast<int32_t>(pattern.steps.size())) {
                m_PatternDone = true;
            }
            return;
        }
        return;
    }
}

void CLightFlicker::_EndStep() {
    if (m_PatternDone) {
        m_PatternDone = false;
        m_Phase = kChoose;
    } else {
        m_Phase = kStartStep;
    }
}

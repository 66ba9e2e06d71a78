/*
 * Runs one vote from timed commands: while the vote is on, each update executes the commands whose
 * frame equals m_Frame, and these mostly set state that _UpdateMotions then advances step by step.
 * Load has to come before Update; Update then goes through opening, running, closing and done,
 * with m_SubState holding the place inside the opening and the closing. A heroine's anchors carry
 * her position and change only when a move arrives. m_Started and m_Finished mark the ends of the
 * opening and of the closing.
 */
#include "game/story/VoteSystem.h"

#include "game/app/App.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int32_t kLimitWarning = 600;
constexpr int32_t kGaugeFull = 5;
constexpr int32_t kClosingShakeFrames = 60;
constexpr int32_t kLandingAmplitude = 10;

// Counter k of a group wraps to 0 after these values.
constexpr int32_t kCrowdLast[CVoteSystem::kFigures] = {9, 9, 6, 7, 5, 9};
// Different starts keep the groups out of step with each other. A start must not exceed the
// figure's kCrowdLast.
constexpr int32_t kCrowdStart[CVoteSystem::kCrowdGroups][CVoteSystem::kFigures] = {
    {0, 0, 0, 0, 0, 0}, {2, 4, 2, 1, 4, 7}, {5, 1, 4, 5, 3, 2}, {8, 6, 5, 3, 1, 5}};
// Row k is used up to kCrowdLast[k]; the shorter rows are filled with zeros that this limit keeps
// out of reach, so both tables have to change together.
constexpr int32_t kCrowdCells[CVoteSystem::kFigures][10] = {{0, 1, 2, 3, 0, 4, 5, 6, 5, 4},
                                                            {0, 1, 2, 3, 4, 2, 5, 6, 7, 8},
                                                            {0, 1, 2, 3, 4, 5, 6},
                                                            {0, 1, 2, 3, 0, 4, 5, 6},
                                                            {0, 1, 2, 3, 4, 5},
                                                            {0, 1, 2, 3, 2, 4, 5, 6, 7, 5}};

constexpr CVoteSystem::Point kFaceAnchors[CVoteSystem::kHeroines] = {{65, 119}, {465, 119}, {865, 119}};
constexpr CVoteSystem::Point kCoffinAnchors[CVoteSystem::kHeroines] = {{104, -336}, {507, -336}, {907, -336}};
constexpr CVoteSystem::Point kThirdAnchors[CVoteSystem::kHeroines] = {{119, 50}, {519, 50}, {919, 50}};
// The voice switch entries of heroines 0, 1, 2.
constexpr int kVoiceSwitches[CVoteSystem::kHeroines] = {101, 100, 102};

bool IsHeroine(int32_t h) {
    return h >= 0 && h < CVoteSystem::kHeroines;
}

int32_t Truncated(float level) {
    return static_cast<int32_t>(level);
}

} // namespace

CVoteSystem::CVoteSystem() {
    for (int h = 0; h < kHeroines; ++h) {
        m_Heroines[h].faceAnchor = kFaceAnchors[h];
        m_Heroines[h].coffinAnchor = kCoffinAnchors[h];
        m_Heroines[h].thirdAnchor = kThirdAnchors[h];
    }
}

// The counter is clamped to the figure's last entry, so 12 for figure 0 reads entry 9, cell 4. k
// is not checked.
int32_t CVoteSystem::CrowdCell(int k, int32_t counter) {
    return kCrowdCells[k][std::clamp(counter, 0, kCrowdLast[k])];
}

// Puts the vote at the start of the opening with the given time. The crowd and limit sounds are
// only loaded here; _UpdateOpening and _UpdateRunning start them.
void CVoteSystem::Load(const std::string& behaviourFile, int32_t voteTime, int32_t elected,
                       int32_t elected2) {
    _LoadPictures();
    m_Commands = ReadVoteCommands(behaviourFile);
    m_RemainingTime = voteTime;
    m_Phase = kOpening;
    m_SubState = 0;
    m_Elected = elected;
    m_Elected2 = elected2;
    m_Tick.Set(0, 1, 10);
    for (int h = 0; h < kHeroines; ++h) {
        m_Heroines[h].gauge = 0;
        m_Heroines[h].elected = false;
    }
    m_StageDrop.Set(140, 0, 0);
    m_DoorFade.Set(255, 0, 30);
    for (int g = 0; g < kCrowdGroups; ++g) {
        for (int k = 0; k < kFigures; ++k) {
            m_Crowd[g * kFigures + k] = kCrowdStart[g][k];
        }
    }
    m_CrowdSound.Load("sys\\se_zarvo001.ogg");
    m_CrowdSound.SetVolumeLevel(_EffectsLevel(1.0f, 400.0f));
    m_LimitSound.Load("se\\se_zarvo_votelimit.ogg");
    m_LimitSound.SetVolumeLevel(_EffectsLevel(1.0f, 500.0f));
}

// Multiplies lead by four settings with two divisions by 100, then by factor, and truncates. With
// lead 1, settings 20 and 22 at 100 and 50, settings 36 and 32 at 1, and factor 400, the result is
// 0.5 * 400 = 200. One setting at 0 gives level 0, as does a missing owner.
int32_t CVoteSystem::_EffectsLevel(float lead, float factor) const {
    CApp* app = GetOwner();
    if (app == nullptr) {
        return 0;
    }
    const auto& config = app->GetConfigData();
    float v = lead * static_cast<float>(config.GetConfigData(20));
    v /= 100.0f;
    v *= static_cast<float>(config.GetConfigData(36));
    v *= static_cast<float>(config.GetConfigData(32));
    v *= static_cast<float>(config.GetConfigData(22));
    v /= 100.0f;
    return Truncated(v * factor);
}

// Like _EffectsLevel with the voice settings and the heroine's own switch, but left as a factor
// without a final scale. The heroine index is not checked; _Execute has tested it before the call.
float CVoteSystem::_VoiceProduct(int heroine) const {
    CApp* app = GetOwner();
    if (app == nullptr) {
        return 0.0f;
    }
    const auto& config = app->GetConfigData();
    float v = static_cast<float>(config.GetConfigData(20));
    v /= 100.0f;
    v *= static_cast<float>(config.GetConfigData(36));
    v *= static_cast<float>(config.GetConfigData(34));
    v *= static_cast<float>(config.GetConfigData(24));
    v /= 100.0f;
    return v * static_cast<float>(config.GetConfigData(kVoiceSwitches[heroine]));
}

void CVoteSystem::Update() {
    switch (m_Phase) {
    case kOpening:
        _UpdateOpening();
        break;
    case kRunning:
        _UpdateRunning();
        break;
    case kClosing:
        _UpdateClosing();
        break;
    default:
        break;
    }
    _UpdateCrowd();
}

void CVoteSystem::_UpdateCrowd() {
    if (m_Tick.IsEnd()) {
        for (int g = 0; g < kCrowdGroups; ++g) {
            for (int k = 0; k < kFigures; ++k) {
                int32_t& counter = m_Crowd[g * kFigures + k];
                // Each figure has its own cycle length, for example 6 counts for figure 4 and 10
                // for figure 0, so their poses keep shifting against each other.
                if (++counter > kCrowdLast[k]) {
                    counter = 0;
                }
            }
        }
        m_Tick.Set(0, 1, 10);
    }
    m_Tick.Next();
}

// The door fade takes 30 updates, then the stage drops over 180 with the crowd sound looping, and
// one more update sets m_Started and hands over to kRunning.
void CVoteSystem::_UpdateOpening() {
    switch (m_SubState) {
    case 0:
        m_DoorFade.Next();
        if (m_DoorFade.IsEnd()) {
            m_StageDrop.Set(140, 0, 180);
            m_CrowdSound.Play(true, 0.0);
            m_SubState = 1;
        }
        break;
    case 1:
        m_StageDrop.Next();
        if (m_StageDrop.IsEnd()) {
            m_SubState = 2;
        }
        break;
    default:
        m_SubState = 0;
        m_Started = true;
        m_Phase = kRunning;
        break;
    }
}

void CVoteSystem::_UpdateRunning() {
    // Only the phase changes here: the rest of this update still runs, so the commands for this
    // frame and the motions get one last step, and the closing begins on the next update.
    if (m_RemainingTime <= 0) {
        m_Phase = kClosing;
        m_SubState = 0;
    }
    for (const VoteCommand& command : m_Commands) {
        // Matched by equality over the whole list, so commands need no sorting, those of one frame
        // run in list order, and a frame already past is never caught up.
        if (command.frame == m_Frame) {
            _Execute(command);
        }
    }
    for (Heroine& heroine : m_Heroines) {
        _UpdateMotions(heroine);
    }
    for (Message& message : m_Messages) {
        message.bubble->Update();
    }
    ++m_Frame;
    m_RemainingTime = std::max(m_RemainingTime - 1, 0);
    // Tested after the countdown and latched, so the looping sound starts once. A vote of 600
    // frames or fewer has it from the first update.
    if (m_RemainingTime <= kLimitWarning && !m_LimitStarted) {
        m_LimitSound.Play(true, 0.0);
        m_LimitStarted = true;
    }
}

void CVoteSystem::_Execute(const VoteCommand& c) {
    // Applies to every command, so even those that concern no heroine, such as kComment, need a
    // valid index to be run.
    if (!IsHeroine(c.heroine)) {
        return;
    }
    Heroine& heroine = m_Heroines[c.heroine];
    switch (c.code) {
    case VoteCommand::kUpMove:
    case VoteCommand::kDownMove:
        heroine.target = c.a1;
        // y grows downwards, so up is negative. _StartMove uses only the size of the speed and
        // takes the direction from moveKind.
        heroine.speed = c.code == VoteCommand::kUpMove ? -c.speed : c.speed;
        heroine.moveKind = c.code == VoteCommand::kUpMove ? kUp : kDown;
        heroine.active = true;
        // pending counts the moves and coffin effects under way; one that finishes gives its count
        // back through _EndPending, and at 0 _UpdateMotions makes the heroine inactive.
        ++heroine.pending;
        heroine.moveState = kMovePending;
        heroine.moveWaiting = true;
        break;
    case VoteCommand::kFallMove:
        heroine.target = c.a1;
        heroine.moveKind = kFall;
        heroine.active = true;
        ++heroine.pending;
        heroine.moveState = kMovePending;
        heroine.moveWaiting = true;
        break;
    case VoteCommand::kCoffinSwing:
        heroine.halfSwing = c.a1;
        heroine.swingDuration = c.a2;
        heroine.swing.Set(0, c.a3, c.a1);
        heroine.effect = kSwing;
        heroine.active = true;
        ++heroine.pending;
        heroine.effectState = 0;
        break;
    case VoteCommand::kCoffinShake:
        heroine.shakeMode = c.a1;
        heroine.shakeAmplitude = c.a2;
        heroine.shake.Set(0, 1, c.a3);
        heroine.effect = kShake;
        heroine.active = true;
        ++heroine.pending;
        heroine.effectState = 0;
        heroine.shaking = true;
        break;
    case VoteCommand::kFace:
        heroine.faceCell = c.a1;
        heroine.faceMode = kFaceStill;
        break;
    case VoteCommand::kFaceShake:
        heroine.faceMode = kFaceShaking;
        heroine.faceShakeMode = c.a1;
        heroine.faceShakeAmplitude = c.a2;
        heroine.faceShake.Set(0, 1, c.a3);
        heroine.faceShaking = true;
        heroine.faceFlicker = false;
        break;
    case VoteCommand::kMessage: {
        auto message = std::make_unique<CSVTexture>();
        message->m_VoiceVolume = _VoiceProduct(c.heroine);
        message->Load(c.a2 != 0, c.a5, c.a6, c.text1, c.text2, c.heroine, c.a1, c.a3, c.a4);
        // Takes the anchor as it stands: a move in progress is added only on arrival, so it is not
        // included.
        message->SetPos(heroine.faceAnchor.x, heroine.faceAnchor.y);
        m_Messages.push_back({c.heroine, std::move(message)});
        break;
    }
    case VoteCommand::kMsgShake:
        m_MessageShake = {true, c.a1, c.a2, c.a3};
        break;
    case VoteCommand::kComment:
        m_SelectId = c.a1;
        m_SelectRequest = true;
        break;
    case VoteCommand::kComStop:
        m_StopValue = c.a1 != 0;
        m_StopRequest = true;
        break;
    case VoteCommand::kSeShake: {
        heroine.effectSound.Load(c.text1);
        heroine.effectSound.SetVolumeLevel(_EffectsLevel(static_cast<float>(c.a2), 1.0f));
        heroine.effectSound.Play(c.a1 != 0, 0.0);
        break;
    }
    case VoteCommand::kSeStop:
        heroine.effectSound.Stop();
        break;
    default:
        break;
    }
}

void CVoteSystem::_EndPending(Heroine& heroine) {
    if (heroine.pending > 0) {
        --heroine.pending;
    }
}

void CVoteSystem::_UpdateMotions(Heroine& heroine) {
    // A face shake runs whether or not a move or a coffin effect is pending.
    _UpdateFaceShake(heroine);
    if (!heroine.active) {
        return;
    }
    _UpdateMove(heroine);
    if (heroine.effect == kSwing) {
        _UpdateSwing(heroine);
    } else if (heroine.effect == kShake) {
        _UpdateShake(heroine);
    }
    if (heroine.pending == 0) {
        heroine.active = false;
        heroine.moveState = kMovePending;
    }
}

// Works out the distance from the present height and the target; levels lie 150 pixels apart and
// negative is up. Up from low to high at speed 4 gives -300, and 300 / 4 = 75 frames. With no
// distance it returns false and changes nothing, so the caller keeps the move waiting.
bool CVoteSystem::_StartMove(Heroine& h) {
    int32_t distance = 0;
    int32_t frames = 0;
    switch (h.moveKind) {
    case kUp:
        if (h.height == kMiddle) {
            distance = -150;
        } else if (h.height == kLow && h.target == kHigh) {
            distance = -300;
        } else if (h.height == kLow && h.target == kMiddle) {
            distance = -150;
        }
        break;
    case kDown:
        if (h.height == kMiddle) {
            distance = 150;
        } else if (h.height == kHigh && h.target == kLow) {
            distance = 300;
        } else if (h.height == kHigh && h.target == kMiddle) {
            distance = 150;
        }
        break;
    default:
        if (h.target == kHigh) {
            break;
        }
        if (h.height == kHigh && h.target == kLow) {
            distance = 300;
            frames = 15;
        } else if (h.height == kHigh || h.height == kMiddle) {
            distance = 150;
            frames = 10;
        }
        break;
    }
    if (distance == 0) {
        return false;
    }
    // A fall has fixed times, 15 frames for 300 and 10 for 150, and its sound is only loaded, to
    // be played on landing. Other moves loop theirs until arrival.
    if (h.moveKind == kFall) {
        h.moveSound.Load("se_vote\\se_663b.ogg");
        h.moveSound.SetVolumeLevel(_EffectsLevel(1.0f, 1000.0f));
    } else {
        // A speed of 0 would never arrive: the move takes one frame.
        const float quotient = std::fabs(static_cast<float>(distance) / h.speed);
        // The cap keeps the quotient inside the int32_t range, outside which the cast is
        // undefined.
        frames = std::isfinite(quotient) ? static_cast<int32_t>(std::min(quotient, 2.0e9f)) : 1;
        h.moveSound.Load("se_vote\\se_664.ogg");
        h.moveSound.SetVolumeLevel(_EffectsLevel(1.0f, 500.0f));
        h.moveSound.Play(true, 0.0);
    }
    h.move.Set(0, distance, frames);
    return true;
}

void CVoteSystem::_UpdateMove(Heroine& h) {
    switch (h.moveState) {
    case kMovePending:
        if (h.moveWaiting && _StartMove(h)) {
            h.moveWaiting = false;
            h.moveState = kMoving;
        }
        break;
    case kMoving:
        h.move.Next();
        if (h.move.IsEnd()) {
            // The distance passes from the counter into the anchors in one update: 119 + 150
            // before is 269 + 0 after, so a position summed from both does not jump. The value has
            // to be read before Set clears it.
            const int32_t distance = h.move.GetValue();
            h.faceAnchor.y += distance;
            h.coffinAnchor.y += distance;
            h.thirdAnchor.y += distance;
            h.move.Set(0, 0, 0);
            h.height = h.target;
            if (h.moveKind == kFall) {
                h.moveSound.Play(false, 0.0);
                h.landingAmplitude = kLandingAmplitude;
                h.landing.Set(0, 1, 2);
                h.landingFlicker = false;
                h.moveState = kLanding;
            } else {
                h.moveSound.Stop();
                h.moveState = kMovePending;
                _EndPending(h);
            }
        }
        break;
    case kLanding:
        h.landingFlicker = !h.landingFlicker;
        h.landing.Next();
        if (h.landing.IsEnd()) {
            h.landingAmplitude = 0;
            h.moveState = kMovePending;
            _EndPending(h);
        }
        break;
    default:
        break;
    }
}

// The first update only starts the sound. Then the swing goes out to a, over to -a and back until
// swingFrames reaches the duration, and finally to 0. With a of 30, passes of 20 and a duration of
// 50, counting from 0: 30 at 20, -30 at 40, 30 at 60, then 0 at 80, where it ends.
void CVoteSystem::_UpdateSwing(Heroine& h) {
    if (h.effectState == 0) {
        h.coffinSound.Load("se_vote\\se_zarvo009.ogg");
        h.coffinSound.SetVolumeLevel(_EffectsLevel(1.0f, 1000.0f));
        h.coffinSound.Play(false, 0.0);
        h.effectState = 1;
        return;
    }
    ++h.swingFrames;
    h.swing.Next();
    if (!h.swing.IsEnd()) {
        return;
    }
    const int32_t v = h.swing.GetValue();
    if (v != 0) {
        h.swing.Set(v, h.swingFrames < h.swingDuration ? -v : 0, h.halfSwing);
        h.coffinSound.Play(false, 0.0);
        return;
    }
    h.coffinSound.Stop();
    h.coffinSound.Release();
    h.swing.Set(0, 0, 0);
    h.effect = kNoEffect;
    _EndPending(h);
}

void CVoteSystem::_UpdateShake(Heroine& h) {
    h.shake.Next();
    if (h.shakeMode == kShakeX) {
        h.shakeFlicker = !h.shakeFlicker;
    }
    if (h.shake.IsEnd()) {
        h.shakeAmplitude = 0;
        h.shaking = false;
        h.effect = kNoEffect;
        _EndPending(h);
    }
}

void CVoteSystem::_UpdateFaceShake(Heroine& h) {
    if (!h.faceShaking) {
        return;
    }
    h.faceShake.Next();
    if (h.faceShakeMode == kShakeX) {
        h.faceFlicker = !h.faceFlicker;
    }
    if (h.faceShake.IsEnd()) {
        h.faceShaking = false;
        h.faceMode = kFaceStill;
    }
}

// An index of -1 is passed over, so the same steps serve one winner or two.
template <typename F>
void CVoteSystem::_ForElected(F f) {
    for (const int32_t e : {m_Elected, m_Elected2}) {
        if (IsHeroine(e)) {
            f(m_Heroines[e]);
        }
    }
}

void CVoteSystem::_UpdateClosing() {
    m_LimitSound.Stop();
    switch (m_SubState) {
    case 0:
        _ForElected([](Heroine& h) {
            h.elected = true;
            h.closingAmplitude = 2;
        });
        m_ClosingFrames = 0;
        m_ClosingDrop.Set(0, 300, 30);
        m_ClosingSound.Load("se\\se_zarvo005.ogg");
        m_ClosingSound.SetVolumeLevel(_EffectsLevel(1.0f, 1000.0f));
        m_GaugeStep.Set(0, 1, 10);
        m_GaugeLevel = 0;
        m_SubState = 1;
        break;
    case 1:
        // Raises the level every 10 updates, so five levels take about 50, then fixes it at full
        // before the shaking.
        m_GaugeStep.Next();
        if (m_GaugeStep.IsEnd()) {
            ++m_GaugeLevel;
            if (m_GaugeLevel < kGaugeFull) {
                m_GaugeStep.Set(0, 1, 10);
            } else {
                m_GaugeLevel = kGaugeFull;
                m_SubState = 2;
            }
            const int32_t level = m_GaugeLevel;
            _ForElected([level](Heroine& h) { h.gauge = level; });
        }
        break;
    case 2:
        _ForElected([this](Heroine& h) {
            const int32_t a = h.closingAmplitude;
            h.closingShake.x = static_cast<int32_t>(m_Random.GetRand(static_cast<uint32_t>(2 * a))) - a;
            h.closingShake.y = static_cast<int32_t>(m_Random.GetRand(static_cast<uint32_t>(2 * a))) - a;
        });
        if (++m_ClosingFrames >= kClosingShakeFrames) {
            _ForElected([](Heroine& h) {
                h.closingAmplitude = 0;
                h.closingShake = {};
            });
            m_ClosingSound.Play(false, 0.0);
            m_SubState = 3;
        }
        break;
    case 3:
        m_ClosingDrop.Next();
        // The crowd fades only when both the 30-step drop and the closing sound are over.
        if (m_ClosingDrop.IsEnd() && !m_ClosingSound.IsPlay()) {
            m_CrowdSound.FadeOut(2000);
            m_SubState = 4;
        }
        break;
    default:
        m_Phase = kDone;
        m_Finished = true;
        break;
    }
}

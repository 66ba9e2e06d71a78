// The flash, noise, shake, weather, slash, motion blur, particle, wave and movie commands.
#include "engine/gamelibrary/talk/TalkEffectCommands.h"

#include "engine/base/auxiliary/DebugPrint.h"
#include "engine/base/graphics3d/transition/Trans3DFade.h"
#include "engine/gamelibrary/talk/TalkCommandPreStep.h"
#include "engine/gamelibrary/talk/TalkManager.h"
#include "engine/gamelibrary/talk/TalkParticleSetup.h"
#include "engine/gamelibrary/talk/TalkSpritePlacement.h"

#include <algorithm>

#include <memory>

namespace QuonGameSDK4th::GameLibrary {

namespace {

// Carries out the effect commands of the talk script. Execute runs the common pre-step and then
// acts on the live layers, transitions or waits, whereas Evaluate skips the pre-step and mostly
// just writes the layer records, so both must read the same arguments. Several end commands have
// one body for both: Execute does the pre-step and hands over to Evaluate. The two methods of a
// command return the same number. AddTalkEffectCommands binds each command object to its script
// id.
constexpr int32_t kNoiseLayer = 10000;
constexpr int32_t kFogLayers[] = {9999, 111};
// The begin command creates its layer on the first number of the pair, while the end command
// deletes both. The rain pairs below are used the same way.
constexpr int32_t kSandLayers[] = {9998, 112};
constexpr int32_t kRainLayers[] = {9997, 113};
constexpr int32_t kRainExLayers[] = {9996, 114};
constexpr int32_t kFlashTransition = -1;
// Lengthens the script's wait beyond the plain flash. At 60 frames a second a flash of 500 ms runs
// 30 frames, and the wait is 620 ms, or 37 frames.
constexpr int32_t kFlashWaitExtraMs = 120;

// Multiplies in 64 bits, because 60 frames times 40000000 ms already exceeds the 32-bit range. The
// division drops the remainder: at 60 frames a second 40 ms gives 2 frames and 10 ms gives 0.
int32_t _Frames(int frameRate, int32_t milliseconds) {
    return static_cast<int32_t>(static_cast<int64_t>(frameRate) * milliseconds / 1000);
}

CTalkCgImageManager& _Images(CTalkManager& owner) {
    return *owner.GetCgImageManager();
}

// The parameter is a reference to an array of exactly two, so a list of another length does not
// compile.
void _DeletePair(CTalkManager& owner, const int32_t (&layers)[2]) {
    for (int32_t layer : layers) {
        owner.DeleteCg(layer, false);
    }
}

bool _IsDecayingShake(int32_t kind) {
    return kind == 4 || kind == 5 || kind == 6;
}

int32_t _ScreenWidth(CTalkManager& owner) {
    return owner.GetConfig()->GetScreenWidth();
}

int32_t _ScreenHeight(CTalkManager& owner) {
    return owner.GetConfig()->GetScreenHeight();
}

} // namespace

// Turns the millisecond arguments into frames. At 60 frames a second, with both fades on, 500 ms
// in, 100 ms hold and 1000 ms out give 30, 6 and 60 frames, 96 in total.
TalkFlashTimes MakeTalkFlashTimes(const ScriptCommand& command, int frameRate) {
    const auto& v = command.ints;
    TalkFlashTimes times;
    // -1 stands for no fade at all and differs from 0, which is a fade that is switched on but too
    // short for one frame.
    times.fadeIn = v[4] != 0 ? _Frames(frameRate, v[5]) : -1;
    times.hold = _Frames(frameRate, v[0]);
    times.fadeOut = v[6] != 0 ? _Frames(frameRate, v[7]) : -1;
    // The -1 marker must not enter the sums, or each missing fade would shorten the total by a
    // frame.
    const int32_t fadeIn = std::max(times.fadeIn, 0);
    const int32_t fadeOut = std::max(times.fadeOut, 0);
    times.total = fadeIn + times.hold + fadeOut;
    const int32_t mode = v[8];
    if (mode == 4) {
        times.wait = _Frames(frameRate, v[9]);
    } else {
        // The wait grows with the mode. With 30, 6 and 60 frames, mode 0 waits 0, mode 1 waits 30,
        // mode 2 waits 36 and mode 3 waits 96. Mode 4 is handled above and takes its own time from
        // v[9].
        times.wait = (mode >= 1 ? fadeIn : 0) + (mode >= 2 ? times.hold : 0) + (mode == 3 ? fadeOut : 0);
    }
    return times;
}

// Has two routes: a flash without fades runs as an ordinary transition, and one with a fade on
// either side goes through StartFlash. The colour settings are held by reference, so the values
// written here outlive the call.
int CTransFlushCmd::Execute(const ScriptCommand& command) {
    CTalkManager& owner = *GetOwner();
    TalkCommandPreStep(&command, &owner);
    const auto& v = command.ints;
    const int frameRate = owner.GetConfig()->GetFrameRate();
    Base::Graphics::Graphics3D::FlushColorSettings& colors =
        Base::Graphics::Graphics3D::GetFlushColorSettings();
    // This route sets one packed colour and the other sets three separate channels. In both the
    // colour is written before the effect is started.
    if (v[4] == 0 && v[6] == 0) {
        colors.color = TalkColor(v[1], v[2], v[3]);
        owner.StartTransition(kFlashTransition, _Frames(frameRate, v[0]));
        owner.SetWait(false, _Frames(frameRate, v[0] + kFlashWaitExtraMs), false, false, false, false);
        return 1;
    }
    colors.red = v[1];
    colors.green = v[2];
    colors.blue = v[3];
    const TalkFlashTimes times = MakeTalkFlashTimes(command, frameRate);
    owner.StartFlash(times.total, times.fadeIn, times.hold, times.fadeOut);
    // The script waits for times.wait, not times.total, so with a low mode it goes on while the
    // flash is still running.
    owner.SetWait(false, times.wait, false, false, false, false);
    return 1;
}

int CTransFlushCmd::Evaluate(const ScriptCommand&) {
    return 1;
}

int CTransBeginNoise::Execute(const ScriptCommand& command) {
    CTalkManager& owner = *GetOwner();
    TalkCommandPreStep(&command, &owner);
    _Images(owner).CreateCgNoise(kNoiseLayer, false, _ScreenWidth(owner), _ScreenHeight(owner));
    return 2;
}

// Writes the record alone, with the same screen size as Execute; no layer is created.
int CTransBeginNoise::Evaluate(const ScriptCommand&) {
    CTalkManager& owner = *GetOwner();
    _Images(owner).RecordCgNoise(_ScreenWidth(owner), _ScreenHeight(owner));
    return 2;
}

// Uses the same layer number as the plain noise, so the one end command, CTransEndNoise, removes
// either kind.
int CTransBeginNoise2::Execute(const ScriptCommand& command) {
    CTalkManager& owner = *GetOwner();
    TalkCommandPreStep(&command, &owner);
    _Images(owner).CreateCgNoiseEx(kNoiseLayer, false, command.args[0], _ScreenWidth(owner),
                                   _ScreenHeight(owner));
    return 2;
}

int CTransBeginNoise2::Evaluate(const ScriptCommand& command) {
    CTalkManager& owner = *GetOwner();
    _Images(owner).RecordCgNoiseEx(command.args[0], _ScreenWidth(owner), _ScreenHeight(owner));
    return 2;
}

int CTransEndNoise::Execute(const ScriptCommand& command) {
    TalkCommandPreStep(&command, GetOwner());
    // Deleting is the same work in both cases, so only the pre-step sets Execute apart. The other
    // end commands that return Evaluate follow this pattern.
    return Evaluate(command);
}

int CTransEndNoise::Evaluate(const ScriptCommand&) {
    GetOwner()->DeleteCg(kNoiseLayer, false);
    return 2;
}

int CTransBeginShake::Execute(const ScriptCommand& command) {
    CTalkManager& owner = *GetOwner();
    TalkCommandPreStep(&command, &owner);
    CTalkCgImageManager& images = _Images(owner);
    images.EndShake(false);
    images.EndShake(false);
    // Kinds 4, 5 and 6 are not started while the player is skipping; the other kinds are. The
    // shake before it has been ended in either case.
    if (!(_IsDecayingShake(command.ints[0]) && owner.IsSkipping())) {
        images.BeginShake(command.ints[0], command.ints[1]);
    }
    return 2;
}

// A shake leaves nothing in the records, so there is nothing to do here or in the Evaluate of the
// end command.
int CTransBeginShake::Evaluate(const ScriptCommand&) {
    return 2;
}

int CTransEndShake::Execute(const ScriptCommand& command) {
    TalkCommandPreStep(&command, GetOwner());
    _Images(*GetOwner()).EndShake(true);
    return 2;
}

int CTransEndShake::Evaluate(const ScriptCommand&) {
    return 2;
}

int CTransBeginFog::Execute(const ScriptCommand& command) {
    TalkCommandPreStep(&command, GetOwner());
    return 2;
}

int CTransBeginFog::Evaluate(const ScriptCommand&) {
    return 2;
}

int CTransEndFog::Execute(const ScriptCommand& command) {
    TalkCommandPreStep(&command, GetOwner());
    return Evaluate(command);
}

int CTransEndFog::Evaluate(const ScriptCommand&) {
    _DeletePair(*GetOwner(), kFogLayers);
    return 2;
}

int CTransBeginSand::Execute(const ScriptCommand& command) {
    TalkCommandPreStep(&command, GetOwner());
    const auto& v = command.ints;
    // v[1] is passed before v[0]. RecordCgSand below and the preload in _Request use the same
    // order, so a change to one has to be made in all three.
    _Images(*GetOwner()).CreateCgSand(kSandLayers[0], false, v[1], v[0], v[2]);
    return 2;
}

int CTransBeginSand::Evaluate(const ScriptCommand& command) {
    const auto& v = command.ints;
    _Images(*GetOwner()).RecordCgSand(v[1], v[0], v[2]);
    return 2;
}

int CTransEndSand::Execute(const ScriptCommand& command) {
    TalkCommandPreStep(&command, GetOwner());
    return Evaluate(command);
}

int CTransEndSand::Evaluate(const ScriptCommand&) {
    _DeletePair(*GetOwner(), kSandLayers);
    return 2;
}

int CTransBeginRain::Execute(const ScriptCommand& command) {
    TalkCommandPreStep(&command, GetOwner());
    const auto& v = command.ints;
    // The argument order matches RecordCgRain and the preload for id 84, with v[1] first.
    _Images(*GetOwner()).CreateCgRain(kRainLayers[0], false, v[1], v[0], v[2]);
    return 2;
}

int CTransBeginRain::Evaluate(const ScriptCommand& command) {
    const auto& v = command.ints;
    _Images(*GetOwner()).RecordCgRain(v[1], v[0], v[2]);
    return 2;
}

int CTransEndRain::Execute(const ScriptCommand& command) {
    TalkCommandPreStep(&command, GetOwner());
    return Evaluate(command);
}

int CTransEndRain::Evaluate(const ScriptCommand&) {
    _DeletePair(*GetOwner(), kRainLayers);
    return 2;
}

int CTransBeginRainEx::Execute(const ScriptCommand& command) {
    TalkCommandPreStep(&command, GetOwner());
    const auto& v = command.ints;
    // Takes two more arguments than the plain rain and has its own layer pair, so both rains can
    // exist together and each end command removes only its own.
    _Images(*GetOwner()).CreateCgRainEx(kRainExLayers[0], false, v[1], v[0], v[2], v[3], v[4]);
    return 2;
}

int CTransBeginRainEx::Evaluate(const ScriptCommand& command) {
    const auto& v = command.ints;
    _Images(*GetOwner()).RecordCgRainEx(v[1], v[0], v[2], v[3], v[4]);
    return 2;
}

int CTransEndRainEx::Execute(const ScriptCommand& command) {
    TalkCommandPreStep(&command, GetOwner());
    return Evaluate(command);
}

int CTransEndRainEx::Evaluate(const ScriptCommand&) {
    _DeletePair(*GetOwner(), kRainExLayers);
    return 2;
}

// No layer number is passed on creation; CTransDelZangeki removes the picture from kSlashLayer.
int CTransZangeki::Execute(const ScriptCommand& command) {
    CTalkManager& owner = *GetOwner();
    TalkCommandPreStep(&command, &owner);
    _Images(owner).CreateCgZangeki(command.ints[0], command.ints[1], command.ints[4]);
    // The length is a fixed count of frames, not converted from milliseconds, so its real duration
    // depends on the frame rate: 20 frames are a third of a second at 60.
    owner.StartTransition(1, 20);
    return 2;
}

int CTransZangeki::Evaluate(const ScriptCommand& command) {
    _Images(*GetOwner()).RecordCgZangeki(command.ints[0], command.ints[1], command.ints[4]);
    return 2;
}

int CTransDelZangeki::Execute(const ScriptCommand& command) {
    TalkCommandPreStep(&command, GetOwner());
    return Evaluate(command);
}

int CTransDelZangeki::Evaluate(const ScriptCommand&) {
    GetOwner()->DeleteCg(CTalkManager::kSlashLayer, false);
    return 2;
}

int CTransIsZangekiWait::Execute(const ScriptCommand& command) {
    TalkCommandPreStep(&command, GetOwner());
    // Only raises a flag in the talk data; the waiting itself is not done in this method.
    GetOwner()->GetData().m_SlashWait = true;
    return 1;
}

int CTransIsZangekiWait::Evaluate(const ScriptCommand&) {
    return 1;
}

int CTransBeginMotionBlur::Execute(const ScriptCommand& command) {
    TalkCommandPreStep(&command, GetOwner());
    _Images(*GetOwner()).BeginMotionBlur(command.ints[0]);
    return 2;
}

int CTransBeginMotionBlur::Evaluate(const ScriptCommand& command) {
    _Images(*GetOwner()).RecordBeginMotionBlur(command.ints[0]);
    return 2;
}

int CTransEndMotionBlur::Execute(const ScriptCommand& command) {
    TalkCommandPreStep(&command, GetOwner());
    _Images(*GetOwner()).EndMotionBlur(command.ints[0]);
    return 2;
}

int CTransEndMotionBlur::Evaluate(const ScriptCommand& command) {
    _Images(*GetOwner()).RecordEndMotionBlur(command.ints[0]);
    return 2;
}

int CTransBeginParticle1::Execute(const ScriptCommand& command) {
    TalkCommandPreStep(&command, GetOwner());
    CTalkCgImageManager& images = _Images(*GetOwner());
    const int32_t layer = command.ints[0];
    // Creation has to come first, because SetAlpha and ShowNow look the layer up by number and
    // would otherwise miss the new task. The setup comes from the same function as the preload for
    // id 95, so both describe the same particles.
    images.CreateCgParticle1(layer, false, command.ints[1], MakeTalkParticleSetup(command));
    images.SetAlpha(layer, 255);
    images.ShowNow(layer);
    return 2;
}

int CTransBeginParticle1::Evaluate(const ScriptCommand& command) {
    CTalkCgImageManager& images = _Images(*GetOwner());
    const int32_t layer = command.ints[0];
    // Keeps the order of Execute, so that alpha and visibility are written after the particle
    // record itself.
    images.RecordCgParticle1(MakeTalkParticleSetup(command), layer, command.ints[1]);
    images.RecordAlpha(layer, 255);
    images.RecordShow(layer);
    return 2;
}

int CTransEndParticle1::Execute(const ScriptCommand& command) {
    TalkCommandPreStep(&command, GetOwner());
    return Evaluate(command);
}

int CTransEndParticle1::Evaluate(const ScriptCommand& command) {
    // The layer number comes from the script, so it must equal the one given to the begin command.
    GetOwner()->DeleteCg(command.ints[0], false);
    return 2;
}

int CTransBeginWave::Execute(const ScriptCommand& command) {
    TalkCommandPreStep(&command, GetOwner());
    CTalkCgImageManager& images = _Images(*GetOwner());
    const int32_t layer = command.ints[0];
    // The three parameters are set before the wave is switched on, so it does not start with
    // values left from an earlier one.
    images.SetWaveParam1(layer, command.ints[1]);
    images.SetWaveParam2(layer, command.ints[2]);
    images.SetWaveParam3(layer, command.ints[3]);
    images.SetWave(layer, true);
    return 2;
}

int CTransBeginWave::Evaluate(const ScriptCommand& command) {
    CTalkCgImageManager& images = _Images(*GetOwner());
    const int32_t layer = command.ints[0];
    images.RecordWaveParam1(layer, command.ints[1]);
    images.RecordWaveParam2(layer, command.ints[2]);
    images.RecordWaveParam3(layer, command.ints[3]);
    images.RecordWave(layer, true);
    return 2;
}

int CTransEndWave::Execute(const ScriptCommand& command) {
    TalkCommandPreStep(&command, GetOwner());
    // Only the switch is passed; the three parameters are not reset here.
    _Images(*GetOwner()).SetWave(command.ints[0], false);
    return 2;
}

int CTransEndWave::Evaluate(const ScriptCommand& command) {
    _Images(*GetOwner()).RecordWave(command.ints[0], false);
    return 2;
}

int CTransBeginMovie::Execute(const ScriptCommand& command) {
    Base::Auxiliary::DebugTrace("ムービーをよみこみにいくよ");
    CTalkManager& owner = *GetOwner();
    TalkCommandPreStep(&command, &owner);
    const std::string& file = command.args[0];
    // An empty name ends the command after the pre-step, so the command is still marked as read.
    // Evaluate likewise records nothing for it.
    if (file.empty()) {
        return 2;
    }
    CTalkCgImageManager& images = _Images(owner);
    if (images.IsMovieNotPreloaded(file)) {
        const int32_t layer = CTalkManager::kMovieLayer;
        // If creation fails, a second attempt is made with ".wmv" cut out of the name: "op.wmv" is
        // tried again as "op". A name without that text gets no second attempt.
        if (!images.CreateCgMovie(layer, false, file, command.ints[9])) {
            const size_t found = file.find(".wmv");
            if (found != std::string::npos) {
                std::string bare = file;
                // Four is the length of ".wmv". The search is case-sensitive and takes the first
                // match, wherever it stands in the name.
                bare.erase(found, 4);
                images.CreateCgMovie(layer, false, bare, command.ints[9]);
            }
        }
        images.ShowNow(layer);
    }
    Base::Auxiliary::DebugTrace("ムービーをよみこんだよ");
    return 2;
}

int CTransBeginMovie::Evaluate(const ScriptCommand& command) {
    if (!command.args[0].empty()) {
        _Images(*GetOwner()).RecordCgMovie(command.args[0], command.ints[9]);
    }
    return 2;
}

int CTransEndMovie::Execute(const ScriptCommand& command) {
    TalkCommandPreStep(&command, GetOwner());
    Base::Auxiliary::DebugTrace("ムービーをさくじょするよ");
    GetOwner()->DeleteCg(CTalkManager::kMovieLayer, false);
    Base::Auxiliary::DebugTrace("ムービーをさくじょしたよ");
    return 2;
}

int CTransEndMovie::Evaluate(const ScriptCommand&) {
    GetOwner()->DeleteCg(CTalkManager::kMovieLayer, false);
    return 2;
}

// The ids have to agree with the cases in _Request: 51, 71, 82, 84, 86, 94 and 95 are preloaded
// there by number. A command registered under another id would still run but lose its preload or
// get the wrong one. Each object is handed over to the creator by unique_ptr.
void AddTalkEffectCommands(CTalkTranslatorCreator& creator) {
    creator._Add(50, std::make_unique<CTransFlushCmd>());
    creator._Add(51, std::make_unique<CTransBeginNoise>());
    creator._Add(52, std::make_unique<CTransEndNoise>());
    creator._Add(53, std::make_unique<CTransBeginShake>());
    creator._Add(54, std::make_unique<CTransEndShake>());
    creator._Add(71, std::make_unique<CTransZangeki>());
    creator._Add(72, std::make_unique<CTransDelZangeki>());
    creator._Add(73, std::make_unique<CTransIsZangekiWait>());
    creator._Add(74, std::make_unique<CTransBeginMotionBlur>());
    creator._Add(75, std::make_unique<CTransEndMotionBlur>());
    creator._Add(80, std::make_unique<CTransBeginFog>());
    creator._Add(81, std::make_unique<CTransEndFog>());
    creator._Add(82, std::make_unique<CTransBeginSand>());
    creator._Add(83, std::make_unique<CTransEndSand>());
    creator._Add(84, std::make_unique<CTransBeginRain>());
    creator._Add(85, std::make_unique<CTransEndRain>());
    creator._Add(86, std::make_unique<CTransBeginRainEx>());
    creator._Add(87, std::make_unique<CTransEndRainEx>());
    creator._Add(94, std::make_unique<CTransBeginNoise2>());
    creator._Add(95, std::make_unique<CTransBeginParticle1>());
    creator._Add(96, std::make_unique<CTransEndParticle1>());
    creator._Add(98, std::make_unique<CTransBeginWave>());
    creator._Add(99, std::make_unique<CTransEndWave>());
    creator._Add(100, std::make_unique<CTransBeginMovie>());
    creator._Add(101, std::make_unique<CTransEndMovie>());
}

} // namespace QuonGameSDK4th::GameLibrary

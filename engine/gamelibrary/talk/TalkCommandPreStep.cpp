// The common pre-step of the talk commands and the look-ahead that loads the next stretch of the script.
#include "engine/gamelibrary/talk/TalkCommandPreStep.h"

#include "engine/base/appframe/InitializerScript.h"
#include "engine/base/auxiliary/DebugPrint.h"
#include "engine/base/auxiliary/PathHelpers.h"
#include "engine/base/file/FilePool.h"
#include "engine/base/graphics3d/D3DDeviceCaps.h"
#include "engine/base/graphics3d/Restore3DResource.h"
#include "engine/gamelibrary/talk/TalkManager.h"
#include "engine/gamelibrary/talk/TalkParticleSetup.h"
#include "engine/gamelibrary/talk/TalkRulePicture.h"
#include "engine/gamelibrary/talk/TalkScriptTool.h"

#include <atomic>

namespace QuonGameSDK4th::GameLibrary {

namespace {

// Runs ahead of each talk command and, at the two command ids below, asks the managers to load
// what the following commands will need. TalkCommandPreStep does the bookkeeping and decides
// whether to look ahead, TalkLookAhead follows the nextKey chain, and _Request turns a single
// command into a preload. A stretch between two stops is therefore requested once, at the stop
// before it. The debug setting is cached in an atomic shared by all callers.
constexpr uint32_t kWaitId = 2;
constexpr uint32_t kShowMsgId = 5;

// -1 until read.
std::atomic<int> g_DebugMode{-1};

// The setting is reduced to 0 or 1 before it is stored, because a negative number means unread: a
// DebugMode of -1 is kept as 1 and not read again. Two threads arriving together may both read the
// file, but each stores its own finished value.
bool _IsDebugMode() {
    int mode = g_DebugMode.load();
    if (mode < 0) {
        const Base::AppFrame::CInitializerScript ini;
        mode = ini.GetInt("DebugMode") != 0 ? 1 : 0;
        g_DebugMode.store(mode);
    }
    return mode != 0;
}

bool _HasTextureMemory() {
    const auto* caps = Base::Graphics::Graphics3D::CD3DDeviceReference::GetDeviceCaps();
    // Missing caps count as too little memory, and a total exactly equal to the limit is not
    // enough.
    return caps != nullptr && caps->GetTotalTextureMemory() > kTalkLookAheadTextureMemory;
}

bool _IsText(const std::string& name) {
    std::string stem, extension;
    Base::Auxiliary::SplitFileName(name, &stem, &extension);
    // The match is exact, so it depends on SplitFileName giving the extension without its dot.
    return extension == "txt";
}

bool _IsZeroOrOne(int32_t value) {
    return value == 0 || value == 1;
}

// The preload one command asks for.
void _Request(const ScriptCommand& r, CTalkManager& owner, bool* ruleAsked) {
    CTalkCgImageManager& images = *owner.GetCgImageManager();
    CTalkSoundManager& sounds = *owner.GetSoundManager();
    const CConfigData& config = *owner.GetConfig();
    const auto& ints = r.ints;
    const std::string& name = r.args[0];
    // The arguments must be picked as the command itself picks them later, or something else is
    // loaded ahead. For id 82, for example, ints[1] comes before ints[0], just as in
    // CTransBeginSand::Execute. Ids without a case need no preload.
    switch (r.id) {
    case 9:
        // The rule picture the update command will load.
        if (!*ruleAsked && ints[0] == 2 && !name.empty()) {
            // Only the first fitting rule picture of a walk is requested, since ruleAsked lives as
            // long as one TalkLookAhead call.
            Base::File::CFilePool::GetInstance().Preload(TalkRulePictureName(name, config.GetScreenWidth()));
            *ruleAsked = true;
        }
        break;
    case 10:
    case 11:
        images.PreloadCgImage(name);
        break;
    case 13:
        if (ints[0] >= 0 && ints[0] <= 5) {
            if (_IsText(name)) {
                images.PreloadCgEye(name);
            } else {
                images.PreloadCgImage(name);
            }
        }
        break;
    case 15:
        if (_IsZeroOrOne(ints[4])) {
            images.PreloadCgImage(name);
        }
        break;
    case 16:
        if (_IsZeroOrOne(ints[4])) {
            images.PreloadCgAnimeEx(name, ints[7], ints[8], ints[9] != 0);
        }
        break;
    case 30:
        sounds.RequestPreload(name, 0, ints[0]);
        break;
    case 35:
        sounds.RequestPreload(name, 1, ints[0]);
        break;
    case 41:
        // The number is shifted by one here, unlike in the two cases above: ints[0] of 0 asks for
        // 1.
        sounds.RequestPreload(name, 3, ints[0] + 1);
        break;
    case 51:
        images.PreloadCgNoise(config.GetScreenWidth(), config.GetScreenHeight());
        break;
    case 71:
        images.PreloadCgZangeki(ints[0], ints[1], ints[4]);
        break;
    case 82:
        images.PreloadCgSand(ints[1], ints[0], ints[2]);
        break;
    case 84:
        images.PreloadCgRain(ints[1], ints[0], ints[2]);
        break;
    case 86:
        images.PreloadCgRainEx(ints[1], ints[0], ints[2], ints[3], ints[4]);
        break;
    case 88:
        if (_IsZeroOrOne(ints[4])) {
            images.PreloadCgAura(name, ints[7]);
        }
        break;
    case 90:
        // The script gives thousandths: 1500 becomes 1.5. The cast comes before the division,
        // since integer division would give 1.
        images.PreloadCgScrollX(name, static_cast<float>(ints[3]) / 1000.0f);
        break;
    case 91:
        images.PreloadCgScrollY(name, static_cast<float>(ints[3]) / 1000.0f);
        break;
    case 94:
        images.PreloadCgNoiseEx(name, config.GetScreenWidth(), config.GetScreenHeight());
        break;
    case 95:
        images.PreloadCgParticle1(ints[1], MakeTalkParticleSetup(r));
        break;
    case 97:
        // Nothing is requested for this command while the player is skipping.
        if (!owner.IsSkipping()) {
            images.PreloadCgAnime2(name, ints[8], ints[11] != 0);
        }
        break;
    default:
        break;
    }
}

} // namespace

void ForgetTalkDebugMode() {
    g_DebugMode.store(-1);
}

void TalkLookAhead(const ScriptCommand& start, CTalkManager& owner) {
    CScriptCommandControl& control = *owner.GetCommandControl();
    bool ruleAsked = false;
    uint32_t key = start.nextKey;
    // A script that loops without a wait or a message would be walked for ever.
    for (int steps = 0; key != 0; ++steps) {
        // Tested before the lookup, so at most kMaxWalkSteps commands are requested before the
        // walk gives up with an error.
        if (steps == CScriptCommandControl::kMaxWalkSteps) {
            Base::Auxiliary::ErrorPrint("TalkCommandPreStep: <%s> no wait or message ahead of key %u",
                                        owner.GetScriptName().c_str(), start.key);
            return;
        }
        const ScriptCommand* r = control.FindCommand(key);
        if (r == nullptr) {
            return;
        }
        // The request precedes the stop test, so the stopping command is included, though ids 2
        // and 5 have no case in _Request. A nextKey of 0 also ends the walk.
        _Request(*r, owner, &ruleAsked);
        if (r->id == kWaitId || r->id == kShowMsgId) {
            return;
        }
        key = r->nextKey;
    }
}

void TalkCommandPreStep(const ScriptCommand* command, CTalkManager* owner) {
    if (command == nullptr || owner == nullptr) {
        return;
    }
    // The script tool and the read mark come before the checks below, so they are updated even
    // when debug mode or scarce texture memory rules out the look-ahead.
    SetScriptToolCommandKey(command->key);
    owner->GetConfig()->GetReadChecker().Mark(owner->GetData().m_ScriptName, command->key);
    if (_IsDebugMode() || !_HasTextureMemory()) {
        return;
    }
    if (command->id != kWaitId && command->id != kShowMsgId) {
        return;
    }
    TalkLookAhead(*command, *owner);
}

} // namespace QuonGameSDK4th::GameLibrary

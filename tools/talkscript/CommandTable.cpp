// The names of the talk commands: their class names without "CTrans".
#include "tools/talkscript/TalkScript.h"

#include <algorithm>
#include <array>
#include <utility>

namespace Tools::TalkScript {
namespace {

// Id 1 is a second comment and goes by its number.
constexpr std::array<std::pair<uint32_t, std::string_view>, 79> kCommands = {{
    {0, "Comment"},
    {2, "Wait"},
    {3, "ShowMsgWindow"},
    {4, "HideMsgWindow"},
    {5, "ShowMsg"},
    {6, "ShowBalloon"},
    {7, "HideBalloon"},
    {8, "HideAllBalloon"},
    {9, "UpdateCg"},
    {10, "LoadBg"},
    {11, "LoadCg"},
    {12, "DeleteBg"},
    {13, "LoadSc"},
    {14, "DeleteSc"},
    {15, "LoadSprite"},
    {16, "LoadSpriteAnime"},
    {17, "DeleteSprite"},
    {18, "ChangeSpriteInfo"},
    {19, "BeginChangeSpriteInfoAnime"},
    {20, "EndChangeSpriteInfoAnime"},
    {21, "DeleteScAll"},
    {22, "DeleteCgAll"},
    {30, "PlayBGM"},
    {31, "StopBGM"},
    {32, "StopAllBGM"},
    {33, "SetBGMVolume"},
    {34, "SetBGMPan"},
    {35, "PlaySE"},
    {36, "StopSE"},
    {37, "StopAllSE"},
    {38, "SetSEVolume"},
    {39, "SetSEPan"},
    {40, "StopAllSound"},
    {41, "PlayVoice"},
    {42, "StopVoice"},
    {43, "StopAllVoice"},
    {44, "SetVoiceVolume"},
    {45, "SetVoicePan"},
    {46, "MultiPlayBGM"},
    {47, "MultiPlaySE"},
    {48, "MultiPlayVoice"},
    {50, "FlushCmd"},
    {51, "BeginNoise"},
    {52, "EndNoise"},
    {53, "BeginShake"},
    {54, "EndShake"},
    {60, "IsPlayView"},
    {61, "RootJunction"},
    {71, "Zangeki"},
    {72, "DelZangeki"},
    {73, "IsZangekiWait"},
    {74, "BeginMotionBlur"},
    {75, "EndMotionBlur"},
    {80, "BeginFog"},
    {81, "EndFog"},
    {82, "BeginSand"},
    {83, "EndSand"},
    {84, "BeginRain"},
    {85, "EndRain"},
    {86, "BeginRainEx"},
    {87, "EndRainEx"},
    {88, "LoadSpriteAura"},
    {89, "PushMessageLog"},
    {90, "LoadScrollX"},
    {91, "LoadScrollY"},
    {92, "LoadSprite2"},
    {93, "LoadText"},
    {94, "BeginNoise2"},
    {95, "BeginParticle1"},
    {96, "EndParticle1"},
    {97, "LoadAnime2"},
    {98, "BeginWave"},
    {99, "EndWave"},
    {100, "BeginMovie"},
    {101, "EndMovie"},
    {110, "BeginComment"},
    {111, "EndComment"},
    {112, "StartComment"},
    {113, "KyoucyouComment"},
}};

} // namespace

std::optional<uint32_t> CommandId(std::string_view name) {
    const auto found = std::find_if(kCommands.begin(), kCommands.end(),
                                    [name](const auto& command) { return command.second == name; });
    return found != kCommands.end() ? std::optional<uint32_t>(found->first) : std::nullopt;
}

std::string_view CommandName(uint32_t id) {
    const auto found = std::find_if(kCommands.begin(), kCommands.end(),
                                    [id](const auto& command) { return command.first == id; });
    return found != kCommands.end() ? found->second : std::string_view();
}

} // namespace Tools::TalkScript

// The music, sound-effect and voice commands.
#include "engine/gamelibrary/talk/TalkSoundCommands.h"

#include "engine/base/auxiliary/DebugPrint.h"
#include "engine/base/auxiliary/PathHelpers.h"
#include "engine/base/file/ScriptReader.h"
#include "engine/base/thread/CriticalSection.h"
#include "engine/gamelibrary/talk/TalkCommandPreStep.h"
#include "engine/gamelibrary/talk/TalkManager.h"
#include "engine/gamelibrary/talk/TalkMessageCommands.h"

#include <memory>

namespace QuonGameSDK4th::GameLibrary {

namespace {

// Sound kinds as the commands number them: 0 is music, 1 and 2 are effects, 3 and 4 are voices. A
// nonzero flag in the command picks the second kind of a pair.
constexpr int kMusic = 0;
constexpr int kVoiceListLength = 20;
// A voice path with nothing between the folder and the extension; in a voice list it counts as an
// empty line.
constexpr char kNoVoice[] = "voice\\.ogg";

int _EffectKind(int32_t flag) {
    return flag != 0 ? 2 : 1;
}

int _VoiceKind(int32_t flag) {
    return flag != 0 ? 4 : 3;
}

// The sound manager knows channels 0..29 only; a script's channel outside them is logged and skipped.
bool _IsChannel(CTalkManager& owner, const ScriptCommand& command, int64_t channel) {
    if (channel >= 0 && channel < CTalkSoundManager::kChannelCount) {
        return true;
    }
    // The commands return 2 after this just as they do otherwise, so the return value does not
    // show that the channel was skipped.
    Base::Auxiliary::ErrorPrint("<%s> key:%u sound channel %lld is out of range",
                                owner.GetScriptName().c_str(), command.key, static_cast<long long>(channel));
    return false;
}

// Voice channels lie one above the script's number: 0 becomes 1, and 28 becomes 29, the last one
// _IsChannel accepts. The sum is made in 64 bits so that the largest int does not overflow in the
// addition.
int _VoiceChannel(const ScriptCommand& command) {
    return static_cast<int>(static_cast<int64_t>(command.ints[0]) + 1);
}

// What differs between music, effects and voices when a sound is played. A count of 0 stands for
// looping, which is how the Evaluate methods record it.
struct PlayRequest {
    int kind;
    int channel;
    int32_t count;
    bool voice;
};

// Shared by the three play commands, which must check the channel first. The command's slots mean
// the same for all of them: ints[1] is the volume, ints[2] the pan, and ints[3] goes on to
// PlaySound.
void _Play(CTalkManager& owner, const ScriptCommand& command, const PlayRequest& request) {
    const std::string& file = command.args[0];
    const int32_t volume = command.ints[1];
    if (request.voice) {
        owner.StopMultiVoice();
    }
    // The same file already looping on this channel is not restarted. Only a voice takes the new
    // volume then; for music and effects the command's volume and pan are left unused.
    if (owner.IsChannelLooping(request.kind, request.channel, file)) {
        if (request.voice) {
            owner.SetSoundVolume(request.channel, request.kind, volume);
        }
        return;
    }
    // The load is tried for every kind, but a failure is traced only for voices, and the calls
    // below are still made.
    if (!owner.LoadSound(request.kind, request.channel, file) && request.voice) {
        std::string folder, name;
        Base::Auxiliary::SplitDirectory(file, &folder, &name);
        Base::Auxiliary::DebugTrace("VoiceFile NotFind : %s , %s", file.c_str(), name.c_str());
    }
    // Volume and pan are set before the start so that the sound begins with them. The argument
    // orders differ: SetSoundVolume and PlaySound take the channel first, SetPan the kind. All are
    // ints, so the compiler does not catch a swap.
    owner.SetSoundVolume(request.channel, request.kind, volume);
    owner.GetSoundManager()->SetPan(request.kind, request.channel, command.ints[2]);
    owner.PlaySound(request.channel, request.count, command.ints[3], 0.0, request.kind);
}

// The light form: the channel's record names the file with its volume, pan and loop.
void _Record(CTalkManager& owner, const ScriptCommand& command, int kind, int channel, bool loop) {
    owner.SetSoundName(kind, channel, command.args[0]);
    CTalkSoundManager& sounds = *owner.GetSoundManager();
    // The record is looked up and written under the sound manager's section, the same one its save
    // and load take. Without a record the values are dropped.
    Base::Thread::CCriticalLock lock(&sounds.GetSection());
    if (TalkSoundManagerData::SOUND_DATA* record = sounds.GetRecord(kind, channel)) {
        record->m_Volume = command.ints[1];
        record->m_Pan = command.ints[2];
        record->m_Loop = loop;
    }
}

// Takes no fade argument: the record holds the target volume at once, while the live command
// reaches it through FadeVolume.
void _RecordVolume(CTalkManager& owner, int kind, int channel, int32_t volume) {
    CTalkSoundManager& sounds = *owner.GetSoundManager();
    Base::Thread::CCriticalLock lock(&sounds.GetSection());
    if (TalkSoundManagerData::SOUND_DATA* record = sounds.GetRecord(kind, channel)) {
        record->m_Volume = volume;
    }
}

void _RecordPan(CTalkManager& owner, int kind, int channel, int32_t pan) {
    CTalkSoundManager& sounds = *owner.GetSoundManager();
    Base::Thread::CCriticalLock lock(&sounds.GetSection());
    if (TalkSoundManagerData::SOUND_DATA* record = sounds.GetRecord(kind, channel)) {
        record->m_Pan = pan;
    }
}

// Both ends are included, so 1 and 2 stop both effect kinds.
void _StopKinds(CTalkManager& owner, int first, int last, int32_t fadeOutMs) {
    for (int kind = first; kind <= last; ++kind) {
        owner.StopSoundsOfKind(kind, fadeOutMs);
    }
}

} // namespace

// A file that cannot be loaded gives an empty list, the same result as a file with no usable
// entries.
std::vector<std::string> ReadTalkVoiceList(const std::string& file) {
    std::vector<std::string> entries;
    Base::File::CScriptReader reader;
    if (!reader.Load(file)) {
        return entries;
    }
    std::string line;
    // The size is tested before reading, so no further line is taken once 20 entries are kept.
    // Skipped lines do not count towards the 20.
    while (static_cast<int>(entries.size()) < kVoiceListLength && reader.ReadLine(&line, 1)) {
        // The test is on the raw line, before CompleteVoiceName changes it.
        if (line.empty() || line == kNoVoice) {
            continue;
        }
        entries.push_back(CompleteVoiceName(line));
    }
    return entries;
}

int CTransPlayBGM::Execute(const ScriptCommand& command) {
    CTalkManager& owner = *GetOwner();
    TalkCommandPreStep(&command, &owner);
    if (_IsChannel(owner, command, command.ints[0])) {
        _Play(owner, command, {kMusic, command.ints[0], 0, false});
        // Marks the music as heard even when _Play found it already looping. Evaluate leaves the
        // mark alone, so music that is only recorded is not counted as heard.
        owner.GetConfig()->SetSoundHeard(command.args[0]);
    }
    return 2;
}

int CTransPlayBGM::Evaluate(const ScriptCommand& command) {
    if (_IsChannel(*GetOwner(), command, command.ints[0])) {
        // Music is recorded as looping without a test, matching the count of 0 that Execute
        // passes.
        _Record(*GetOwner(), command, kMusic, command.ints[0], true);
    }
    return 2;
}

// The live stop is the recorded stop with the pre-step in front. The other stop commands share
// this pattern, except the one for all voices, so a change in their Evaluate changes both paths.
int CTransStopBGM::Execute(const ScriptCommand& command) {
    TalkCommandPreStep(&command, GetOwner());
    return Evaluate(command);
}

int CTransStopBGM::Evaluate(const ScriptCommand& command) {
    if (_IsChannel(*GetOwner(), command, command.ints[0])) {
        GetOwner()->StopSound(kMusic, command.ints[0], command.ints[1]);
    }
    return 2;
}

int CTransStopAllBGM::Execute(const ScriptCommand& command) {
    TalkCommandPreStep(&command, GetOwner());
    return Evaluate(command);
}

int CTransStopAllBGM::Evaluate(const ScriptCommand& command) {
    // The value is taken from ints[1], the same slot as in the single stop; the channel slot is
    // not read.
    GetOwner()->StopSoundsOfKind(kMusic, command.ints[1]);
    return 2;
}

// The live path hands ints[2] to FadeVolume along with the target; the recorded path ignores it
// and stores the target alone.
int CTransSetBGMVolume::Execute(const ScriptCommand& command) {
    TalkCommandPreStep(&command, GetOwner());
    if (_IsChannel(*GetOwner(), command, command.ints[0])) {
        GetOwner()->GetSoundManager()->FadeVolume(kMusic, command.ints[0], command.ints[1], command.ints[2]);
    }
    return 2;
}

int CTransSetBGMVolume::Evaluate(const ScriptCommand& command) {
    if (_IsChannel(*GetOwner(), command, command.ints[0])) {
        _RecordVolume(*GetOwner(), kMusic, command.ints[0], command.ints[1]);
    }
    return 2;
}

int CTransSetBGMPan::Execute(const ScriptCommand& command) {
    TalkCommandPreStep(&command, GetOwner());
    if (_IsChannel(*GetOwner(), command, command.ints[0])) {
        // SetChannelPan takes the pan first, then the kind and the channel, unlike SetPan in
        // _Play.
        GetOwner()->SetChannelPan(command.ints[1], kMusic, command.ints[0], command.ints[2]);
    }
    return 2;
}

int CTransSetBGMPan::Evaluate(const ScriptCommand& command) {
    if (_IsChannel(*GetOwner(), command, command.ints[0])) {
        _RecordPan(*GetOwner(), kMusic, command.ints[0], command.ints[1]);
    }
    return 2;
}

int CTransPlaySE::Execute(const ScriptCommand& command) {
    CTalkManager& owner = *GetOwner();
    TalkCommandPreStep(&command, &owner);
    if (_IsChannel(owner, command, command.ints[0])) {
        // With ints[5] = 1 and ints[4] = 3 this plays kind 2 with a count of 3.
        _Play(owner, command, {_EffectKind(command.ints[5]), command.ints[0], command.ints[4], false});
    }
    return 2;
}

int CTransPlaySE::Evaluate(const ScriptCommand& command) {
    if (_IsChannel(*GetOwner(), command, command.ints[0])) {
        // A count of 0 is recorded as a loop, 3 as none. It decides whether loading a save starts
        // the effect again, since RestoreData plays looping records only.
        _Record(*GetOwner(), command, _EffectKind(command.ints[5]), command.ints[0], command.ints[4] == 0);
    }
    return 2;
}

int CTransStopSE::Execute(const ScriptCommand& command) {
    TalkCommandPreStep(&command, GetOwner());
    return Evaluate(command);
}

int CTransStopSE::Evaluate(const ScriptCommand& command) {
    if (_IsChannel(*GetOwner(), command, command.ints[0])) {
        // The flag has to match the one the effect was played with; otherwise the stop goes to the
        // same channel number of the other kind.
        GetOwner()->StopSound(_EffectKind(command.ints[5]), command.ints[0], command.ints[1]);
    }
    return 2;
}

int CTransStopAllSE::Execute(const ScriptCommand& command) {
    TalkCommandPreStep(&command, GetOwner());
    return Evaluate(command);
}

int CTransStopAllSE::Evaluate(const ScriptCommand& command) {
    // Covers both effect kinds, so the command's flag is not consulted.
    _StopKinds(*GetOwner(), 1, 2, command.ints[1]);
    return 2;
}

int CTransSetSEVolume::Execute(const ScriptCommand& command) {
    TalkCommandPreStep(&command, GetOwner());
    if (_IsChannel(*GetOwner(), command, command.ints[0])) {
        GetOwner()->GetSoundManager()->FadeVolume(_EffectKind(command.ints[5]), command.ints[0],
                                                  command.ints[1], command.ints[2]);
    }
    return 2;
}

int CTransSetSEVolume::Evaluate(const ScriptCommand& command) {
    if (_IsChannel(*GetOwner(), command, command.ints[0])) {
        _RecordVolume(*GetOwner(), _EffectKind(command.ints[5]), command.ints[0], command.ints[1]);
    }
    return 2;
}

int CTransSetSEPan::Execute(const ScriptCommand& command) {
    TalkCommandPreStep(&command, GetOwner());
    if (_IsChannel(*GetOwner(), command, command.ints[0])) {
        GetOwner()->SetChannelPan(command.ints[1], _EffectKind(command.ints[5]), command.ints[0],
                                  command.ints[2]);
    }
    return 2;
}

int CTransSetSEPan::Evaluate(const ScriptCommand& command) {
    if (_IsChannel(*GetOwner(), command, command.ints[0])) {
        _RecordPan(*GetOwner(), _EffectKind(command.ints[5]), command.ints[0], command.ints[1]);
    }
    return 2;
}

int CTransStopAllSound::Execute(const ScriptCommand& command) {
    TalkCommandPreStep(&command, GetOwner());
    return Evaluate(command);
}

int CTransStopAllSound::Evaluate(const ScriptCommand& command) {
    // Kinds 0 to 4 take in music, effects and voices. The voice list is stopped by a call of its
    // own.
    _StopKinds(*GetOwner(), 0, 4, command.ints[1]);
    GetOwner()->StopMultiVoice();
    return 2;
}

int CTransPlayVoice::Execute(const ScriptCommand& command) {
    CTalkManager& owner = *GetOwner();
    TalkCommandPreStep(&command, &owner);
    const int channel = _VoiceChannel(command);
    if (_IsChannel(owner, command, channel)) {
        // The flag and count sit in the same slots as for effects, but the channel is the shifted
        // one, and the voice mark makes _Play stop a running voice list first.
        _Play(owner, command, {_VoiceKind(command.ints[5]), channel, command.ints[4], true});
    }
    return 2;
}

int CTransPlayVoice::Evaluate(const ScriptCommand& command) {
    const int channel = _VoiceChannel(command);
    if (_IsChannel(*GetOwner(), command, channel)) {
        _Record(*GetOwner(), command, _VoiceKind(command.ints[5]), channel, command.ints[4] == 0);
    }
    return 2;
}

int CTransStopVoice::Execute(const ScriptCommand& command) {
    TalkCommandPreStep(&command, GetOwner());
    return Evaluate(command);
}

int CTransStopVoice::Evaluate(const ScriptCommand& command) {
    // Comes before the channel test, so a running voice list stops even when the command's channel
    // is out of range.
    GetOwner()->StopMultiVoice();
    const int channel = _VoiceChannel(command);
    if (_IsChannel(*GetOwner(), command, channel)) {
        // The stop keeps its kind flag in ints[2], while playing uses ints[5] and the volume and
        // pan commands ints[3].
        GetOwner()->StopSound(_VoiceKind(command.ints[2]), channel, command.ints[1]);
    }
    return 2;
}

int CTransStopAllVoice::Execute(const ScriptCommand& command) {
    TalkCommandPreStep(&command, GetOwner());
    GetOwner()->StopMultiVoice();
    _StopKinds(*GetOwner(), 3, 4, command.ints[1]);
    return 2;
}

int CTransStopAllVoice::Evaluate(const ScriptCommand& command) {
    GetOwner()->StopMultiVoice();
    _StopKinds(*GetOwner(), 3, 4, command.ints[1]);
    // This path also clears the loop flags of both voice kinds, which Execute does not, so it
    // cannot simply be shared as in the other stops.
    GetOwner()->ClearLoopFlags(3);
    GetOwner()->ClearLoopFlags(4);
    return 2;
}

int CTransSetVoiceVolume::Execute(const ScriptCommand& command) {
    TalkCommandPreStep(&command, GetOwner());
    const int channel = _VoiceChannel(command);
    if (_IsChannel(*GetOwner(), command, channel)) {
        // Voice volume and pan read the kind flag from ints[3], not from ints[5] as the effect
        // commands do.
        GetOwner()->GetSoundManager()->FadeVolume(_VoiceKind(command.ints[3]), channel, command.ints[1],
                                                  command.ints[2]);
    }
    return 2;
}

int CTransSetVoiceVolume::Evaluate(const ScriptCommand& command) {
    const int channel = _VoiceChannel(command);
    if (_IsChannel(*GetOwner(), command, channel)) {
        _RecordVolume(*GetOwner(), _VoiceKind(command.ints[3]), channel, command.ints[1]);
    }
    return 2;
}

int CTransSetVoicePan::Execute(const ScriptCommand& command) {
    TalkCommandPreStep(&command, GetOwner());
    const int channel = _VoiceChannel(command);
    if (_IsChannel(*GetOwner(), command, channel)) {
        GetOwner()->SetChannelPan(command.ints[1], _VoiceKind(command.ints[3]), channel, command.ints[2]);
    }
    return 2;
}

int CTransSetVoicePan::Evaluate(const ScriptCommand& command) {
    const int channel = _VoiceChannel(command);
    if (_IsChannel(*GetOwner(), command, channel)) {
        _RecordPan(*GetOwner(), _VoiceKind(command.ints[3]), channel, command.ints[1]);
    }
    return 2;
}

int CTransMultiPlayBGM::Execute(const ScriptCommand& command) {
    TalkCommandPreStep(&command, GetOwner());
    return 2;
}

int CTransMultiPlaySE::Execute(const ScriptCommand& command) {
    TalkCommandPreStep(&command, GetOwner());
    return 2;
}

int CTransMultiPlayVoice::Execute(const ScriptCommand& command) {
    CTalkManager& owner = *GetOwner();
    TalkCommandPreStep(&command, &owner);
    std::vector<std::string> entries = ReadTalkVoiceList(command.args[0]);
    // The channel test guards only this volume call; the voice list starts whatever its outcome.
    if (_IsChannel(owner, command, command.ints[0])) {
        owner.SetSoundVolume(command.ints[0], 1, command.ints[1]);
    }
    // The running list is stopped before its entries are replaced, and the new one starts only
    // when they are in place. An empty list read from a missing file still replaces the old one.
    owner.StopMultiVoice();
    owner.m_MultiVoiceList = std::move(entries);
    owner.StartMultiVoice(command.ints[1], command.ints[2]);
    return 2;
}

int CTransMultiPlayVoice::Evaluate(const ScriptCommand& command) {
    GetOwner()->StopMultiVoice();
    // The entries are stored but playback is not started, in keeping with the recorded path.
    GetOwner()->m_MultiVoiceList = ReadTalkVoiceList(command.args[0]);
    return 2;
}

// Registers the translators under command numbers 30 to 48 without a gap. Each is handed over as a
// unique_ptr, so ownership passes to the creator.
void AddTalkSoundCommands(CTalkTranslatorCreator& creator) {
    creator._Add(30, std::make_unique<CTransPlayBGM>());
    creator._Add(31, std::make_unique<CTransStopBGM>());
    creator._Add(32, std::make_unique<CTransStopAllBGM>());
    creator._Add(33, std::make_unique<CTransSetBGMVolume>());
    creator._Add(34, std::make_unique<CTransSetBGMPan>());
    creator._Add(35, std::make_unique<CTransPlaySE>());
    creator._Add(36, std::make_unique<CTransStopSE>());
    creator._Add(37, std::make_unique<CTransStopAllSE>());
    creator._Add(38, std::make_unique<CTransSetSEVolume>());
    creator._Add(39, std::make_unique<CTransSetSEPan>());
    creator._Add(40, std::make_unique<CTransStopAllSound>());
    creator._Add(41, std::make_unique<CTransPlayVoice>());
    creator._Add(42, std::make_unique<CTransStopVoice>());
    creator._Add(43, std::make_unique<CTransStopAllVoice>());
    creator._Add(44, std::make_unique<CTransSetVoiceVolume>());
    creator._Add(45, std::make_unique<CTransSetVoicePan>());
    creator._Add(46, std::make_unique<CTransMultiPlayBGM>());
    creator._Add(47, std::make_unique<CTransMultiPlaySE>());
    creator._Add(48, std::make_unique<CTransMultiPlayVoice>());
}

} // namespace QuonGameSDK4th::GameLibrary

// The sound script functions and the configured volumes of the three sound kinds.
#include "engine/gameframe/GameScript.h"
#include "engine/gameframe/GameScriptResults.h"

namespace QuonGameSDK4th::GameFrameWithScript {

using Sound = CGameScript_SoundTask;

// Carries script calls to the sounds in m_SoundPool and keeps one configured volume per kind. A
// new volume is both stored, for sounds loaded later, and sent to the loaded sounds of that kind.
// Most script functions read their arguments, find the sound by id and push its answer through the
// PushOf helpers, which give false or 0 for an unknown id. Script volumes and pans are a tenth of
// the sound's own levels, hence the factors of 10.
void CGameScript::SetSoundKindVolume(int kind, int volume) {
    if (kind < 0 || kind >= kSoundKindCount) {
        return;
    }
    m_SoundKindVolume[kind] = volume;
    for (const auto& entry : m_SoundPool.GetEntries()) {
        if (entry.task->m_Kind == kind) {
            entry.task->SetConfigVolume(volume);
        }
    }
}

int CGameScript::_LoadSound(CSquirrel* sq) {
    const std::string file = sq->GetString(1);
    const int kind = sq->GetInt(2);
    auto task = std::make_unique<Sound>();
    // A sound of another kind keeps kNoKind and volume 1000, and so is not touched by
    // SetSoundKindVolume, which rejects -1.
    if (kind >= 0 && kind < kSoundKindCount) {
        task->m_Kind = kind;
        task->m_ConfigVolume = m_SoundKindVolume[kind];
    }
    // The level goes on after the load, which starts the sound at full volume.
    const bool loaded = _LoadObject(m_SoundPool, _SoundId(sq->GetInt(0)), std::move(task), [&](Sound& sound) {
        if (!sound.m_Sound.Load(file)) {
            return false;
        }
        // Brings in the configured volume: a new task has level 1000, so under a volume of 500 it
        // starts at 1000 x 500 / 1000 = 500. The result is not used; the load alone decides
        // success.
        sound.SetLevel(sound.m_Level);
        return true;
    });
    sq->PushBool(loaded);
    return 1;
}

int CGameScript::_ReleaseSound(CSquirrel* sq) {
    // The id goes through _SoundId just as in _LoadSound, or it would not name the same object.
    _ReleaseObject(_SoundId(sq->GetInt(0)));
    return 0;
}

int CGameScript::_PlaySound(CSquirrel* sq) {
    const int count = sq->GetInt(1);
    const double start = sq->GetFloat(2);
    return PushBoolOf(sq, _FindSound(sq), [&](Sound& s) { return s.m_Sound.PlayRepeat(count, start); });
}

int CGameScript::_StopSound(CSquirrel* sq) {
    return PushBoolOf(sq, _FindSound(sq), [](Sound& s) { return s.m_Sound.Stop(); });
}

int CGameScript::_PauseSound(CSquirrel* sq) {
    return PushBoolOf(sq, _FindSound(sq), [](Sound& s) { return s.m_Sound.Pause(); });
}

int CGameScript::_ReplaySound(CSquirrel* sq) {
    return PushBoolOf(sq, _FindSound(sq), [](Sound& s) { return s.m_Sound.Replay(); });
}

int CGameScript::_FadeInSound(CSquirrel* sq) {
    const int count = sq->GetInt(1);
    const int milliseconds = sq->GetInt(2);
    const double start = sq->GetFloat(3);
    return PushBoolOf(sq, _FindSound(sq),
                      [&](Sound& s) { return s.m_Sound.FadeIn(count, milliseconds, start); });
}

int CGameScript::_FadeOutSound(CSquirrel* sq) {
    const int milliseconds = sq->GetInt(1);
    return PushBoolOf(sq, _FindSound(sq), [&](Sound& s) { return s.m_Sound.FadeOut(milliseconds); });
}

int CGameScript::_FadeVolumeSound(CSquirrel* sq) {
    if (Sound* sound = _FindSound(sq)) {
        // The target is stored at once, so a later change of the configured volume works from it.
        // SetLevel would jump there instead of fading. A script value of 50 under a volume of 800
        // is stored as 500 and fades to 400.
        sound->m_Level = sq->GetInt(1) * 10;
        sound->m_Sound.FadeVolume(sound->GetAppliedLevel(sound->m_Level), sq->GetInt(2));
    }
    return 0;
}

int CGameScript::_FadePanSound(CSquirrel* sq) {
    if (Sound* sound = _FindSound(sq)) {
        // Pan has no configured factor, so the scaled value goes straight to the sound.
        sound->m_Sound.FadePan(sq->GetInt(1) * 10, sq->GetInt(2));
    }
    return 0;
}

int CGameScript::_SetCurrentPosSound(CSquirrel* sq) {
    const double seconds = sq->GetFloat(1);
    return PushBoolOf(sq, _FindSound(sq), [&](Sound& s) { return s.m_Sound.SetCurrentPos(seconds); });
}

int CGameScript::_GetCurrentPosSound(CSquirrel* sq) {
    return PushFloatOf(sq, _FindSound(sq), [](Sound& s) { return s.m_Sound.GetCurrentPos(); });
}

int CGameScript::_SetVolumeSound(CSquirrel* sq) {
    const int level = sq->GetInt(1) * 10;
    return PushBoolOf(sq, _FindSound(sq), [&](Sound& s) { return s.SetLevel(level); });
}

int CGameScript::_GetVolumeSound(CSquirrel* sq) {
    // Reads the level the sound has, with the configured volume in it, and not m_Level: an applied
    // level of 400 reads as 40.
    return PushIntOf(sq, _FindSound(sq), [](Sound& s) { return s.m_Sound.GetVolumeLevel() / 10; });
}

int CGameScript::_SetPanSound(CSquirrel* sq) {
    const int pan = sq->GetInt(1) * 10;
    return PushBoolOf(sq, _FindSound(sq), [&](Sound& s) { return s.m_Sound.SetPanLevel(pan); });
}

int CGameScript::_GetPanSound(CSquirrel* sq) {
    // The division cuts towards zero: a pan level of -55 reads as -5.
    return PushIntOf(sq, _FindSound(sq), [](Sound& s) { return s.m_Sound.GetPanLevel() / 10; });
}

int CGameScript::_SetFrequencySound(CSquirrel* sq) {
    // Passed on as it is, without the factor of 10 that volume and pan have.
    const int hz = sq->GetInt(1);
    return PushBoolOf(sq, _FindSound(sq), [&](Sound& s) { return s.m_Sound.SetFrequency(hz); });
}

int CGameScript::_GetFrequencySound(CSquirrel* sq) {
    return PushIntOf(sq, _FindSound(sq), [](Sound& s) { return s.m_Sound.GetFrequency(); });
}

int CGameScript::_IsPlaySound(CSquirrel* sq) {
    // False can mean a sound that is not playing or an id without a sound; the script cannot tell
    // them apart here, nor in the two queries below.
    return PushBoolOf(sq, _FindSound(sq), [](Sound& s) { return s.m_Sound.IsPlay(); });
}

int CGameScript::_IsPauseSound(CSquirrel* sq) {
    return PushBoolOf(sq, _FindSound(sq), [](Sound& s) { return s.m_Sound.IsPause(); });
}

int CGameScript::_IsLoopSound(CSquirrel* sq) {
    return PushBoolOf(sq, _FindSound(sq), [](Sound& s) { return s.m_Sound.IsLoop(); });
}

} // namespace QuonGameSDK4th::GameFrameWithScript

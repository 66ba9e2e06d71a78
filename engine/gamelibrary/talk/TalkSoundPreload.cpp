// The talk sound manager's preload list and the loader thread that fills it one file at a time.
#include "engine/base/appframe/AppManager.h"
#include "engine/gamelibrary/talk/TalkSoundManager.h"

namespace QuonGameSDK4th::GameLibrary {

using Base::Sound::CSoundEx;
using Base::Thread::CCriticalLock;

namespace {

// Reads sound files ahead of use on a loader thread and hands them to channels when a script plays
// them. RequestPreload appends an entry without a sound and sets the work event; ThreadProc fills
// one entry per pass; LoadSound moves a filled entry's sound into the channel or loads the file on
// the spot. The list, the channels and the resetting of the event share m_Section, so a non-null
// sound in an entry means its load call has returned.
constexpr uint32_t kPassPauseMilliseconds = 5;

} // namespace

bool CTalkSoundManager::LoadSound(int kind, int channel, const std::string& file) {
    CCriticalLock lock(&m_Section);
    if (!_IsChannel("LoadSound", kind, channel)) {
        return false;
    }
    return _LoadSound(kind, channel, file);
}

// The file argument must not refer to this channel's own record name, because _ReleaseChannel
// clears that before it is used here.
bool CTalkSoundManager::_LoadSound(int kind, int channel, const std::string& file) {
    _ReleaseChannel(kind, channel);
    m_Data.m_Sound[kind][channel].m_FileName = file;
    for (auto entry = m_PreloadList.begin(); entry != m_PreloadList.end();) {
        if (entry->file != file || entry->kind != kind || entry->channel != channel) {
            ++entry;
            continue;
        }
        // The loader has not reached this entry. Dropping it avoids a second load of a file that
        // is loaded directly below.
        if (entry->sound == nullptr) {
            entry = m_PreloadList.erase(entry);
            continue;
        }
        // Ownership passes from the list to the channel, and erasing the entry keeps _ClearPreload
        // from deleting the sound as well.
        m_pSounds[kind][channel] = entry->sound;
        m_PreloadList.erase(entry);
        return true;
    }
    m_pSounds[kind][channel] = new CSoundEx();
    // If the load fails, the sound object and the file name still stay in the channel until its
    // next release.
    return m_pSounds[kind][channel]->Load(file);
}

void CTalkSoundManager::RequestPreload(const std::string& file, int kind, int channel) {
    CCriticalLock lock(&m_Section);
    if (!_IsChannel("RequestPreload", kind, channel)) {
        return;
    }
    for (const PreloadEntry& entry : m_PreloadList) {
        if (entry.file == file && entry.kind == kind && entry.channel == channel) {
            return;
        }
    }
    PreloadEntry& entry = m_PreloadList.emplace_back();
    entry.file = file;
    entry.kind = kind;
    entry.channel = channel;
    m_WorkEvent.Set();
}

void CTalkSoundManager::ClearPreload() {
    CCriticalLock lock(&m_Section);
    _ClearPreload();
}

void CTalkSoundManager::_ClearPreload() {
    for (PreloadEntry& entry : m_PreloadList) {
        delete entry.sound;
    }
    m_PreloadList.clear();
}

void CTalkSoundManager::ThreadProc() {
    // Sounds made here look up the window and timer of the manager's application by thread.
    Base::AppFrame::CAppManager::GetInstance()->AttachThread(m_CreatorThreadId);
    while (IsRunning()) {
        {
            // The load runs under the lock, so the game thread never takes a half-loaded sound.
            CCriticalLock lock(&m_Section);
            bool loadedOne = false;
            bool anyWaiting = false;
            for (PreloadEntry& entry : m_PreloadList) {
                if (entry.sound != nullptr) {
                    continue;
                }
                if (loadedOne) {
                    anyWaiting = true;
                    break;
                }
                entry.sound = new CSoundEx();
                entry.sound->Load(entry.file);
                loadedOne = true;
            }
            // With files A, B and C queued, the first two passes each see another one waiting and
            // leave the event set, so the wait below returns at once. The third pass finds none
            // left and resets it. After a stop request the event is left set, so the thread gets
            // past the wait and leaves the loop.
            if (IsRunning() && !anyWaiting) {
                m_WorkEvent.Reset();
            }
        }
        m_WorkEvent.Wait(Base::Thread::kInfinite);
        // The pause lies outside the lock, giving the game thread a chance to take it between two
        // loads.
        Sleep(kPassPauseMilliseconds);
    }
}

void CTalkSoundManager::OnRequestStop() {
    m_WorkEvent.Set();
}

// Counts waiting entries as well as loaded ones that no channel has taken yet.
size_t CTalkSoundManager::GetPreloadCount() {
    CCriticalLock lock(&m_Section);
    return m_PreloadList.size();
}

bool CTalkSoundManager::IsPreloaded(const std::string& file, int kind, int channel) {
    CCriticalLock lock(&m_Section);
    for (const PreloadEntry& entry : m_PreloadList) {
        if (entry.file == file && entry.kind == kind && entry.channel == channel && entry.sound != nullptr) {
            return true;
        }
    }
    return false;
}

} // namespace QuonGameSDK4th::GameLibrary

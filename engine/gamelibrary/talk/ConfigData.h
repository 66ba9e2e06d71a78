// Game-wide settings and progress of one installation, saved as "cfg.sav" with its read-marks beside it as
// "read.sav", and the gallery, scene-replay, music-room and voice-type tables read from the data files.
#pragma once

#include "engine/base/file/Archive.h"
#include "engine/gamelibrary/talk/ScriptReadChecker.h"

#include <cstdint>
#include <string>
#include <vector>

namespace QuonGameSDK4th::GameLibrary {

class CConfigData;

// Told when the settings change; listeners add themselves when built and remove themselves when destroyed.
class INotifyUpdateConfig {
public:
    virtual void OnUpdateConfig(const CConfigData& config) = 0;
    virtual ~INotifyUpdateConfig() = default;
};

class CConfigData : public Base::File::ISerialize {
public:
    static constexpr int kConfigCount = 1000;
    static constexpr int kGlobalDataCount = 10000;
    static constexpr int kGlobalStringCount = 1000;
    static constexpr int kCgFlagCount = 10000;
    static constexpr int kPlayViewFlagCount = 1000;
    static constexpr int kSoundFlagCount = 1000;
    // The global integer that holds this installation's pack flags (PackFlags.h).
    static constexpr int kPackFlagsIndex = 6;

    // A gallery picture: its flag number (page x 1000 + position; -1 when that falls outside the flags) and
    // its two names, the second naming the shown file when it is not empty.
    struct CgViewPicture {
        int32_t number = -1;
        std::string name1;
        std::string name2;
    };
    struct CgViewEntry {
        int32_t page = 0;
        std::string texts[4];
        std::vector<CgViewPicture> pictures;
    };
    struct PlayViewEntry {
        int32_t number = 0; // running number from 0, the index of its unlock flag
        int32_t page = 0;
        std::string texts[2];
    };
    // A line of the music list: the file name, then optionally the title picture, the track button's
    // picture, its columns and rows, and its five state cells (column, row each).
    struct SoundViewEntry {
        std::string fileName;
        std::string title;
        std::string buttonFile;
        int32_t buttonCols = 0;
        int32_t buttonRows = 0;
        int buttonCells[10] = {};
    };
    struct VoiceType {
        int32_t type = 0;
        std::vector<std::string> prefixes;
    };

    // Empty blocks (no defaults until Initialize or Load), pack detection, the four tables and the frame
    // rate.
    CConfigData();
    CConfigData(const CConfigData&) = delete;
    // Copies the six saved blocks only: screens keep a copy to cancel their changes.
    CConfigData& operator=(const CConfigData& other);
    ~CConfigData() override = default;

    // Defaults in the settings, every other saved block cleared, packs detected again.
    void Initialize();
    // The 1000 settings to their defaults only.
    void SetDefaultConfig();
    // "cfg.sav" and "read.sav" from the user data folder, with the one-time import of a trial edition's
    // saves when there is no "cfg.sav"; true when "cfg.sav" was read. Otherwise the defaults are in place,
    // and they are written at once only when the player declines the import. The temporaries that writes
    // of the two files cut off by a crash left are removed first.
    bool Load();
    // Writes "read.sav", then "cfg.sav", making the save folder first; false, with the path logged, when
    // either was not written.
    bool Save();
    void Serialize(Base::File::IArchive& archive) override;

    // The saved blocks by index; a read outside a block gives 0 or an empty string, a write there does
    // nothing.
    int32_t GetConfigData(int index) const;
    void SetConfigData(int index, int32_t value);
    int32_t GetGlobalData(int index) const;
    void SetGlobalData(int index, int32_t value);
    std::string GetGlobalString(int index) const;
    void SetGlobalString(int index, const std::string& text);
    bool IsCgViewed(int number) const;
    // The raw picture-seen flag; 0 outside the block, and a write there changes nothing.
    int32_t GetCgFlag(int number) const;
    void SetCgFlag(int number, int32_t value);
    bool IsPlayViewed(int number) const;
    bool IsSoundHeard(int number) const;

    // Gallery: highest page number + 1 (1 without entries); the entries of one page in file order.
    int GetCgViewPageCount() const;
    int GetCgViewEntryCount(int page) const;
    const CgViewEntry* GetCgViewEntry(int page, int n) const;
    // Sets the seen flag of every picture whose shown name (the second name, or else the first) is the file.
    void SetCgViewed(const std::string& fileName);

    int GetPlayViewEntryCount(int page) const;
    const PlayViewEntry* GetPlayViewEntry(int page, int n) const;

    int GetSoundViewCount() const { return static_cast<int>(m_SoundView.size()); }
    // Empty past the end.
    std::string GetSoundViewFileName(int n) const;
    std::string GetSoundViewTitle(int n) const;
    // Null past the end.
    const SoundViewEntry* GetSoundViewEntry(int n) const;
    // Sets the heard flag of every music entry of that file.
    void SetSoundHeard(const std::string& fileName);
    bool IsNoSoundHeard() const;

    // The type of the record holding the longest prefix of the path's file name (the earlier record on a
    // tie); 0 when none matches.
    int GetVoiceType(const std::string& voicePath) const;

    // Master volume / 100 x master on, times the kind's own on flag for kinds 0-4.
    float GetSoundScale(int kind) const;
    // GetSoundScale x the kind's volume / 100 for kinds 0-4; 0 for any other kind.
    float GetSoundVolume(int kind) const;

    // Screen size of window type [50] (other values keep the size; 1280x720 before the first call), and the
    // frame rate from "FPS" again.
    void ApplyWindowType();
    // The host's window size, for hosts that do not choose it by window type.
    void SetScreenSize(int width, int height) {
        m_ScreenWidth = width;
        m_ScreenHeight = height;
    }
    int GetScreenWidth() const { return m_ScreenWidth; }
    int GetScreenHeight() const { return m_ScreenHeight; }
    // The "FPS" start-up setting; 0 when it is absent.
    int GetFrameRate() const { return m_FrameRate; }

    // Adds a listener that is not in the list yet; removes one that is; tells each in the order added.
    void AddNotifyUpdateConfig(INotifyUpdateConfig* listener);
    void RemoveNotifyUpdateConfig(INotifyUpdateConfig* listener);
    void NotifyUpdateConfig();

    CScriptReadChecker& GetReadChecker() { return m_ReadChecker; }
    const CScriptReadChecker& GetReadChecker() const { return m_ReadChecker; }

private:
    // Reads "cfg.sav" and "read.sav" of a save folder; false when "cfg.sav" does not load.
    bool _LoadFrom(const std::string& saveFolder);
    // Copies a trial edition's saves into the user's save folder.
    void _ImportTrial(const std::string& trialFolder, const std::string& saveFolder);
    void _DetectPacks();
    void _LoadFrameRate();
    void _LoadCgViewTable();
    void _LoadPlayViewTable();
    void _LoadSoundViewTable();
    void _LoadVoiceTypeTable();

    std::vector<int32_t> m_ConfigData;
    std::vector<int32_t> m_GlobalData;
    std::vector<std::string> m_GlobalString;
    std::vector<int32_t> m_CgViewed;
    std::vector<int32_t> m_PlayViewed;
    std::vector<int32_t> m_SoundHeard;

    int m_ScreenWidth = 1280;
    int m_ScreenHeight = 720;
    int m_FrameRate = 0;
    std::vector<INotifyUpdateConfig*> m_Listeners;
    CScriptReadChecker m_ReadChecker;

    std::vector<CgViewEntry> m_CgView;
    std::vector<PlayViewEntry> m_PlayView;
    std::vector<SoundViewEntry> m_SoundView;
    std::vector<VoiceType> m_VoiceTypes;
};

} // namespace QuonGameSDK4th::GameLibrary

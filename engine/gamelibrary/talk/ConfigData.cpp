// Settings and progress, their save files and the tables read beside them.
#include "engine/gamelibrary/talk/ConfigData.h"

#include "engine/base/appframe/AppInitializer.h"
#include "engine/base/appframe/AppManager.h"
#include "engine/base/appframe/UserDataDirectory.h"
#include "engine/base/auxiliary/DebugPrint.h"
#include "engine/base/auxiliary/PathHelpers.h"
#include "engine/base/auxiliary/StringHelpers.h"
#include "engine/base/auxiliary/SystemFolders.h"
#include "engine/base/file/ScriptReader.h"
#include "engine/base/file/TemporaryFile.h"
#include "engine/gamelibrary/talk/PackFlags.h"
#include "engine/gamelibrary/talk/SaveList.h"
#include "platform/fs/FileOperations.h"
#include "platform/window/Constants.h"
#include "platform/window/MessageBox.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace QuonGameSDK4th::GameLibrary {

using Base::Auxiliary::ErrorPrint;
using Base::Auxiliary::FormatString;
using Base::Auxiliary::StringToInt;
using Base::File::CArchive;
using Base::File::CScriptReader;
using Base::File::IArchive;

namespace {

// The settings whose default is not 0.
constexpr std::pair<int, int32_t> kDefaults[] = {
    {1, 1},  {2, 1},  {4, 50},   {5, 50},  {6, 100}, {7, 1},   {9, 100}, {10, 1},  {11, 1},  {12, 2},
    {13, 1}, {19, 1}, {20, 100}, {21, 60}, {22, 60}, {23, 60}, {24, 80}, {25, 80}, {26, 60}, {30, 1},
    {31, 1}, {32, 1}, {33, 1},   {34, 1},  {35, 1},  {36, 1},  {42, 1},  {43, 1},  {50, -1}, {55, 1},
};
// Both ends belong to the range, so SetDefaultConfig adds 1 to the last index when it fills it.
constexpr int kVoiceSwitchFirst = 100;
constexpr int kVoiceSwitchLast = 199;

constexpr int kMasterVolume = 20;
// First of five consecutive settings, one per sound kind: kind 2 has its volume in 23 and its
// switch, counted from 31, in 33.
constexpr int kKindVolume = 21;
constexpr int kKindOn = 31;
constexpr int kMasterOn = 36;
constexpr int kSoundKindCount = 5;
constexpr int kWindowType = 50;

constexpr int kTrialSlotCount = 100;

struct WindowSize {
    int32_t type;
    int width;
    int height;
};
// Types 0 to 2 are 16:9 and 10 to 12 are 4:3. The default type -1 is not listed, so
// ApplyWindowType then leaves the size alone.
constexpr WindowSize kWindowSizes[] = {
    {0, 1280, 720}, {1, 1024, 576}, {2, 800, 450}, {10, 1280, 960}, {11, 1024, 768}, {12, 800, 600},
};

// Empty fields are dropped, not kept as gaps: "a", "", "b" gives "a,b". The result serves the
// error messages and is not meant to be parsed again.
std::string JoinFields(const std::string* fields, int count) {
    std::string line;
    for (int i = 0; i < count; ++i) {
        if (!fields[i].empty()) {
            line += line.empty() ? fields[i] : "," + fields[i];
        }
    }
    return line;
}

bool StartsWith(const std::string& text, const char* prefix) {
    return text.starts_with(prefix);
}

// With the second pack alone, these pictures' numbers stay those of the full gallery: two numbers are
// skipped.
bool SkipsTwoNumbers(const std::string& thumbnail) {
    std::string folder, name;
    Base::Auxiliary::SplitDirectory(thumbnail, &folder, &name);
    return StartsWith(thumbnail, "sys_2") &&
           (StartsWith(name, "cg_300_000") || StartsWith(name, "cg_300_001") ||
            StartsWith(name, "cg_300_003"));
}

} // namespace

CConfigData::CConfigData()
    : m_ConfigData(kConfigCount), m_GlobalData(kGlobalDataCount), m_GlobalString(kGlobalStringCount),
      m_CgViewed(kCgFlagCount), m_PlayViewed(kPlayViewFlagCount), m_SoundHeard(kSoundFlagCount) {
    // The packs must be known first, because the picture and voice tables choose their files by
    // the flags stored here. The default settings are not applied in the constructor; Initialize
    // does that.
    _DetectPacks();
    _LoadCgViewTable();
    _LoadPlayViewTable();
    _LoadSoundViewTable();
    _LoadVoiceTypeTable();
    _LoadFrameRate();
}

// Copies just the six blocks that Serialize saves. The tables, listeners, read record, screen size
// and frame rate of this object stay, and no listener is told.
CConfigData& CConfigData::operator=(const CConfigData& other) {
    if (this != &other) {
        m_ConfigData = other.m_ConfigData;
        m_GlobalData = other.m_GlobalData;
        m_GlobalString = other.m_GlobalString;
        m_CgViewed = other.m_CgViewed;
        m_PlayViewed = other.m_PlayViewed;
        m_SoundHeard = other.m_SoundHeard;
    }
    return *this;
}

void CConfigData::Initialize() {
    SetDefaultConfig();
    std::fill(m_GlobalData.begin(), m_GlobalData.end(), 0);
    std::fill(m_GlobalString.begin(), m_GlobalString.end(), std::string());
    std::fill(m_CgViewed.begin(), m_CgViewed.end(), 0);
    std::fill(m_PlayViewed.begin(), m_PlayViewed.end(), 0);
    std::fill(m_SoundHeard.begin(), m_SoundHeard.end(), 0);
    // Clearing the global data has also wiped the pack flags, so they are detected again at the
    // end.
    _DetectPacks();
}

void CConfigData::SetDefaultConfig() {
    // Clears first so that settings without an entry in the default table really return to 0; the
    // voice switches are then turned on as one range.
    std::fill(m_ConfigData.begin(), m_ConfigData.end(), 0);
    for (const auto& [index, value] : kDefaults) {
        m_ConfigData[index] = value;
    }
    std::fill(m_ConfigData.begin() + kVoiceSwitchFirst, m_ConfigData.begin() + kVoiceSwitchLast + 1, 1);
}

// Serves both reading and writing, so the order of the blocks is the file's layout. Changing it
// would make existing save files load into the wrong blocks.
void CConfigData::Serialize(IArchive& archive) {
    SerializeBlock(archive, m_ConfigData);
    SerializeBlock(archive, m_GlobalData);
    SerializeBlock(archive, m_GlobalString);
    SerializeBlock(archive, m_CgViewed);
    SerializeBlock(archive, m_PlayViewed);
    SerializeBlock(archive, m_SoundHeard);
}

bool CConfigData::_LoadFrom(const std::string& saveFolder) {
    CArchive archive(false);
    if (!archive.Load(saveFolder + "\\cfg.sav")) {
        return false;
    }
    Serialize(archive);
    // The result is not checked: a missing read record does not make the load fail.
    m_ReadChecker.Load(saveFolder + "\\read.sav");
    // The file brought in the pack flags of the time it was saved; they are replaced by those
    // found now.
    _DetectPacks();
    return true;
}

// Tries the own save folder first and then offers the trial's data. True means that settings were
// read from a file; on false the object holds the defaults.
bool CConfigData::Load() {
    const std::string saveFolder = Base::AppFrame::GetUserDataDirectory() + "\\save";
    for (const char* name : {"\\cfg.sav", "\\read.sav"}) {
        Base::File::RemoveLeftovers(saveFolder + name);
    }
    if (_LoadFrom(saveFolder)) {
        return true;
    }
    const std::string trialFolder = Base::Auxiliary::GetAppDataFolder() + "\\Corvel\\Pernowa"
                                                                          "体験版"
                                                                          "\\save";
    CArchive trial(false);
    // Loaded only to learn whether the trial's settings can be read; the values are not taken from
    // this archive. When it fails, the defaults apply without a question and nothing is saved.
    if (!trial.Load(trialFolder + "\\cfg.sav")) {
        Initialize();
        return false;
    }
    const int answer = Platform::Window::MessageBox(
        Base::AppFrame::CAppManager::GetHWnd(),
        "体験版のセーブデータを発見しました。\n体験版のセーブデータを使用しますか?", "",
        Platform::Window::MB_YESNO | Platform::Window::MB_ICONQUESTION);
    if (answer != Platform::Window::IDYES) {
        Initialize();
        // Writes the own settings file at once, so that the next start finds it and does not ask
        // about the trial again.
        Save();
        return false;
    }
    _ImportTrial(trialFolder, saveFolder);
    // The copied files are read back through the normal path, which also shows whether the import
    // worked; if it did not, the defaults apply.
    if (_LoadFrom(saveFolder)) {
        return true;
    }
    Initialize();
    return false;
}

void CConfigData::_ImportTrial(const std::string& trialFolder, const std::string& saveFolder) {
    // The target folder must exist before the copies. Their results are not checked here; Load
    // notices a missing settings file when it reads the folder again.
    Base::Auxiliary::CreateDirectoryTree(saveFolder);
    for (const char* name : {"\\cfg.sav", "\\read.sav"}) {
        Platform::Fs::CopyFile(trialFolder + name, saveFolder + name);
    }
    for (int slot = 0; slot < kTrialSlotCount; ++slot) {
        CArchive save(false);
        // The main file is opened only as a test, and a slot that cannot be read is passed over
        // with its side files. Slot 7 brings save007.sav, save007s.sav and save007.bmp.
        if (!save.Load(trialFolder + FormatString("\\save%03d.sav", slot))) {
            continue;
        }
        for (const char* format : {"\\save%03d.sav", "\\save%03ds.sav", "\\save%03d.bmp"}) {
            const std::string name = FormatString(format, slot);
            Platform::Fs::CopyFile(trialFolder + name, saveFolder + name);
        }
    }
}

bool CConfigData::Save() {
    const std::string saveFolder = Base::AppFrame::GetUserDataDirectory() + "\\save";
    Base::Auxiliary::CreateDirectoryTree(saveFolder);
    const std::string readPath = saveFolder + "\\read.sav";
    // A failure here does not stop the settings from being written below; the method returns true
    // only when both files were saved.
    const bool readSaved = m_ReadChecker.Save(readPath);
    if (!readSaved) {
        ErrorPrint("CConfigData::Save() %sの書き込みに失敗しました", readPath.c_str());
    }
    const std::string configPath = saveFolder + "\\cfg.sav";
    CArchive archive(true);
    Serialize(archive);
    const bool configSaved = archive.Save(configPath);
    if (!configSaved) {
        ErrorPrint("CConfigData::Save() %sの書き込みに失敗しました", configPath.c_str());
    }
    return readSaved && configSaved;
}

int32_t CConfigData::GetConfigData(int index) const {
    return BlockValue(m_ConfigData, index);
}

void CConfigData::SetConfigData(int index, int32_t value) {
    SetBlockValue(m_ConfigData, index, value);
}

int32_t CConfigData::GetGlobalData(int index) const {
    return BlockValue(m_GlobalData, index);
}

void CConfigData::SetGlobalData(int index, int32_t value) {
    SetBlockValue(m_GlobalData, index, value);
}

std::string CConfigData::GetGlobalString(int index) const {
    return BlockValue(m_GlobalString, index);
}

void CConfigData::SetGlobalString(int index, const std::string& text) {
    SetBlockValue(m_GlobalString, index, text);
}

bool CConfigData::IsCgViewed(int number) const {
    return BlockValue(m_CgViewed, number) != 0;
}

// Gives the stored value itself, where IsCgViewed only tells zero from non-zero.
int32_t CConfigData::GetCgFlag(int number) const {
    return BlockValue(m_CgViewed, number);
}

void CConfigData::SetCgFlag(int number, int32_t value) {
    SetBlockValue(m_CgViewed, number, value);
}

bool CConfigData::IsPlayViewed(int number) const {
    return BlockValue(m_PlayViewed, number) != 0;
}

bool CConfigData::IsSoundHeard(int number) const {
    return BlockValue(m_SoundHeard, number) != 0;
}

void CConfigData::_DetectPacks() {
    m_GlobalData[kPackFlagsIndex] = DetectPackFlags();
}

void CConfigData::_LoadFrameRate() {
    const auto* initializer = Base::AppFrame::CAppInitializer::GetInstance();
    // Without an initializer instance the frame rate is 0, so users of the value must be ready for
    // that.
    m_FrameRate = initializer != nullptr ? initializer->GetInitializerScript().GetInt("FPS") : 0;
}

void CConfigData::ApplyWindowType() {
    for (const WindowSize& size : kWindowSizes) {
        // An unlisted type matches no entry and leaves the previous width and height in place.
        if (size.type == m_ConfigData[kWindowType]) {
            m_ScreenWidth = size.width;
            m_ScreenHeight = size.height;
        }
    }
    _LoadFrameRate();
}

// The switches act as factors, so a 0 in either silences the result. A master volume of 80 with
// both switches at 1 gives 0.8. A kind outside 0..4 gets the master part alone.
float CConfigData::GetSoundScale(int kind) const {
    float scale = static_cast<float>(m_ConfigData[kMasterVolume]) / 100.0f *
                  static_cast<float>(m_ConfigData[kMasterOn]);
    if (kind >= 0 && kind < kSoundKindCount) {
        scale *= static_cast<float>(m_ConfigData[kKindOn + kind]);
    }
    return scale;
}

float CConfigData::GetSoundVolume(int kind) const {
    if (kind < 0 || kind >= kSoundKindCount) {
        return 0.0f;
    }
    // With a master volume of 80 and a kind volume of 60, both switched on, the result is 0.8 * 60
    // / 100 = 0.48. An unknown kind gives 0 here, unlike in GetSoundScale.
    return GetSoundScale(kind) * static_cast<float>(m_ConfigData[kKindVolume + kind]) / 100.0f;
}

void CConfigData::AddNotifyUpdateConfig(INotifyUpdateConfig* listener) {
    // Adding a listener twice has no effect, so one removal is enough. The list holds bare
    // pointers: a listener must be removed before it is destroyed.
    if (std::find(m_Listeners.begin(), m_Listeners.end(), listener) == m_Listeners.end()) {
        m_Listeners.push_back(listener);
    }
}

void CConfigData::RemoveNotifyUpdateConfig(INotifyUpdateConfig* listener) {
    const auto found = std::find(m_Listeners.begin(), m_Listeners.end(), listener);
    if (found != m_Listeners.end()) {
        m_Listeners.erase(found);
    }
}

void CConfigData::NotifyUpdateConfig() {
    // A listener may remove itself or another while it is told; a removed one is not told afterwards.
    const std::vector<INotifyUpdateConfig*> listeners = m_Listeners;
    // Goes through the copy, so a listener added during the round is first told at the next one.
    for (INotifyUpdateConfig* listener : listeners) {
        if (std::find(m_Listeners.begin(), m_Listeners.end(), listener) != m_Listeners.end()) {
            listener->OnUpdateConfig(*this);
        }
    }
}

// Reads entries that open with a "#p" line (page and four texts), followed by picture lines up to
// "##". The pictures get the numbers under which their viewed flags are saved, so reordering or
// inserting lines shifts the meaning of existing flags.
void CConfigData::_LoadCgViewTable() {
    const char* path = "cfg\\cg_view.ini";
    const int32_t packs = m_GlobalData[kPackFlagsIndex];
    // Exact comparisons: one pack alone and both together have separate tables, while no pack
    // leaves the common file.
    if (packs == kPackSys1) {
        path = "sys_1\\cfg\\cg_view.ini";
    } else if (packs == (kPackSys1 | kPackSys2)) {
        path = "sys_2\\cfg\\cg_view_2.ini";
    } else if (packs == kPackSys2) {
        path = "sys_2\\cfg\\cg_view_1.ini";
    }
    CScriptReader reader;
    if (!reader.Load(path)) {
        return;
    }
    std::string fields[10];
    std::string line[4];
    int32_t position = 0;
    bool previous = false;
    int32_t previousPage = 0;
    while (reader.ReadLine(fields, 10)) {
        if (fields[0] != "#p") {
            continue;
        }
        CgViewEntry entry;
        entry.page = StringToInt(fields[1]);
        std::copy(fields + 2, fields + 6, entry.texts);
        if (packs == kPackSys2 && SkipsTwoNumbers(fields[2])) {
            // Within a page, an entry that would begin at position 5 begins at 7, which leaves two
            // numbers unused.
            position += 2;
        }
        // Positions run on through consecutive entries of one page and restart when the page
        // changes. Entries of a page must therefore stand together in the file, or their numbers
        // would repeat.
        if (previous && entry.page != previousPage) {
            position = 0;
        }
        previous = true;
        previousPage = entry.page;
        // The end of the file closes an entry just as the mark does. Only the third and fourth
        // fields of a picture line are used.
        while (reader.ReadLine(line, 4) && line[0] != "##") {
            CgViewPicture& picture = entry.pictures.emplace_back();
            picture.name1 = line[2];
            picture.name2 = line[3];
            // The fourth picture of page 2 gets 2 * 1000 + 3 = 2003. The 64-bit product keeps a
            // huge page number from wrapping into the valid range. The position also advances for
            // a picture whose number is refused.
            const int64_t number = int64_t{entry.page} * 1000 + position++;
            if (number >= 0 && number < kCgFlagCount) {
                picture.number = static_cast<int32_t>(number);
            } else {
                ErrorPrint("CConfigData::_LoadCgViewTable() "
                           "絵の番号%lldは範囲外のため既読フラグがありません[%s: %s]",
                           static_cast<long long>(number), path, JoinFields(line, 4).c_str());
            }
        }
        // Entries without pictures are left out, so the entry counts and indexes of a page cover
        // only those that have something to show.
        if (!entry.pictures.empty()) {
            m_CgView.push_back(std::move(entry));
        }
    }
}

void CConfigData::_LoadPlayViewTable() {
    CScriptReader reader;
    if (!reader.Load("cfg\\play_view_room.ini")) {
        return;
    }
    std::string fields[10];
    while (reader.ReadLine(fields, 10)) {
        if (fields[0] == "#p") {
            PlayViewEntry& entry = m_PlayView.emplace_back();
            // The number is the entry's place in the file counted from 0 over the whole table, not
            // within its page.
            entry.number = static_cast<int32_t>(m_PlayView.size() - 1);
            entry.page = StringToInt(fields[1]);
            entry.texts[0] = fields[2];
            entry.texts[1] = fields[3];
        }
    }
}

void CConfigData::_LoadSoundViewTable() {
    const char* path = "cfg\\sound_view.ini";
    CScriptReader reader;
    if (!reader.Load(path)) {
        return;
    }
    std::string fields[15];
    while (reader.ReadLine(fields, 15)) {
        // A line is one track, and its place in the file is also its index in the heard flags;
        // inserting a line would shift the flags already saved.
        SoundViewEntry& entry = m_SoundView.emplace_back();
        entry.fileName = fields[0];
        entry.title = fields[1];
        entry.buttonFile = fields[2];
        entry.buttonCols = StringToInt(fields[3]);
        entry.buttonRows = StringToInt(fields[4]);
        for (int i = 0; i < 10; ++i) {
            entry.buttonCells[i] = StringToInt(fields[5 + i]);
        }
        // Tested after adding, so the message names the last index. The track stays in the table;
        // SetSoundHeard and IsNoSoundHeard stop before it.
        if (m_SoundView.size() > kSoundFlagCount) {
            ErrorPrint(
                "CConfigData::_LoadSoundViewTable() %d番目の曲は範囲外のため既聴フラグがありません[%s: %s]",
                static_cast<int>(m_SoundView.size() - 1), path, JoinFields(fields, 15).c_str());
        }
    }
}

void CConfigData::_LoadVoiceTypeTable() {
    const char* path = "cfg\\voice_type.ini";
    const int32_t packs = m_GlobalData[kPackFlagsIndex];
    if (packs == kPackSys1) {
        path = "sys_1\\cfg\\voice_type.ini";
    } else if ((packs & kPackSys2) != 0) {
        path = "sys_2\\cfg\\voice_type.ini";
    }
    CScriptReader reader;
    if (!reader.Load(path)) {
        return;
    }
    std::string fields[2];
    std::string prefix;
    while (reader.ReadLine(fields, 2)) {
        if (fields[0] != "#type") {
            continue;
        }
        VoiceType& record = m_VoiceTypes.emplace_back();
        record.type = StringToInt(fields[1]);
        // The lines after the type are file-name prefixes, one per line, up to "##" or the end of
        // the file.
        while (reader.ReadLine(&prefix, 1) && prefix != "##") {
            record.prefixes.push_back(prefix);
        }
    }
}

int CConfigData::GetCgViewPageCount() const {
    if (m_CgView.empty()) {
        return 1;
    }
    // Pages count from 0, so the result is the highest page plus one, and gaps are included: pages
    // 0 and 3 give 4. An empty table still gives one page.
    int32_t highest = m_CgView.front().page;
    for (const CgViewEntry& entry : m_CgView) {
        highest = std::max(highest, entry.page);
    }
    return static_cast<int>(std::min<int64_t>(int64_t{highest} + 1, INT32_MAX));
}

int CConfigData::GetCgViewEntryCount(int page) const {
    return static_cast<int>(std::count_if(m_CgView.begin(), m_CgView.end(),
                                          [page](const CgViewEntry& entry) { return entry.page == page; }));
}

const CConfigData::CgViewEntry* CConfigData::GetCgViewEntry(int page, int n) const {
    for (const CgViewEntry& entry : m_CgView) {
        // The countdown runs only on entries of the wanted page, since the page test comes first.
        // With n = 1 the first match lowers it to 0 and the second is returned; past the last
        // match the result is null.
        if (entry.page == page && n-- == 0) {
            return &entry;
        }
    }
    return nullptr;
}

void CConfigData::SetCgViewed(const std::string& fileName) {
    for (const CgViewEntry& entry : m_CgView) {
        for (const CgViewPicture& picture : entry.pictures) {
            // The second name stands for the picture when present, and the first name otherwise;
            // the file name must equal it exactly.
            const std::string& shown = picture.name2.empty() ? picture.name1 : picture.name2;
            // There is no early exit, so a file listed in several places gets all its flags set.
            // Pictures with a negative number have no flag.
            if (shown == fileName && picture.number >= 0) {
                m_CgViewed[picture.number] = 1;
            }
        }
    }
}

int CConfigData::GetPlayViewEntryCount(int page) const {
    return static_cast<int>(std::count_if(m_PlayView.begin(), m_PlayView.end(),
                                          [page](const PlayViewEntry& entry) { return entry.page == page; }));
}

const CConfigData::PlayViewEntry* CConfigData::GetPlayViewEntry(int page, int n) const {
    for (const PlayViewEntry& entry : m_PlayView) {
        if (entry.page == page && n-- == 0) {
            return &entry;
        }
    }
    return nullptr;
}

std::string CConfigData::GetSoundViewFileName(int n) const {
    // An index outside the table gives an empty string instead of reading past the end.
    return n >= 0 && n < GetSoundViewCount() ? m_SoundView[n].fileName : std::string();
}

std::string CConfigData::GetSoundViewTitle(int n) const {
    return n >= 0 && n < GetSoundViewCount() ? m_SoundView[n].title : std::string();
}

const CConfigData::SoundViewEntry* CConfigData::GetSoundViewEntry(int n) const {
    return n >= 0 && n < GetSoundViewCount() ? &m_SoundView[static_cast<size_t>(n)] : nullptr;
}

void CConfigData::SetSoundHeard(const std::string& fileName) {
    // The table can be longer than the flag block, so the smaller count keeps the index valid in
    // both.
    const int count = std::min(GetSoundViewCount(), kSoundFlagCount);
    for (int n = 0; n < count; ++n) {
        if (m_SoundView[n].fileName == fileName) {
            m_SoundHeard[n] = 1;
        }
    }
}

bool CConfigData::IsNoSoundHeard() const {
    const int count = std::min(GetSoundViewCount(), kSoundFlagCount);
    for (int n = 0; n < count; ++n) {
        if (m_SoundHeard[n] != 0) {
            return false;
        }
    }
    // Also the answer for an empty table.
    return true;
}

// Compares only the file name, without its folder, and returns 0 when no prefix fits.
int CConfigData::GetVoiceType(const std::string& voicePath) const {
    std::string folder, name;
    Base::Auxiliary::SplitDirectory(voicePath, &folder, &name);
    const VoiceType* best = nullptr;
    size_t bestLength = 0;
    for (const VoiceType& record : m_VoiceTypes) {
        for (const std::string& prefix : record.prefixes) {
            // The longest fitting prefix wins regardless of file order: with "a" and "ab" listed,
            // "abc" takes the type of "ab". Between equal lengths the first one read stays. The
            // null test lets even an empty prefix count as a match, one that a longer prefix then
            // replaces.
            if (name.starts_with(prefix) && (best == nullptr || prefix.size() > bestLength)) {
                best = &record;
                bestLength = prefix.size();
            }
        }
    }
    return best != nullptr ? best->type : 0;
}

} // namespace QuonGameSDK4th::GameLibrary

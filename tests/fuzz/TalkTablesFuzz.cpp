// The talk engine's tables, each read from the input as its file: the first byte's low three bits choose the
// table (the gallery's "cg_view.ini", the replay room's "play_view_room.ini", the music list
// "sound_view.ini", the voice types "voice_type.ini", the chapter list "chapter_file.ini", a talk voice
// list), the next two which packs are present ("sys_1", "sys_2"), and the rest is the file's text, written
// wherever the packs send the reader. The tables are then looked up as the screens and commands look them up;
// a lookup must answer within the table.
#include "engine/gamelibrary/talk/ConfigData.h"
#include "engine/gamelibrary/talk/GameData.h"
#include "engine/gamelibrary/talk/TalkSoundCommands.h"
#include "tests/fuzz/FuzzSupport.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>

namespace {

using namespace QuonGameSDK4th::GameLibrary;
using CorvelFuzz::Check;

// The names a table may be read under, whatever the packs.
const std::vector<std::string> kNames[] = {
    {"cg_view.ini", "cg_view_1.ini", "cg_view_2.ini"},
    {"play_view_room.ini"},
    {"sound_view.ini"},
    {"voice_type.ini"},
    {"chapter_file.ini"},
    {"voices.txt"},
};

void LookUpGallery(CConfigData& config) {
    const int pages = config.GetCgViewPageCount();
    Check(pages >= 1);
    std::set<int32_t> numbers;
    for (int page = 0; page < std::min(pages, 64); ++page) {
        const int count = config.GetCgViewEntryCount(page);
        for (int n = 0; n < count; ++n) {
            const CConfigData::CgViewEntry* entry = config.GetCgViewEntry(page, n);
            Check(entry != nullptr && entry->page == page && !entry->pictures.empty());
            for (const CConfigData::CgViewPicture& picture : entry->pictures) {
                Check(picture.number >= -1 && picture.number < CConfigData::kCgFlagCount);
                config.SetCgViewed(picture.name2.empty() ? picture.name1 : picture.name2);
                if (picture.number >= 0) {
                    numbers.insert(picture.number);
                }
            }
        }
        Check(config.GetCgViewEntry(page, count) == nullptr);
    }
    for (int32_t number : numbers) {
        Check(config.IsCgViewed(number));
    }
}

void LookUpReplays(const CConfigData& config) {
    for (int page = -1; page < 16; ++page) {
        const int count = config.GetPlayViewEntryCount(page);
        for (int n = 0; n < count; ++n) {
            const CConfigData::PlayViewEntry* entry = config.GetPlayViewEntry(page, n);
            Check(entry != nullptr && entry->page == page && entry->number >= 0);
            config.IsPlayViewed(entry->number);
        }
        Check(config.GetPlayViewEntry(page, count) == nullptr);
    }
}

void LookUpMusic(CConfigData& config) {
    const int count = config.GetSoundViewCount();
    Check(config.IsNoSoundHeard());
    for (int n = 0; n < count; ++n) {
        Check(config.GetSoundViewEntry(n) != nullptr);
        config.SetSoundHeard(config.GetSoundViewFileName(n));
    }
    Check(config.GetSoundViewEntry(count) == nullptr && config.GetSoundViewFileName(-1).empty());
    Check(count == 0 || !config.IsNoSoundHeard());
}

void LookUpVoiceTypes(const CConfigData& config, const std::string& text) {
    // Every line of the file as a voice's name, and with a folder and a number after it.
    CorvelFuzz::ByteReader reader(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    for (int i = 0; i < 32 && !reader.AtEnd(); ++i) {
        const std::string name = reader.ShortText();
        config.GetVoiceType(name);
        config.GetVoiceType("voice\\" + name + "0001.ogg");
    }
}

// Every chapter listed, chosen in turn: its sections are those of the last chapter with its number.
void PlayChapters() {
    const auto game = std::make_unique<CGameData>();
    for (const CGameData::Chapter& chapter : game->GetChapters()) {
        const int sections = game->SetChapter(chapter.number);
        Check(sections >= 0 && game->GetTotalSize() >= 0);
        for (int section = -1; section <= sections; ++section) {
            game->SetLocalSenarioData(CGameData::kSectionIndex, section);
            Check(game->GetSectionFile().empty() || (section >= 0 && section < sections));
        }
    }
}

// The pack's folder, emptied, under its own name when the pack is present and under another when it is not:
// renamed rather than made anew, the folder stays what the file layer's listing cache knows.
std::filesystem::path PackFolder(const std::string& pack, bool present) {
    const std::filesystem::path on = CorvelFuzz::Folder().Host() / pack;
    const std::filesystem::path off = CorvelFuzz::Folder().Host() / (pack + ".off");
    if (std::filesystem::exists(on) != present) {
        std::filesystem::create_directories(present ? off : on);
        std::filesystem::rename(present ? off : on, present ? on : off);
    }
    const std::filesystem::path folder = (present ? on : off) / "cfg";
    CorvelFuzz::EmptyFolder(folder);
    return folder;
}

void ReadVoiceList() {
    const std::vector<std::string> voices = ReadTalkVoiceList("cfg\\voices.txt");
    Check(voices.size() <= 20);
    for (const std::string& voice : voices) {
        Check(!voice.empty());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const int table = (data[0] & 7) % 6;
    const int packs = (data[0] >> 3) & 3;
    const std::string text = CorvelFuzz::AsString(data + 1, size - 1);
    const std::filesystem::path folders[] = {PackFolder("sys_1", (packs & 1) != 0),
                                             PackFolder("sys_2", (packs & 2) != 0),
                                             CorvelFuzz::Folder().Host() / "cfg"};
    CorvelFuzz::EmptyFolder(folders[2]);
    for (const std::filesystem::path& folder : folders) {
        for (const std::string& name : kNames[table]) {
            std::ofstream(folder / name, std::ios::binary) << text;
        }
    }
    const CorvelTest::CurrentFolder current(CorvelFuzz::Folder().Host());
    if (table == 4) {
        PlayChapters();
        return 0;
    }
    if (table == 5) {
        ReadVoiceList();
        return 0;
    }
    const auto config = std::make_unique<CConfigData>();
    switch (table) {
    case 0:
        LookUpGallery(*config);
        break;
    case 1:
        LookUpReplays(*config);
        break;
    case 2:
        LookUpMusic(*config);
        break;
    default:
        LookUpVoiceTypes(*config, text);
        break;
    }
    return 0;
}

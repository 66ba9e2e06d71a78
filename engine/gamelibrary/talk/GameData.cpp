// The game data of one playthrough and the chapter table.
#include "engine/gamelibrary/talk/GameData.h"

#include "engine/base/auxiliary/DebugPrint.h"
#include "engine/base/auxiliary/PathHelpers.h"
#include "engine/base/auxiliary/StringHelpers.h"
#include "engine/base/file/File.h"
#include "engine/base/file/ScriptReader.h"
#include "engine/gamelibrary/talk/PackFlags.h"
#include "engine/gamelibrary/talk/SaveList.h"

#include <algorithm>

namespace QuonGameSDK4th::GameLibrary {

using Base::Auxiliary::ErrorPrint;
using Base::Auxiliary::StringToInt;
using Base::File::CArchive;
using Base::File::IArchive;

namespace {

// A scene record with empty names: its kind and two lengths.
constexpr uint32_t kSceneRecordBytes = 12;

// The chapters whose sections have variants, and the scenario data each keeps its choice in.
constexpr struct {
    int32_t chapter;
    int entry;
} kVariantChapters[] = {{1211, 2121}, {2212, 2122}, {3210, 2123}};
// Index into the local scenario data; _ChooseVariant acts on the values 0, 2 and 3 found there and
// leaves the file name alone for any other.
constexpr int kVariantMode = 2120;
constexpr int kVariantScore = 2001;
// Counted from 0, so a name needs at least 21 characters to have this position.
constexpr size_t kVariantCharacter = 20;

// The chapter table of the installed packs.
const char* ChapterFilePath() {
    // The first pack wins when both flags are set, and the plain folder serves when neither is.
    // The flags are asked for again at each call.
    const int32_t packs = DetectPackFlags();
    if ((packs & kPackSys1) != 0) {
        return "sys_1\\cfg\\chapter_file.ini";
    }
    if ((packs & kPackSys2) != 0) {
        return "sys_2\\cfg\\chapter_file.ini";
    }
    return "cfg\\chapter_file.ini";
}

} // namespace

// The blocks get their full length here and the talk state is created before the body runs,
// because Clear fills the blocks in place and dereferences the talk state.
CGameData::CGameData()
    : m_LocalSenarioString(kLocalSenarioStringCount), m_LocalSystemString(kLocalSystemStringCount),
      m_LocalSystemData(kLocalSystemDataCount), m_LocalSenarioData(kLocalSenarioDataCount),
      m_TalkManagerData(std::make_unique<TalkManagerData>()) {
    Clear();
    _LoadChapterFile();
}

CGameData::~CGameData() = default;

// The section count, total size and chapter-end flag also keep their old values here, as they come
// from SetChapter and SetChapterEnd and not from the save.
CGameData& CGameData::operator=(const CGameData& other) {
    if (this != &other) {
        m_Saved = other.m_Saved;
        m_Comment = other.m_Comment;
        m_LocalSenarioString = other.m_LocalSenarioString;
        m_LocalSystemString = other.m_LocalSystemString;
        m_LocalSystemData = other.m_LocalSystemData;
        m_LocalSenarioData = other.m_LocalSenarioData;
        *m_TalkManagerData = *other.m_TalkManagerData;
        m_SceneStack = other.m_SceneStack;
    }
    return *this;
}

// Elements are reset one by one and the blocks keep their length: SetChapter and _ChooseVariant
// index the scenario data directly, without a range check.
void CGameData::Clear() {
    m_Saved = false;
    m_Comment.clear();
    const auto clearText = [](std::string& text) { text.clear(); };
    std::for_each(m_LocalSenarioString.begin(), m_LocalSenarioString.end(), clearText);
    std::for_each(m_LocalSystemString.begin(), m_LocalSystemString.end(), clearText);
    std::fill(m_LocalSystemData.begin(), m_LocalSystemData.end(), 0);
    std::fill(m_LocalSenarioData.begin(), m_LocalSenarioData.end(), 0);
    m_TalkManagerData->Clear();
    m_SceneStack.clear();
}

bool CGameData::Load(const std::string& file) {
    CArchive archive(false);
    if (!archive.Load(file)) {
        // A failed load leaves nothing of the previous playthrough behind, so the caller gets an
        // empty state and not a mixture.
        Clear();
        return false;
    }
    Serialize(archive);
    return true;
}

bool CGameData::Save(const std::string& file, bool withDate) {
    std::string folder, name;
    Base::Auxiliary::SplitDirectory(file, &folder, &name);
    if (!folder.empty()) {
        Base::Auxiliary::CreateDirectoryTree(folder);
    }
    // The flag and the date must be set before Serialize to reach the file. They stay set in this
    // object whatever the write returns.
    m_Saved = true;
    // Without a new date, entries 0 to 5 are written as they stand, so an earlier date is kept.
    if (withDate) {
        Base::Auxiliary::GetLocalDateTime(&m_LocalSystemData[0], &m_LocalSystemData[1], &m_LocalSystemData[2],
                                          &m_LocalSystemData[3], &m_LocalSystemData[4],
                                          &m_LocalSystemData[5]);
    }
    CArchive archive(true);
    Serialize(archive);
    return archive.Save(file);
}

// Load and Save both come through here, so the order of these calls is the file layout. Moving,
// adding or dropping one shifts everything after it and existing saves no longer match.
void CGameData::Serialize(IArchive& archive) {
    archive.Serialize(m_Saved).Serialize(m_Comment);
    SerializeBlock(archive, m_LocalSenarioString);
    SerializeBlock(archive, m_LocalSystemString);
    SerializeBlock(archive, m_LocalSystemData);
    SerializeBlock(archive, m_LocalSenarioData);
    archive.Serialize(*m_TalkManagerData);
    // A field added to this record must also be counted in kSceneRecordBytes, now 4 bytes for the
    // kind and 4 for the length of each empty name.
    SerializeList(archive, m_SceneStack, kSceneRecordBytes, [](IArchive& stream, SceneData& scene) {
        stream.Serialize(scene.kind).Serialize(scene.file).Serialize(scene.function);
    });
}

int32_t CGameData::GetLocalSystemData(int index) const {
    return BlockValue(m_LocalSystemData, index);
}

void CGameData::SetLocalSystemData(int index, int32_t value) {
    SetBlockValue(m_LocalSystemData, index, value);
}

int32_t CGameData::GetLocalSenarioData(int index) const {
    return BlockValue(m_LocalSenarioData, index);
}

void CGameData::SetLocalSenarioData(int index, int32_t value) {
    SetBlockValue(m_LocalSenarioData, index, value);
}

std::string CGameData::GetLocalSystemString(int index) const {
    return BlockValue(m_LocalSystemString, index);
}

void CGameData::SetLocalSystemString(int index, const std::string& text) {
    SetBlockValue(m_LocalSystemString, index, text);
}

std::string CGameData::GetLocalSenarioString(int index) const {
    return BlockValue(m_LocalSenarioString, index);
}

void CGameData::SetLocalSenarioString(int index, const std::string& text) {
    SetBlockValue(m_LocalSenarioString, index, text);
}

// Replaces only the top: a stack of A, B becomes A, C. On an empty stack the pop does nothing and
// the scene becomes the first record.
void CGameData::SetScene(int32_t kind, const std::string& file, const std::string& function) {
    PopScene();
    PushScene(kind, file, function);
}

void CGameData::PushScene(int32_t kind, const std::string& file, const std::string& function) {
    m_SceneStack.push_back({kind, file, function});
}

void CGameData::PopScene() {
    if (!m_SceneStack.empty()) {
        m_SceneStack.pop_back();
    }
}

// The pointer refers into the stack, so use it before the next push, pop, clear, load or
// assignment.
const CGameData::SceneData* CGameData::GetTopScene() const {
    return m_SceneStack.empty() ? nullptr : &m_SceneStack.back();
}

void CGameData::ClearScene() {
    m_SceneStack.clear();
}

void CGameData::_LoadChapterFile() {
    Base::File::CScriptReader reader;
    if (!reader.Load(ChapterFilePath())) {
        // The table then stays empty, and SetChapter finds no chapter and returns 0.
        return;
    }
    std::string fields[12];
    std::string line[3];
    while (reader.ReadLine(fields, 12)) {
        // Lines outside a chapter block are passed over.
        if (fields[0] != "#chapter") {
            continue;
        }
        // A repeated number gets an entry of its own; nothing is merged.
        Chapter& chapter = m_Chapters.emplace_back();
        chapter.number = StringToInt(fields[1]);
        chapter.text = fields[2];
        // A block ends at its "##" line or at the end of the file, so the last chapter is kept
        // even without the mark.
        while (reader.ReadLine(line, 3) && line[0] != "##") {
            // The file to play starts as the written name and the size as 0; SetChapter fills in
            // both.
            chapter.sections.push_back({line[0], line[0], 0, StringToInt(line[1])});
        }
    }
}

// Modes 3 and 2 force character '2' or '1' and record nothing. Mode 0 decides by the score and
// also stores the choice, 1 to 3, in the chapter's own entry.
void CGameData::_ChooseVariant(int32_t chapter, std::string* file) {
    const auto* variant = std::find_if(std::begin(kVariantChapters), std::end(kVariantChapters),
                                       [chapter](const auto& entry) { return entry.chapter == chapter; });
    if (variant == std::end(kVariantChapters)) {
        return;
    }
    char character = 0;
    const int32_t mode = m_LocalSenarioData[kVariantMode];
    if (mode == 3) {
        character = '2';
    } else if (mode == 2) {
        character = '1';
    } else if (mode == 0) {
        // A score of 20 gives '2' and stores 3, 17 to 19 give '1' and store 2, and 16 keeps the
        // written name and stores 1.
        const int32_t score = m_LocalSenarioData[kVariantScore];
        if (score >= 20) {
            character = '2';
            m_LocalSenarioData[variant->entry] = 3;
        } else if (score >= 17) {
            character = '1';
            m_LocalSenarioData[variant->entry] = 2;
        } else {
            m_LocalSenarioData[variant->entry] = 1;
        }
    }
    // A name too short to hold the variant character is played as written.
    if (character != 0 && file->size() > kVariantCharacter) {
        (*file)[kVariantCharacter] = character;
    }
}

// The names to play are fixed here from the scenario data of this moment, so mode and score must
// be in place before the call; later changes to them count only at the next call.
int CGameData::SetChapter(int chapter) {
    m_ChapterEnd = false;
    m_LocalSenarioData[kChapterIndex] = chapter;
    m_LocalSenarioData[kSectionIndex] = 0;
    m_SectionCount = 0;
    m_TotalSize = 0;
    ErrorPrint("■チャプター：%d", chapter);
    // Summed in 64 bits, so that many large files cannot overflow before the total is capped
    // below.
    int64_t total = 0;
    Chapter* last = nullptr;
    // The loop runs on after a match because a number may be listed twice: with 3 and then 2
    // sections the count is 2, while the total covers all five files.
    for (Chapter& entry : m_Chapters) {
        if (entry.number != chapter) {
            continue;
        }
        last = &entry;
        m_SectionCount = static_cast<int>(entry.sections.size());
        for (Section& section : entry.sections) {
            // Starting again from the written name keeps a variant character of an earlier call
            // from staying in place.
            section.playFile = section.file;
            _ChooseVariant(entry.number, &section.playFile);
            Base::File::CFile file;
            // The file is loaded only to learn its size; one that does not open counts as 0 and
            // the section stays in the list.
            const uint32_t size = file.Load(section.playFile) == 1 ? file.GetSize() : 0;
            section.size = static_cast<int32_t>(std::min<uint32_t>(size, INT32_MAX));
            total += section.size;
        }
        ErrorPrint("合計セクション数:%d", m_SectionCount);
    }
    m_TotalSize = static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX));
    if (last != nullptr) {
        last->totalSize = m_TotalSize;
    } else {
        // A missing or damaged table leaves the story with nothing to play: the screen stays dark.
        ErrorPrint("CGameData::SetChapter() チャプター%dが%sにないため、再生するセクションがありません",
                   chapter, ChapterFilePath());
    }
    ErrorPrint("合計サイズ：%dByte", m_TotalSize);
    return m_SectionCount;
}

const CGameData::Chapter* CGameData::_FindChapter(int32_t number) const {
    // The last one listed with the number, whose sections SetChapter counted.
    const auto found = std::find_if(m_Chapters.rbegin(), m_Chapters.rend(),
                                    [number](const Chapter& chapter) { return chapter.number == number; });
    // The table is filled only in the constructor, so the pointer stays good for the life of the
    // object.
    return found == m_Chapters.rend() ? nullptr : &*found;
}

// Both indexes are read from the scenario data at each call, so writing entry 1001 is enough to
// move to another section.
std::string CGameData::GetSectionFile() const {
    const Chapter* chapter = _FindChapter(m_LocalSenarioData[kChapterIndex]);
    const int32_t section = m_LocalSenarioData[kSectionIndex];
    // The section index can hold any value a script or a save put there. In a chapter of 3
    // sections, 0 to 2 give a file, while 3 or -1 gives an empty name.
    if (chapter == nullptr || section < 0 || static_cast<size_t>(section) >= chapter->sections.size()) {
        return {};
    }
    return chapter->sections[section].playFile;
}

} // namespace QuonGameSDK4th::GameLibrary

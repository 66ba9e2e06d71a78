// One playthrough, the content of a save slot: local script data, the save's date, the talk state and the
// script frame's scene stack; and the chapter table of "chapter_file.ini", through which the story walks the
// sections (talk scripts) of a chapter.
#pragma once

#include "engine/base/file/Archive.h"
#include "engine/gamelibrary/talk/TalkManagerData.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace QuonGameSDK4th::GameLibrary {

class CGameData : public Base::File::ISerialize {
public:
    static constexpr int kLocalSenarioStringCount = 1000;
    static constexpr int kLocalSystemStringCount = 10000;
    static constexpr int kLocalSystemDataCount = 10000;
    static constexpr int kLocalSenarioDataCount = 10000;
    // Local scenario data: the current chapter and section.
    static constexpr int kChapterIndex = 1000;
    static constexpr int kSectionIndex = 1001;

    // One scene of the script frame: its kind, and for script scenes the file and function.
    struct SceneData {
        int32_t kind = 0;
        std::string file;
        std::string function;
    };
    struct Section {
        std::string file;     // as written
        std::string playFile; // after the variant rule of its chapter
        int32_t size = 0;     // bytes of the file to play, 0 when it does not open
        int32_t value = 0;
    };
    struct Chapter {
        int32_t number = 0;
        std::string text;
        std::vector<Section> sections;
        int32_t totalSize = 0;
    };

    // Cleared data and a fresh talk state; the chapter table is read once, here.
    CGameData();
    CGameData(const CGameData&) = delete;
    // Copies the saved members, the talk state by its own copy rule; the chapter table stays.
    CGameData& operator=(const CGameData& other);
    ~CGameData() override;

    // Empties everything saved; the chapter table stays.
    void Clear();
    // False, with the data cleared, when the file does not load.
    bool Load(const std::string& file);
    // Marks the data saved and, withDate, puts the local date and time into local system data 0-5 (year,
    // month, day, hour, minute, second); makes the file's folders. The result is the archive write's.
    bool Save(const std::string& file, bool withDate);
    void Serialize(Base::File::IArchive& archive) override;
    // What a save screen shows of a slot file, read without building the data: true when Load would succeed
    // with the data marked saved; values then holds local system data 0 to count - 1 as Load would leave
    // them (zeros otherwise).
    static bool PeekSaved(const std::string& file, int32_t* values, int count);

    bool IsSaved() const { return m_Saved; }
    void SetSaved(bool saved) { m_Saved = saved; }
    const std::string& GetComment() const { return m_Comment; }
    void SetComment(const std::string& comment) { m_Comment = comment; }
    // The local blocks by index: a read outside a block gives 0 or an empty string, a write there does
    // nothing.
    int32_t GetLocalSystemData(int index) const;
    void SetLocalSystemData(int index, int32_t value);
    int32_t GetLocalSenarioData(int index) const;
    void SetLocalSenarioData(int index, int32_t value);
    std::string GetLocalSystemString(int index) const;
    void SetLocalSystemString(int index, const std::string& text);
    std::string GetLocalSenarioString(int index) const;
    void SetLocalSenarioString(int index, const std::string& text);
    TalkManagerData& GetTalkManagerData() { return *m_TalkManagerData; }
    const TalkManagerData& GetTalkManagerData() const { return *m_TalkManagerData; }

    // The scene stack; its last record is the top.
    void SetScene(int32_t kind, const std::string& file, const std::string& function);
    void PushScene(int32_t kind, const std::string& file, const std::string& function);
    void PopScene();
    // Null when the stack is empty.
    const SceneData* GetTopScene() const;
    void ClearScene();
    const std::vector<SceneData>& GetSceneStack() const { return m_SceneStack; }

    // Selects chapter n: the current section becomes 0 and every chapter listed with that number has its
    // files to play chosen and measured, with three lines logged. Returns the section count (that of the last
    // chapter listed with the number; 0 when there is none).
    int SetChapter(int chapter);
    // The file to play of the current section of the current chapter; empty when the chapter is not in the
    // table or the section is not one of its.
    std::string GetSectionFile() const;
    int GetSectionCount() const { return m_SectionCount; }
    int32_t GetTotalSize() const { return m_TotalSize; }
    bool IsChapterEnd() const { return m_ChapterEnd; }
    void SetChapterEnd(bool end) { m_ChapterEnd = end; }
    const std::vector<Chapter>& GetChapters() const { return m_Chapters; }

private:
    void _LoadChapterFile();
    const Chapter* _FindChapter(int32_t number) const;
    // The file of a section of chapter 1211, 2212 or 3210, with its variant character chosen by the
    // scenario data.
    void _ChooseVariant(int32_t chapter, std::string* file);

    bool m_Saved = false;
    std::string m_Comment;
    std::vector<std::string> m_LocalSenarioString;
    std::vector<std::string> m_LocalSystemString;
    std::vector<int32_t> m_LocalSystemData;
    std::vector<int32_t> m_LocalSenarioData;
    std::unique_ptr<TalkManagerData> m_TalkManagerData;
    std::vector<SceneData> m_SceneStack;

    std::vector<Chapter> m_Chapters;
    int m_SectionCount = 0;
    int32_t m_TotalSize = 0;
    bool m_ChapterEnd = false;
};

} // namespace QuonGameSDK4th::GameLibrary

// Saving and loading a save slot (20 picture layers, 60 logged messages) through its records, against saving
// and loading the same stream's bytes with the archive alone: the records' own share of the work.
#include "engine/base/file/Archive.h"
#include "engine/gamelibrary/talk/GameData.h"
#include "tests/support/TempFolder.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace QuonGameSDK4th::GameLibrary {
namespace {

class Slot {
public:
    Slot() {
        TalkManagerData& talk = m_Data->GetTalkManagerData();
        for (int layer = 0; layer < 20; ++layer) {
            auto& data = talk.m_CgImageData.m_GraphicsDataList.emplace_back();
            data.m_Valid = true;
            data.m_LayerNo = layer * 10;
            data.m_FileName = "cg\\chara\\c" + std::to_string(layer) + "_normal.bmp";
            data.m_Pos = {layer * 16, 720 - layer};
            data.m_MotionFileName = "motion\\m" + std::to_string(layer) + ".txt";
        }
        for (int n = 0; n < 60; ++n) {
            MSG_INFO info;
            info.m_VoiceType = n % 6;
            info.m_Name = "\x83\x4C\x83\x8B\x83\x6C";
            info.m_Text = std::string(40, '\x82') + std::to_string(n);
            info.m_VoiceFileName = "voice\\v" + std::to_string(n) + ".ogg";
            info.m_VoiceVolume = 100;
            talk.m_MessageData.PushLog(info);
        }
        talk.m_ScriptName = "scr\\ch01\\s01.bin";
        for (int i = 0; i < 50; ++i) {
            m_Data->SetLocalSenarioData(2000 + i, i);
            m_Data->SetLocalSystemString(i, "flag" + std::to_string(i));
        }
        m_Data->PushScene(0, "game.nut", "main");
        Base::File::CArchive archive(true);
        m_Data->Serialize(archive);
        m_Bytes = archive.GetBuffer();
    }

    std::unique_ptr<CGameData> m_Data = std::make_unique<CGameData>();
    std::vector<unsigned char> m_Bytes;
    CorvelTest::TempFolder m_Folder;
};

Slot& TheSlot() {
    static Slot slot;
    return slot;
}

void GameDataSave(benchmark::State& state) {
    Slot& slot = TheSlot();
    const std::string path = slot.m_Folder.Windows("save\\save001.sav");
    for (auto _ : state) {
        benchmark::DoNotOptimize(slot.m_Data->Save(path, false));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(slot.m_Bytes.size()));
}
BENCHMARK(GameDataSave)->Unit(benchmark::kMicrosecond);

void ArchiveSave(benchmark::State& state) {
    Slot& slot = TheSlot();
    const std::string path = slot.m_Folder.Windows("save\\raw001.sav");
    for (auto _ : state) {
        Base::File::CArchive archive(true);
        archive.GetBuffer() = slot.m_Bytes;
        benchmark::DoNotOptimize(archive.Save(path));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(slot.m_Bytes.size()));
}
BENCHMARK(ArchiveSave)->Unit(benchmark::kMicrosecond);

void GameDataLoad(benchmark::State& state) {
    Slot& slot = TheSlot();
    const std::string path = slot.m_Folder.Windows("save\\load001.sav");
    slot.m_Data->Save(path, false);
    CGameData data;
    for (auto _ : state) {
        benchmark::DoNotOptimize(data.Load(path));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(slot.m_Bytes.size()));
}
BENCHMARK(GameDataLoad)->Unit(benchmark::kMicrosecond);

void ArchiveLoad(benchmark::State& state) {
    Slot& slot = TheSlot();
    const std::string path = slot.m_Folder.Windows("save\\load001.sav");
    slot.m_Data->Save(path, false);
    for (auto _ : state) {
        Base::File::CArchive archive(false);
        benchmark::DoNotOptimize(archive.Load(path));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(slot.m_Bytes.size()));
}
BENCHMARK(ArchiveLoad)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace QuonGameSDK4th::GameLibrary

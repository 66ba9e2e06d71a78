// The input's first byte chooses a talk save record, the rest is a raw stream it reads: "cfg.sav",
// "read.sav", a save slot or one of the talk records inside a slot. Whatever a record reads, it must write
// back as a stream that reads back to the same stream, and a list may not take more elements than the
// stream could hold.
#include "engine/base/file/Archive.h"
#include "engine/gamelibrary/talk/ConfigData.h"
#include "engine/gamelibrary/talk/GameData.h"
#include "engine/gamelibrary/talk/ScriptReadChecker.h"
#include "engine/gamelibrary/talk/TalkManagerData.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

using namespace QuonGameSDK4th::GameLibrary;
using QuonGameSDK4th::Base::File::CArchive;

// The most elements a list may take from size bytes at minimumBytes each.
size_t ListLimit(size_t size, size_t minimumBytes) {
    return std::max<size_t>(size / minimumBytes, 1000);
}

std::vector<unsigned char> Store(auto& record) {
    CArchive archive(true);
    record.Serialize(archive);
    return archive.GetBuffer();
}

void Load(auto& record, const std::vector<unsigned char>& bytes) {
    CArchive archive(true);
    archive.GetBuffer() = bytes;
    archive.SetStoring(false);
    record.Serialize(archive);
    if (archive.GetPosition() > bytes.size()) {
        __builtin_trap();
    }
}

// Reads the stream into one record, writes it, and reads that into a second record, which must write it
// again byte for byte.
template <class Record>
void RoundTrip(Record& first, Record& second, const std::vector<unsigned char>& stream) {
    Load(first, stream);
    const std::vector<unsigned char> written = Store(first);
    Load(second, written);
    if (Store(second) != written) {
        __builtin_trap();
    }
}

template <class Record>
void RoundTripFresh(const std::vector<unsigned char>& stream) {
    auto first = std::make_unique<Record>();
    auto second = std::make_unique<Record>();
    RoundTrip(*first, *second, stream);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    // Made once: they read their tables (none here) when made.
    static CConfigData configs[2];
    static CGameData games[2];

    const std::vector<unsigned char> stream(data + 1, data + size);
    switch (data[0] % 10) {
    case 0:
        RoundTrip(configs[0], configs[1], stream);
        configs[0].SetCgViewed("cg.bmp");
        configs[0].SetSoundHeard("bgm.ogg");
        configs[0].IsNoSoundHeard();
        break;
    case 1: {
        CScriptReadChecker first, second;
        RoundTrip(first, second, stream);
        if (first.GetScripts().size() > ListLimit(stream.size(), 8)) {
            __builtin_trap();
        }
        // Marks and questions over whatever ranges the stream held; a mark sticks unless the stream held
        // a range that ends before it begins.
        const std::string name = first.GetScripts().empty() ? std::string("a") : first.GetScripts()[0].name;
        bool ordered = true;
        for (const auto& script : first.GetScripts()) {
            for (const auto& range : script.ranges) {
                ordered = ordered && range.first <= range.last;
            }
        }
        for (size_t i = 0; i + 4 <= stream.size() && i < 64; i += 4) {
            uint32_t key;
            std::memcpy(&key, stream.data() + i, 4);
            first.Mark(name, key);
            if (ordered && !first.IsRead(key, name)) {
                __builtin_trap();
            }
        }
        break;
    }
    case 2:
        RoundTrip(games[0], games[1], stream);
        if (games[0].GetSceneStack().size() > ListLimit(stream.size(), 12)) {
            __builtin_trap();
        }
        break;
    case 3:
        RoundTripFresh<TalkManagerData>(stream);
        break;
    case 4: {
        auto layers = std::make_unique<TalkCgImageManagerData>();
        auto again = std::make_unique<TalkCgImageManagerData>();
        RoundTrip(*layers, *again, stream);
        if (layers->m_GraphicsDataList.size() >
            ListLimit(stream.size(), TalkCgImageManagerData::GraphicsData::kMinimumBytes)) {
            __builtin_trap();
        }
        break;
    }
    case 5:
        RoundTripFresh<TalkCgImageManagerData::GraphicsData>(stream);
        break;
    case 6: {
        auto messages = std::make_unique<TalkMessageManagerData>();
        auto again = std::make_unique<TalkMessageManagerData>();
        RoundTrip(*messages, *again, stream);
        if (messages->m_Log.size() > ListLimit(stream.size(), MSG_INFO::kMinimumBytes)) {
            __builtin_trap();
        }
        messages->PushLog(MSG_INFO());
        break;
    }
    case 7:
        RoundTripFresh<TalkSoundManagerData>(stream);
        break;
    case 8:
        RoundTripFresh<TalkSelectionManagerData>(stream);
        break;
    default:
        RoundTripFresh<CommentManagerData>(stream);
        break;
    }
    return 0;
}

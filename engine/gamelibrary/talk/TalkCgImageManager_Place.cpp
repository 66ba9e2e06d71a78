// Placing and removing the picture layers.
#include "engine/base/auxiliary/DebugPrint.h"
#include "engine/gamelibrary/talk/TalkCgImageManager.h"

#include <memory>

namespace QuonGameSDK4th::GameLibrary {

using Base::Auxiliary::DebugTrace;
using Base::Auxiliary::ErrorPrint;
using Base::Thread::CCriticalLock;

namespace {

// The first number selects a config setting, the next two are global data slots and the last is a
// global string slot. All are used by CreateCgMovie alone.
constexpr int kMovieSetting = 19;
constexpr int kMovieOpenedData = 40;
constexpr int kMovieValueData = 41;
constexpr int kMovieNameString = 20;

// Both ends are included. The check guards the step from layer number to task id, which doubles
// the number.
bool IsLayerNumber(int32_t layer) {
    return layer >= CTalkCgImageManager::kMinLayer && layer <= CTalkCgImageManager::kMaxLayer;
}

CTalkCgImageManager::When WhenOf(bool now) {
    return now ? CTalkCgImageManager::When::Now : CTalkCgImageManager::When::NextTransition;
}

} // namespace

// Like the other Create functions, only packs its arguments and leaves the work to _Place. Kind
// number and argument slots must agree with PreloadCgImage, or a preloaded layer would not be
// found.
bool CTalkCgImageManager::CreateCgImage(int32_t layer, bool now, const std::string& name) {
    TalkCgImageArgs args;
    args.name = name;
    return _Place({0, layer, WhenOf(now)}, args);
}

bool CTalkCgImageManager::CreateCgAnimeEx(int32_t layer, bool now, const std::string& name, int32_t cells,
                                          int32_t framesPerCell, bool flag) {
    TalkCgImageArgs args;
    args.name = name;
    args.values[0] = cells;
    args.values[1] = framesPerCell;
    args.flag = flag;
    return _Place({1, layer, WhenOf(now)}, args);
}

// Places the movie, publishes its data through the config and may shorten the recorded name. The
// lock is held across all of it, so the record edited at the end is the one _Place has just
// written.
bool CTalkCgImageManager::CreateCgMovie(int32_t layer, bool now, const std::string& name, int32_t value) {
    CCriticalLock lock(&m_Section);
    const int32_t setting = m_pConfigData != nullptr ? m_pConfigData->GetConfigData(kMovieSetting) : 0;
    TalkCgImageArgs args;
    args.name = name;
    args.values[0] = value;
    // Only a setting of exactly 1 raises the flag; without config data the setting counts as 0.
    args.flag = setting == 1;
    // With both flags off, _Place neither deletes an existing layer nor ends a running transition.
    Placement placement{13, layer, WhenOf(now), false, false};
    const bool placed = _Place(placement, args);
    if (!placed) {
        DebugTrace("CreateCgMovieに失敗");
        return false;
    }
    // Written only after a successful placement, so a failed movie leaves the global values as
    // they were.
    if (m_pConfigData != nullptr) {
        m_pConfigData->SetGlobalData(kMovieOpenedData, args.flag ? 1 : 0);
        m_pConfigData->SetGlobalData(kMovieValueData, value);
        m_pConfigData->SetGlobalString(kMovieNameString, name);
    }
    // Takes the first ".wmv" out of the recorded name, so "op.wmv" is saved as "op". The match is
    // case-sensitive. The record needs no null check, as _Place has just added it under this lock.
    if (setting == 0) {
        GraphicsData* record = FindGraphicsData(layer);
        const size_t at = record->m_FileName.find(".wmv");
        if (at != std::string::npos) {
            record->m_FileName.erase(at, 4);
        }
    }
    DebugTrace("CreateCgMovieに成功");
    return true;
}

// There is no choice of timing here: the layer waits for the next transition.
bool CTalkCgImageManager::CreateCgAnime2(int32_t layer, const std::string& name, int32_t parameter,
                                         bool flag) {
    TalkCgImageArgs args;
    args.name = name;
    args.values[0] = parameter;
    args.flag = flag;
    return _Place({2, layer, When::NextTransition}, args);
}

bool CTalkCgImageManager::CreateCgColor(int32_t layer, bool now, uint32_t color, int32_t width,
                                        int32_t height) {
    TalkCgImageArgs args;
    args.color = color;
    args.values[0] = width;
    args.values[1] = height;
    return _Place({3, layer, WhenOf(now)}, args);
}

bool CTalkCgImageManager::CreateCgNoise(int32_t layer, bool now, int32_t width, int32_t height) {
    TalkCgImageArgs args;
    args.values[0] = width;
    args.values[1] = height;
    return _Place({4, layer, WhenOf(now)}, args);
}

bool CTalkCgImageManager::CreateCgNoiseEx(int32_t layer, bool now, const std::string& name, int32_t width,
                                          int32_t height) {
    TalkCgImageArgs args;
    args.name = name;
    args.values[0] = width;
    args.values[1] = height;
    return _Place({5, layer, WhenOf(now)}, args);
}

bool CTalkCgImageManager::CreateCgScrollX(int32_t layer, bool now, const std::string& name, float speed) {
    TalkCgImageArgs args;
    args.name = name;
    args.speed = speed;
    return _Place({6, layer, WhenOf(now)}, args);
}

bool CTalkCgImageManager::CreateCgScrollY(int32_t layer, bool now, const std::string& name, float speed) {
    TalkCgImageArgs args;
    args.name = name;
    args.speed = speed;
    return _Place({7, layer, WhenOf(now)}, args);
}

bool CTalkCgImageManager::CreateCgSand(int32_t layer, bool now, int32_t a, int32_t b, int32_t c) {
    TalkCgImageArgs args;
    args.values[0] = a;
    args.values[1] = b;
    args.values[2] = c;
    return _Place({8, layer, WhenOf(now)}, args);
}

bool CTalkCgImageManager::CreateCgRain(int32_t layer, bool now, int32_t a, int32_t b, int32_t c) {
    TalkCgImageArgs args;
    args.values[0] = a;
    args.values[1] = b;
    args.values[2] = c;
    return _Place({9, layer, WhenOf(now)}, args);
}

bool CTalkCgImageManager::CreateCgRainEx(int32_t layer, bool now, int32_t p1, int32_t p2, int32_t p3,
                                         int32_t p4, int32_t p5) {
    TalkCgImageArgs args;
    args.values[0] = p1;
    args.values[1] = p2;
    args.values[2] = p3;
    args.values[3] = p4;
    args.values[4] = p5;
    return _Place({10, layer, WhenOf(now)}, args);
}

bool CTalkCgImageManager::CreateCgAura(int32_t layer, bool now, const std::string& name, int32_t value) {
    TalkCgImageArgs args;
    args.name = name;
    args.values[0] = value;
    return _Place({11, layer, WhenOf(now)}, args);
}

// Uses one fixed layer number, so a new one takes the place of the last, and waits for the next
// transition.
bool CTalkCgImageManager::CreateCgZangeki(int32_t a, int32_t b, int32_t c) {
    TalkCgImageArgs args;
    args.values[0] = a;
    args.values[1] = b;
    args.values[2] = c;
    return _Place({12, kZangekiLayer, When::NextTransition}, args);
}

bool CTalkCgImageManager::CreateCgText(int32_t layer, bool now, const std::string& text, int32_t p1,
                                       int32_t p2, int32_t p3, int32_t p4, int32_t p5, int32_t p6) {
    TalkCgImageArgs args;
    args.name = text;
    // The order matters to _RestoreRecord, which passes the recorded colour back as p1 and the
    // recorded size as p5 and p6.
    const int32_t values[6] = {p1, p2, p3, p4, p5, p6};
    std::copy(values, values + 6, args.values);
    return _Place({14, layer, WhenOf(now)}, args);
}

bool CTalkCgImageManager::CreateCgParticle1(int32_t layer, bool now, int32_t kind,
                                            const ParticleInitializeInfo& info) {
    TalkCgImageArgs args;
    args.particleKind = kind;
    args.particle = info;
    return _Place({15, layer, WhenOf(now)}, args);
}

// Takes effect at once and has no timing argument, as do the two functions that follow.
bool CTalkCgImageManager::CreateCgEye(int32_t layer, const std::string& name) {
    TalkCgImageArgs args;
    args.name = name;
    return _Place({16, layer, When::Now, false}, args);
}

bool CTalkCgImageManager::CreateCgGlasses2(int32_t layer, const std::string& name) {
    TalkCgImageArgs args;
    args.name = name;
    return _Place({17, layer, When::Now, false}, args);
}

bool CTalkCgImageManager::CreateCgBoobAnime(int32_t layer, const std::string& name) {
    TalkCgImageArgs args;
    args.name = name;
    return _Place({18, layer, When::Now, false}, args);
}

// Returns a finished layer that the caller owns, or null. Both _Place and the loader thread come
// through here, the latter by way of _PreloadPass.
ITalkCgImageTaskBase* CTalkCgImageManager::_Make(int32_t code, const TalkCgImageArgs& args) {
    const TalkCgImageKind& kind = m_Kinds.Find(code);
    if (!kind.IsValid()) {
        ErrorPrint("画像レイヤーの種類%dは作れません", code);
        return nullptr;
    }
    std::unique_ptr<ITalkCgImageTaskBase> layer(kind.make());
    if (layer == nullptr) {
        return nullptr;
    }
    // Set before create runs, so the layer can already reach the config and the manager while it
    // builds itself.
    layer->m_pConfigData = m_pConfigData;
    layer->m_pManager = this;
    if (!kind.create(*layer, args)) {
        // The trace reports a failed image load, so it is kept to kinds marked as pictures.
        if (kind.picture) {
            DebugTrace("画像ロード失敗:%s", args.name.c_str());
        }
        return nullptr;
    }
    return layer.release();
}

// Puts a layer into the scene: clear the slot, take a preloaded object or make one, hand it to the
// task list, then write the record. An out-of-range number is refused before anything has changed.
bool CTalkCgImageManager::_Place(const Placement& placement, const TalkCgImageArgs& args) {
    CCriticalLock lock(&m_Section);
    if (!IsLayerNumber(placement.layer)) {
        ErrorPrint("画像レイヤー番号%dは範囲外です", placement.layer);
        return false;
    }
    const bool now = placement.when == When::Now;
    // A change meant for the next transition must not slip into the one in progress, so that one
    // is finished first.
    if (!now && placement.endTransition && m_TaskList.IsTransition()) {
        m_TaskList.EndTransition();
    }
    // This also frees the even task id for the new layer. From here on the old layer and its
    // record are gone, even if making the new one fails.
    if (placement.deleteOld) {
        DeleteCg(placement.layer, now);
    }

    // A request the loader has not reached yet yields null but leaves the queue as well, so the
    // layer is made here and not a second time by the loader.
    std::unique_ptr<ITalkCgImageTaskBase> layer(_TakePreload(placement.code, args));
    if (layer == nullptr) {
        layer.reset(_Make(placement.code, args));
    }
    if (layer == nullptr) {
        return false;
    }
    // Each layer owns two task ids: the even one for the current object and the odd one for an
    // object on its way out. Layer 5 uses 10 and 11.
    const int id = placement.layer * 2;
    const bool added =
        now ? m_TaskList.AddTaskNow(layer.get(), id, true) : m_TaskList.AddTask(layer.get(), id, true);
    if (!added) {
        // The mirror keeps the record of what is on screen; the refused object was never shown.
        ErrorPrint("画像レイヤー%dは使用中です", placement.layer);
        _Discard(layer.release());
        return false;
    }
    // The task list has accepted the object, so the local pointer must let go or it would delete a
    // layer still in use.
    layer.release();
    _WriteRecord(placement.code, placement.layer, args);
    return true;
}

// Starts from a blank record, so nothing from the layer's former contents survives. The kind's
// fill function, where there is one, copies the arguments into the fields for that kind.
void CTalkCgImageManager::_WriteRecord(int32_t code, int32_t layer, const TalkCgImageArgs& args) {
    GraphicsData record;
    record.m_Valid = true;
    record.m_Type = code;
    record.m_LayerNo = layer;
    record.m_FileName = args.name;
    if (auto fill = m_Kinds.Find(code).record) {
        fill(record, args);
    }
    // Erasing first keeps a single record per layer. The new one goes to the end, so RestoreData
    // rebuilds layers in the order they were last written.
    _EraseRecord(layer);
    m_Data.m_GraphicsDataList.push_back(std::move(record));
}

// Looks only at the even id, so an object already renumbered for removal is not returned. The cast
// relies on the list holding nothing but picture layers.
ITalkCgImageTaskBase* CTalkCgImageManager::_Layer(int32_t layer) {
    return IsLayerNumber(layer) ? static_cast<ITalkCgImageTaskBase*>(m_TaskList.GetTask(layer * 2)) : nullptr;
}

void CTalkCgImageManager::_Discard(ITalkCgImageTaskBase* layer) {
    // The listener is withdrawn before the delete, otherwise the config would keep a pointer to a
    // destroyed layer.
    if (auto* listener = dynamic_cast<INotifyUpdateConfig*>(layer); listener != nullptr && m_pConfigData) {
        m_pConfigData->RemoveNotifyUpdateConfig(listener);
    }
    delete layer;
}

void CTalkCgImageManager::DeleteCg(int32_t layer, bool now) {
    CCriticalLock lock(&m_Section);
    if (!IsLayerNumber(layer)) {
        return;
    }
    const int id = layer * 2;
    if (now) {
        m_TaskList.RemoveTaskNowById(id);
    } else {
        if (m_TaskList.IsTransition()) {
            m_TaskList.EndTransition();
        }
        m_TaskList.RemoveTaskById(id);
    }
    // Moves an object that is still waiting for its removal to the odd id, so a new layer can take
    // the even one meanwhile.
    m_TaskList.SetTaskIdNowById(id, id + 1);
    _EraseRecord(layer);
}

void CTalkCgImageManager::DeleteCgAll(bool now) {
    CCriticalLock lock(&m_Section);
    if (!now && m_TaskList.IsTransition()) {
        m_TaskList.EndTransition();
    }
    // The ids are gathered first, because removing and renumbering would disturb a walk by index.
    std::vector<int> ids;
    const int count = m_TaskList.GetTaskCount();
    for (int index = 0; index < count; ++index) {
        ids.push_back(m_TaskList.GetTaskIdByIndex(index));
    }
    for (int id : ids) {
        // An odd id belongs to an object already on its way out.
        if (id % 2 != 0) {
            continue;
        }
        if (now) {
            m_TaskList.RemoveTaskNowById(id);
        } else {
            m_TaskList.RemoveTaskById(id);
        }
        m_TaskList.SetTaskIdNowById(id, id + 1);
    }
    m_Data.m_GraphicsDataList.clear();
}

ITalkCgImageTaskBase* CTalkCgImageManager::GetCg(int32_t layer) {
    CCriticalLock lock(&m_Section);
    return _Layer(layer);
}

// Ends a running transition, the blur and the shake, then empties the task list and the preload
// cache. The layer records stay, and RestoreData clears them itself.
void CTalkCgImageManager::ClearAll() {
    CCriticalLock lock(&m_Section);
    if (m_TaskList.IsTransition()) {
        m_TaskList.EndTransition();
    }
    EndMotionBlur(0);
    EndShake(false);
    m_TaskList.RemoveAllTaskNow();
    ClearPreload();
}

// Brings the motion frames up to date before copying, since playback moves on without writing to
// the records. Layers without a running motion keep the frame stored earlier.
TalkCgImageManagerData CTalkCgImageManager::CaptureData() {
    for (GraphicsData& record : m_Data.m_GraphicsDataList) {
        if (!record.m_Valid) {
            continue;
        }
        ITalkCgImageTaskBase* layer = _Layer(record.m_LayerNo);
        if (layer != nullptr && layer->IsMotion()) {
            record.m_MotionFrame = layer->GetMotionFrame();
        }
    }
    return m_Data;
}

// Gives null when the layer has no record. The pointer refers into the list, so it should not be
// kept across a call that adds or erases records.
TalkCgImageManagerData::GraphicsData* CTalkCgImageManager::FindGraphicsData(int32_t layer) {
    for (GraphicsData& record : m_Data.m_GraphicsDataList) {
        if (record.m_LayerNo == layer) {
            return &record;
        }
    }
    return nullptr;
}

void CTalkCgImageManager::_EraseRecord(int32_t layer) {
    auto& list = m_Data.m_GraphicsDataList;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->m_LayerNo == layer) {
            list.erase(it);
            // One match is enough because there is one record per layer, and leaving at once
            // avoids using the erased iterator.
            return;
        }
    }
}

} // namespace QuonGameSDK4th::GameLibrary

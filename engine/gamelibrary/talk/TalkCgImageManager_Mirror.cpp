// The save mirror of the picture-layer manager: writes to the records alone, and the scene rebuilt from a
// saved mirror.
#include "engine/gamelibrary/talk/TalkCgImageManager.h"

namespace QuonGameSDK4th::GameLibrary {

using Base::Thread::CCriticalLock;

namespace {
// The Record functions for these kinds take no layer number and write under these fixed ones,
// while the matching Create functions let the caller choose. Both noise kinds share 10000, so
// recording one replaces the other.
constexpr int32_t kNoiseLayer = 10000;
constexpr int32_t kSandLayer = 9998;
constexpr int32_t kRainLayer = 9997;
constexpr int32_t kRainExLayer = 9996;
constexpr int32_t kMovieLayer = 104;
} // namespace

// Changes the mirror only; the layer on screen does not move. Without a record for the layer
// nothing happens, which holds for the other setters that look up a record as well. All three
// positions are written because _RestoreRecord reads m_RestorePos and not m_Pos.
void CTalkCgImageManager::RecordPos(int32_t layer, int32_t x, int32_t y) {
    if (GraphicsData* record = FindGraphicsData(layer)) {
        record->m_Pos = {x, y};
        record->m_BasePos = {x, y};
        record->m_RestorePos = {x, y};
    }
}

// The base values follow the current ones, so the record describes a layer at rest at this scale.
// RecordRotate and RecordAlpha treat their values the same way.
void CTalkCgImageManager::RecordScale(int32_t layer, float sx, float sy, int32_t cx, int32_t cy) {
    if (GraphicsData* record = FindGraphicsData(layer)) {
        record->m_ScaleX = record->m_BaseScaleX = sx;
        record->m_ScaleY = record->m_BaseScaleY = sy;
        record->m_ScaleCenter = {cx, cy};
        record->m_BaseScaleCenter = {cx, cy};
    }
}

void CTalkCgImageManager::RecordRotate(int32_t layer, int32_t angle, int32_t cx, int32_t cy) {
    if (GraphicsData* record = FindGraphicsData(layer)) {
        record->m_RotateAngle = record->m_BaseRotateAngle = angle;
        record->m_RotateCenter = {cx, cy};
        record->m_BaseRotateCenter = {cx, cy};
    }
}

void CTalkCgImageManager::RecordMatrix(int32_t layer, const Matrix& matrix) {
    if (GraphicsData* record = FindGraphicsData(layer)) {
        record->m_Matrix = matrix;
    }
}

void CTalkCgImageManager::RecordAlpha(int32_t layer, int32_t alpha) {
    if (GraphicsData* record = FindGraphicsData(layer)) {
        record->m_Alpha = record->m_BaseAlpha = alpha;
    }
}

// Any nonzero value, negative ones included, sets the flag. _RestoreRecord goes by m_BlurValue
// alone.
void CTalkCgImageManager::RecordBlur(int32_t layer, int32_t blur) {
    if (GraphicsData* record = FindGraphicsData(layer)) {
        record->m_Blur = blur != 0;
        record->m_BlurValue = record->m_BaseBlur = blur;
    }
}

void CTalkCgImageManager::RecordBlendMode(int32_t layer, int32_t mode) {
    if (GraphicsData* record = FindGraphicsData(layer)) {
        record->m_BlendMode = mode;
    }
}

void CTalkCgImageManager::RecordShow(int32_t layer) {
    if (GraphicsData* record = FindGraphicsData(layer)) {
        record->m_Show = true;
    }
}

// The level stays in the record after the blur ends, so m_MotionBlur has to be tested before the
// level is used, as RestoreData does.
void CTalkCgImageManager::RecordBeginMotionBlur(int32_t level) {
    m_Data.m_MotionBlur = true;
    m_Data.m_MotionBlurLevel = level;
}

// The frame count is ignored: a fade-out still in progress is recorded as already over.
void CTalkCgImageManager::RecordEndMotionBlur(int32_t) {
    m_Data.m_MotionBlur = false;
}

void CTalkCgImageManager::RecordReleaseMotionBlur() {
    m_Data.m_MotionBlur = false;
}

// Switching the wave off leaves its three parameters in the record, but _RestoreRecord applies
// them only while this flag is set.
void CTalkCgImageManager::RecordWave(int32_t layer, bool on) {
    if (GraphicsData* record = FindGraphicsData(layer)) {
        record->m_Wave = on;
    }
}

void CTalkCgImageManager::RecordWaveParam1(int32_t layer, int32_t value) {
    if (GraphicsData* record = FindGraphicsData(layer)) {
        record->m_WaveParam[0] = value;
    }
}

void CTalkCgImageManager::RecordWaveParam2(int32_t layer, int32_t value) {
    if (GraphicsData* record = FindGraphicsData(layer)) {
        record->m_WaveParam[1] = value;
    }
}

void CTalkCgImageManager::RecordWaveParam3(int32_t layer, int32_t value) {
    if (GraphicsData* record = FindGraphicsData(layer)) {
        record->m_WaveParam[2] = value;
    }
}

// Replaces whatever record the layer had, without creating a layer object or touching the task
// list. State set on the old record, such as position or alpha, goes with it, so the setters have
// to be called afterwards.
void CTalkCgImageManager::RecordCgImage(const std::string& name, int32_t layer) {
    TalkCgImageArgs args;
    args.name = name;
    _WriteRecord(0, layer, args);
}

void CTalkCgImageManager::RecordCgNoise(int32_t width, int32_t height) {
    TalkCgImageArgs args;
    args.values[0] = width;
    args.values[1] = height;
    _WriteRecord(4, kNoiseLayer, args);
}

void CTalkCgImageManager::RecordCgNoiseEx(const std::string& name, int32_t width, int32_t height) {
    TalkCgImageArgs args;
    args.name = name;
    args.values[0] = width;
    args.values[1] = height;
    _WriteRecord(5, kNoiseLayer, args);
}

void CTalkCgImageManager::RecordCgScrollX(const std::string& name, int32_t layer, float speed) {
    TalkCgImageArgs args;
    args.name = name;
    args.speed = speed;
    _WriteRecord(6, layer, args);
}

void CTalkCgImageManager::RecordCgScrollY(const std::string& name, int32_t layer, float speed) {
    TalkCgImageArgs args;
    args.name = name;
    args.speed = speed;
    _WriteRecord(7, layer, args);
}

// The slots in args.values must be filled in the same order as in CreateCgSand, since one fill
// function per kind turns them into record fields. The same goes for the other Record and Create
// pairs.
void CTalkCgImageManager::RecordCgSand(int32_t a, int32_t b, int32_t c) {
    TalkCgImageArgs args;
    args.values[0] = a;
    args.values[1] = b;
    args.values[2] = c;
    _WriteRecord(8, kSandLayer, args);
}

void CTalkCgImageManager::RecordCgRain(int32_t a, int32_t b, int32_t c) {
    TalkCgImageArgs args;
    args.values[0] = a;
    args.values[1] = b;
    args.values[2] = c;
    _WriteRecord(9, kRainLayer, args);
}

void CTalkCgImageManager::RecordCgRainEx(int32_t p1, int32_t p2, int32_t p3, int32_t p4, int32_t p5) {
    TalkCgImageArgs args;
    const int32_t values[5] = {p1, p2, p3, p4, p5};
    std::copy(values, values + 5, args.values);
    _WriteRecord(10, kRainExLayer, args);
}

// A record of kind 12 has no case in _RestoreRecord, so it is carried in the mirror but not
// rebuilt.
void CTalkCgImageManager::RecordCgZangeki(int32_t a, int32_t b, int32_t c) {
    TalkCgImageArgs args;
    args.values[0] = a;
    args.values[1] = b;
    args.values[2] = c;
    _WriteRecord(12, kZangekiLayer, args);
}

// The name is stored as given; the removal of ".wmv" that CreateCgMovie may do on its record is
// not applied here.
void CTalkCgImageManager::RecordCgMovie(const std::string& name, int32_t value) {
    TalkCgImageArgs args;
    args.name = name;
    args.values[0] = value;
    _WriteRecord(13, kMovieLayer, args);
}

void CTalkCgImageManager::RecordCgParticle1(const ParticleInitializeInfo& info, int32_t layer, int32_t kind) {
    TalkCgImageArgs args;
    args.particleKind = kind;
    args.particle = info;
    _WriteRecord(15, layer, args);
}

// Builds the scene in list order, then starts the scene-wide effects. The argument must be a
// separate copy, such as the one CaptureData returns, because the manager's own list is emptied
// before the argument is read. ClearAll also drops the preloaded layers, so each picture is made
// anew.
void CTalkCgImageManager::RestoreData(const TalkCgImageManagerData& data) {
    CCriticalLock lock(&m_Section);
    ClearAll();
    // The rebuilt layers write their records afresh.
    m_Data.m_GraphicsDataList.clear();
    for (const GraphicsData& record : data.m_GraphicsDataList) {
        if (record.m_Valid) {
            _RestoreRecord(record);
        }
    }
    const int32_t shake = data.m_ShakeKind;
    // Types 4, 5 and 8 die out by themselves in _UpdateShake, so a saved one is treated as
    // finished. The others repeat until they are ended and are started again with their saved
    // amplitude.
    if (data.m_Shake && shake != 4 && shake != 5 && shake != 8) {
        BeginShake(shake, data.m_ShakeAmplitude);
    }
    if (data.m_MotionBlur) {
        BeginMotionBlur(data.m_MotionBlurLevel);
    }
}

// Creates the layer by its kind, effective at once, then puts back the state that the new record
// starts without. The creation has to come first, because it replaces the record that belongs to
// this layer number.
void CTalkCgImageManager::_RestoreRecord(const GraphicsData& r) {
    const int32_t n = r.m_LayerNo;
    const std::string& name = r.m_FileName;
    switch (r.m_Type) {
    case 0:
        CreateCgImage(n, true, name);
        break;
    case 1:
        CreateCgAnimeEx(n, true, name, r.m_CellCount, r.m_CellFrames, r.m_AnimeFlag);
        break;
    case 3:
        CreateCgColor(n, true, r.m_Color, r.m_Size.x, r.m_Size.y);
        break;
    case 4:
        CreateCgNoise(n, true, r.m_Size.x, r.m_Size.y);
        break;
    case 5:
        CreateCgNoiseEx(n, true, name, r.m_Size.x, r.m_Size.y);
        break;
    case 6:
        CreateCgScrollX(n, true, name, r.m_ScrollSpeedX);
        break;
    case 7:
        CreateCgScrollY(n, true, name, r.m_ScrollSpeedY);
        break;
    case 8:
        CreateCgSand(n, true, r.m_SandParams[0], r.m_SandParams[1], r.m_SandParams[2]);
        break;
    case 9:
        CreateCgRain(n, true, r.m_RainParams[0], r.m_RainParams[1], r.m_RainParams[2]);
        break;
    case 10:
        // The fourth and fifth values are kept as a coordinate pair, apart from the first three.
        CreateCgRainEx(n, true, r.m_RainExParams[0], r.m_RainExParams[1], r.m_RainExParams[2],
                       r.m_RainExParams45.x, r.m_RainExParams45.y);
        break;
    case 11:
        CreateCgAura(n, true, name, r.m_AuraParam);
        break;
    case 13:
        CreateCgMovie(n, true, name, r.m_MovieParam);
        break;
    case 14:
        // For text the file name field holds the text itself. The six numbers are spread over the
        // colour, the three text parameters and the size, and have to go back in the order
        // CreateCgText takes them.
        CreateCgText(n, true, name, static_cast<int32_t>(r.m_Color), static_cast<int32_t>(r.m_TextParam1),
                     r.m_TextParam2, r.m_TextParam3, r.m_Size.x, r.m_Size.y);
        break;
    case 15:
        CreateCgParticle1(n, true, r.m_ParticleKind, r.m_ParticleInfo);
        break;
    case 16:
        CreateCgEye(n, name);
        break;
    case 17:
        CreateCgGlasses2(n, name);
        break;
    case 18:
        CreateCgBoobAnime(n, name);
        break;
    // Kinds without a case, such as 2 and 12, leave before the setters below, which would
    // otherwise address a layer that was not created.
    default:
        return;
    }
    SetShowMotion(n, r.m_ShowMotionKind, r.m_ShowMotionFrames);
    SetHideMotion(n, r.m_HideMotionKind, r.m_HideMotionFrames);
    if (r.m_Show) {
        ShowNow(n);
    }
    SetPos(n, r.m_RestorePos.x, r.m_RestorePos.y);
    SetRotate(n, r.m_RotateAngle, r.m_RotateCenter.x, r.m_RotateCenter.y);
    SetMatrix(n, r.m_Matrix);
    SetScale(n, r.m_ScaleX, r.m_ScaleY, r.m_ScaleCenter.x, r.m_ScaleCenter.y);
    SetAlpha(n, r.m_Alpha);
    SetBlur(n, r.m_BlurValue);
    SetBlendMode(n, r.m_BlendMode);
    // The motion has to be loaded before it can be started. The frame was brought up to date by
    // CaptureData, so playback goes on from where it was captured.
    if (r.m_MotionPlaying) {
        LoadMotion(n, r.m_MotionFileName);
        StartMotion(n, r.m_MotionLoop);
        SetMotionFrame(n, r.m_MotionFrame);
    }
    if (r.m_Wave) {
        SetWave(n, true);
        SetWaveParam1(n, r.m_WaveParam[0]);
        SetWaveParam2(n, r.m_WaveParam[1]);
        SetWaveParam3(n, r.m_WaveParam[2]);
    }
}

} // namespace QuonGameSDK4th::GameLibrary

// The layer properties of the picture-layer manager, each mirrored into the layer's save record.
#include "engine/gamelibrary/talk/TalkCgImageManager.h"

#include "engine/base/graphics3d/D3DMatrix.h"

#include <algorithm>

namespace QuonGameSDK4th::GameLibrary {

using Base::Thread::CCriticalLock;

namespace {

// Applies layer properties and motion control to the live picture task and to the layer's save
// record under one lock. A setter looks the task up with _Layer, changes it if there is one, and
// then updates the record even when no task was found. The getters ask the task alone, not the
// record. A motion is loaded, started and stopped in that order: loading stores base values in the
// record, and StopMotion copies them back after a motion that does not loop. Some methods call
// others while holding m_Section, so the lock has to be re-entrant.
int32_t Clamp255(int32_t value) {
    return std::clamp(value, 0, 255);
}

} // namespace

// The motion is stopped on the task before the position is set, because a motion still running
// could move the layer away again. The scale, rotation, matrix, alpha, blur and blend mode setters
// keep the same order.
void CTalkCgImageManager::SetPos(int32_t layer, int32_t x, int32_t y) {
    CCriticalLock lock(&m_Section);
    if (ITalkCgImageTaskBase* cg = _Layer(layer)) {
        cg->StopMotion();
        cg->SetPos(x, y);
    }
    RecordPos(layer, x, y);
}

void CTalkCgImageManager::SetScale(int32_t layer, float sx, float sy, int32_t cx, int32_t cy) {
    CCriticalLock lock(&m_Section);
    if (ITalkCgImageTaskBase* cg = _Layer(layer)) {
        cg->StopMotion();
        cg->SetScale(sx, sy, cx, cy);
    }
    RecordScale(layer, sx, sy, cx, cy);
}

void CTalkCgImageManager::SetRotate(int32_t layer, int32_t angle, int32_t cx, int32_t cy) {
    CCriticalLock lock(&m_Section);
    if (ITalkCgImageTaskBase* cg = _Layer(layer)) {
        cg->StopMotion();
        cg->SetRotate(angle, cx, cy);
    }
    RecordRotate(layer, angle, cx, cy);
}

void CTalkCgImageManager::SetMatrix(int32_t layer, const Matrix& matrix) {
    CCriticalLock lock(&m_Section);
    if (ITalkCgImageTaskBase* cg = _Layer(layer)) {
        cg->StopMotion();
        cg->SetMatrix(matrix);
    }
    RecordMatrix(layer, matrix);
}

void CTalkCgImageManager::SetAlpha(int32_t layer, int32_t alpha) {
    CCriticalLock lock(&m_Section);
    if (ITalkCgImageTaskBase* cg = _Layer(layer)) {
        cg->StopMotion();
        cg->SetAlpha(alpha);
    }
    // The task receives the value as given, while the record is held to 0..255: an alpha of 300 is
    // recorded as 255 and -20 as 0. SetBlur treats its value the same way.
    RecordAlpha(layer, Clamp255(alpha));
}

void CTalkCgImageManager::SetBlur(int32_t layer, int32_t blur) {
    CCriticalLock lock(&m_Section);
    if (ITalkCgImageTaskBase* cg = _Layer(layer)) {
        cg->StopMotion();
        cg->SetBlur(blur);
    }
    RecordBlur(layer, Clamp255(blur));
}

void CTalkCgImageManager::SetBlendMode(int32_t layer, int32_t mode) {
    CCriticalLock lock(&m_Section);
    if (ITalkCgImageTaskBase* cg = _Layer(layer)) {
        cg->StopMotion();
        cg->SetBlendMode(mode);
    }
    RecordBlendMode(layer, mode);
}

CTalkCgImageManager::POINT CTalkCgImageManager::GetPos(int32_t layer) {
    CCriticalLock lock(&m_Section);
    POINT pos;
    if (ITalkCgImageTaskBase* cg = _Layer(layer)) {
        cg->GetPos(&pos);
    }
    return pos;
}

// Without a live layer the outputs are not written, so the caller has to initialise them if it
// reads them afterwards. GetRotate behaves alike.
void CTalkCgImageManager::GetScale(int32_t layer, float* sx, float* sy, POINT* centre) {
    CCriticalLock lock(&m_Section);
    if (ITalkCgImageTaskBase* cg = _Layer(layer)) {
        cg->GetScale(sx, sy, centre);
    }
}

void CTalkCgImageManager::GetRotate(int32_t layer, int32_t* angle, POINT* centre) {
    CCriticalLock lock(&m_Section);
    if (ITalkCgImageTaskBase* cg = _Layer(layer)) {
        cg->GetRotate(angle, centre);
    }
}

CTalkCgImageManager::Matrix CTalkCgImageManager::GetMatrix(int32_t layer) {
    CCriticalLock lock(&m_Section);
    Matrix matrix;
    // Identity goes in before the lookup, so a missing layer yields a matrix that transforms
    // nothing instead of unset values.
    Base::Graphics::Graphics3D::MatrixIdentity(&matrix);
    if (ITalkCgImageTaskBase* cg = _Layer(layer)) {
        cg->GetMatrix(&matrix);
    }
    return matrix;
}

// Name serves both as the manager's method and as the method called on the task, so the two must
// be spelled alike. Zero is the answer for a missing layer.
#define CORVEL_LAYER_GETTER(Type, Name, Zero)                                                                \
    Type CTalkCgImageManager::Name(int32_t layer) {                                                          \
        CCriticalLock lock(&m_Section);                                                                      \
        ITalkCgImageTaskBase* cg = _Layer(layer);                                                            \
        return cg != nullptr ? cg->Name() : Zero;                                                            \
    }

// A result of 0 or false can mean either the layer's real value or that there is no such layer;
// callers that need to tell them apart must check for the layer separately.
CORVEL_LAYER_GETTER(int32_t, GetAlpha, 0)
CORVEL_LAYER_GETTER(int32_t, GetBlur, 0)
CORVEL_LAYER_GETTER(int32_t, GetBlendMode, 0)
CORVEL_LAYER_GETTER(bool, IsWave, false)
CORVEL_LAYER_GETTER(int32_t, GetWaveParam1, 0)
CORVEL_LAYER_GETTER(int32_t, GetWaveParam2, 0)
CORVEL_LAYER_GETTER(int32_t, GetWaveParam3, 0)
CORVEL_LAYER_GETTER(bool, IsMotion, false)
CORVEL_LAYER_GETTER(int32_t, GetMotionFrame, 0)

#undef CORVEL_LAYER_GETTER

CTalkCgImageManager::SIZE CTalkCgImageManager::GetSize(int32_t layer) {
    CCriticalLock lock(&m_Section);
    SIZE size;
    if (ITalkCgImageTaskBase* cg = _Layer(layer)) {
        cg->GetSize(&size);
    }
    return size;
}

// The wave setters leave a running motion alone, unlike SetPos and its kin, so a wave can be
// switched or tuned while the layer moves.
void CTalkCgImageManager::SetWave(int32_t layer, bool on) {
    CCriticalLock lock(&m_Section);
    if (ITalkCgImageTaskBase* cg = _Layer(layer)) {
        cg->SetWave(on);
    }
    RecordWave(layer, on);
}

void CTalkCgImageManager::SetWaveParam1(int32_t layer, int32_t value) {
    CCriticalLock lock(&m_Section);
    if (ITalkCgImageTaskBase* cg = _Layer(layer)) {
        cg->SetWaveParam1(value);
    }
    RecordWaveParam1(layer, value);
}

void CTalkCgImageManager::SetWaveParam2(int32_t layer, int32_t value) {
    CCriticalLock lock(&m_Section);
    if (ITalkCgImageTaskBase* cg = _Layer(layer)) {
        cg->SetWaveParam2(value);
    }
    RecordWaveParam2(layer, value);
}

void CTalkCgImageManager::SetWaveParam3(int32_t layer, int32_t value) {
    CCriticalLock lock(&m_Section);
    if (ITalkCgImageTaskBase* cg = _Layer(layer)) {
        cg->SetWaveParam3(value);
    }
    RecordWaveParam3(layer, value);
}

// Only chooses the motion for a later StartShowMotion; nothing starts here. The record is changed
// only if the layer already has one.
void CTalkCgImageManager::SetShowMotion(int32_t layer, int32_t kind, int32_t frames) {
    CCriticalLock lock(&m_Section);
    if (ITalkCgImageTaskBase* cg = _Layer(layer)) {
        cg->SetShowMotion(kind, frames);
    }
    if (GraphicsData* record = FindGraphicsData(layer)) {
        record->m_ShowMotionKind = kind;
        record->m_ShowMotionFrames = frames;
    }
}

void CTalkCgImageManager::SetHideMotion(int32_t layer, int32_t kind, int32_t frames) {
    CCriticalLock lock(&m_Section);
    if (ITalkCgImageTaskBase* cg = _Layer(layer)) {
        cg->SetHideMotion(kind, frames);
    }
    if (GraphicsData* record = FindGraphicsData(layer)) {
        record->m_HideMotionKind = kind;
        record->m_HideMotionFrames = frames;
    }
}

void CTalkCgImageManager::StartShowMotion(int32_t layer) {
    CCriticalLock lock(&m_Section);
    if (ITalkCgImageTaskBase* cg = _Layer(layer)) {
        cg->StartShowMotion();
    }
    // The record is marked at the start of the motion, through the same call as ShowNow, so it
    // does not tell a layer still appearing from one fully shown.
    RecordShow(layer);
}

void CTalkCgImageManager::ShowNow(int32_t layer) {
    CCriticalLock lock(&m_Section);
    if (ITalkCgImageTaskBase* cg = _Layer(layer)) {
        cg->ShowNow();
    }
    RecordShow(layer);
}

void CTalkCgImageManager::StartHideMotion(int32_t layer) {
    CCriticalLock lock(&m_Section);
    if (ITalkCgImageTaskBase* cg = _Layer(layer)) {
        cg->StartHideMotion();
    }
    if (GraphicsData* record = FindGraphicsData(layer)) {
        // The record turns hidden as soon as the hide motion starts, so a save made halfway
        // through holds the end state, not the half-hidden picture.
        record->m_Show = false;
    }
}

void CTalkCgImageManager::ResetMotion(int32_t layer) {
    CCriticalLock lock(&m_Section);
    if (ITalkCgImageTaskBase* cg = _Layer(layer)) {
        cg->ResetMotion();
    }
    if (GraphicsData* record = FindGraphicsData(layer)) {
        // Resetting also counts as hidden in the record. The motion's file name, frame and playing
        // flag are kept; ClearMotion is what drops those.
        record->m_Show = false;
    }
}

void CTalkCgImageManager::ClearMotion(int32_t layer) {
    CCriticalLock lock(&m_Section);
    if (ITalkCgImageTaskBase* cg = _Layer(layer)) {
        cg->ClearMotion();
    }
    // Forgets the motion without copying the base values back as StopMotion would. With
    // m_MotionPlaying false, a later StopMotion does not copy them either.
    if (GraphicsData* record = FindGraphicsData(layer)) {
        record->m_MotionPlaying = false;
        record->m_MotionFileName.clear();
        record->m_MotionFrame = 0;
    }
}

namespace {

using POINT = CTalkCgImageManager::POINT;

// Stores the values that StopMotion puts back into the record when a one-shot motion ends. It
// leaves the playing flag alone, since loading does not start the motion, and sets the frame to 0
// so that no position of an earlier script survives.
void RecordMotionBase(TalkCgImageManagerData::GraphicsData& record, const std::string& script, POINT pos,
                      int32_t depth, int32_t alpha, int32_t blur, float sx, float sy, POINT scaleCentre,
                      int32_t angle, POINT rotateCentre) {
    record.m_MotionFileName = script;
    record.m_BasePos = pos;
    record.m_BasePosZ = depth;
    record.m_BaseAlpha = alpha;
    record.m_BaseBlur = blur;
    record.m_BaseScaleX = sx;
    record.m_BaseScaleY = sy;
    record.m_BaseScaleCenter = scaleCentre;
    record.m_BaseRotateAngle = angle;
    record.m_BaseRotateCenter = rotateCentre;
    record.m_MotionFrame = 0;
}

} // namespace

// The pointers go to the task first and are read for the record afterwards, so the record gets
// whatever the task left in them, or the caller's own values if there is no live layer. They must
// not be null when the layer has a record, because they are dereferenced here.
void CTalkCgImageManager::LoadMotion(int32_t layer, const std::string& script, POINT* pos, int32_t* alpha,
                                     int32_t* blur, float* sx, float* sy, POINT* scaleCentre, int32_t* angle,
                                     POINT* rotateCentre) {
    CCriticalLock lock(&m_Section);
    // Has to come before the base values are replaced: if a one-shot motion is still marked as
    // playing, StopMotion restores the record from the old base, and run later it would apply the
    // new script's base instead.
    StopMotion(layer);
    if (ITalkCgImageTaskBase* cg = _Layer(layer)) {
        cg->LoadMotion(script, pos, alpha, blur, sx, sy, scaleCentre, angle, rotateCentre);
    }
    if (GraphicsData* record = FindGraphicsData(layer)) {
        // This form has no depth argument, so the record's own m_BasePosZ is passed back in and
        // stays unchanged.
        RecordMotionBase(*record, script, *pos, record->m_BasePosZ, *alpha, *blur, *sx, *sy, *scaleCentre,
                         *angle, *rotateCentre);
    }
}

void CTalkCgImageManager::LoadMotion(int32_t layer, const std::string& script) {
    CCriticalLock lock(&m_Section);
    // For callers that do not need the start values. Without a live task nothing would stand
    // behind the local defaults below, such as alpha 0, and the full overload would still record
    // them as the base, so the call ends here.
    if (_Layer(layer) == nullptr) {
        return;
    }
    POINT pos, scaleCentre, rotateCentre;
    int32_t alpha = 0, blur = 0, angle = 0;
    float sx = 1.0f, sy = 1.0f;
    LoadMotion(layer, script, &pos, &alpha, &blur, &sx, &sy, &scaleCentre, &angle, &rotateCentre);
}

// Works as LoadMotion does, including the stop before the base is replaced, but carries a depth as
// well, which becomes m_BasePosZ in the record.
void CTalkCgImageManager::LoadMotion2(int32_t layer, const std::string& script, POINT* pos, int32_t* depth,
                                      int32_t* alpha, int32_t* blur, float* sx, float* sy, POINT* scaleCentre,
                                      int32_t* angle, POINT* rotateCentre) {
    CCriticalLock lock(&m_Section);
    StopMotion(layer);
    if (ITalkCgImageTaskBase* cg = _Layer(layer)) {
        cg->LoadMotion2(script, pos, depth, alpha, blur, sx, sy, scaleCentre, angle, rotateCentre);
    }
    if (GraphicsData* record = FindGraphicsData(layer)) {
        RecordMotionBase(*record, script, *pos, *depth, *alpha, *blur, *sx, *sy, *scaleCentre, *angle,
                         *rotateCentre);
    }
}

void CTalkCgImageManager::LoadMotion2(int32_t layer, const std::string& script) {
    CCriticalLock lock(&m_Section);
    if (_Layer(layer) == nullptr) {
        return;
    }
    POINT pos, scaleCentre, rotateCentre;
    int32_t depth = 0, alpha = 0, blur = 0, angle = 0;
    float sx = 1.0f, sy = 1.0f;
    LoadMotion2(layer, script, &pos, &depth, &alpha, &blur, &sx, &sy, &scaleCentre, &angle, &rotateCentre);
}

void CTalkCgImageManager::StartMotion(int32_t layer, bool loop) {
    CCriticalLock lock(&m_Section);
    if (ITalkCgImageTaskBase* cg = _Layer(layer)) {
        cg->StartMotion(loop);
    }
    // The loop flag matters beyond playback: it decides whether StopMotion later returns the
    // record to the base values, which are those of the last load.
    if (GraphicsData* record = FindGraphicsData(layer)) {
        record->m_MotionPlaying = true;
        record->m_MotionLoop = loop;
        record->m_MotionFrame = 0;
    }
}

void CTalkCgImageManager::StartMotionFrom(int32_t layer, int32_t frame, bool loop) {
    CCriticalLock lock(&m_Section);
    if (ITalkCgImageTaskBase* cg = _Layer(layer)) {
        // The stop comes first because it would end the motion that the next three lines set up.
        // The fields are written directly so that playback can begin at the given frame; the frame
        // is not checked against the motion's length here.
        cg->StopMotion();
        cg->m_bMotion = true;
        cg->m_bMotionLoop = loop;
        cg->m_MotionFrame = frame;
    }
    if (GraphicsData* record = FindGraphicsData(layer)) {
        record->m_MotionPlaying = true;
        record->m_MotionLoop = loop;
        record->m_MotionFrame = frame;
    }
}

// Ends the motion on the task and settles the record. The file name and frame stay in the record,
// so only the playing and loop flags show that the motion is over.
void CTalkCgImageManager::StopMotion(int32_t layer) {
    CCriticalLock lock(&m_Section);
    if (ITalkCgImageTaskBase* cg = _Layer(layer)) {
        cg->StopMotion();
    }
    GraphicsData* record = FindGraphicsData(layer);
    if (record == nullptr) {
        return;
    }
    // A one-shot motion returns the record to its base, a looping one leaves it as it is. With a
    // base alpha of 255 and a recorded alpha of 100, stopping gives 255 after a one-shot motion
    // and 100 after a loop.
    if (record->m_MotionPlaying && !record->m_MotionLoop) {
        record->m_Pos = record->m_BasePos;
        record->m_Alpha = record->m_BaseAlpha;
        record->m_BlurValue = record->m_BaseBlur;
        record->m_ScaleX = record->m_BaseScaleX;
        record->m_ScaleY = record->m_BaseScaleY;
        record->m_ScaleCenter = record->m_BaseScaleCenter;
        record->m_RotateAngle = record->m_BaseRotateAngle;
        record->m_RotateCenter = record->m_BaseRotateCenter;
    }
    // Cleared only after the test above has used them. A second stop then finds m_MotionPlaying
    // false and does not copy the base over values set in the meantime.
    record->m_MotionPlaying = false;
    record->m_MotionLoop = false;
}

void CTalkCgImageManager::SetMotionFrame(int32_t layer, int32_t frame) {
    CCriticalLock lock(&m_Section);
    if (ITalkCgImageTaskBase* cg = _Layer(layer)) {
        cg->SetMotionFrame(frame);
    }
    if (GraphicsData* record = FindGraphicsData(layer)) {
        record->m_MotionFrame = frame;
    }
}

// Brings the records in line with motions that ended by themselves on the task. The walk takes no
// lock of its own, so the caller should hold m_Section, as around the other _Layer calls here.
void CTalkCgImageManager::_UpdateMotionRecords() {
    for (GraphicsData& record : m_Data.m_GraphicsDataList) {
        ITalkCgImageTaskBase* cg = _Layer(record.m_LayerNo);
        // A record whose layer is gone is settled too, not only one whose task has come to rest.
        if (cg == nullptr || !cg->IsMotion()) {
            StopMotion(record.m_LayerNo);
        }
    }
}

} // namespace QuonGameSDK4th::GameLibrary

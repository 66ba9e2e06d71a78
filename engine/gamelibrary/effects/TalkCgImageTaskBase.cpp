// The layer base's neutral answers, the motion script loader and the motion player.
#include "engine/gamelibrary/effects/TalkCgImageTaskBase.h"

#include "engine/base/auxiliary/StringHelpers.h"
#include "engine/base/file/ScriptReader.h"
#include "engine/base/graphics3d/D3DMatrix.h"
#include "engine/gamelibrary/talk/ConfigData.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace QuonGameSDK4th::GameLibrary {

using Base::Auxiliary::StringToFloat;
using Base::Auxiliary::StringToInt;

namespace {

// Turns the text of a motion script into tracks and plays them on a layer through the layer's own
// virtual getters and setters. _LoadMotion carries running values from line to line, so a key
// starts where the previous key for its property ended, and the last running values are what the
// loaders hand back. Loading does not start anything: StartMotion arms the playback, UpdateMotion
// then applies one frame per call through _ApplyTracks, and StopMotion runs a non-looping motion
// to its end. The tracks stay in m_MotionList for replay until ClearMotion, which each load calls
// first.
constexpr int kFieldCount = 8;
// Scale 1.0 is 65535 in the counters, not 65536, and _ApplyTracks divides by the same number. A
// scale of 0.5 becomes 32767 after truncation.
constexpr float kScaleUnit = 65535.0f;
constexpr int kScreenEffectSetting = 1;
constexpr int kWidthClassSetting = 53;

// Where a key keeps its fields after the value in field 1.
enum class Layout {
    Plain,   // start, frames, interpolation
    Centres, // centre x, centre y, start, frames, interpolation
    CentreX, // centre x, start, frames, interpolation
    CentreY, // centre y, start, frames, interpolation
};

// One row of the key table: how a script word maps to a track kind and how its line is read.
struct KeyInfo {
    const char* name;
    int32_t kind;
    // The value is added to the running value instead of replacing it.
    bool relative;
    // Known only to LoadMotion2; the first form skips the line like an unknown key.
    bool secondFormOnly;
    Layout layout;
};

constexpr KeyInfo kKeys[] = {
    {"pos_x", MotionTrack::kPosX, false, false, Layout::Plain},
    {"pos_y", MotionTrack::kPosY, false, false, Layout::Plain},
    {"pos_z", MotionTrack::kPosZ, false, true, Layout::Plain},
    {"rotate", MotionTrack::kRotate, false, false, Layout::Centres},
    {"bright", MotionTrack::kBright, false, false, Layout::Plain},
    {"scale", MotionTrack::kScale, false, false, Layout::Centres},
    {"scale_x", MotionTrack::kScaleX, false, false, Layout::CentreX},
    {"scale_y", MotionTrack::kScaleY, false, false, Layout::CentreY},
    {"blur", MotionTrack::kBlur, false, false, Layout::Plain},
    {"relative_pos_x", MotionTrack::kPosX, true, false, Layout::Plain},
    {"relative_pos_y", MotionTrack::kPosY, true, false, Layout::Plain},
    {"relative_pos_z", MotionTrack::kPosZ, true, true, Layout::Plain},
    {"relative_rotate", MotionTrack::kRotate, true, false, Layout::Centres},
    {"relative_bright", MotionTrack::kBright, true, false, Layout::Plain},
    {"relative_blur", MotionTrack::kBlur, true, false, Layout::Plain},
    {"relative_scale", MotionTrack::kScale, true, false, Layout::Centres},
    {"relative_scale_x", MotionTrack::kScaleX, true, false, Layout::CentreX},
    {"relative_scale_y", MotionTrack::kScaleY, true, false, Layout::CentreY},
};

// Matches the whole word exactly, case included. Null tells the loader to skip the line.
const KeyInfo* FindKey(const std::string& name, bool secondForm) {
    for (const KeyInfo& key : kKeys) {
        if (name == key.name) {
            return key.secondFormOnly && !secondForm ? nullptr : &key;
        }
    }
    return nullptr;
}

int32_t Saturate(int64_t value) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// trunc(v), held inside int32 (and 0 for a NaN) so that no script value makes the conversion undefined.
int32_t TruncSaturate(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    // A double holds both int32 limits exactly, so the clamped value always fits the cast.
    return static_cast<int32_t>(std::clamp(value, static_cast<double>(std::numeric_limits<int32_t>::min()),
                                           static_cast<double>(std::numeric_limits<int32_t>::max())));
}

int32_t ToFixed(float scale) {
    return TruncSaturate(static_cast<double>(scale) * kScaleUnit);
}

std::unique_ptr<Base::Math::ICounter> MakeCounter(const std::string& interpolation) {
    // "bezier" has no curve of its own and runs as the linear counter, like any other word.
    if (interpolation == "quadratic") {
        return std::make_unique<Base::Math::CQuadraticCounter>();
    }
    return std::make_unique<Base::Math::CLinearCounter>();
}

} // namespace

// Playing the tracks to their end from here would be useless: the derived part is already gone, so
// the setters would be the neutral ones of this class.
ITalkCgImageTaskBase::~ITalkCgImageTaskBase() = default;

ITalkCgImageTaskBase::POINT ITalkCgImageTaskBase::GetPos(POINT* pos) {
    *pos = {0, 0};
    return *pos;
}

ITalkCgImageTaskBase::Matrix ITalkCgImageTaskBase::GetMatrix(Matrix* matrix) {
    Base::Graphics::Graphics3D::MatrixIdentity(matrix);
    return *matrix;
}

ITalkCgImageTaskBase::SIZE ITalkCgImageTaskBase::GetSize(SIZE* size) {
    *size = {0, 0};
    return *size;
}

ITalkCgImageTaskBase::POINT ITalkCgImageTaskBase::GetShakeOffset(POINT* offset) {
    *offset = {0, 0};
    return *offset;
}

bool ITalkCgImageTaskBase::DrawSmall() {
    Draw();
    return true;
}

int32_t ITalkCgImageTaskBase::_WindowWidth() const {
    return m_pConfigData != nullptr ? m_pConfigData->GetScreenWidth() : 1280;
}

int32_t ITalkCgImageTaskBase::_WindowWidthClass() const {
    return m_pConfigData != nullptr ? m_pConfigData->GetConfigData(kWidthClassSetting) : 0;
}

// Without settings the effects count as off, so a layer that checks this drops its shake or draws
// nothing.
bool ITalkCgImageTaskBase::_IsScreenEffect() const {
    return m_pConfigData != nullptr && m_pConfigData->GetConfigData(kScreenEffectSetting) != 0;
}

void ITalkCgImageTaskBase::ClearMotion() {
    // Must come before the list is emptied, because finishing a non-looping motion still needs its
    // tracks.
    StopMotion();
    m_MotionList.clear();
}

void ITalkCgImageTaskBase::LoadMotion(const std::string& text, POINT* pos, int32_t* alpha, int32_t* blur,
                                      float* scaleX, float* scaleY, POINT* scaleCentre, int32_t* angle,
                                      POINT* rotateCentre) {
    MotionEndValues end;
    _LoadMotion(text, false, &end);
    *pos = end.pos;
    *alpha = end.alpha;
    *blur = end.blur;
    *scaleX = end.scaleX;
    *scaleY = end.scaleY;
    *scaleCentre = end.scaleCentre;
    *angle = end.angle;
    *rotateCentre = end.rotateCentre;
}

// Builds the same tracks as the long form but drops the end values.
void ITalkCgImageTaskBase::LoadMotion(const std::string& text) {
    MotionEndValues end;
    _LoadMotion(text, false, &end);
}

void ITalkCgImageTaskBase::LoadMotion2(const std::string& text, POINT* pos, int32_t* depth, int32_t* alpha,
                                       int32_t* blur, float* scaleX, float* scaleY, POINT* scaleCentre,
                                       int32_t* angle, POINT* rotateCentre) {
    MotionEndValues end;
    _LoadMotion(text, true, &end);
    *pos = end.pos;
    *depth = end.depth;
    *alpha = end.alpha;
    *blur = end.blur;
    *scaleX = end.scaleX;
    *scaleY = end.scaleY;
    *scaleCentre = end.scaleCentre;
    *angle = end.angle;
    *rotateCentre = end.rotateCentre;
}

void ITalkCgImageTaskBase::LoadMotion2(const std::string& text) {
    MotionEndValues end;
    _LoadMotion(text, true, &end);
}

void ITalkCgImageTaskBase::_LoadMotion(const std::string& text, bool secondForm, MotionEndValues* end) {
    // Comes before the getters below: finishing the old motion can still change the layer, and the
    // new tracks must start from the values it leaves.
    ClearMotion();

    // A kind whose getters write nothing starts from the standard picture's initial values.
    MotionEndValues& run = *end;
    run = MotionEndValues();
    GetPos(&run.pos);
    if (secondForm) {
        run.depth = GetPosZ();
    }
    run.alpha = GetAlpha();
    run.blur = GetBlur();
    GetScale(&run.scaleX, &run.scaleY, &run.scaleCentre);
    GetRotate(&run.angle, &run.rotateCentre);

    SIZE size;
    GetSize(&size);
    // "center" means half the picture's extent and anything else is read as a number. With no
    // picture loaded the extent is 0, and so is the centre.
    const auto centre = [&](const std::string& field, int32_t extent) {
        return field == "center" ? extent / 2 : StringToInt(field);
    };
    // The second form measures "scale_x"'s centre on the picture as the window shows it.
    const auto centreOfScaleX = [&](const std::string& field) {
        if (field != "center" || !secondForm) {
            return centre(field, size.cx);
        }
        // The factors are 1024/1280 and 800/1280. A picture 1280 wide has its centre at 512 in
        // class 1, at 400 in class 2 and at 640 otherwise.
        switch (_WindowWidthClass()) {
        case 1:
            return static_cast<int32_t>(static_cast<double>(size.cx) * 0.8) / 2;
        case 2:
            return static_cast<int32_t>(static_cast<double>(size.cx) * 0.625) / 2;
        default:
            return size.cx / 2;
        }
    };

    Base::File::CScriptReader reader;
    reader.LoadFromMemory(text.data(), static_cast<uint32_t>(text.size()));
    std::string fields[kFieldCount];
    // Keys chain in script order, whatever their start frames. From x = 0, "pos_x" with 100 and
    // then "relative_pos_x" with 50 give one track from 0 to 100 and one from 100 to 150.
    while (reader.ReadLine(fields, kFieldCount)) {
        const KeyInfo* key = FindKey(fields[0], secondForm);
        if (key == nullptr) {
            continue;
        }
        auto track = std::make_unique<MotionTrack>();
        track->kind = key->kind;
        int timing = 2; // the field of the start frame
        switch (key->layout) {
        case Layout::Plain:
            break;
        case Layout::Centres:
            track->centreX = centre(fields[2], size.cx);
            track->centreY = centre(fields[3], size.cy);
            timing = 4;
            break;
        case Layout::CentreX:
            // Only the absolute "scale_x" uses the window-dependent centre; "relative_scale_x"
            // takes the plain one in both forms.
            track->centreX = key->kind == MotionTrack::kScaleX && !key->relative ? centreOfScaleX(fields[2])
                                                                                 : centre(fields[2], size.cx);
            timing = 3;
            break;
        case Layout::CentreY:
            track->centreY = centre(fields[2], size.cy);
            timing = 3;
            break;
        }
        // The three timing fields are adjacent in every layout. The furthest one read is field 6,
        // for a key with two centres, which fits in the 8 fields.
        track->startFrame = StringToInt(fields[timing]);
        const int32_t frames = StringToInt(fields[timing + 1]);
        track->counter = MakeCounter(fields[timing + 2]);

        // Integer properties run from the running value to the key's value (or the running value plus the
        // offset), which becomes the running value.
        const auto runInteger = [&](int32_t* running, bool windowScaled) {
            int32_t value = StringToInt(fields[1]);
            // An offset of 100 becomes 150 in a window 1920 wide.
            if (windowScaled) {
                value =
                    TruncSaturate(static_cast<double>(value) * static_cast<float>(_WindowWidth() / 1280.0));
            }
            // The sum is made in 64 bits and then held at the int32 limits, so a large offset
            // cannot overflow.
            const int32_t target = key->relative ? Saturate(static_cast<int64_t>(*running) + value) : value;
            track->counter->Set(*running, target, frames);
            *running = target;
        };
        // Scales run in fixed point; the new running scale is the target rounded through float.
        const auto runScale = [&](float from) {
            const float value = StringToFloat(fields[1]);
            // A relative scale is added, not multiplied: 0.5 on a running scale of 1.0 ends at
            // 1.5.
            const float target = key->relative ? value + from : value;
            track->counter->Set(ToFixed(from), ToFixed(target), frames);
            return static_cast<float>(static_cast<double>(target) * kScaleUnit) / kScaleUnit;
        };

        switch (key->kind) {
        case MotionTrack::kPosX:
            runInteger(&run.pos.x, false);
            break;
        case MotionTrack::kPosY:
            runInteger(&run.pos.y, false);
            break;
        case MotionTrack::kPosZ:
            // Only a relative depth is scaled to the window; an absolute one is used as written.
            runInteger(&run.depth, key->relative);
            break;
        case MotionTrack::kBright:
            runInteger(&run.alpha, false);
            break;
        case MotionTrack::kBlur:
            runInteger(&run.blur, false);
            break;
        case MotionTrack::kRotate:
            runInteger(&run.angle, false);
            run.rotateCentre = {track->centreX, track->centreY};
            break;
        case MotionTrack::kScale:
            // One counter drives both axes and starts from the x scale. If x is 2.0 and y is 1.0,
            // y jumps to 2.0 on the track's first frame.
            run.scaleX = run.scaleY = runScale(run.scaleX);
            run.scaleCentre = {track->centreX, track->centreY};
            break;
        case MotionTrack::kScaleX:
            run.scaleX = runScale(run.scaleX);
            // Only the x half of the centre changes; the y half stays as the layer or an earlier
            // key left it.
            run.scaleCentre.x = track->centreX;
            break;
        case MotionTrack::kScaleY:
            run.scaleY = runScale(run.scaleY);
            run.scaleCentre.y = track->centreY;
            break;
        }
        // List order is script order, and it matters: when two tracks set the same property on the
        // same frame, the later line wins.
        m_MotionList.push_back(std::move(track));
    }
}

// Applies nothing itself; frame 0 reaches the layer at the next UpdateMotion. A non-looping motion
// still playing is first run to its end, so its final values are set before the new one begins.
void ITalkCgImageTaskBase::StartMotion(bool loop) {
    StopMotion();
    m_MotionFrame = 0;
    m_bMotion = true;
    m_bMotionLoop = loop;
}

void ITalkCgImageTaskBase::StopMotion() {
    if (m_bMotion && !m_bMotionLoop) {
        // Only the frames where a track starts or ends can change what the run leaves, so the frames in
        // between are skipped: a key far in the future ends the motion at once instead of frame by frame.
        while (m_bMotion && m_MotionFrame < std::numeric_limits<int32_t>::max()) {
            int64_t next = std::numeric_limits<int64_t>::max();
            const int64_t frame = m_MotionFrame;
            for (const auto& track : m_MotionList) {
                const int64_t start = track->startFrame;
                const int64_t last = start + track->counter->GetSteps();
                // A waiting track offers its start as the next stop and a running one its last
                // frame. From frame 0, a track with start 10 and 20 steps is applied at 10 and at
                // 30, and the call at 31 finds it done and ends the motion.
                if (frame < start) {
                    next = std::min(next, start);
                } else if (frame <= last) {
                    next = std::min(next, last);
                }
            }
            // With no stop left the frame stays as it is, and the update below finds every track
            // done and clears m_bMotion.
            if (next != std::numeric_limits<int64_t>::max() && next > frame) {
                m_MotionFrame = Saturate(next);
            }
            UpdateMotion();
        }
    }
    m_bMotion = false;
}

bool ITalkCgImageTaskBase::_ApplyTracks() {
    bool allDone = true;
    for (const auto& track : m_MotionList) {
        const int64_t frame = m_MotionFrame;
        // Held in 64 bits so that start plus steps cannot overflow for a late start frame.
        const int64_t start = track->startFrame;
        if (frame < start) {
            // A track still waiting keeps the motion alive, even when no other track is running.
            allDone = false;
            continue;
        }
        // The last frame, start + steps, is still applied; only frames past it are skipped, which
        // leaves the final value on the layer.
        if (frame > start + track->counter->GetSteps()) {
            continue;
        }
        // The checks above keep the step between 0 and GetSteps().
        const int32_t value = track->counter->SetStep(static_cast<int32_t>(frame - start));
        // Reverses ToFixed and matters only to the scale kinds; the others use the integer value.
        const float scale = static_cast<float>(value / 65535.0);
        POINT pos, centre;
        // These defaults stand when the layer's GetScale writes nothing.
        float sx = 1.0f, sy = 1.0f;
        switch (track->kind) {
        case MotionTrack::kPosX:
            // SetPos takes both axes, so the other one is read back from the layer. That lets
            // separate x and y tracks run side by side.
            GetPos(&pos);
            SetPos(value, pos.y);
            break;
        case MotionTrack::kPosY:
            GetPos(&pos);
            SetPos(pos.x, value);
            break;
        case MotionTrack::kPosZ:
            SetPosZ(value);
            break;
        case MotionTrack::kScale:
            SetScale(scale, scale, track->centreX, track->centreY);
            break;
        case MotionTrack::kScaleX:
            GetScale(&sx, &sy, &centre);
            SetScale(scale, sy, track->centreX, centre.y);
            break;
        case MotionTrack::kScaleY:
            GetScale(&sx, &sy, &centre);
            SetScale(sx, scale, centre.x, track->centreY);
            break;
        case MotionTrack::kRotate:
            SetRotate(value, track->centreX, track->centreY);
            break;
        case MotionTrack::kBright:
            SetAlpha(value);
            break;
        case MotionTrack::kBlur:
            SetBlur(value);
            break;
        }
        // Set on the last frame too, so the end of a motion is noticed one update after its final
        // values were applied.
        allDone = false;
    }
    return allDone;
}

// Applies the current frame before counting on, so the first call after StartMotion shows frame 0.
// The loop repeats only when a looping motion wraps; in all other cases one call is one frame.
void ITalkCgImageTaskBase::UpdateMotion() {
    while (m_bMotion) {
        const bool allDone = _ApplyTracks();
        // The counter stays at the maximum instead of overflowing.
        if (m_MotionFrame < std::numeric_limits<int32_t>::max()) {
            ++m_MotionFrame;
        }
        if (!allDone) {
            return;
        }
        if (!m_bMotionLoop) {
            // Nothing is reset here: the layer keeps the values of the final steps, and the tracks
            // stay loaded for another StartMotion.
            m_bMotion = false;
            return;
        }
        // The next cycle's frame 0 shows in this same update, unless the cycle is at most one frame long:
        // an empty or instant looping motion then waits for the next update instead of spinning.
        const bool again = m_MotionFrame > 1;
        // The loop flag is still set here, so the StopMotion inside only clears the playing flag
        // and does not run the tracks again. With one track of 10 steps from frame 0, the update
        // at frame 11 finds it done, returns to frame 0 and applies that.
        StartMotion(true);
        if (!again) {
            return;
        }
    }
}

} // namespace QuonGameSDK4th::GameLibrary

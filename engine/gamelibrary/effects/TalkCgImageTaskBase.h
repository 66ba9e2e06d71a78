// The base of every talk picture layer: the property interface the picture-layer manager drives, and the
// keyframe motions that play on any layer through its own setters.
#pragma once

#include "engine/base/graphics2d/Geometry.h"
#include "engine/base/math/Counter.h"
#include "engine/gamebase/Task.h"
#include "engine/gamelibrary/talk/TalkManagerData.h"
#include "platform/gpu/Matrix.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace QuonGameSDK4th::GameBase {
class CTexturePool;
}

namespace QuonGameSDK4th::GameLibrary {

class CConfigData;

// What the layers ask of the picture-layer manager that owns them.
class ITalkCgImageManager {
public:
    // The pool the layers take their pictures from; null when there is none.
    virtual GameBase::CTexturePool* GetTexturePool() = 0;
    // The saved record of a layer number, which the movie layer keeps its position in; null when there is
    // none.
    virtual TalkCgImageManagerData::GraphicsData* FindGraphicsData(int32_t) { return nullptr; }
    virtual ~ITalkCgImageManager() = default;
};

// One key line of a motion script: a counter on one property from a start frame.
struct MotionTrack {
    enum Kind : int32_t {
        kPosX = 0,
        kPosY = 1,
        kPosZ = 2,
        kScale = 3,
        kScaleX = 4,
        kScaleY = 5,
        kRotate = 6,
        kBright = 7,
        kBlur = 8,
    };

    int32_t kind = kPosX;
    std::unique_ptr<Base::Math::ICounter> counter;
    // The rotation or scale centre of the kinds that have one.
    int32_t centreX = 0;
    int32_t centreY = 0;
    int32_t startFrame = 0;
};

// The end values of a motion script: what a finished motion leaves on the layer.
struct MotionEndValues {
    Base::Graphics::Graphics2D::POINT pos;
    int32_t depth = 0;
    int32_t alpha = 0;
    int32_t blur = 0;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    Base::Graphics::Graphics2D::POINT scaleCentre;
    int32_t angle = 0;
    Base::Graphics::Graphics2D::POINT rotateCentre;
};

// The property operations answer with the neutral form (setters do nothing, getters give 0, (0, 0) or the
// identity) unless a kind gives them a meaning. Angles are 512 to the turn; points and sizes are in
// 1280-wide screen coordinates unless a kind says otherwise.
class ITalkCgImageTaskBase : public GameBase::ITask {
public:
    using POINT = Base::Graphics::Graphics2D::POINT;
    using SIZE = Base::Graphics::Graphics2D::SIZE;
    using Matrix = Platform::Gpu::Matrix;

    ITalkCgImageTaskBase() = default;
    ITalkCgImageTaskBase(const ITalkCgImageTaskBase&) = delete;
    ITalkCgImageTaskBase& operator=(const ITalkCgImageTaskBase&) = delete;

    void Init() override {}
    void Refresh() override {}
    void OnSuspend() override {}
    void OnResume() override {}
    void OnRemove() override {}
    // Frees the tracks without playing them: a kind that must leave its properties at a motion's end
    // clears the motion in its own destructor.
    ~ITalkCgImageTaskBase() override;

    virtual int32_t GetType() = 0;
    virtual void SetPos(int32_t, int32_t) {}
    virtual void SetPosZ(int32_t) {}
    virtual void SetScale(float, float, int32_t, int32_t) {}
    virtual void SetRotate(int32_t, int32_t, int32_t) {}
    virtual void SetMatrix(const Matrix&) {}
    virtual void SetAlpha(int32_t) {}
    virtual void SetBlur(int32_t) {}
    // 0 normal, 1 additive, 2 subtractive.
    virtual void SetBlendMode(int32_t) {}
    virtual POINT GetPos(POINT* pos);
    virtual int32_t GetPosZ() { return 0; }
    // The neutral form writes nothing.
    virtual void GetScale(float*, float*, POINT*) {}
    virtual void GetRotate(int32_t*, POINT*) {}
    virtual Matrix GetMatrix(Matrix* matrix);
    virtual int32_t GetAlpha() { return 0; }
    virtual int32_t GetBlur() { return 0; }
    virtual int32_t GetBlendMode() { return 0; }
    // The picture's size; (0, 0) when nothing is loaded.
    virtual SIZE GetSize(SIZE* size);
    // The horizontal line wave; switching it restarts the phase.
    virtual void SetWave(bool) {}
    // Phase units (512 a turn) added per update.
    virtual void SetWaveParam1(int32_t) {}
    // Phase units per picture row.
    virtual void SetWaveParam2(int32_t) {}
    // Amplitude in pixels.
    virtual void SetWaveParam3(int32_t) {}
    virtual bool IsWave() { return false; }
    virtual int32_t GetWaveParam1() { return 0; }
    virtual int32_t GetWaveParam2() { return 0; }
    virtual int32_t GetWaveParam3() { return 0; }
    // Added to the position while the screen-effects setting is on.
    virtual void SetShakeOffset(int32_t, int32_t) {}
    virtual POINT GetShakeOffset(POINT* offset);
    // Motion-texture kind (1..43) and frames of the appearance and the disappearance.
    virtual void SetShowMotion(int32_t, int32_t) {}
    virtual void SetHideMotion(int32_t, int32_t) {}
    virtual void StartShowMotion() {}
    virtual void ShowNow() {}
    virtual void StartHideMotion() {}
    // Back to hidden.
    virtual void ResetMotion() {}

    // Stops the motion (a non-looping one is run to its end first) and frees its tracks.
    virtual void ClearMotion();
    // Turns a motion script (the text itself) into tracks that start from the layer's current values and
    // writes the values its keys end with. Never fails: an empty text gives no tracks and the current
    // values, and unknown keys are skipped. The first form has no depth keys.
    virtual void LoadMotion(const std::string& text, POINT* pos, int32_t* alpha, int32_t* blur, float* scaleX,
                            float* scaleY, POINT* scaleCentre, int32_t* angle, POINT* rotateCentre);
    virtual void LoadMotion(const std::string& text);
    // The second form adds the depth keys (a relative depth is scaled to the window) and, for "scale_x",
    // a "center" measured on the picture as the window shows it.
    virtual void LoadMotion2(const std::string& text, POINT* pos, int32_t* depth, int32_t* alpha,
                             int32_t* blur, float* scaleX, float* scaleY, POINT* scaleCentre, int32_t* angle,
                             POINT* rotateCentre);
    virtual void LoadMotion2(const std::string& text);
    // From frame 0.
    virtual void StartMotion(bool loop);
    // A non-looping motion is first run to its end; a looping one stays where it is.
    virtual void StopMotion();
    virtual bool IsMotion() { return m_bMotion; }
    virtual void SetMotionFrame(int32_t frame) { m_MotionFrame = frame; }
    virtual int32_t GetMotionFrame() { return m_MotionFrame; }
    // The draw of the save thumbnail; true when drawn.
    virtual bool DrawSmall();

    // Set by the manager right after it makes the layer; only read by the layers.
    CConfigData* m_pConfigData = nullptr;
    ITalkCgImageManager* m_pManager = nullptr;
    // The motion state, also written directly by the manager when it resumes a saved motion.
    bool m_bMotion = false;
    bool m_bMotionLoop = false;
    int32_t m_MotionFrame = 0;
    // 0..255; scales the standard picture's alpha. Back to 255 at every picture load.
    int32_t m_OpacityFactor = 255;

protected:
    // One frame of a playing motion, through the layer's setters; the kinds call it from Update.
    void UpdateMotion();

    // The settings' window width (1280 without settings), width class (0, 1, 2) and screen-effects switch.
    int32_t _WindowWidth() const;
    int32_t _WindowWidthClass() const;
    bool _IsScreenEffect() const;

private:
    void _LoadMotion(const std::string& text, bool secondForm, MotionEndValues* end);
    // Applies the tracks at the current frame; true when every track has finished.
    bool _ApplyTracks();

    std::vector<std::unique_ptr<MotionTrack>> m_MotionList;
};

} // namespace QuonGameSDK4th::GameLibrary

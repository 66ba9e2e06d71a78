// The talk scene's picture task: numbered picture layers placed, replaced and removed together at a screen
// transition, with the save mirror that rebuilds them.
#pragma once

#include "engine/base/graphics3d/transition/Trans3DFactory.h"
#include "engine/base/math/Random.h"
#include "engine/base/thread/CriticalSection.h"
#include "engine/base/thread/Event.h"
#include "engine/base/thread/Thread.h"
#include "engine/gamebase/TaskControlWithTrans.h"
#include "engine/gamelibrary/effects/TalkCgImageTaskBase.h"
#include "engine/gamelibrary/talk/ConfigData.h"
#include "engine/gamelibrary/talk/TalkCgImageKinds.h"
#include "engine/gamelibrary/talk/TalkManagerData.h"

#include <cstdint>
#include <list>
#include <memory>
#include <string>

namespace QuonGameSDK4th::GameLibrary {

// Layer n is the task 2n of the layer list; 2n+1 holds the old layer of number n until the next transition
// takes it away. The list draws the lowest id first, so a higher number lies over a lower one. With more
// than 40 MiB of texture memory a loader thread makes queued layers ahead of their placement.
class CTalkCgImageManager : public GameBase::ITask,
                            public Base::Thread::CThread,
                            public ITalkCgImageManager,
                            public INotifyUpdateConfig {
public:
    using GraphicsData = TalkCgImageManagerData::GraphicsData;
    using POINT = ITalkCgImageTaskBase::POINT;
    using SIZE = ITalkCgImageTaskBase::SIZE;
    using Matrix = ITalkCgImageTaskBase::Matrix;

    // The numbers a task id can be made of: 2n and 2n+1 must fit 32 bits.
    static constexpr int32_t kMinLayer = -(1 << 30);
    static constexpr int32_t kMaxLayer = (1 << 30) - 1;
    static constexpr int32_t kZangekiLayer = 100001;
    static constexpr int32_t kBaseLayer = -999999;

    // Both borrowed; the settings must outlive the manager. Listens to the settings from here on, and starts
    // the loader when the calling thread's device has more than 40 MiB of texture memory.
    CTalkCgImageManager(CConfigData* config, GameBase::CTexturePool* pool);
    CTalkCgImageManager(const CTalkCgImageManager&) = delete;
    CTalkCgImageManager& operator=(const CTalkCgImageManager&) = delete;
    ~CTalkCgImageManager() override;

    void Init() override {}
    // Steps the shake, runs the layers, then lets the records of ended motions take their end values.
    void Update() override;
    void Draw() override;
    // After a device reset: the layers, then the objects waiting in the preload cache.
    void Refresh() override;
    void OnSuspend() override;
    void OnResume() override;
    void OnRemove() override {}
    // Turns the motion blur on or off as the screen-effects setting and the mirror say.
    void OnUpdateConfig(const CConfigData& config) override;
    GameBase::CTexturePool* GetTexturePool() override { return m_pTexturePool; }

    // Placements: true when the layer list took the new layer. `now` false shows it at the next transition
    // (a running one is ended first), replacing the layer of the same number there. A number outside
    // kMinLayer..kMaxLayer, a kind this build cannot make or a failed creation give false and no record.
    bool CreateCgImage(int32_t layer, bool now, const std::string& name);
    bool CreateCgColor(int32_t layer, bool now, uint32_t color, int32_t width, int32_t height);
    bool CreateCgText(int32_t layer, bool now, const std::string& text, int32_t p1, int32_t p2, int32_t p3,
                      int32_t p4, int32_t p5, int32_t p6);
    bool CreateCgAnimeEx(int32_t layer, bool now, const std::string& name, int32_t cells,
                         int32_t framesPerCell, bool flag);
    bool CreateCgNoise(int32_t layer, bool now, int32_t width, int32_t height);
    bool CreateCgNoiseEx(int32_t layer, bool now, const std::string& name, int32_t width, int32_t height);
    bool CreateCgScrollX(int32_t layer, bool now, const std::string& name, float speed);
    bool CreateCgScrollY(int32_t layer, bool now, const std::string& name, float speed);
    bool CreateCgSand(int32_t layer, bool now, int32_t a, int32_t b, int32_t c);
    bool CreateCgRain(int32_t layer, bool now, int32_t a, int32_t b, int32_t c);
    bool CreateCgRainEx(int32_t layer, bool now, int32_t p1, int32_t p2, int32_t p3, int32_t p4, int32_t p5);
    bool CreateCgAura(int32_t layer, bool now, const std::string& name, int32_t value);
    bool CreateCgParticle1(int32_t layer, bool now, int32_t kind, const ParticleInitializeInfo& info);
    // Needs a free number: the old layer is not removed first. The movie opens only with the movie setting
    // (19) at 1; the global data records the movie either way.
    bool CreateCgMovie(int32_t layer, bool now, const std::string& name, int32_t value);
    // Always for the next transition.
    bool CreateCgAnime2(int32_t layer, const std::string& name, int32_t parameter, bool flag);
    bool CreateCgZangeki(int32_t a, int32_t b, int32_t c);
    // Always at once, and a running transition goes on.
    bool CreateCgEye(int32_t layer, const std::string& name);
    bool CreateCgGlasses2(int32_t layer, const std::string& name);
    bool CreateCgBoobAnime(int32_t layer, const std::string& name);

    // Removes the layer at once or at the next transition; it is still drawn, as 2n+1, until then.
    void DeleteCg(int32_t layer, bool now);
    // Every layer not already leaving, and every record.
    void DeleteCgAll(bool now);
    // Null for a number without a layer.
    ITalkCgImageTaskBase* GetCg(int32_t layer);
    // Ends the transition, the motion blur and the shake, and removes every layer at once.
    void ClearAll();

    // Layer properties, each on the layer and its record; whichever of the two is missing is left alone and
    // getters then answer with zero values. The setters up to SetBlendMode stop the layer's motion first;
    // alpha and blur are clamped to 0..255 in the record.
    virtual void SetPos(int32_t layer, int32_t x, int32_t y);
    virtual void SetScale(int32_t layer, float sx, float sy, int32_t cx, int32_t cy);
    virtual void SetRotate(int32_t layer, int32_t angle, int32_t cx, int32_t cy);
    virtual void SetMatrix(int32_t layer, const Matrix& matrix);
    virtual void SetAlpha(int32_t layer, int32_t alpha);
    virtual void SetBlur(int32_t layer, int32_t blur);
    virtual void SetBlendMode(int32_t layer, int32_t mode);
    virtual POINT GetPos(int32_t layer);
    virtual void GetScale(int32_t layer, float* sx, float* sy, POINT* centre);
    virtual void GetRotate(int32_t layer, int32_t* angle, POINT* centre);
    virtual Matrix GetMatrix(int32_t layer);
    virtual int32_t GetAlpha(int32_t layer);
    virtual int32_t GetBlur(int32_t layer);
    virtual int32_t GetBlendMode(int32_t layer);
    virtual SIZE GetSize(int32_t layer);
    virtual void SetWave(int32_t layer, bool on);
    virtual void SetWaveParam1(int32_t layer, int32_t value);
    virtual void SetWaveParam2(int32_t layer, int32_t value);
    virtual void SetWaveParam3(int32_t layer, int32_t value);
    virtual bool IsWave(int32_t layer);
    virtual int32_t GetWaveParam1(int32_t layer);
    virtual int32_t GetWaveParam2(int32_t layer);
    virtual int32_t GetWaveParam3(int32_t layer);
    virtual void SetShowMotion(int32_t layer, int32_t kind, int32_t frames);
    virtual void SetHideMotion(int32_t layer, int32_t kind, int32_t frames);
    virtual void StartShowMotion(int32_t layer);
    virtual void ShowNow(int32_t layer);
    virtual void StartHideMotion(int32_t layer);
    virtual void ResetMotion(int32_t layer);
    virtual void ClearMotion(int32_t layer);
    // The script is the text itself; the record keeps it and the values it ends with.
    virtual void LoadMotion(int32_t layer, const std::string& script, POINT* pos, int32_t* alpha,
                            int32_t* blur, float* sx, float* sy, POINT* scaleCentre, int32_t* angle,
                            POINT* rotateCentre);
    // Writes the record only when the layer exists.
    virtual void LoadMotion(int32_t layer, const std::string& script);
    virtual void LoadMotion2(int32_t layer, const std::string& script, POINT* pos, int32_t* depth,
                             int32_t* alpha, int32_t* blur, float* sx, float* sy, POINT* scaleCentre,
                             int32_t* angle, POINT* rotateCentre);
    virtual void LoadMotion2(int32_t layer, const std::string& script);
    virtual void StartMotion(int32_t layer, bool loop);
    virtual void StartMotionFrom(int32_t layer, int32_t frame, bool loop);
    // A record whose non-looping motion was playing takes the motion's end values.
    virtual void StopMotion(int32_t layer);
    virtual bool IsMotion(int32_t layer);
    virtual void SetMotionFrame(int32_t layer, int32_t frame);
    virtual int32_t GetMotionFrame(int32_t layer);

    // With the screen-effects setting off the change is a cut (type 0 over 0 frames).
    virtual bool StartTransition(int32_t type, int32_t frames);
    virtual void EndTransition();
    virtual bool IsTransition();
    virtual bool StartFadeTransition(int32_t type, int32_t second, int32_t outFrames, int32_t holdFrames,
                                     int32_t inFrames);

    // Recorded in any case; started only with the screen-effects setting on.
    virtual bool BeginMotionBlur(int32_t level);
    virtual void EndMotionBlur(int32_t frames);
    virtual void ReleaseMotionBlur();
    virtual bool IsMotionBlur();
    // Types 0..8 (any other shakes by nothing); an amplitude of 0 takes the type's own. The second form
    // keeps the recorded amplitude.
    virtual bool BeginShake(int32_t type, int32_t amplitude);
    virtual bool BeginShake(int32_t type);
    // Soft: stops at the next frame whose step counter is 0.
    virtual void EndShake(bool soft);
    virtual bool IsShake();

    // The mirror alone, for commands that only bring the saved state up to date. No clamping.
    virtual void RecordPos(int32_t layer, int32_t x, int32_t y);
    virtual void RecordScale(int32_t layer, float sx, float sy, int32_t cx, int32_t cy);
    virtual void RecordRotate(int32_t layer, int32_t angle, int32_t cx, int32_t cy);
    virtual void RecordMatrix(int32_t layer, const Matrix& matrix);
    virtual void RecordAlpha(int32_t layer, int32_t alpha);
    virtual void RecordBlur(int32_t layer, int32_t blur);
    virtual void RecordBlendMode(int32_t layer, int32_t mode);
    virtual void RecordShow(int32_t layer);
    virtual void RecordBeginMotionBlur(int32_t level);
    virtual void RecordEndMotionBlur(int32_t frames);
    virtual void RecordReleaseMotionBlur();
    virtual void RecordWave(int32_t layer, bool on);
    virtual void RecordWaveParam1(int32_t layer, int32_t value);
    virtual void RecordWaveParam2(int32_t layer, int32_t value);
    virtual void RecordWaveParam3(int32_t layer, int32_t value);
    // Fresh records as the placements write them, without a layer.
    void RecordCgImage(const std::string& name, int32_t layer);
    void RecordCgNoise(int32_t width, int32_t height);
    void RecordCgNoiseEx(const std::string& name, int32_t width, int32_t height);
    void RecordCgScrollX(const std::string& name, int32_t layer, float speed);
    void RecordCgScrollY(const std::string& name, int32_t layer, float speed);
    void RecordCgSand(int32_t a, int32_t b, int32_t c);
    void RecordCgRain(int32_t a, int32_t b, int32_t c);
    void RecordCgRainEx(int32_t p1, int32_t p2, int32_t p3, int32_t p4, int32_t p5);
    void RecordCgZangeki(int32_t a, int32_t b, int32_t c);
    void RecordCgMovie(const std::string& name, int32_t value);
    void RecordCgParticle1(const ParticleInitializeInfo& info, int32_t layer, int32_t kind);

    // Rebuilds the scene of a saved mirror: every record in use placed at once with its properties,
    // motion and wave, then the shake (not the decaying types 4, 5 and 8) and the motion blur. Frame
    // animations of type 2 and the slash effect are not rebuilt.
    void RestoreData(const TalkCgImageManagerData& data);

    // Queues a layer to be made by the loader; one entry per kind and key. Always true.
    bool PreloadCgImage(const std::string& name);
    bool PreloadCgAnimeEx(const std::string& name, int32_t cells, int32_t framesPerCell, bool flag);
    bool PreloadCgAnime2(const std::string& name, int32_t parameter, bool flag);
    bool PreloadCgNoise(int32_t width, int32_t height);
    bool PreloadCgNoiseEx(const std::string& name, int32_t width, int32_t height);
    bool PreloadCgScrollX(const std::string& name, float speed);
    bool PreloadCgScrollY(const std::string& name, float speed);
    bool PreloadCgSand(int32_t a, int32_t b, int32_t c);
    bool PreloadCgRain(int32_t a, int32_t b, int32_t c);
    bool PreloadCgRainEx(int32_t p1, int32_t p2, int32_t p3, int32_t p4, int32_t p5);
    bool PreloadCgAura(const std::string& name, int32_t value);
    bool PreloadCgZangeki(int32_t a, int32_t b, int32_t c);
    bool PreloadCgParticle1(int32_t kind, const ParticleInitializeInfo& info);
    bool PreloadCgEye(const std::string& name);
    // Deletes every object made ahead and empties the queue.
    void ClearPreload();
    bool IsMovieNotPreloaded(const std::string& name);
    // Entries queued, and of those made, for the tests and the bench.
    size_t GetPreloadCount();
    size_t GetPreloadMadeCount();

    // The save thumbnail: the layers from the lowest number up.
    void DrawSmall();

    // A copy of the mirror, the frames of playing motions brought up to date.
    TalkCgImageManagerData CaptureData();
    // The first record of the layer number; null when there is none.
    GraphicsData* FindGraphicsData(int32_t layer) override;
    // The kinds the manager makes; tests replace rows.
    CTalkCgImageKinds& GetKinds() { return m_Kinds; }

    enum class When { Now, NextTransition };

protected:
    // The loader: one object made per pass under the lock, then a wait of at most 500 ms for a request.
    void ThreadProc() override;
    void OnRequestStop() override { m_PreloadRequest.Set(); }

private:
    struct Placement {
        int32_t code = 0;
        int32_t layer = 0;
        When when = When::Now;
        // False for the kinds that keep a running transition going.
        bool endTransition = true;
        // False for the movie, whose number must be free.
        bool deleteOld = true;
    };

    bool _Place(const Placement& placement, const TalkCgImageArgs& args);
    // Deletes an object the layer list refused, with the settings listener a movie layer registered.
    void _Discard(ITalkCgImageTaskBase* layer);
    // A new object of the kind, created; null (and deleted) when the creation fails.
    ITalkCgImageTaskBase* _Make(int32_t code, const TalkCgImageArgs& args);
    void _EraseRecord(int32_t layer);
    bool _IsScreenEffect() const;
    // The layer and the record of a number, either null.
    ITalkCgImageTaskBase* _Layer(int32_t layer);
    void _WriteRecord(int32_t code, int32_t layer, const TalkCgImageArgs& args);
    void _RestoreRecord(const GraphicsData& record);
    bool _Preload(int32_t code, const TalkCgImageArgs& args);
    // The object of the first entry with the kind and key, taken out of the cache; null when there is none
    // or it is not made yet (the entry is dropped either way).
    ITalkCgImageTaskBase* _TakePreload(int32_t code, const TalkCgImageArgs& args);
    // Makes the first unmade entry; false when none is left unmade.
    bool _PreloadPass();
    void _UpdateShake();
    void _UpdateMotionRecords();
    void _StopShake();
    void _EndDecayingShake();

    CConfigData* m_pConfigData;
    GameBase::CTexturePool* m_pTexturePool;
    Base::Graphics::Graphics3D::CTrans3DFactory m_TransFactory;
    GameBase::CTaskControlWithTrans m_TaskList;
    TalkCgImageManagerData m_Data;
    CTalkCgImageKinds m_Kinds;
    Base::Thread::CCriticalSection m_Section;
    bool m_ShakeRunning = false;
    bool m_ShakeStopRequest = false;
    int32_t m_ShakeType = 0;
    int32_t m_ShakeStep = 0;
    Base::Math::CRandom m_Random;
    struct PreloadEntry {
        std::unique_ptr<ITalkCgImageTaskBase> layer;
        int32_t code = 0;
        TalkCgImageArgs args;
    };
    std::list<PreloadEntry> m_Preload;
    Base::Thread::CEventManual m_PreloadRequest;
    uint32_t m_OwnerThreadId;
};

} // namespace QuonGameSDK4th::GameLibrary
